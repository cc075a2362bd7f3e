#include "audio/synth/SoundFontVoicing.h"

namespace morvane::audio {
namespace {

// Loudness offsets per preset, measured for the GeneralUser GS bank.
constexpr PresetTrim kGeneralUserPresetTrims[] = {
    {0, 0, -3.4f},   {0, 1, -4.6f},  {0, 2, -1.2f},    {0, 3, -0.5f},   {0, 4, 2.9f},    {0, 6, -5.1f},
    {0, 9, 1.2f},    {0, 11, 5.9f},  {0, 12, -11.6f},  {0, 14, -1.1f},  {0, 15, 2.2f},   {0, 16, -2.0f},
    {0, 18, 2.3f},   {0, 19, -1.3f}, {0, 21, 1.2f},    {0, 23, -3.1f},  {0, 24, 0.7f},   {0, 25, 4.2f},
    {0, 27, -3.5f},  {0, 29, 0.2f},  {0, 30, -4.5f},   {0, 33, -0.1f},  {0, 34, -4.0f},  {0, 35, -1.3f},
    {0, 36, 0.7f},   {0, 38, -8.9f}, {0, 39, 3.6f},    {0, 40, -1.2f},  {0, 42, -0.2f},  {0, 43, 4.8f},
    {0, 44, -2.2f},  {0, 45, 2.8f},  {0, 46, 0.4f},    {0, 47, 1.4f},   {0, 48, -1.7f},  {0, 49, -1.9f},
    {0, 52, 1.3f},   {0, 55, -1.8f}, {0, 56, 1.3f},    {0, 57, -2.2f},  {0, 60, -3.2f},  {0, 61, -0.2f},
    {0, 62, 2.1f},   {0, 66, -3.0f}, {0, 68, 2.9f},    {0, 69, 0.6f},   {0, 70, -2.9f},  {0, 71, 3.0f},
    {0, 72, -1.2f},  {0, 73, 2.3f},  {0, 75, 2.3f},    {0, 76, -1.6f},  {0, 77, 2.0f},   {0, 79, 1.4f},
    {0, 80, -7.3f},  {0, 82, -4.1f}, {0, 84, 0.7f},    {0, 85, -4.8f},  {0, 87, -11.6f}, {0, 88, -4.4f},
    {0, 89, 4.2f},   {0, 91, 0.8f},  {0, 93, -2.5f},   {0, 94, -3.7f},  {0, 95, -0.4f},  {0, 96, 0.2f},
    {0, 97, -7.5f},  {0, 98, 4.3f},  {0, 99, -3.5f},   {0, 101, -0.7f}, {0, 102, -7.0f}, {0, 103, -3.1f},
    {0, 104, 2.9f},  {0, 105, 9.8f}, {0, 106, 2.4f},   {0, 107, 7.8f},  {0, 109, -0.4f}, {0, 119, -2.9f},
    {0, 123, -1.8f}, {128, 0, 1.1f}, {128, 16, -5.6f}, {128, 24, 3.5f}, {128, 26, 1.5f}, {128, 48, -0.5f},
};

// Loudness offsets by key, for the same bank: melodic presets are
// interpolated between their points, drum kits touch only the keys listed.
// Only the measured points that were kept are listed; presets without points
// get their preset trim alone.
constexpr KeyTrim kGeneralUserKeyTrims[] = {
    {0, 0, 34, -0.3f},  {0, 0, 37, -1.2f}, {0, 0, 40, 1.8f},  {0, 0, 43, -1.2f},   {0, 0, 46, -2.2f},
    {0, 0, 49, -4.0f},  {0, 0, 52, 0.7f},  {0, 0, 55, -0.7f}, {0, 0, 58, -0.1f},   {0, 0, 61, -2.0f},
    {0, 0, 64, 3.9f},   {0, 0, 67, -1.5f}, {0, 0, 70, 0.2f},  {0, 0, 73, 1.4f},    {0, 0, 76, 1.9f},
    {0, 0, 79, 0.6f},   {0, 0, 82, 1.2f},  {0, 0, 85, 1.4f},  {128, 0, 4, -12.0f}, {128, 0, 28, 3.5f},
    {128, 0, 31, 2.6f},
};

}  // namespace

std::span<const PresetTrim> GeneralUserPresetTrims() { return kGeneralUserPresetTrims; }
std::span<const KeyTrim> GeneralUserKeyTrims() { return kGeneralUserKeyTrims; }

SoundFontVoicing GmDlsVoicing() {
    SoundFontVoicing v;
    v.gain = -1.0f;
    v.presetTrims = {};
    v.keyTrims = {};
    return v;
}

}  // namespace morvane::audio
