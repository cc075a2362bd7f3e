#pragma once
// RIFF/WAVE decoding of integer PCM, 8 or 16 bits, any channel count.

#include <cstdint>
#include <span>

#include "audio/Clip.h"

namespace morvane::audio {

// Decodes a whole WAV file held in memory into clip. Returns false, leaving
// clip as it was, for anything it cannot decode: a short or truncated file,
// a chunk that runs past the end, a missing format chunk, a format other
// than 8- or 16-bit integer PCM. Never reads outside bytes.
bool DecodeWave(std::span<const uint8_t> bytes, Clip& clip);

}  // namespace morvane::audio
