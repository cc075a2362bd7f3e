#pragma once
// The DirectDraw object: there is one display, always windowed-capable and
// 32-bit, so creating it only records that it exists.

#include <cstdint>

#include "runtime/classes/TComponent.h"
#include "runtime/gfx/PixelFormat.h"

class TDx_Draw : public Classes::TComponent {
public:
    explicit TDx_Draw(Classes::TComponent* owner) : TComponent(owner) {}
    ~TDx_Draw() override;

    bool Create(void* guid = nullptr);
    bool Destroy();
    bool SetCooperativeLevel(void* window, uint32_t flags);
    bool RestoreAllSurfaces();
    bool FlipToGDISurface();
    bool WaitForVerticalBlank(uint32_t flags);

    Classes::TNotifyEvent OnCreate;
    Classes::TNotifyEvent OnDestroy;
    Classes::TNotifyEvent OnEnumDisplayModes;
    bool Created = false;
    uint32_t LastResult = 0;
    morvane::gfx::PixelFormat DisplayFormat = morvane::gfx::kFormatXrgb32;
    bool FullScreen = false;
};
