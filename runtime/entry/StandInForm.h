#pragma once

#include <cstdint>
#include <memory>

#include "runtime/forms/TForm.h"
#include "runtime/gfx/PixelBuffer.h"

namespace morvane::entry {

// Stands in for the main form until the game's own form takes over: a form
// of the application's main loop that draws a test pattern into the primary
// display, counts key presses (only while the application is active, as the
// game's keyboard poll does) and mouse presses, and closes on a Close.
//
// The pattern: eight 80-pixel colour bars over rows 0-399; below them, on
// dark grey, one white 8 by 20 cell a counted key press from (8, 410), one
// green cell a mouse press from (8, 440), 10 pixels apart, at most 62 each;
// and a 5 by 5 orange mark centred on the last mouse press.
//
// For tests, MORVANE_STANDIN_THROW=1 makes the loop throw a plain standard
// exception after its first frame.
class StandInForm : public Forms::TForm {
public:
    explicit StandInForm(Classes::TComponent* owner);
    ~StandInForm() override;

    static constexpr uint32_t kBarColours[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                                0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    static constexpr uint32_t kBackground = 0x202020;
    static constexpr uint32_t kKeyCell = 0xFFFFFF;
    static constexpr uint32_t kMouseCell = 0x00FF00;
    static constexpr uint32_t kMark = 0xFF8000;

private:
    void Draw();

    std::shared_ptr<gfx::PixelBuffer> screen_;
    bool active_ = false;
    int keys_ = 0;
    int presses_ = 0;
    int markX_ = -1;
    int markY_ = -1;
    int idlePasses_ = 0;
};

}  // namespace morvane::entry
