#pragma once

#include <string>

#include "runtime/res/OwnResources.h"
// LoadEmbeddedRuntimeFonts, the walk over the embedded fonts, lives with
// the font library.
#include "runtime/text/EmbeddedFonts.h"

namespace morvane::legacy {

// The runtime asset folder joined with name: MORVANE_RUNTIME_ASSETS when
// set, else data/runtime when that folder exists, else pellory. The result
// is not tested for existence.
std::string RuntimeAssetPath(const std::string& name);

// The embedded SoundFont (type 201, id 1), never copied or freed; null and
// 0 when the program carries none.
res::OwnResourceBytes EmbeddedRuntimeSoundFont();

inline constexpr int kSoundFontResourceType = 201;

}  // namespace morvane::legacy
