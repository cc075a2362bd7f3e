/*
 * Runs the game's window, sound and input on SDL. The constructor opens video, the window, the
 * renderer and audio, then starts the clock; a failure of video or the window leaves Ok() false
 * with Error() set, while a missing renderer or sound device only leads to a fallback. PollEvents
 * merges SDL's events with due scripted steps and a timed close, and Present keeps a copy of the
 * picture in lastFrame_ as it shows it. Redraws, scripted shots and the final screenshot all read
 * that copy. Sound is pulled on SDL's audio thread, apart from these calls.
 */
#include "runtime/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/host/FeedAudio.h"
#include "runtime/host/KeyCodes.h"
#include "runtime/host/TimingReportLine.h"
#include "runtime/host/WindowGeometry.h"
#include "runtime/host/Windows1252.h"

namespace morvane::host {

namespace {

bool IsHeadlessDriver(const char* name) {
    return name != nullptr && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

// Runs on SDL's audio thread. The source is the address of the host's options_.audioPull, so that
// member has to outlive the open device.
void PullAudio(void* source, Uint8* stream, int bytes) {
    FeedAudio(stream, bytes, *static_cast<const AudioPull*>(source));
}

// The audio thread may pull from process-wide state, such as a mixer held in
// a function-local static. A process that ends through exit() destroys
// statics while the device still pulls, so the device is closed by a handler
// registered after that state exists: handlers and statics unwind in reverse
// order.
SDL_AudioDeviceID openAudioDevice = 0;

void CloseAudioAtExit() {
    if (openAudioDevice != 0) SDL_CloseAudioDevice(openAudioDevice);
    openAudioDevice = 0;
}

// Takes both states as arguments so that key and motion events can pass what SDL recorded with
// them. CurrentShift reads the live state instead, which may have moved on since the event was
// queued.
int ShiftBits(Uint16 mod, Uint32 buttons) {
    int shift = 0;
    if (mod & KMOD_SHIFT) shift |= kShiftBit;
    if (mod & KMOD_ALT) shift |= kAltBit;
    if (mod & KMOD_CTRL) shift |= kCtrlBit;
    if (buttons & SDL_BUTTON_LMASK) shift |= kLeftButtonBit;
    if (buttons & SDL_BUTTON_RMASK) shift |= kRightButtonBit;
    if (buttons & SDL_BUTTON_MMASK) shift |= kMiddleButtonBit;
    return shift;
}

int CurrentShift() { return ShiftBits(static_cast<Uint16>(SDL_GetModState()), SDL_GetMouseState(nullptr, nullptr)); }

int GameButton(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_RIGHT) return kRightButton;
    if (sdlButton == SDL_BUTTON_MIDDLE) return kMiddleButton;
    return kLeftButton;
}

// The surface borrows the frame's pixels: the frame must outlive it, and SDL_FreeSurface releases
// only the surface. The caller frees it, and gets null on failure.
SDL_Surface* SurfaceOver(gfx::PixelBuffer& frame) {
    return SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32, frame.stride,
                                              SDL_PIXELFORMAT_RGB888);
}

}  // namespace

SdlHost::SdlHost(Options options) : options_(std::move(options)) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return;
    }
    CreateDesktopWindow();
    if (window_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kGameWidth, kGameHeight);
        if (texture_ == nullptr) {
            // Without its texture the renderer is of no use, and SDL does not let a window surface
            // be used beside a renderer. Dropping it clears the way for the surface path and keeps
            // the rule that a non-null renderer_ has a texture_.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        } else {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            SDL_RendererInfo info;
            softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        }
    }
    headlessDriver_ = IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    boxesAllowed_ = !headlessDriver_;
    OpenAudio();
    // Both zero points are read together, after the slow opening work, so NowMs and EventTimeMs
    // count from the same moment and start-up time is left out.
    startCounter_ = SDL_GetPerformanceCounter();
    startTicksMs_ = SDL_GetTicks64();
    ok_ = true;
}

SdlHost::~SdlHost() {
    if (ok_) {
        const char* timing = std::getenv("MORVANE_TIMING");
        if (timing != nullptr && timing[0] == '1') {
            std::fputs(TimingReportLine(NowMs(), timing_, framesPresented_).c_str(), stderr);
        }
        if (!options_.screenshotPath.empty()) SaveFrame(options_.screenshotPath);
    }
    // Closing the device waits for a running callback, so none can touch options_ while the
    // members are destroyed. Clearing the shared id keeps the exit handler from closing the device
    // a second time.
    if (audioDevice_ != 0) {
        SDL_CloseAudioDevice(audioDevice_);
        if (openAudioDevice == audioDevice_) openAudioDevice = 0;
    }
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::CreateDesktopWindow() {
    SDL_Rect usable;
    const int n = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? WindowScale(usable.w, usable.h) : 1;
    window_ = SDL_CreateWindow(Utf8FromWindows1252(options_.title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, n * kGameWidth, n * kGameHeight, SDL_WINDOW_RESIZABLE);
}

namespace {

void SayNoSound() {
    std::fprintf(stderr, "Morvane: no sound device (%s); the game runs without sound\n", SDL_GetError());
}

}  // namespace

void SdlHost::OpenAudio() {
    // Without a device the game runs silent, and says so once.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSound();
        return;
    }
    // No obtained spec is asked for below, so SDL converts to what the hardware wants and the
    // callback gets just this format. One pull of 1024 stereo frames is 4096 bytes, about 23 ms of
    // sound.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = PullAudio;
    want.userdata = &options_.audioPull;
    if (options_.audioPull != nullptr) {
        // One empty pull here, on the game thread, makes whatever the source
        // reaches before the at-exit close is registered.
        options_.audioPull({});
        // The function-local static registers the handler once per process, however many hosts are
        // built.
        static const bool closeRegistered = std::atexit(CloseAudioAtExit) == 0;
        (void)closeRegistered;
    }
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    openAudioDevice = audioDevice_;
    if (audioDevice_ != 0) {
        SDL_PauseAudioDevice(audioDevice_, 0);
    } else {
        SayNoSound();
    }
}

uint64_t SdlHost::NowMs() {
    const uint64_t elapsed = SDL_GetPerformanceCounter() - startCounter_;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // Whole seconds and the rest are scaled apart, so that elapsed * 1000 cannot overflow on a
    // fine counter after a long run. At 10,000,000 counts a second, 25,005,000 counts give 2 *
    // 1000 + 500 = 2500 ms.
    return elapsed / frequency * 1000 + elapsed % frequency * 1000 / frequency;
}

void SdlHost::Sleep(uint32_t ms) { SDL_Delay(ms); }

uint64_t SdlHost::EventTimeMs(uint32_t sdlTicks, uint64_t nowTicks, uint64_t startTicks) {
    // An event is taken moments after SDL stamped it, so its stamp is told
    // apart from now, not from the start: counted from the start, a 32-bit
    // difference turns negative after 24.8 days and every event read as 0.
    const auto behind = static_cast<int32_t>(sdlTicks - static_cast<uint32_t>(nowTicks));
    // With nowTicks at 2^32 + 4, whose low half is 4, a stamp of 4294967290 differs by -10 as a
    // signed number, so the event is placed 10 ms before now although the 32-bit count wrapped in
    // between.
    const int64_t stamped = static_cast<int64_t>(nowTicks) + behind;
    return stamped < static_cast<int64_t>(startTicks) ? 0 : static_cast<uint64_t>(stamped) - startTicks;
}

std::vector<Event> SdlHost::PollEvents() {
    // Read before the queue is drained, because input that arrives during the loop may miss this
    // poll.
    inputKnownMs_ = NowMs();
    std::vector<Event> events;
    bool redraw = false;
    SDL_Event sdl;
    // Inside this loop, continue drops an SDL event without passing it on; only the cases that
    // break reach push_back.
    while (SDL_PollEvent(&sdl) != 0) {
        Event e;
        // SDL's millisecond count and the host's clock round apart: never
        // stamp an event later than the moment it was taken.
        e.timeMs = std::min(EventTimeMs(sdl.common.timestamp, SDL_GetTicks64(), startTicksMs_), NowMs());
        int ww = 0, wh = 0;
        if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
        switch (sdl.type) {
            case SDL_QUIT:
                e.type = EventType::Close;
                e.shift = CurrentShift();
                break;
            case SDL_WINDOWEVENT:
                switch (sdl.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        e.type = EventType::Close;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        e.type = EventType::Minimize;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        e.type = EventType::Restore;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        e.type = EventType::Activate;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        e.type = EventType::Deactivate;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Resizing can send many of these; one redraw after the loop covers them
                        // all.
                        redraw = true;
                        continue;
                    default:
                        continue;
                }
                e.shift = CurrentShift();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int scancode = sdl.key.keysym.scancode;
                e.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                e.virtualKey = VirtualKeyFromScancode(scancode);
                e.dik = DikFromScancode(scancode);
                // A key unknown under both codes is dropped. One of the two is enough, so a key
                // without a virtual-key code can still arrive by its dik.
                if (e.virtualKey == 0 && e.dik == 0) continue;
                e.repeat = sdl.key.repeat != 0;
                e.shift = ShiftBits(sdl.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
                break;
            }
            case SDL_MOUSEMOTION: {
                const GamePoint p = ToGameCoordinates(sdl.motion.x, sdl.motion.y, ww, wh);
                // Tested before the cast, which would turn -0.4 into 0. Moves outside the picture
                // are dropped, while button positions are clamped below so that a release out
                // there still reaches the game.
                if (p.x < 0 || p.y < 0 || p.x >= kGameWidth || p.y >= kGameHeight) continue;
                e.type = EventType::MouseMove;
                e.x = static_cast<int>(p.x);
                e.y = static_cast<int>(p.y);
                e.shift = ShiftBits(static_cast<Uint16>(SDL_GetModState()), sdl.motion.state);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const GamePoint p = ToGameCoordinates(sdl.button.x, sdl.button.y, ww, wh);
                e.type = sdl.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
                e.button = GameButton(sdl.button.button);
                e.x = static_cast<int>(std::clamp(p.x, 0.0, kGameWidth - 1.0));
                e.y = static_cast<int>(std::clamp(p.y, 0.0, kGameHeight - 1.0));
                e.shift = CurrentShift();
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Smooth wheels may report fractions whose whole part is 0, so the precise amount
                // is preferred. Only its sign is used: one SDL event gives one wheel event,
                // whatever its size.
                const float amount = sdl.wheel.preciseY != 0 ? sdl.wheel.preciseY : static_cast<float>(sdl.wheel.y);
                if (amount == 0) continue;
                const GamePoint p = ToGameCoordinates(sdl.wheel.mouseX, sdl.wheel.mouseY, ww, wh);
                e.type = EventType::Wheel;
                e.wheel = amount > 0 ? kWheelAway : kWheelTowards;
                e.x = static_cast<int>(p.x);
                e.y = static_cast<int>(p.y);
                e.shift = CurrentShift();
                break;
            }
            default:
                continue;
        }
        events.push_back(e);
    }
    if (redraw && lastFrame_) RenderLastFrame();

    if (!firstPollDone_) {
        firstPollDone_ = true;
        // The dummy and offscreen drivers never give the window keyboard
        // focus, and a window focused before the first poll may never say
        // so; without this the game would not read a single key.
        const bool focused = headlessDriver_ || (window_ != nullptr && SDL_GetKeyboardFocus() == window_);
        const bool told =
            std::any_of(events.begin(), events.end(), [](const Event& e) { return e.type == EventType::Activate; });
        if (focused && !told) {
            Event activate;
            activate.type = EventType::Activate;
            activate.timeMs = inputKnownMs_;
            // Goes to the front, so the game is told it is active before it reads the other events
            // of this batch.
            events.insert(events.begin(), activate);
        }
    }

    PlaySteps(events);
    if (options_.exitAfterMs != 0 && !closeSent_) {
        const uint64_t now = NowMs();
        if (now >= options_.exitAfterMs) {
            closeSent_ = true;
            Event close;
            close.type = EventType::Close;
            close.timeMs = now;
            events.push_back(close);
        }
    }
    return events;
}

void SdlHost::PlaySteps(std::vector<Event>& events) {
    const uint64_t now = NowMs();
    // Relies on steps being sorted by atMs. A late poll delivers all due items at once, stamped
    // with its own time: with items at 0, 40 and 80 and a poll at 50, the first two are sent as 50
    // and the third waits.
    while (nextStep_ < options_.steps.size() && options_.steps[nextStep_].atMs <= now) {
        const ScriptedInput& item = options_.steps[nextStep_++];
        if (item.kind == ScriptedInput::kEvent) {
            Event e = item.event;
            e.timeMs = now;
            if (e.type == EventType::Close) closeSent_ = true;
            events.push_back(e);
        } else if (!options_.shotsFolder.empty()) {
            // Saves the last presented picture, so it cannot show the effect of events in the same
            // batch, which the game has yet to receive.
            if (!SaveFrame(options_.shotsFolder + "/" + item.shotFile))
                std::fprintf(stderr, "morvane: steps: could not save %s\n", item.shotFile.c_str());
        }
    }
}

void SdlHost::Present(const gfx::PixelBuffer& buffer, const gfx::Rect& rect) {
    if (!lastFrame_ || lastFrame_->width != kGameWidth || lastFrame_->height != kGameHeight ||
        lastFrame_->format != gfx::kFormatXrgb32)
        lastFrame_.emplace(kGameWidth, kGameHeight, gfx::kFormatXrgb32);
    void* texturePixels = nullptr;
    int texturePitch = 0;
    // The frame is kept for shots and redraws, and goes to the texture row
    // by row in the same pass, rather than being read a second time for the
    // upload.
    if (renderer_ != nullptr && SDL_LockTexture(texture_, nullptr, &texturePixels, &texturePitch) == 0) {
        frameCopy_.Into(*lastFrame_, buffer, rect, static_cast<uint8_t*>(texturePixels), texturePitch);
        SDL_UnlockTexture(texture_);
        DrawTexture();
        return;
    }
    // Reached without a renderer or when the lock fails. RenderLastFrame then uploads from the
    // kept copy or falls back to the window surface.
    frameCopy_.Into(*lastFrame_, buffer, rect);
    RenderLastFrame();
}

void SdlHost::RenderLastFrame() {
    if (!lastFrame_) return;
    gfx::PixelBuffer& frame = *lastFrame_;
    if (renderer_ != nullptr) {
        SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.stride);
        DrawTexture();
        return;
    }
    // Asked for anew each time, because a resize makes the old window surface invalid. SDL owns
    // it, so it is not freed here.
    SDL_Surface* target = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (target == nullptr) return;
    SDL_Surface* source = SurfaceOver(frame);
    if (source != nullptr) {
        SDL_BlitScaled(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window_);
    ++framesPresented_;
}

void SdlHost::DrawTexture() {
    // The texture covers the whole target, so the clear shows nowhere.
    // A GPU wants it to start the frame afresh; a software renderer would
    // spend a second full pass of the CPU on it.
    if (!softwareRenderer_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // No logical size: the picture is stretched over the whole window.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
}

bool SdlHost::SaveFrame(const std::string& path) {
    if (!lastFrame_) return false;
    SDL_Surface* surface = SurfaceOver(*lastFrame_);
    if (surface == nullptr) return false;
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

std::string SdlHost::ClipboardText() {
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

void SdlHost::OpenExternalUrl(const char* url) {
    if (SDL_OpenURL(url != nullptr ? url : "") != 0)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Could not open external link: %s", SDL_GetError());
}

void SdlHost::ShowMessage(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    // On a headless driver nobody could press the button and the call would wait, so stderr has to
    // do.
    if (boxesAllowed_) ShowBox(title, text, {"OK"}, 0, 0);
}

int SdlHost::AskMessage(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                        int defaultButton, int escapeButton) {
    // With nothing to choose or nobody to choose it, the question is only reported and the default
    // index is returned. ShowMessage does the logging on this path.
    if (!boxesAllowed_ || buttons.empty()) {
        ShowMessage(title, text);
        return defaultButton;
    }
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    return ShowBox(title, text, buttons, defaultButton, escapeButton);
}

int SdlHost::ShowBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                     int defaultButton, int escapeButton) {
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> data;
    labels.reserve(buttons.size());
    for (const std::string& b : buttons) labels.push_back(Utf8FromWindows1252(b));
    // Pointers into labels are taken only once that vector is complete: a later push_back could
    // move the strings and leave the pointers dangling. Button ids are the indexes the caller gets
    // back.
    for (size_t i = 0; i < labels.size(); ++i) {
        Uint32 flags = 0;
        if (static_cast<int>(i) == defaultButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (static_cast<int>(i) == escapeButton) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, static_cast<int>(i), labels[i].c_str()});
    }
    const std::string utf8Title = Utf8FromWindows1252(title);
    const std::string utf8Text = Utf8FromWindows1252(text);
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 window_,
                                 utf8Title.c_str(),
                                 utf8Text.c_str(),
                                 static_cast<int>(data.size()),
                                 data.data(),
                                 nullptr};
    int chosen = -1;
    // chosen stays -1 when the box is closed without a button; that counts as escape, and so does
    // a box that could not be shown.
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) return escapeButton;
    return chosen;
}

std::string SdlHost::DefaultDataFolder(const std::string& programPath) {
    char* basePath = SDL_GetBasePath();
    const std::string base = basePath != nullptr ? basePath : "";
    SDL_free(basePath);
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(base) / "config" / "setup.ini", ec))
        return base.empty() ? "." : base;
    const std::string programName = std::filesystem::path(programPath).filename().string();
    return base + (programName.find("0.3.29k") != std::string::npos ? "data-0.3.29k" : "data-0.0.28");
}

void SdlHost::ShowStartupError(const std::string& title, const std::string& text) {
    // The environment is asked because SDL may not have been started yet, and then it has no
    // current driver to report.
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace morvane::host
