/*
 * Builds the finished name label in its constructor. It fills the surface black, draws the
 * capitalised text through the shared fonts, puts the icon behind it and last makes black the
 * transparent colour. The text must come before the icon, because its measured width sets
 * iconColumn. Without fonts or an icon sheet the label is still keyed, just without that part.
 */
#include "world/PlayerNameGraphics.h"

#include <iterator>
#include <utility>

#include "app/TMainForm.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/system/Exception.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

// Font colours by colour index, as 0x00BBGGRR.
constexpr Graphics::TColor kColours[] = {
    0xFFFFFF,  // 255, 255, 255
    0xB9B9B9,  // 185, 185, 185
    0xE1E1E1,  // 225, 225, 225
    0xE7B790,  // 144, 183, 231
    0xDA9CD8,  // 216, 156, 218
    0x5BC8FB,  // 251, 200, 91
    0xD2FAFA,  // 250, 250, 210
};
constexpr int kIconWidth = 7;
constexpr int kMargin = 8;
constexpr int kIconTop = 2;
constexpr int kFirstElement = 1, kLastElement = 6;

}  // namespace

PlayerNameGraphics::PlayerNameGraphics(int width, int height, int colour, int element, System::AnsiString text)
    : width(element > 0 ? width + kIconWidth : width), height(height), text(std::move(text)) {
    // this->width is the member that the icon has widened; plain width would be the parameter. A
    // width of 60 with element 3 gives 60 + 7 + 8 = 75.
    rect = {0, 0, this->width + kMargin, this->height};
    surface.Make(rect.right, rect.bottom);
    surface.rect = rect;
    TDx_DrawSurface* target = Surface();
    if (!target->Created) return;
    TDDBltFX black(nullptr);
    black.fillColor = 0;
    target->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &black);
    if (Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr; fonts != nullptr && fonts->BeginOn(target)) {
        try {
            if (colour >= 0 && colour < static_cast<int>(std::size(kColours))) fonts->colour = kColours[colour];
            fonts->size = 8;
            fonts->face = 1;
            const System::AnsiString shown = Client::Capitalize(this->text);
            fonts->DrawString(1, 0, shown);
            iconColumn = fonts->TextWidth(shown) + 4;
        } catch (const Sysutils::Exception&) {
            // The text's width is unknown, so the icon goes near the left edge.
            iconColumn = 4;
        }
        // Runs after a caught failure too, to match the successful BeginOn.
        fonts->End();
    }
    InterfaceGraphics* hud = MainForm != nullptr && MainForm->GfxController != nullptr
                                 ? MainForm->GfxController->interfaceGraphics
                                 : nullptr;
    if (element >= kFirstElement && element <= kLastElement && hud != nullptr && hud->elementIcons != nullptr) {
        const morvane::gfx::Rect icon = InterfaceGraphics::GetElementIconRect(element);
        target->BltFast(iconColumn, kIconTop, hud->elementIcons, &icon, kBltFastWait);
    }
    surface.KeyBlack();
}
