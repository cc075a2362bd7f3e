#include "runtime/entry/StandInForm.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace morvane::entry {

namespace {
constexpr int kMaxCells = 62;
}

StandInForm::StandInForm(host::Host& host) : host_(host), screen_(640, 480, gfx::kFormatXrgb32) {}

void StandInForm::Run() {
    const char* fault = std::getenv("MORVANE_STANDIN_THROW");
    host::TimingReport timing;
    bool dirty = true;
    bool running = true;
    while (running) {
        for (const host::Event& e : host_.PollEvents()) {
            dirty = true;
            if (!Handle(e)) running = false;
        }
        ++timing.passes;
        if (dirty) {
            Draw();
            host_.Present(screen_, gfx::Bounds(screen_));
            host_.ReportTiming(timing);
            dirty = false;
            if (fault != nullptr && fault[0] == '1') throw std::runtime_error("stand-in form: failing as asked");
        }
        if (running) host_.Sleep(1);
    }
}

bool StandInForm::Handle(const host::Event& e) {
    switch (e.type) {
        case host::EventType::Activate: active_ = true; break;
        case host::EventType::Deactivate: active_ = false; break;
        case host::EventType::KeyDown:
            if (active_ && !e.repeat) ++keys_;
            break;
        case host::EventType::MouseDown:
            ++presses_;
            markX_ = e.x;
            markY_ = e.y;
            break;
        case host::EventType::Close: return false;
        default: break;
    }
    return true;
}

void StandInForm::Draw() {
    for (int i = 0; i < 8; ++i) screen_.Fill(i * 80, 0, i * 80 + 80, 400, kBarColours[i]);
    screen_.Fill(0, 400, 640, 480, kBackground);
    for (int i = 0; i < std::min(keys_, kMaxCells); ++i) screen_.Fill(8 + i * 10, 410, 16 + i * 10, 430, kKeyCell);
    for (int i = 0; i < std::min(presses_, kMaxCells); ++i)
        screen_.Fill(8 + i * 10, 440, 16 + i * 10, 460, kMouseCell);
    if (markX_ >= 0) screen_.Fill(markX_ - 2, markY_ - 2, markX_ + 3, markY_ + 3, kMark);
}

}  // namespace morvane::entry
