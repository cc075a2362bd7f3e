/*
 * Holds the buffer to present in one shared object, with a flag that each change raises and
 * TakeDirty lowers.
 */
#include "runtime/legacy/Display.h"

#include <utility>

namespace morvane::legacy {

Display& Display::Instance() {
    static Display display;
    return display;
}

void Display::SetPrimary(std::shared_ptr<gfx::PixelBuffer> buffer, bool fullScreen) {
    primary_ = std::move(buffer);
    fullScreen_ = fullScreen;
    dirty_ = true;
}

void Display::ClearPrimary() {
    primary_.reset();
    // Losing the buffer counts as a change too; the full-screen flag keeps its value.
    dirty_ = true;
}

bool Display::TakeDirty() {
    const bool was = dirty_;
    dirty_ = false;
    return was;
}

void Display::Reset() { *this = Display(); }

}  // namespace morvane::legacy
