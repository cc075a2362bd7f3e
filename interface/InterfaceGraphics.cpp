/*
 * Owns the sheets the interface is cut from, fills them from bitmap resources, and draws the
 * corner button, the status bars and the panel buttons onto the main form's offscreen surface. One
 * table of member pointers drives both the creation and the deletion of the sheets. Each named
 * loader passes through Load, which goes by way of the main form's shared GfxTransfers. The
 * drawing methods then copy cells out of the sheets, choosing the plain or highlighted one from
 * the panel owner's flags, and do nothing while there is no offscreen surface. Screenshots save
 * that same surface under the first free numbered name.
 */
#include "interface/InterfaceGraphics.h"

#include "interface/GameBars.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileThemes.h"
#include "runtime/compat/Path.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/win32/HandleTable.h"
#include "world/GfxTransfers.h"

namespace {

using IG = InterfaceGraphics;

constexpr int kScreenshotSound = 8;
// The highest number that still fits the three digits of the file name.
constexpr int kLastScreenshot = 999;

// The colour is a pointer to a FileThemes member, not a value, so a lookup reads whatever theme is
// current at that moment.
struct CodeColour {
    const char* code;
    uint32_t FileThemes::*colour;
};
constexpr CodeColour kCodeColours[] = {
    {"1", &FileThemes::CHATPRIVATE}, {"2", &FileThemes::CHATSYSTEM}, {"3", &FileThemes::CHATWARNING},
    {"4", &FileThemes::CHATGLOBAL},  {"5", &FileThemes::CHATADMIN},
};

// One panel button: where it goes, and which cells show it plain and highlighted.
struct TabButton {
    int x, y;
    // True cuts the cell from controlSheet, false from tabButtons; the two sheets are laid out
    // differently, so this also decides what row means.
    bool fromControlSheet;
    int row;  // of the tab-button sheet; for the control sheet the column of the small tab
};
// clang-format off
constexpr TabButton kTabButtons[IG::kTabButtonCount] = {
    {62, 330, false, 0},
    {62, 350, false, 1},
    {62, 370, false, 2},
    {62, 390, false, 3},
    {62, 410, false, 4},
    {62, 430, false, 5},
    {590, 350, false, 6},
    {590, 370, false, 7},
    {590, 390, false, 8},
    {590, 410, false, 9},
    {590, 430, false, 10},
    {592, 311, true, 0},
    {609, 311, true, 1},
};
// clang-format on

// The small-icon sheet holds the race-winner row only below this height.
constexpr int kSmallIconsWithoutRaceRow = 325;

// Null until both the main form and its animation controller exist, and also while no owner is
// set, so callers have to test the result.
InterfaceController* PanelOwner() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

// Only the value 1 counts as highlighted, and without an owner nothing is. The index is not range
// checked: callers here pass a panel button's position, 0 to 12, or 15 for the corner button.
bool Highlighted(int flag) {
    const InterfaceController* owner = PanelOwner();
    return owner != nullptr && owner->highlightFlags[flag] == 1;
}

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// A name counts as taken whatever it is: a file, a folder, or a link that
// leads nowhere, which a plain open for reading would miss.
bool NameTaken(const System::AnsiString& name) {
    // Passing an error code makes a failed lookup come back as a status instead of an exception.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(compat::ResolvePath(name.str()), error));
}

}  // namespace

// clang-format off
const InterfaceGraphics::SheetRow InterfaceGraphics::kSheetRows[kSheetCount] = {
    {&IG::hudBackground, 640, 480, false},
    {&IG::clockBackground, 86, 18, false},
    {&IG::tooltipBackground, 443, 39, false},
    {&IG::tooltipBack, 443, 100, false},
    {&IG::chatModeIcons, 83, 189, false},
    {&IG::chatInputBackground, 491, 18, false},
    {&IG::smallIcons, 13, 339, true},
    {&IG::chatTabs, 478, 32, false},
    {&IG::cornerButton, 39, 44, true},
    {&IG::smallButtons, 31, 32, false},
    {&IG::minimapTiles, 297, 80, false},
    {&IG::inventoryButtons, 46, 107, false},
    {&IG::groupIcons, 56, 30, false},
    {&IG::statusIcons, 120, 40, false},
    {&IG::hudSheet, 439, 104, true},
    {&IG::tabButtons, 72, 209, false},
    {&IG::listIcons, 300, 30, true},
    {&IG::controlSheet, 323, 478, false},
    {&IG::scrollIcons, 16, 330, false},
    {&IG::panelBackground, 485, 119, false},
    {&IG::mapLoadingBox, 40, 40, false},
    {&IG::tileCursor, 320, 32, true},
    {&IG::emoteSheet, 3000, 50, false},
    {&IG::weaponEffects, 232, 522, true},
    {&IG::dragBuffer, 50, 102, false},
    {&IG::elementIcons, 184, 56, true},
    {&IG::popupIcons, 225, 18, true},
    {&IG::hudIcons, 68, 50, true},
};
// clang-format on

InterfaceGraphics::Module::Module(int number) : handle(morvane::legacy::HandleValue(static_cast<unsigned>(number))) {}

// The sheet pointers have no initial value of their own, so a sheet without a row in kSheetRows
// would stay uninitialised. A new sheet needs its member, its row and a higher kSheetCount.
InterfaceGraphics::InterfaceGraphics()
    : colorKey(new TDDColorKey(nullptr)), surfaceDesc(new TDDSurfaceDesc(nullptr)), surfaceCaps(new TDDSCaps(nullptr)) {
    // Attached before the loop because every CreateSurface call below is handed this one shared
    // description.
    surfaceDesc->caps = surfaceCaps;
    for (const SheetRow& row : kSheetRows) {
        this->*row.sheet = new TDx_DrawSurface(nullptr);
        GfxTransfers::CreateSurface(this->*row.sheet, surfaceDesc, row.width, row.height);
    }
}

// Runs over the same table as the constructor, so whatever was created there is deleted here, and
// the shared helper objects go after the sheets.
InterfaceGraphics::~InterfaceGraphics() {
    for (const SheetRow& row : kSheetRows) delete (this->*row.sheet);
    delete surfaceCaps;
    delete surfaceDesc;
    delete colorKey;
}

void InterfaceGraphics::SetBlackKey(TDx_DrawSurface* sheet) {
    // Low and high are the two ends of the key's range; both at 0 make exactly black transparent,
    // and a nearly black pixel is still drawn.
    colorKey->low = 0;
    colorKey->high = 0;
    if (sheet != nullptr && sheet->Created) sheet->SetColorKey(kColorKeySourceBlt, colorKey);
}

// The bitmap is first read into the shared GfxTransfers and then drawn from there onto the sheet.
// A failure to read it returns before the sheet's pixels are touched.
bool InterfaceGraphics::Load(TDx_DrawSurface* sheet, bool keyed, Module module, int id) {
    if (keyed) SetBlackKey(sheet);
    if (MainForm == nullptr || MainForm->GfxTransfers == nullptr || sheet == nullptr) return false;
    GfxTransfers& transfers = *MainForm->GfxTransfers;
    if (!transfers.LoadResourceBitmap(module.handle, id)) return false;
    if (!transfers.BeginDraw(sheet)) return false;
    const bool drawn = transfers.Draw(sheet);
    // Pairs with the successful BeginDraw, so it has to run even when Draw failed; that is why the
    // result is kept and returned afterwards.
    transfers.EndDraw(sheet);
    return drawn;
}

// In this and the following loaders the true or false repeats the keyed column of kSheetRows by
// hand, so a change to one has to be made in the other.
bool InterfaceGraphics::LoadHudBackground(Module m, int id) { return Load(hudBackground, false, m, id); }
bool InterfaceGraphics::LoadClockBackground(Module m, int id) { return Load(clockBackground, false, m, id); }
bool InterfaceGraphics::LoadTooltipBackground(Module m, int id) { return Load(tooltipBackground, false, m, id); }
bool InterfaceGraphics::LoadChatModeIcons(Module m, int id) { return Load(chatModeIcons, false, m, id); }
bool InterfaceGraphics::LoadChatInputBackground(Module m, int id) { return Load(chatInputBackground, false, m, id); }
bool InterfaceGraphics::LoadChatTabs(Module m, int id) { return Load(chatTabs, false, m, id); }
bool InterfaceGraphics::LoadCornerButton(Module m, int id) { return Load(cornerButton, true, m, id); }
bool InterfaceGraphics::LoadSmallButtons(Module m, int id) { return Load(smallButtons, false, m, id); }
bool InterfaceGraphics::LoadMinimapTiles(Module m, int id) { return Load(minimapTiles, false, m, id); }
bool InterfaceGraphics::LoadInventoryButtons(Module m, int id) { return Load(inventoryButtons, false, m, id); }
bool InterfaceGraphics::LoadGroupIcons(Module m, int id) { return Load(groupIcons, false, m, id); }
bool InterfaceGraphics::LoadStatusIcons(Module m, int id) { return Load(statusIcons, false, m, id); }
bool InterfaceGraphics::LoadHudSheet(Module m, int id) { return Load(hudSheet, true, m, id); }
bool InterfaceGraphics::LoadTabButtons(Module m, int id) { return Load(tabButtons, false, m, id); }
bool InterfaceGraphics::LoadListIcons(Module m, int id) { return Load(listIcons, true, m, id); }
bool InterfaceGraphics::LoadControlSheet(Module m, int id) { return Load(controlSheet, false, m, id); }
bool InterfaceGraphics::LoadScrollIcons(Module m, int id) { return Load(scrollIcons, false, m, id); }
bool InterfaceGraphics::LoadPanelBackground(Module m, int id) { return Load(panelBackground, false, m, id); }
bool InterfaceGraphics::LoadMapLoadingBox(Module m, int id) { return Load(mapLoadingBox, false, m, id); }
bool InterfaceGraphics::LoadTileCursor(Module m, int id) { return Load(tileCursor, true, m, id); }
bool InterfaceGraphics::LoadEmoteSheet(Module m, int id) { return Load(emoteSheet, false, m, id); }
bool InterfaceGraphics::LoadWeaponEffects(Module m, int id) { return Load(weaponEffects, true, m, id); }
bool InterfaceGraphics::LoadElementIcons(Module m, int id) { return Load(elementIcons, true, m, id); }
bool InterfaceGraphics::LoadPopupIcons(Module m, int id) { return Load(popupIcons, true, m, id); }
bool InterfaceGraphics::LoadHudIcons(Module m, int id) { return Load(hudIcons, true, m, id); }

bool InterfaceGraphics::LoadSmallIcons(Module m, int id) {
    const bool loaded = Load(smallIcons, true, m, id);
    // loadedHeight belongs to the last bitmap read, so it must be checked before another load. A
    // height of 325 gives 0 and 326 gives 1. Testing loaded first also guards the pointers, since
    // Load returns false when the main form or its GfxTransfers is null.
    raceWinnerRow = loaded && MainForm->GfxTransfers->loadedHeight > kSmallIconsWithoutRaceRow ? 1 : 0;
    return loaded;
}

bool InterfaceGraphics::LoadSurface(TDx_DrawSurface* sheet, Module m, int id) { return Load(sheet, false, m, id); }

bool InterfaceGraphics::LoadSurfaceAt(TDx_DrawSurface* sheet, Module m, int id, int, int) {
    return Load(sheet, false, m, id);
}

// The whole sheet, its last row and column too: a tooltip as large as the
// sheet would otherwise show a line of black along two edges.
void InterfaceGraphics::ClearChatPanel() {
    if (tooltipBack == nullptr || !tooltipBack->Created) return;
    TDDBltFX fill(nullptr);
    // A colour fill takes a raw pixel value, so the colour is converted to this surface's own
    // format. The Created test above comes before Buffer is read.
    fill.fillColor = morvane::gfx::FromColorRef(kTooltipBackColour, tooltipBack->Buffer->format);
    tooltipBack->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &fill);
}

// The whole code has to match: "3" gives CHATWARNING, while "7", "33" or an empty text falls
// through to CHATDEFAULT.
uint32_t InterfaceGraphics::GetCodeColor(const System::AnsiString& code) const {
    const FileThemes* theme = MainForm != nullptr ? MainForm->FileThemes : nullptr;
    if (theme == nullptr) return 0;
    for (const CodeColour& row : kCodeColours)
        if (code == row.code) return theme->*row.colour;
    return theme->CHATDEFAULT;
}

System::AnsiString InterfaceGraphics::GetScreenshotName(int n) {
    char name[32];
    // Pads with zeros, so 7 becomes MORV007.BMP. A name for 1 to 999 takes 20 characters and fits
    // the buffer with its terminator.
    std::snprintf(name, sizeof name, ".\\screen\\MORV%03d.BMP", n);
    return System::AnsiString(name);
}

// Searches upward from 1 on each call, so gaps are filled first: with 001 and 003 taken the result
// is 002.
System::AnsiString InterfaceGraphics::FindFreeScreenshotName() {
    for (int n = 1; n <= kLastScreenshot; ++n) {
        System::AnsiString name = GetScreenshotName(n);
        if (!NameTaken(name)) return name;
    }
    return System::AnsiString();
}

void InterfaceGraphics::SaveScreenshot() {
    if (MainForm == nullptr || MainForm->Config == nullptr || MainForm->AnimationController == nullptr) return;
    if (!MainForm->Config->GetScreenFolderExists()) return;
    if (MainForm->AnimationController->GetScreenMode() != AnimationController::kGame) return;
    InterfaceController* owner = PanelOwner();
    // Tested before the name search, which may look up as many as 999 files.
    if (owner != nullptr && owner->IsScreenshotCooldown()) return;
    const System::AnsiString name = FindFreeScreenshotName();
    TDx_DrawSurface* frame = Offscreen();
    // The writer creates the file exclusively, so a name taken since the
    // search is refused rather than overwritten.
    if (!name.IsEmpty() && frame != nullptr && frame->SaveToFile(MainForm->Dx_Draw1, name) &&
        MainForm->SfxController != nullptr)
        MainForm->SfxController->PlaySfx(kScreenshotSound);
    // Reached whether or not the picture was saved, so a failed attempt starts the cooldown too;
    // the early returns above do not.
    if (owner != nullptr) owner->StartScreenshotCooldown();
}

void InterfaceGraphics::DrawCornerButton() {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    // The highlighted picture lies 22 pixels below the plain one, so state 1 cuts {0, 22, 39, 44}.
    const Rect cell = GetCornerButtonRect(Highlighted(kCornerButtonHighlight) ? 1 : 0);
    target->BltFast(kCornerButtonX, kCornerButtonY, cornerButton, &cell, kBltFastSourceKey | kBltFastWait);
}

void InterfaceGraphics::DrawStatusBars(const GameBars& bars) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    // Each x is the strip's 101 plus the left edge GetStatusBarFillRect gives: for bar 2 that is
    // 101 + 244 = 345. The plates start 24 pixels left of their bars. Moving the strip means
    // moving both arrays.
    constexpr int kBarX[] = {125, 234, 345, 454};
    constexpr int kPlateX[] = {101, 210, 321, 430};
    constexpr Rect kTextPlate{220, 29, 329, 49};
    constexpr auto kKeyed = kBltFastSourceKey | kBltFastWait;
    target->BltFast(55, 0, hudSheet, &kStatusBarLeftPiece, kKeyed);
    target->BltFast(77, 0, hudSheet, &kStatusBarRightPiece, kKeyed);
    target->BltFast(101, 0, hudSheet, &kStatusBarStrip, kKeyed);
    // The order fixes the bar number used for the source cell, both x arrays and IsTextShown:
    // health 0, mana 1, stamina 2, experience 3.
    const int segments[] = {bars.GetHealthBarSegments(), bars.GetManaBarSegments(), bars.GetStaminaBarSegments(),
                            bars.GetExperienceBarSegments()};
    for (int bar = 0; bar < GameBars::kBarCount; ++bar) {
        // With no segments the source rectangle would have no width, so there is nothing to copy.
        if (segments[bar] <= 0) continue;
        // A segment is 4 pixels wide: 10 segments of bar 2 cut {244, 18, 284, 23}.
        const Rect fill = GetStatusBarFillRect(bar, segments[bar]);
        target->BltFast(kBarX[bar], 4, hudSheet, &fill, kKeyed);
    }
    // A second loop after the fills, because the plates overlap the lower edge of the strip and
    // have to be drawn over it.
    for (int bar = 0; bar < GameBars::kBarCount; ++bar)
        if (bars.IsTextShown(bar)) target->BltFast(kPlateX[bar], 10, hudSheet, &kTextPlate, kKeyed);
}

void InterfaceGraphics::DrawTabButtons() {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    for (int i = 0; i < kTabButtonCount; ++i) {
        const TabButton& b = kTabButtons[i];
        // The position in kTabButtons is also the highlight flag's index, so reordering the table
        // would light the wrong buttons.
        const int state = Highlighted(i) ? 1 : 0;
        if (b.fromControlSheet) {
            // Here the state picks the row and the table's value the column, the reverse of the
            // other sheet. The button at x 592 cuts {0, 259, 17, 275} plain and {0, 275, 17, 291}
            // highlighted.
            const Rect cell = GetSmallTabButtonRect(state, b.row);
            target->BltFast(b.x, b.y, controlSheet, &cell, kBltFastWait);
        } else {
            // The state picks the column: table row 6 highlighted cuts {36, 114, 71, 132}. No
            // source key is used, so black pixels are copied as well.
            const Rect cell = GetTabButtonRect(b.row, state);
            target->BltFast(b.x, b.y, tabButtons, &cell, kBltFastWait);
        }
    }
}

