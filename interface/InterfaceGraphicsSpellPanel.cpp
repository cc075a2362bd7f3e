// The spell panel and its twin, the skill panel: one background, one layout,
// each drawn from its own controller's state.

#include <algorithm>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "data/pub/SkillValues.h"
#include "input/Mouser.h"
#include "interface/InterfaceGraphics.h"
#include "interface/InventoryController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

using morvane::gfx::Rect;
using System::AnsiString;

namespace {

// The thumb moves between the up arrow, which ends at 347, and the down arrow at 432. Its largest
// offset is therefore 69: 348 + 69 + 15 = 432.
constexpr int kBarX = 569, kUpY = 332, kDownY = 432, kThumbY = 348;
constexpr Rect kThumb{0, 0, 16, 15};
constexpr Rect kUpLit{0, 60, 16, 75}, kUpPlain{0, 45, 16, 60};
constexpr Rect kDownLit{0, 30, 16, 45}, kDownPlain{0, 15, 16, 30};
constexpr Rect kCellHighlight{49, 442, 91, 478};
// Distance between cells, shared by highlight, icon and level bar, so the three keep their places
// relative to each other in any cell.
constexpr int kCellWidth = 45, kCellHeight = 52;
constexpr int kHighlightX = 203, kHighlightY = 339;
constexpr int kIconX = 207, kIconY = 341;
constexpr int kLevelBarX = 206, kLevelBarY = 379;
constexpr int kSelectedIconX = 134, kSelectedIconY = 344;
constexpr int kRaiseX = 173, kRaiseY[] = {407, 425};
constexpr int kBlinkBright = 6;
constexpr int kNameCentreX = 150, kNameY = 378;
constexpr int kNumberX = 134, kLevelY = 408, kPointsY = 426;
// Levels above this get neither a bar in the grid nor a number in the text.
constexpr int kMaxShownLevel = 100;
constexpr int kNameWidth = 68;
// The icon is drawn from 16 pixels up and left of the pointer, and the saved block reaches 25 on
// all sides. A frame up to 41 pixels wide and high thus lies inside the block and can be erased
// fully.
constexpr int kDragBlock = 50, kDragIconOffset = 16;
constexpr auto kKeyed = kBltFastSourceKey | kBltFastWait;
constexpr int kVisibleRows = 2;

TDx_DrawSurface* Offscreen() { return MainForm != nullptr ? MainForm->OffscreenSurface : nullptr; }

// Ids count from 1, records from 0. An id below 1 or beyond Count gives null, which DrawPanel
// takes as a cell to skip.
const SkillValue* Record(int id) {
    if (MainForm == nullptr || MainForm->SkillValues == nullptr || id < 1) return nullptr;
    if (id > MainForm->SkillValues->Count()) return nullptr;
    return MainForm->SkillValues->GetSkill(id - 1);
}

// Falls back to 0 when the status controller cannot be reached, which hides the raise buttons and
// makes the text show 0.
int SkillPoints() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return 0;
    const InterfaceController* panels = MainForm->AnimationController->panelOwner;
    return panels != nullptr && panels->status != nullptr ? panels->status->skillPoints : 0;
}

// Frame 0 or 1 of icon sheet `icon`, when it is loaded; null otherwise.
TDx_DrawSurface* Icon(int icon) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return nullptr;
    IconGraphics& icons = MainForm->GfxController->iconGraphics;
    // A refused request gives null, the same answer as an entry without a resource. DrawPanel
    // needs IconPending to tell whether waiting is worthwhile.
    if (!icons.RequestGraphic(icon)) return nullptr;
    IconWrapper* entry = icons.GetGraphic(icon);
    return entry != nullptr && entry->resource != nullptr ? entry->resource->picture.Surface() : nullptr;
}

// An icon still on its way; one given up never comes.
bool IconPending(int icon) {
    if (MainForm == nullptr || MainForm->GfxController == nullptr) return false;
    const IconWrapper* entry = MainForm->GfxController->iconGraphics.FindGraphic(icon);
    // An icon with no entry yet counts as pending. The attempts limit matters: without it an icon
    // that cannot be loaded would have the panel marked dirty at every draw, without end.
    return entry == nullptr || (entry->loaded == 0 && entry->failedAttempts < kGivenUpAttempts);
}

// What both panels draw from, read off either controller.
struct PanelView {
    // row counts rows of the whole grid, while PanelView's hoverRow counts visible rows. DrawPanel
    // subtracts topRow before it compares them.
    struct Entry {
        int column, row, id, level;
        bool shown;
    };
    std::vector<Entry> entries;
    int topRow, thumbOffset, hoverColumn, hoverRow, selectedId, selectedIcon, selectedLevel, blinkPhase;
    bool hoverActive, dragging, upHover, downHover;
    AnsiString selectedName;
};

// Copies the controller's state into the common form, so that one set of drawing functions serves
// both panels. The copy is made anew at each draw, and later changes to the controller do not
// reach it.
PanelView View(const SpellController& c) {
    PanelView v{};
    for (const SpellItem& item : c.grid)
        v.entries.push_back({item.column, item.row, item.spell, item.level, item.shown != 0});
    v.topRow = c.GetTopRow();
    v.thumbOffset = c.GetScrollThumbOffset();
    v.hoverActive = c.hoverActive != 0;
    v.hoverColumn = c.hoverColumn;
    v.hoverRow = c.hoverRow;
    v.dragging = c.spellDragging != 0;
    v.selectedId = c.selectedSpell;
    v.selectedIcon = c.selectedIcon;
    v.selectedLevel = c.selectedLevel;
    v.selectedName = c.selectedName;
    v.blinkPhase = c.GetBlinkPhase();
    v.upHover = c.upHover != 0;
    v.downHover = c.downHover != 0;
    return v;
}

// Must fill the same fields as the spell overload; one left out here would stay at zero from v{}
// and show up in the skill panel alone.
PanelView View(const SkillController& c) {
    PanelView v{};
    for (const SkillItem& item : c.grid)
        v.entries.push_back({item.column, item.row, item.skill, item.level, item.shown != 0});
    v.topRow = c.GetTopRow();
    v.thumbOffset = c.GetScrollThumbOffset();
    v.hoverActive = c.hoverActive != 0;
    v.hoverColumn = c.hoverColumn;
    v.hoverRow = c.hoverRow;
    v.dragging = c.skillDragging != 0;
    v.selectedId = c.selectedSkill;
    v.selectedIcon = c.selectedIcon;
    v.selectedLevel = c.selectedLevel;
    v.selectedName = c.selectedName;
    v.blinkPhase = c.GetBlinkPhase();
    v.upHover = c.upHover != 0;
    v.downHover = c.downHover != 0;
    return v;
}

// Draws thumb, hover highlight, selection and grid for either panel. iconsPending is set, never
// cleared, so the caller starts it at 0 and afterwards marks its own controller.
void DrawPanel(InterfaceGraphics& g, const PanelView& v, unsigned char& iconsPending) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    target->BltFast(kBarX, kThumbY + v.thumbOffset, g.scrollIcons, &kThumb, kBltFastWait);
    // Both panels are checked against SpellController's column count, so the skill grid has to
    // keep the same width. hoverRow can be 0 or 1 here.
    const bool hoverVisible = v.hoverActive && v.hoverColumn >= 0 && v.hoverColumn < SpellController::kColumns &&
                              v.hoverRow >= 0 && v.hoverRow < kVisibleRows;
    if (hoverVisible)
        target->BltFast(kCellWidth * v.hoverColumn + kHighlightX, kCellHeight * v.hoverRow + kHighlightY,
                        g.controlSheet, &kCellHighlight, kBltFastWait);
    if (v.selectedId > 0 && v.selectedIcon >= 0) {
        if (TDx_DrawSurface* icon = Icon(v.selectedIcon)) {
            const Rect frame = IconResource::GetIconRect(0);
            target->BltFast(kSelectedIconX, kSelectedIconY, icon, &frame, kKeyed);
        }
        // Both raise buttons appear only with a selected entry and points to spend. They blink
        // together: phases below 6 take picture 0, later ones picture 1.
        if (SkillPoints() > 0) {
            const Rect raise = InterfaceGraphics::GetRaiseButtonRect(v.blinkPhase < kBlinkBright ? 0 : 1);
            for (int y : kRaiseY) target->BltFast(kRaiseX, y, g.controlSheet, &raise, kBltFastWait);
        }
    }
    for (const PanelView::Entry& e : v.entries) {
        const SkillValue* record = Record(e.id);
        if (record == nullptr) continue;
        // Asked for before the row test, so icons scrolled out of view are requested too and may
        // be ready when the user scrolls to them.
        TDx_DrawSurface* icon = Icon(record->icon);
        if (icon == nullptr) {
            // Mended: only the inventory was marked, so the panel kept its
            // holes until something else redrew it.
            if (IconPending(record->icon)) iconsPending = 1;
            if (MainForm->AnimationController != nullptr && MainForm->AnimationController->panelOwner != nullptr &&
                MainForm->AnimationController->panelOwner->inventory != nullptr)
                MainForm->AnimationController->panelOwner->inventory->MarkItemsDirty();
            continue;
        }
        // Turns the grid row into a row on screen. With topRow 3, row 4 becomes 1 and its icon
        // lands at y = 52 + 341 = 393; row 5 becomes 2 and is skipped.
        const int visible = e.row - v.topRow;
        if (!e.shown || visible < 0 || visible >= kVisibleRows) continue;
        const bool hovered = hoverVisible && e.column == v.hoverColumn && visible == v.hoverRow;
        const Rect frame = IconResource::GetIconRect(hovered ? 1 : 0);
        target->BltFast(kCellWidth * e.column + kIconX, kCellHeight * visible + kIconY, icon, &frame, kKeyed);
        // Level 0 has no bar. The bar is blended after the icon, so it lies over it wherever the
        // two meet.
        if (e.level >= 1 && e.level <= kMaxShownLevel && MainForm->ExtBlts != nullptr)
            MainForm->ExtBlts->HalfBlendBlt(kCellWidth * e.column + kLevelBarX, kCellHeight * visible + kLevelBarY,
                                            target, g.controlSheet, InterfaceGraphics::GetSpellProgressRect(e.level));
    }
}

void DrawInfoText(const PanelView& v) {
    // Nothing is written if BeginOffscreen refuses. After it succeeds both branches below lead to
    // End, and a new early return would have to call End itself.
    if (MainForm == nullptr || MainForm->Fonts == nullptr || !MainForm->Fonts->BeginOffscreen()) return;
    ::Fonts& fonts = *MainForm->Fonts;
    fonts.face = 1;
    fonts.size = 8;
    fonts.colour = MainForm->FileThemes != nullptr ? MainForm->FileThemes->PANEL : 0xFFFFFF;
    // With nothing selected the level reads 0 and the name is left out; the points are written in
    // either case.
    if (v.selectedId < 0 || v.selectedIcon < 0) {
        fonts.DrawString(kNumberX, kLevelY, "0");
    } else {
        const AnsiString name = InterfaceGraphics::FitSelectionName(fonts, v.selectedName);
        // Centres the fitted name on x 150, so it is measured again after shortening. A width of
        // 60 starts it at 120.
        fonts.DrawString(static_cast<short>(kNameCentreX - fonts.TextWidth(name) / 2), kNameY, name);
        if (v.selectedLevel <= kMaxShownLevel) fonts.DrawString(kNumberX, kLevelY, AnsiString(v.selectedLevel));
    }
    fonts.DrawString(kNumberX, kPointsY, AnsiString(SkillPoints()));
    fonts.End();
}

void DrawArrows(InterfaceGraphics& g, const PanelView& v) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr) return;
    target->BltFast(kBarX, kUpY, g.scrollIcons, v.upHover ? &kUpLit : &kUpPlain, kBltFastWait);
    target->BltFast(kBarX, kDownY, g.scrollIcons, v.downHover ? &kDownLit : &kDownPlain, kBltFastWait);
}

// The block of the screen under the dragged icon goes into the drag buffer;
// the icon's frame 1 is then half-blended over the pointer, both cut to the
// screen.
void DrawDragged(InterfaceGraphics& g, int iconId) {
    TDx_DrawSurface* target = Offscreen();
    // The target check also covers MainForm, which Offscreen has already tested. Without a buffer
    // nothing is drawn, since the icon could not be erased again.
    if (target == nullptr || MainForm->Mouser == nullptr || g.dragBuffer == nullptr) return;
    const int x = MainForm->Mouser->pointerX, y = MainForm->Mouser->pointerY;
    const Rect screen{0, 0, 640, 480};
    // Cut to the screen because BltFast does not clip. A pointer at (630, 100) gives {605, 75,
    // 655, 125}, cut to {605, 75, 640, 125}, a block of 35 by 50.
    g.dragSaved = morvane::gfx::Intersect(
        {x - kDragBlock / 2, y - kDragBlock / 2, x + kDragBlock / 2, y + kDragBlock / 2}, screen);
    // Saved before the blend, so the buffer holds the panel without the icon. The inventory drag
    // copies into the same dragBuffer, so one drag must be restored before another one saves.
    if (g.dragSaved.Width() > 0 && g.dragSaved.Height() > 0)
        g.dragBuffer->BltFast(0, 0, target, &g.dragSaved, kBltFastWait);
    TDx_DrawSurface* icon = Icon(iconId);
    if (icon == nullptr || MainForm->ExtBlts == nullptr) return;
    const Rect frame = IconResource::GetIconRect(1);
    const int left = x - kDragIconOffset, top = y - kDragIconOffset;
    const Rect shown = morvane::gfx::Intersect({left, top, left + frame.Width(), top + frame.Height()}, screen);
    if (shown.Width() <= 0 || shown.Height() <= 0) return;
    // The cut is carried over into the sheet, starting from the frame's own corner. With left = -6
    // the icon shows from x 0 and is read from frame.left + 6.
    const Rect part{frame.left + shown.left - left, frame.top + shown.top - top, frame.left + shown.right - left,
                    frame.top + shown.bottom - top};
    MainForm->ExtBlts->HalfBlendBlt(shown.left, shown.top, target, icon, part);
}

// Serves both panels, because spell and skill drags keep their block in the same dragSaved.
void RestoreDragged(InterfaceGraphics& g) {
    TDx_DrawSurface* target = Offscreen();
    if (target == nullptr || g.dragBuffer == nullptr || g.dragSaved.Width() <= 0 || g.dragSaved.Height() <= 0) return;
    const Rect saved{0, 0, g.dragSaved.Width(), g.dragSaved.Height()};
    target->BltFast(g.dragSaved.left, g.dragSaved.top, g.dragBuffer, &saved, kBltFastWait);
    // Emptied so that a repeated call finds no width and leaves the screen alone.
    g.dragSaved = {};
}

// Gives the controller in a form that may be changed, while the panel methods receive a const
// reference and could not mark it dirty.
SpellController* Spells() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    return panels != nullptr ? panels->spells : nullptr;
}

SkillController* Skills() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    return panels != nullptr ? panels->skills : nullptr;
}

}  // namespace

// Drops characters from the end until the name fits in 68 pixels, then adds two dots, whose width
// comes on top of that limit. Face and size must be set on fonts beforehand, as the measuring
// depends on them.
AnsiString InterfaceGraphics::FitSelectionName(::Fonts& fonts, AnsiString name) {
    if (fonts.TextWidth(name) <= kNameWidth) return name;
    while (!name.IsEmpty() && fonts.TextWidth(name) > kNameWidth) name = name.SubString(1, name.Length() - 1);
    return name + "..";
}

// Marks the live spell controller when an icon is still loading, which asks for another draw. Once
// no icon is pending the marking stops.
void InterfaceGraphics::DrawSpellPanel(const SpellController& spells) {
    unsigned char pending = 0;
    DrawPanel(*this, View(spells), pending);
    if (pending != 0)
        if (SpellController* live = Spells()) live->MarkDirty();
}

void InterfaceGraphics::DrawSpellInfoText(const SpellController& spells) { DrawInfoText(View(spells)); }

void InterfaceGraphics::DrawSpellScrollButtons(const SpellController& spells) { DrawArrows(*this, View(spells)); }

// Works as DrawSpellPanel does, but marks the skill controller, so a missing skill icon does not
// redraw the spell panel in its place.
void InterfaceGraphics::DrawSkillPanel(const SkillController& skills) {
    unsigned char pending = 0;
    DrawPanel(*this, View(skills), pending);
    if (pending != 0)
        if (SkillController* live = Skills()) live->MarkDirty();
}

void InterfaceGraphics::DrawSkillInfoText(const SkillController& skills) { DrawInfoText(View(skills)); }

void InterfaceGraphics::DrawSkillScrollButtons(const SkillController& skills) { DrawArrows(*this, View(skills)); }

// Does not test whether a drag is going on, so the caller decides that. RestoreSpellDragBackground
// must follow before the next draw.
void InterfaceGraphics::DrawDraggedSpell() {
    if (const SpellController* spells = Spells()) DrawDragged(*this, spells->dragIcon);
}

void InterfaceGraphics::DrawDraggedSkill() {
    if (const SkillController* skills = Skills()) DrawDragged(*this, skills->dragIcon);
}

// Does the same as the skill version, since the two share buffer and rectangle; after either has
// run, the other finds nothing to restore.
void InterfaceGraphics::RestoreSpellDragBackground() { RestoreDragged(*this); }

void InterfaceGraphics::RestoreSkillDragBackground() { RestoreDragged(*this); }
