#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"
#include "runtime/forms/Property.h"

namespace Forms {

// The emulated screen every form sits on: 640 by 500, whatever the size of
// the real window (the 20 extra rows stand for a caption bar).
class TScreen : public Classes::TComponent {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 500;

    TScreen() : TComponent(nullptr) {}

    int GetWidth() const { return kWidth; }
    int GetHeight() const { return kHeight; }
    int16_t GetCursor() const { return FCursor; }
    // Stored only: the host's pointer is not affected.
    void SetCursor(int16_t cursor) { FCursor = cursor; }

    compat::Property<TScreen, int16_t, &TScreen::GetCursor, &TScreen::SetCursor> Cursor{this};

private:
    int16_t FCursor = 0;
};

extern TScreen Screen;

}  // namespace Forms
