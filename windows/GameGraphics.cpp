#include "windows/GameGraphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/Copy.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/gfx/SurfaceView.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxTransfers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using morvane::gfx::Rect;

namespace {

// The surfaces and their sizes, in the order they are made.
struct SurfaceRow {
    TDx_DrawSurface* GameGraphics::*surface;
    int width;
    int height;
};

// clang-format off
constexpr SurfaceRow kSurfaceRows[] = {
    {&GameGraphics::messageBoxBackground, 290, 125},
    {&GameGraphics::textBoxBackground,    290, 189},
    {&GameGraphics::inputBoxBackground,   265, 148},
    {&GameGraphics::listBoxBackground,         385, 420},
    {&GameGraphics::popupMenu,       284, 137},
    {&GameGraphics::buttonSheet,          182, 290},
    {&GameGraphics::captchaBackground,    225, 185},
    {&GameGraphics::visualDocBackground,  420, 290},
    {&GameGraphics::paperdollBackground,  405, 580},
    {&GameGraphics::spareSurface,         455, 170},
    {&GameGraphics::spareSurface2,        405, 290},
    {&GameGraphics::highlight,            232,  36},
};
// clang-format on

// The clip arithmetic runs on 64 bits, so that no position the callers
// compute can wrap round; the result is brought back into int, where a
// rectangle that far out is refused by the copy anyway.
int Narrow(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// Where a clipped copy placed at view point (x, y) lands on the screen.
int ScreenX(int x) { return std::max(x, 0) + GameGraphics::kViewRect.left; }
int ScreenY(int y) { return std::max(y, 0) + GameGraphics::kViewRect.top; }

}  // namespace

GameGraphics::GameGraphics()
    : messageBoxBackground(nullptr),
      textBoxBackground(nullptr),
      inputBoxBackground(nullptr),
      listBoxBackground(nullptr),
      popupMenu(nullptr),
      buttonSheet(nullptr),
      captchaBackground(nullptr),
      visualDocBackground(nullptr),
      paperdollBackground(nullptr),
      spareSurface(nullptr),
      spareSurface2(nullptr),
      highlight(nullptr),
      blackFill(new TDDBltFX(nullptr)),
      darkFill(new TDDBltFX(nullptr)),
      surfaceDesc(new TDDSurfaceDesc(nullptr)),
      caps(new TDDSCaps(nullptr)),
      colorKey(new TDDColorKey(nullptr)) {
    surfaceDesc->caps = caps;
    for (const SurfaceRow& row : kSurfaceRows) {
        this->*row.surface = new TDx_DrawSurface(nullptr);
        GfxTransfers::CreateSurface(this->*row.surface, surfaceDesc, row.width, row.height);
    }
    if (highlight->Created)
        morvane::gfx::Fill(highlight->View(), Rect{0, 0, 232, 36},
                           morvane::gfx::FromColorRef(0xFFFFFF, highlight->Buffer->format));
    blackFill->fillColor = 0;
    darkFill->fillColor = MainForm != nullptr && MainForm->ExtBlts != nullptr
                              ? static_cast<uint32_t>(MainForm->ExtBlts->MakeColor(8, 8, 8))
                              : 0x080808u;
}

GameGraphics::~GameGraphics() {
    for (const SurfaceRow& row : kSurfaceRows) {
        delete (this->*row.surface);
        this->*row.surface = nullptr;
    }
    delete blackFill;
    delete darkFill;
    delete surfaceDesc;
    delete caps;
    delete colorKey;
}

bool GameGraphics::LoadSurface(TDx_DrawSurface* surface, int file, int bitmap) {
    GfxTransfers* transfers = MainForm != nullptr ? MainForm->GfxTransfers : nullptr;
    if (transfers == nullptr || surface == nullptr) return false;
    if (!transfers->LoadResourceBitmap(file, bitmap)) return false;
    if (!transfers->BeginDraw(surface)) return false;
    transfers->Draw(surface);
    transfers->EndDraw(surface);
    return true;
}

// The keyed sheets get their key even when their bitmap is missing, so
// that the keyed copies out of them still work (on a blank sheet).
bool GameGraphics::LoadKeyed(TDx_DrawSurface* surface, int file, int bitmap) {
    const bool loaded = LoadSurface(surface, file, bitmap);
    colorKey->low = 0;
    colorKey->high = 0;
    if (surface->Created) surface->SetColorKey(kColorKeySourceBlt, colorKey);
    return loaded;
}

bool GameGraphics::LoadButtonSheet(int file, int bitmap) { return LoadKeyed(buttonSheet, file, bitmap); }
bool GameGraphics::LoadMessageBoxBackground(int file, int bitmap) {
    return LoadSurface(messageBoxBackground, file, bitmap);
}
bool GameGraphics::LoadTextBoxBackground(int file, int bitmap) { return LoadSurface(textBoxBackground, file, bitmap); }
bool GameGraphics::LoadPopupMenu(int file, int bitmap) { return LoadKeyed(popupMenu, file, bitmap); }
bool GameGraphics::LoadPaperdollBackground(int file, int bitmap) {
    return LoadSurface(paperdollBackground, file, bitmap);
}
bool GameGraphics::LoadInputBoxBackground(int file, int bitmap) {
    return LoadSurface(inputBoxBackground, file, bitmap);
}
bool GameGraphics::LoadListBoxBackground(int file, int bitmap) { return LoadSurface(listBoxBackground, file, bitmap); }
bool GameGraphics::LoadCaptchaBackground(int file, int bitmap) { return LoadSurface(captchaBackground, file, bitmap); }
bool GameGraphics::LoadVisualDocBackground(int file, int bitmap) {
    return LoadSurface(visualDocBackground, file, bitmap);
}
bool GameGraphics::LoadSpareSurface2(int file, int bitmap) { return LoadSurface(spareSurface2, file, bitmap); }
bool GameGraphics::LoadSpareSurface(int file, int bitmap) { return LoadSurface(spareSurface, file, bitmap); }

Rect GameGraphics::GetButtonRect(int row, int column) {
    return Rect{91 * column, 29 * row, 91 * column + 90, 29 * row + 28};
}

Rect GameGraphics::GetPopupItemRect(int n) { return Rect{109, 15 * n + 9, 169, 15 * n + 24}; }

Rect GameGraphics::GetListBoxBodyRect(int n) { return n < 5 ? Rect{0, 0, 330, 23 * n + 125} : Rect{0, 0, 330, 240}; }

Rect GameGraphics::GetListBoxFooterRect(int n) { return Rect{0, 60 * n + 240, 330, 60 * n + 300}; }

Rect GameGraphics::GetIconRect(int n) {
    const int c = n % 9, r = n / 9;
    return Rect{31 * c, 291 + 31 * r, 31 * c + 32, 322 + 31 * r};
}

bool GameGraphics::IsInView(int x, int y, const Rect& rect) {
    const int64_t w = int64_t{rect.right} - rect.left, h = int64_t{rect.bottom} - rect.top;
    return !(x + w < 0 || y + h < 0 || x > 629 || y > 308);
}

namespace {

// Inlined into the clipped copies: for a small sprite the call costs as much
// as the arithmetic.
[[gnu::always_inline]] inline Rect ClipToView(int x, int y, const Rect& rect) {
    const int64_t l = rect.left, t = rect.top, w = int64_t{rect.right} - l, h = int64_t{rect.bottom} - t;
    constexpr Rect kViewBounds = GameGraphics::kViewBounds;
    int64_t left = l, top = t, right = rect.right, bottom = rect.bottom;
    if (x < 0) left = l - x;
    if (y < 0) top = t - y;
    if (x + w > kViewBounds.right) right = std::max<int64_t>(l + kViewBounds.right - x, 0);
    if (y + h > kViewBounds.bottom) bottom = std::max<int64_t>(t + kViewBounds.bottom - y, 0);
    return Rect{Narrow(left), Narrow(top), Narrow(right), Narrow(bottom)};
}

}  // namespace

Rect GameGraphics::ClipSourceRect(int x, int y, const Rect& rect) { return ClipToView(x, y, rect); }

void GameGraphics::RestoreIfLost(TDx_DrawSurface* target, TDx_DrawSurface* source) {
    if (target->LastResult != morvane::dx::kSurfaceLost && source->LastResult != morvane::dx::kSurfaceLost) return;
    if (MainForm != nullptr && MainForm->Dx_Draw1 != nullptr) MainForm->Dx_Draw1->RestoreAllSurfaces();
}

// The keyed copy of a sprite as the surfaces' keyed copy makes it, without
// its general dispatch, for the common case: two 32-bit system-memory
// surfaces over pixels of their own, neither locked nor clipped nor shown
// nor lost, a keyed source, and a clipped rectangle not empty, inside the
// source and, placed, inside the target. Hundreds of small sprites a frame
// make the fixed cost of each copy count, so the clip is worked out here
// once, on 64 bits, where no position the callers compute can wrap round.
// False leaves the copy, whatever it then does, to the surface.
[[gnu::always_inline]] inline bool GameGraphics::CopyKeyed32(TDx_DrawSurface* target, int x, int y,
                                                             TDx_DrawSurface* source, const Rect& rect) {
    // A copy within one buffer may overlap itself: the surface's copy stages it.
    // Every flag is read and the lot tested once: one branch, not ten.
    if ((target == source) | (target->Buffer == source->Buffer) | !target->Created | !source->Created |
        target->Locked | source->Locked | target->Primary | (target->Clipper != nullptr) | !source->ColorKeySet |
        (source->LastResult == morvane::dx::kSurfaceLost))
        return false;
    // An empty range hides nothing: the surface's copy draws every pixel.
    const morvane::gfx::ColorKey key{source->KeyLow, source->KeyHigh};
    if (key.low > key.high) return false;
    const morvane::gfx::PixelBuffer& s = *source->Buffer;
    morvane::gfx::PixelBuffer& d = *target->Buffer;
    if (s.format.bits != 32 || !(s.format == d.format)) return false;
    // The clipped rectangle's size and corners, as ClipSourceRect gives them.
    const int64_t vx = x, vy = y;
    const int64_t toX = std::max<int64_t>(vx, 0), toY = std::max<int64_t>(vy, 0);
    const int64_t w = std::min<int64_t>(vx + (int64_t{rect.right} - rect.left), kViewBounds.right) - toX;
    const int64_t h = std::min<int64_t>(vy + (int64_t{rect.bottom} - rect.top), kViewBounds.bottom) - toY;
    const int64_t left = rect.left + (toX - vx), top = rect.top + (toY - vy);
    if (w <= 0 || h <= 0 || left < 0 || top < 0 || left + w > s.width || top + h > s.height ||
        toX + kViewRect.left + w > d.width || toY + kViewRect.top + h > d.height)
        return false;
    target->LastResult = morvane::dx::kOk;
    morvane::gfx::CopyKeyedRows32(d.At(static_cast<int>(toX) + kViewRect.left, static_cast<int>(toY) + kViewRect.top),
                                  d.stride, s.At(static_cast<int>(left), static_cast<int>(top)), s.stride,
                                  static_cast<int>(h), static_cast<int>(w), key);
    return true;
}

// Kept out of the keyed copy's way: what it needs would hold registers the
// common case has a use for.
[[gnu::noinline]] bool GameGraphics::BlitBySurface(TDx_DrawSurface* target, int x, int y, TDx_DrawSurface* source,
                                                   const Rect& rect) {
    // A clipped rectangle left empty or inverted (x 621..629, y 301..308) is
    // refused by the copy, so nothing lands outside the view.
    const Rect from = ClipToView(x, y, rect);
    target->BltFast(ScreenX(x), ScreenY(y), source, &from, kBltFastSourceKey | kBltFastWait);
    RestoreIfLost(target, source);
    return true;
}

bool GameGraphics::BlitClipped(int x, int y, TDx_DrawSurface* source, const Rect& rect) {
    if (!IsInView(x, y, rect)) return false;
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || source == nullptr) return true;
    if (CopyKeyed32(target, x, y, source, rect)) return true;
    return BlitBySurface(target, x, y, source, rect);
}

bool GameGraphics::BlitClippedOpaque(int x, int y, TDx_DrawSurface* source, const Rect& rect) {
    if (!IsInView(x, y, rect)) return false;
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || source == nullptr) return true;
    const Rect from = ClipToView(x, y, rect);
    if (from.Width() > 0 && from.Height() > 0) target->BltFast(ScreenX(x), ScreenY(y), source, &from, kBltFastWait);
    RestoreIfLost(target, source);
    return true;
}

bool GameGraphics::BlitClippedAlpha(int x, int y, TDx_DrawSurface* source, const Rect& rect, int alpha) {
    if (!IsInView(x, y, rect)) return false;
    const Rect from = ClipToView(x, y, rect);
    if (from.Height() <= 0) return false;
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || MainForm->ExtBlts == nullptr) return true;
    MainForm->ExtBlts->AlphaBlt(ScreenX(x), ScreenY(y), target, source, from, alpha);
    return true;
}

bool GameGraphics::BlitClippedHalfBlend(int x, int y, TDx_DrawSurface* source, const Rect& rect) {
    if (!IsInView(x, y, rect)) return false;
    const Rect from = ClipToView(x, y, rect);
    if (from.Height() <= 0) return false;
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || MainForm->ExtBlts == nullptr) return true;
    MainForm->ExtBlts->HalfBlendBlt(ScreenX(x), ScreenY(y), target, source, from);
    return true;
}

System::AnsiString GameGraphics::GenderSuffix(int itemId) {
    // Clothing of gender 1 is the men's.
    constexpr int kArmourType = 12, kForMen = 129, kForWomen = 130;
    if (MainForm == nullptr || MainForm->ItemValues == nullptr || MainForm->StringContainer == nullptr) return {};
    const ItemValues& items = *MainForm->ItemValues;
    if (items.GetType(itemId) != kArmourType) return {};
    return "  (" + MainForm->StringContainer->GetText(items.GetGender(itemId) != 0 ? kForMen : kForWomen) + ")";
}

Fonts* GameGraphics::DialogFont() {
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts == nullptr) return nullptr;
    fonts->face = 1;
    fonts->size = 8;
    fonts->colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->DIALOG : 0;
    return fonts;
}
