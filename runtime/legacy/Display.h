#pragma once
// The primary display: the buffer the main loop presents, and whether it
// changed since the last presentation.

#include <memory>

#include "runtime/gfx/PixelBuffer.h"

namespace morvane::legacy {

class Display {
public:
    static Display& Instance();

    void SetPrimary(std::shared_ptr<gfx::PixelBuffer> buffer, bool fullScreen);
    void ClearPrimary();

    const std::shared_ptr<gfx::PixelBuffer>& Primary() const { return primary_; }
    bool FullScreen() const { return fullScreen_; }
    bool Dirty() const { return dirty_; }
    void SetDirty() { dirty_ = true; }
    // Answers the flag and clears it.
    bool TakeDirty();

    void Reset();

private:
    std::shared_ptr<gfx::PixelBuffer> primary_;
    bool fullScreen_ = false;
    bool dirty_ = false;
};

}  // namespace morvane::legacy
