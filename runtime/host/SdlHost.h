#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/gfx/PixelBuffer.h"
#include "runtime/host/FeedAudio.h"
#include "runtime/host/FrameCopy.h"
#include "runtime/host/Host.h"
#include "runtime/host/ScriptedInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace morvane::host {

// The one window host: a window with a renderer and a streaming texture
// (or the window's own surface), the audio device, events in 640 by 480
// game coordinates, and the unattended mode's scripted input and shots.
class SdlHost : public Host {
public:
    struct Options {
        std::string title;
        uint64_t exitAfterMs = 0;    // one Close at this host time; 0 = never
        std::string screenshotPath;  // absolute; written when the host goes
        std::vector<ScriptedInput> steps;
        std::string shotsFolder;  // absolute; empty = shots are skipped
        // What the audio device plays; it must be known before the device
        // opens, which happens while the host is built. None plays silence.
        AudioPull audioPull = nullptr;
    };

    explicit SdlHost(Options options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool Ok() const { return ok_; }

    // The host time of an event that SDL stamped with the low 32 bits of its
    // millisecond count, read against SDL's full count now (the host began
    // at startTicks): 0 for an event stamped before the host began.
    static uint64_t EventTimeMs(uint32_t sdlTicks, uint64_t nowTicks, uint64_t startTicks);
    const std::string& Error() const { return error_; }
    uint64_t FramesPresented() const { return framesPresented_; }

    uint64_t NowMs() override;
    void Sleep(uint32_t ms) override;
    std::vector<Event> PollEvents() override;
    uint64_t InputKnownMs() override { return inputKnownMs_; }
    void Present(const gfx::PixelBuffer& buffer, const gfx::Rect& rect) override;
    void ReportTiming(const TimingReport& report) override { timing_ = report; }
    std::string ClipboardText() override;
    void OpenExternalUrl(const char* url) override;
    void ShowMessage(const std::string& title, const std::string& text) override;
    int AskMessage(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int defaultButton, int escapeButton) override;

    void RenderLastFrame();
    // Appends the scripted items that are due to events.
    void PlaySteps(std::vector<Event>& events);
    // Writes the last presented frame as a BMP; false when there is none or
    // the write failed.
    bool SaveFrame(const std::string& path);

    // Both work before any host exists.
    static std::string DefaultDataFolder(const std::string& programPath);
    static void ShowStartupError(const std::string& title, const std::string& text);

private:
    void CreateDesktopWindow();
    void OpenAudio();
    // Draws the texture over the window and shows it.
    void DrawTexture();
    int ShowBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                int defaultButton, int escapeButton);

    Options options_;
    bool ok_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool softwareRenderer_ = false;
    uint32_t audioDevice_ = 0;
    bool boxesAllowed_ = false;
    bool headlessDriver_ = false;
    uint64_t startCounter_ = 0;
    uint64_t startTicksMs_ = 0;
    uint64_t inputKnownMs_ = 0;
    TimingReport timing_;
    std::optional<gfx::PixelBuffer> lastFrame_;
    FrameCopy frameCopy_;
    uint64_t framesPresented_ = 0;
    size_t nextStep_ = 0;
    bool closeSent_ = false;
    bool firstPollDone_ = false;
};

}  // namespace morvane::host
