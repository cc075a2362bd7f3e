#pragma once

#include <string>

#include "runtime/res/OwnResources.h"

namespace morvane::legacy {

// The runtime asset folder joined with name: MORVANE_RUNTIME_ASSETS when
// set, else data/runtime when that folder exists, else pellory. The result
// is not tested for existence.
std::string RuntimeAssetPath(const std::string& name);

// Hands every embedded font (own resources of type 200, ids 1, 2, ... up
// to the first missing or empty one) to the font library; answers how many
// it accepted.
int LoadEmbeddedRuntimeFonts();

// The embedded SoundFont (type 201, id 1), never copied or freed; null and
// 0 when the program carries none.
res::OwnResourceBytes EmbeddedRuntimeSoundFont();

inline constexpr int kFontResourceType = 200;
inline constexpr int kSoundFontResourceType = 201;

}  // namespace morvane::legacy
