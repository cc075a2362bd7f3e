/*
 * Composes a front and a back sheet out of layers, keeps left-right mirrored copies of them, and
 * renders a name tag. Layers land on top of earlier ones, so the caller's order decides what
 * covers what, and ClearSheets starts over. They come either from a library bitmap through the
 * shared transfer object or straight from another surface. Both ways call SheetChanged, whose
 * stale flags tell Mirrored to flip again at the next request instead of after each layer.
 */
#include "world/PlayerResources.h"

#include <algorithm>
#include <iterator>

#include "app/TMainForm.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/system/Exception.h"
#include "world/Fonts.h"
#include "world/GfxTransfers.h"

namespace {

// The label colours as 0x00BBGGRR, by colour index.
constexpr Graphics::TColor kTagColours[] = {
    0xFFFFFF, 0xB9B9B9, 0xE1E1E1, 0x9CC8F5, 0x9CC8F5, 0xA5F0FF, 0xD2FAFA,
};
constexpr int kTransparentPixelX = 1;
constexpr int kTransparentPixelY = 32;
constexpr int kLabelFace = 1;  // MS Sans Serif
constexpr int kLabelSize = 8;

void FillBlack(TDx_DrawSurface* surface) {
    if (!surface->Created) return;
    TDDBltFX black(nullptr);
    black.fillColor = 0;
    surface->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
}

void MakeBlack(ResourceSurface& s, int width, int height, bool keyed) {
    s.Make(width, height);
    s.rect = {0, 0, width, height};
    FillBlack(s.Surface());
    if (keyed) s.KeyBlack();
}

}  // namespace

PlayerResources::PlayerResources() {
    MakeBlack(frontSheet, kSheetWidth, kFrameHeight, true);
    MakeBlack(backSheet, kSheetWidth, kFrameHeight, true);
    MakeBlack(emoteFaces, kFaceWidth * kFaces, kFaceHeight, true);
    // Left unkeyed: RenderNameTag sets the key once the text is drawn.
    MakeBlack(nameTag, kTagWidth, kTagHeight, false);
}

void PlayerResources::ClearSheets() {
    FillBlack(Front());
    FillBlack(Back());
    SheetChanged(frontSheet);
    SheetChanged(backSheet);
}

// Sheets are told apart by address, so the caller must pass the member itself; a copy or another
// surface marks nothing.
void PlayerResources::SheetChanged(const ResourceSurface& sheet) {
    if (&sheet == &frontSheet) frontMirrorStale_ = true;
    if (&sheet == &backSheet) backMirrorStale_ = true;
}

TDx_DrawSurface* PlayerResources::Mirrored(ResourceSurface& sheet, ResourceSurface& mirror, bool& stale) {
    TDx_DrawSurface* from = sheet.Surface();
    if (!from->Created) return nullptr;
    if (!stale) return mirror.Surface();
    TDx_DrawSurface* to = mirror.Surface();
    if (!to->Created || to->Buffer->width != from->Buffer->width || to->Buffer->height != from->Buffer->height) {
        if (!mirror.Make(from->Buffer->width, from->Buffer->height)) return nullptr;
        to = mirror.Surface();
    }
    // The flip covers the whole sheet, so the frames also come in reverse order: in a sheet 200
    // wide, column 0 moves to 199.
    TDDBltFX flip(nullptr);
    flip.effects = TDDBltFX::kMirrorLeftRight;
    // A failed flip leaves stale set, so the next call tries again.
    if (!to->Blt(nullptr, from, nullptr, kBltWait | kBltEffects, &flip)) return nullptr;
    // The blit copies pixels only; without the sheet's key the mirror would be drawn with its
    // black background.
    to->ColorKeySet = from->ColorKeySet;
    to->KeyLow = from->KeyLow;
    to->KeyHigh = from->KeyHigh;
    stale = false;
    return to;
}

void PlayerResources::DrawLayer(ResourceSurface& sheet, int frame, int x, int y, HMODULE library, int id,
                                bool pixelKeyed) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    if (transfers == nullptr || !transfers->LoadResourceBitmap(library, id)) return;
    // The bitmap's transparent colour is either taken from its pixel (1, 32) or fixed as black.
    if (pixelKeyed)
        transfers->SetTransparentPixel(kTransparentPixelX, kTransparentPixelY);
    else
        transfers->SetTransparentColor(0);
    // Nothing has been drawn up to here, so a failure leaves the mirror valid.
    if (!transfers->BeginDraw(sheet.Surface())) return;
    SheetChanged(sheet);
    transfers->DrawAt(sheet.Surface(), kFrameWidth * frame + x, y);
    transfers->EndDraw(sheet.Surface());
}

void PlayerResources::DrawFrontLayer(int frame, int x, int y, HMODULE library, int id) {
    DrawLayer(frontSheet, frame, x, y, library, id, false);
}
void PlayerResources::DrawBackLayer(int frame, int x, int y, HMODULE library, int id) {
    DrawLayer(backSheet, frame, x, y, library, id, false);
}
void PlayerResources::DrawFrontLayerPixelKeyed(int frame, int x, int y, HMODULE library, int id) {
    DrawLayer(frontSheet, frame, x, y, library, id, true);
}
void PlayerResources::DrawBackLayerPixelKeyed(int frame, int x, int y, HMODULE library, int id) {
    DrawLayer(backSheet, frame, x, y, library, id, true);
}

bool PlayerResources::DrawLayerFrom(ResourceSurface& sheet, int frame, int x, int y, TDx_DrawSurface* source,
                                    const morvane::gfx::Rect& rect) {
    if (source == nullptr) return false;
    // Marked even if the blit then fails, which costs at most one needless flip.
    SheetChanged(sheet);
    return sheet.Surface()->BltFast(kFrameWidth * frame + x, y, source, &rect, kBltFastSourceKey | kBltFastWait);
}

bool PlayerResources::DrawFrontLayerFrom(int frame, int x, int y, TDx_DrawSurface* source,
                                         const morvane::gfx::Rect& rect) {
    return DrawLayerFrom(frontSheet, frame, x, y, source, rect);
}
bool PlayerResources::DrawBackLayerFrom(int frame, int x, int y, TDx_DrawSurface* source,
                                        const morvane::gfx::Rect& rect) {
    return DrawLayerFrom(backSheet, frame, x, y, source, rect);
}

void PlayerResources::RenderNameTag(const System::AnsiString& text, int colour) {
    FillBlack(Tag());
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (fonts != nullptr && fonts->BeginOn(Tag())) {
        try {
            if (colour >= 0 && colour < static_cast<int>(std::size(kTagColours))) fonts->colour = kTagColours[colour];
            fonts->face = kLabelFace;
            fonts->size = kLabelSize;
            fonts->DrawString(1, 0, text);
            // The margin counts, but the tag's surface is the limit: text 2 narrower than
            // kTagWidth gives kTagWidth, not kTagWidth + 2. If an exception comes first, the
            // previous size stays.
            nameTagWidth = std::min(fonts->TextWidth(text) + 4, kTagWidth);
            nameTagHeight = std::min(fonts->TextHeight(text) + 1, kTagHeight);
        } catch (const Sysutils::Exception&) {
        }
        fonts->End();
    }
    nameTag.KeyBlack();
}
