#pragma once
// A DirectDraw-style surface over a shared pixel buffer. Every operation
// keeps its result code in LastResult and answers success; none throws.

#include <cstdint>
#include <memory>

#include "runtime/classes/TComponent.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/Rect.h"
#include "runtime/gfx/SurfaceView.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"

class TDx_Draw;
class TDx_DrawClipper;
class TDDSurfaceDesc;
class TDDPixelFormat;
class TDDColorKey;
class TDDBltFX;

// BltFast flags.
inline constexpr uint32_t kBltFastSourceKey = 0x1;
inline constexpr uint32_t kBltFastWait = 0x10;
// Blt flags.
inline constexpr uint32_t kBltColorFill = 0x400;
inline constexpr uint32_t kBltEffects = 0x800;
inline constexpr uint32_t kBltSourceKey = 0x8000;
inline constexpr uint32_t kBltWait = 0x1000000;
// SetColorKey flag: the key is the source key of blits.
inline constexpr uint32_t kColorKeySourceBlt = 0x8;

class TDx_DrawSurface : public Classes::TComponent {
public:
    explicit TDx_DrawSurface(Classes::TComponent* owner) : TComponent(owner) {}
    ~TDx_DrawSurface() override;

    bool Create(TDDSurfaceDesc* desc, TDx_Draw* draw);
    bool Destroy();
    bool GetSurfaceDesc(TDDSurfaceDesc* desc);
    bool GetPixelFormat(TDDPixelFormat* format);
    bool SetColorKey(uint32_t flags, TDDColorKey* key);
    bool SetClipper(TDx_DrawClipper* clipper);
    bool Restore();
    bool BltFast(int x, int y, TDx_DrawSurface* src, const morvane::gfx::Rect* srcRect, uint32_t flags);
    bool Blt(const morvane::gfx::Rect* dstRect, TDx_DrawSurface* src, const morvane::gfx::Rect* srcRect, uint32_t flags,
             TDDBltFX* fx);
    bool Lock(const morvane::gfx::Rect* rect, TDDSurfaceDesc* desc, uint32_t flags, void* event);
    bool Unlock(const morvane::gfx::Rect* rect);
    // A device context over the surface's pixels, for text and GDI drawing;
    // one at a time, and not while locked.
    bool GetDC(HDC* handle);
    bool ReleaseDC(HDC handle);
    // Writes the surface as a 32-bit bottom-up BMP; never overwrites a file.
    bool SaveToFile(TDx_Draw* draw, const System::AnsiString& path);
    // The surface's pixels as a view, for drawing code built on views; empty
    // while the surface is not created. It neither locks the surface nor
    // marks the display changed, as the blits do.
    morvane::gfx::SurfaceView View() const;

    Classes::TNotifyEvent OnCreate;
    Classes::TNotifyEvent OnDestroy;
    Classes::TNotifyEvent OnSurfaceLost;
    bool Created = false;
    uint32_t LastResult = 0;
    std::shared_ptr<morvane::gfx::PixelBuffer> Buffer;
    std::shared_ptr<morvane::gfx::PixelBuffer> BackBuffer;  // flip chains only
    bool Primary = false;
    bool FlipChain = false;
    bool ColorKeySet = false;
    uint32_t KeyLow = 0;
    uint32_t KeyHigh = 0;
    bool Locked = false;
    HDC DeviceContext = nullptr;  // none out
    TDx_Draw* Draw = nullptr;
    TDx_DrawClipper* Clipper = nullptr;
    TDx_DrawSurface* AttachedBack = nullptr;
    TDx_DrawSurface* Front = nullptr;

private:
    void Describe(TDDSurfaceDesc& desc) const;
    void Touched();
};
