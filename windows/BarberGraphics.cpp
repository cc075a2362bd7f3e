/*
 * Draws one page of hair styles onto a single sheet, `styles`, for the barber window. Each style
 * is built in layers: a hair bitmap is loaded from the gender's library, drawn on `scratch`, and
 * copied to the sheet with black left out, with the player's head copied in between the two hair
 * layers. The last inputs are remembered in renderKey_, so the sheet is redrawn only when one of
 * them changes.
 */
#include "windows/BarberGraphics.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "windows/BarberController.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"
#include "world/SpriteGlobalGraphics.h"

using morvane::gfx::Rect;

namespace {

// The pitches have to agree with the cells BarberController tests: 31 across, and 36 down, the
// distance between its row tops 32 and 68.
constexpr int kCellPitchX = 31, kCellPitchY = 36;
constexpr int kHairLeft = 6, kHeadLeft = 12, kHeadDrop = 7;

void FillBlack(ResourceSurface& picture) {
    TDx_DrawSurface* s = picture.Surface();
    if (s == nullptr || !s->Created) return;
    TDDBltFX black(nullptr);
    black.fillColor = 0;
    s->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
}

void MakeBlack(ResourceSurface& picture, int width, int height) {
    picture.Make(width, height);
    picture.rect = {0, 0, width, height};
    FillBlack(picture);
    picture.KeyBlack();
}

int LastStyle() {
    const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    return flow != nullptr && flow->barber != nullptr ? flow->barber->lastStyle : BarberController::kFewestStyles;
}

}  // namespace

BarberGraphics::BarberGraphics() {
    MakeBlack(styles, kStylesWidth, kStylesHeight);
    MakeBlack(scratch, kScratchWidth, kScratchHeight);
}

// Each style owns 40 ids, four for each of ten colours, of which the two layers use the first two.
// Style 1 in colour 2 gives 40 + 8 + 61 = 109, and 110 for the other layer. The sum is made in 64
// bits so a huge style can't wrap round to a valid id; one too large gives 0, which PaintHair
// skips.
std::uint32_t BarberGraphics::HairBitmapId(std::uint32_t style, std::uint32_t colour, int layer) {
    const std::uint64_t id = std::uint64_t{style} * 40 + std::uint64_t{colour} * 4 + 61 + (layer != 0 ? 1 : 0);
    return id <= kLargestResourceId ? static_cast<std::uint32_t>(id) : 0;
}

void BarberGraphics::PaintHair(HMODULE library, std::uint32_t bitmap, int gender, int toX, int toY) {
    GfxTransfers* transfers = ResourceSurface::Transfers();
    TDx_DrawSurface* target = scratch.Surface();
    if (bitmap == 0 || library == nullptr || transfers == nullptr || target == nullptr || !target->Created) return;
    // A bitmap that fails to load leaves the sheet as it was, so the style merely lacks that
    // layer.
    if (!transfers->LoadResourceBitmap(library, static_cast<int>(bitmap))) return;
    // What the last bitmap left would show around a smaller one.
    FillBlack(scratch);
    if (!transfers->BeginDraw(target)) return;
    transfers->Draw(target);
    transfers->EndDraw(target);
    const Rect from{0, 5, kScratchWidth, gender == 1 ? 32 : 34};
    // `styles` is not checked here; RenderHairStyles has done so before calling.
    styles.Surface()->BltFast(toX, toY, target, &from, kBltFastSourceKey | kBltFastWait);
}

void BarberGraphics::RenderHairStyles(int gender, int skin, int colour, int page) {
    const RenderKey key{true, gender, skin, page, colour};
    if (key == renderKey_) return;
    TDx_DrawSurface* page_ = styles.Surface();
    if (page_ == nullptr || !page_->Created) return;
    FillBlack(styles);
    ++renders_;
    HMODULE library = nullptr;
    if (MainForm != nullptr && MainForm->GfxVault != nullptr)
        library = MainForm->GfxVault->OpenLibrary(gender == 1 ? kHairFileGender1 : kHairFileGender0);
    const ResourceSurface* stand = MainForm != nullptr && MainForm->GfxController != nullptr
                                       ? &MainForm->GfxController->spriteDrawer.standSheet
                                       : nullptr;
    // Page 1 starts at style 17 and, with 20 styles, ends at 20. A page past the last style runs
    // the loop zero times and leaves the sheet black.
    const long long first = static_cast<long long>(std::max(page, 0)) * kStylesPerPage + 1;
    const long long last = std::min<long long>(LastStyle(), first + kStylesPerPage - 1);
    for (long long s = first; s <= last; ++s) {
        const int i = static_cast<int>(s - first), column = i % kColumns, row = i / kColumns;
        const int x = kCellPitchX * column + kHairLeft, y = kCellPitchY * row + 2 * gender;
        const auto style = static_cast<std::uint32_t>(s), shade = static_cast<std::uint32_t>(std::max(colour, 0));
        // Layer 0 goes down first, then the head, then layer 1, so the head covers the first and
        // is covered by the second.
        PaintHair(library, HairBitmapId(style, shade, 0), gender, x, y);
        if (stand != nullptr && stand->Surface() != nullptr && stand->Surface()->Created) {
            const Rect head = SpriteGlobalGraphics::GetHeadAndNeckRect(gender, std::max(skin, 0));
            page_->BltFast(kCellPitchX * column + kHeadLeft, y + kHeadDrop, stand->Surface(), &head,
                           kBltFastSourceKey | kBltFastWait);
        }
        PaintHair(library, HairBitmapId(style, shade, 1), gender, x, y);
    }
    // Recorded only after drawing, so a call that returned early for want of a surface is tried
    // again next time.
    renderKey_ = key;
}
