/*
 * Paints key and mouse counts into a 640 by 480 buffer that the display shares as its primary.
 * Input handlers change the counters and call Draw, which repaints everything and marks the
 * display dirty, so the next pass of the main loop presents it.
 */
#include "runtime/entry/StandInForm.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "runtime/forms/TApplication.h"
#include "runtime/legacy/Display.h"

namespace morvane::entry {

namespace {
// The last cell starts at 8 + 61 * 10 = 618 and ends at 626, inside the 640-pixel row.
constexpr int kMaxCells = 62;
}

StandInForm::StandInForm(Classes::TComponent* owner)
    : TForm(owner), screen_(std::make_shared<gfx::PixelBuffer>(640, 480, gfx::kFormatXrgb32)) {
    SetBorderStyle(Forms::bsNone);
    SetWidth(640);
    SetHeight(480);
    auto& app = Forms::Application;
    app.OnActivate = [this](System::TObject*) { active_ = true; };
    app.OnDeactivate = [this](System::TObject*) { active_ = false; };
    OnKeyDown = [this](System::TObject*, uint16_t&, Classes::TShiftState) {
        if (!active_) return;
        ++keys_;
        Draw();
    };
    OnMouseDown = [this](System::TObject*, Controls::TMouseButton, Classes::TShiftState, int x, int y) {
        ++presses_;
        markX_ = x;
        markY_ = y;
        Draw();
    };
    const char* fault = std::getenv("MORVANE_STANDIN_THROW");
    if (fault != nullptr && fault[0] == '1') {
        // The first pass presents the first frame; the second fails.
        app.OnIdle = [this](System::TObject*, bool&) {
            // The old value is tested: 0 on the first pass lets it through, 1 on the second
            // throws.
            if (idlePasses_++ > 0) throw std::runtime_error("stand-in form: failing as asked");
        };
    }
    Draw();
    legacy::Display::Instance().SetPrimary(screen_, false);
}

StandInForm::~StandInForm() {
    // These handlers captured this, so they must be gone before the form is.
    auto& app = Forms::Application;
    app.OnActivate = app.OnDeactivate = nullptr;
    app.OnIdle = nullptr;
    legacy::Display::Instance().ClearPrimary();
}

void StandInForm::Draw() {
    gfx::PixelBuffer& screen = *screen_;
    for (int i = 0; i < 8; ++i) screen.Fill(i * 80, 0, i * 80 + 80, 400, kBarColours[i]);
    screen.Fill(0, 400, 640, 480, kBackground);
    for (int i = 0; i < std::min(keys_, kMaxCells); ++i) screen.Fill(8 + i * 10, 410, 16 + i * 10, 430, kKeyCell);
    for (int i = 0; i < std::min(presses_, kMaxCells); ++i) screen.Fill(8 + i * 10, 440, 16 + i * 10, 460, kMouseCell);
    // A negative markX_ means no press yet. Far edges are exclusive: a press at x = 100 fills 98
    // to 102.
    if (markX_ >= 0) screen.Fill(markX_ - 2, markY_ - 2, markX_ + 3, markY_ + 3, kMark);
    legacy::Display::Instance().SetDirty();
}

}  // namespace morvane::entry
