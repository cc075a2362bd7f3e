#pragma once
// What the sound controller needs of the game around it: the main form's
// sound device and buffers, its minimised flag, the screen mode, the own
// character's cell and the map's music. The main form fills it in; the audio
// layer cannot name those classes itself, as they sit in the layers above.

#include <array>
#include <functional>
#include <utility>

class Config;
class TDSBufferDesc;
class TDx_Sound;
class TDx_SoundBuffer;

struct SfxSurroundings {
    Config* config = nullptr;
    TDx_Sound* sound = nullptr;
    TDx_SoundBuffer* ambientBuffer = nullptr;         // the form's first buffer: ambient slot 0
    std::array<TDx_SoundBuffer*, 6> effectBuffers{};  // rotation indices 2 to 7, in member order
    TDSBufferDesc* bufferDesc = nullptr;              // passed along, never read
    std::function<bool()> isMinimised;                // no effect or ambient sound starts then
    std::function<int()> screenMode;                  // one of ScreenModes
    std::function<std::pair<int, int>()> playerCell;  // the own character's cell, (0, 0) when absent
    std::function<void()> clearMapMusic;              // forget the map's music so it is not queued again
};
