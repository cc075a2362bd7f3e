#pragma once
// The HUD's and the bottom panel's pictures: the sheets cut from graphics
// file 2, the rectangles every panel cuts out of them, the colours of the
// coloured chat codes, the two buttons drawn here, and the screenshot. The
// panels draw the rest themselves.

#include <cstdint>

#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"

class ChatController;
class TDx_DrawSurface;
class TDDSurfaceDesc;
class TDDSCaps;
class TDDColorKey;

class Fonts;
class GameBars;
class SkillController;
class SpellController;
class StatusController;

class InterfaceGraphics {
public:
    using Rect = morvane::gfx::Rect;

    // A graphics file as the loaders get it: the open module, or its handle
    // number as the game code passes it.
    struct Module {
        Module(HMODULE h) : handle(h) {}  // NOLINT: both forms are passed as they come
        Module(int number);               // NOLINT
        HMODULE handle;
    };

    // One sheet: where it lives in the record, its size, and whether black
    // is its colour key.
    struct SheetRow {
        TDx_DrawSurface* InterfaceGraphics::*sheet;
        int width;
        int height;
        bool keyed;
    };
    static constexpr int kSheetCount = 28;
    static const SheetRow kSheetRows[kSheetCount];

    // Where the panel background comes from on each panel.
    static constexpr int kChatPanelBitmap = 128;
    static constexpr int kStatusPanelBitmap = 134;
    static constexpr int kPlayerlistPanelBitmap = 136;
    static constexpr int kGroupPanelBitmap = 142;
    static constexpr int kInventoryPanelBitmap = 144;
    static constexpr int kSettingsPanelBitmap = 147;
    static constexpr int kNewsPanelBitmap = 148;
    static constexpr int kSpellPanelBitmap = 162;  // the skill panel's too
    static constexpr int kHelpPanelBitmap = 163;

    // The dark colour the tooltip's back is blended from.
    static constexpr uint32_t kTooltipBackColour = 0x0C0C0C;

    InterfaceGraphics();
    ~InterfaceGraphics();
    InterfaceGraphics(const InterfaceGraphics&) = delete;
    InterfaceGraphics& operator=(const InterfaceGraphics&) = delete;

    // Loaders: false when the bitmap is missing, which leaves the sheet as it
    // was; the keyed ones set the black key in any case.
    bool LoadHudBackground(Module module, int id);
    bool LoadClockBackground(Module module, int id);
    bool LoadTooltipBackground(Module module, int id);
    bool LoadChatModeIcons(Module module, int id);
    bool LoadChatInputBackground(Module module, int id);
    bool LoadSmallIcons(Module module, int id);
    bool LoadChatTabs(Module module, int id);
    bool LoadCornerButton(Module module, int id);
    bool LoadSmallButtons(Module module, int id);
    bool LoadMinimapTiles(Module module, int id);
    bool LoadInventoryButtons(Module module, int id);
    bool LoadGroupIcons(Module module, int id);
    bool LoadStatusIcons(Module module, int id);
    bool LoadHudSheet(Module module, int id);
    bool LoadTabButtons(Module module, int id);
    bool LoadListIcons(Module module, int id);
    bool LoadControlSheet(Module module, int id);
    bool LoadScrollIcons(Module module, int id);
    bool LoadPanelBackground(Module module, int id);
    bool LoadMapLoadingBox(Module module, int id);
    bool LoadTileCursor(Module module, int id);
    bool LoadEmoteSheet(Module module, int id);
    bool LoadWeaponEffects(Module module, int id);
    bool LoadElementIcons(Module module, int id);
    bool LoadPopupIcons(Module module, int id);
    bool LoadHudIcons(Module module, int id);
    // The same for a sheet the caller names; the position is not used.
    bool LoadSurface(TDx_DrawSurface* sheet, Module module, int id);
    bool LoadSurfaceAt(TDx_DrawSurface* sheet, Module module, int id, int x, int y);
    // Fills the tooltip back with its dark colour, once at load.
    void ClearChatPanel();

    // The chat panel from its controller: thumb, tab bar and line icons;
    // the tab labels and lines (inside an open Fonts pass); the two arrows;
    // and the mode icon left of the chat line.
    void DrawChatPanel(const ChatController& chat);
    void DrawChatText(const ChatController& chat);
    void DrawChatScrollButtons(const ChatController& chat);
    void DrawChatModeIcon(const System::AnsiString& input, bool locked);
    int chatMode = -1;  // the mode icon drawn last, 10 while the chat line is locked

    // Rectangle rules: they compute rectangles only; the caller picks the sheet.
    static constexpr Rect GetDamageDigitRect(int row, int digit) {
        return {9 * digit + 40, 28 + R12(row), 9 * digit + 49, 38 + R12(row)};
    }
    static constexpr Rect GetMissRect(int row) { return {132, 28 + R12(row), 161, 38 + R12(row)}; }
    static constexpr Rect GetHealthBarFillRect(int row, int width) {
        return {2, 7 * row + 37, width + 2, 7 * row + 40};
    }
    static constexpr Rect GetStatusBarFillRect(int kind, int n) {
        const int left = 109 * kind + 24 + (kind >= 2 ? 2 : 0);
        return {left, 18, left + 4 * n, 23};
    }
    static constexpr Rect GetListIconRect(int row, int column) {
        return {15 * column, 15 * row, 15 * column + 15, 15 * row + 15};
    }
    static constexpr Rect GetTabButtonRect(int row, int column) {
        return {36 * column, 19 * row, 36 * column + 35, 19 * row + 18};
    }
    static constexpr Rect GetSettingMarkerRect(int n) { return {19 * n, 0, 19 * n + 19, 15}; }
    static constexpr Rect GetRaiseButtonRect(int n) { return {19 * n + 215, 386, 19 * n + 234, 401}; }
    static constexpr Rect GetScrollIconRect(int n) { return {0, 15 * n, 16, 15 * n + 15}; }
    static constexpr Rect GetChatModeIconRect(int n) { return {0, 21 * n, 83, 21 * n + 21}; }
    static constexpr Rect GetSmallIconRect(int n) { return {0, 13 * n, 13, 13 * n + 13}; }
    static constexpr Rect GetCornerButtonRect(int n) { return {0, 22 * n, 39, 22 * n + 22}; }
    static constexpr Rect GetSmallButtonRect(int n) { return {0, 16 * n, 31, 16 * n + 16}; }
    static constexpr Rect GetMinimapTileRect(int row, int column) {
        return {27 * column, 16 * row, 27 * column + 26, 16 * row + 14};
    }
    static constexpr Rect GetListIconInnerRect(int row, int column) {
        return {27 * column + 2, 16 * row + 2, 27 * column + 25, 16 * row + 13};
    }
    static constexpr Rect GetListIconMarkRect(int row, int column) {
        return {27 * column + 8, 16 * row, 27 * column + 18, 16 * row + 14};
    }
    static constexpr Rect GetMinimapMarkRect(int row, int column) {
        return {7 * column + 216, 7 * row + 48, 7 * column + 222, 7 * row + 53};
    }
    static constexpr Rect GetStatusIconLowRect(int row, int column) {
        return {7 * column + 216, 7 * row + 49, 7 * column + 222, 7 * row + 53};
    }
    static constexpr Rect GetMarkerRect(int /*any*/, int n) { return {11 * n + 252, 69, 11 * n + 262, 77}; }
    static constexpr Rect GetElementIconRect(int n) { return {8 * n + 120, 38, 8 * n + 127, 47}; }
    static constexpr Rect GetWeaknessIconRect(int n) { return {15 * n, 39, 15 * n + 14, 56}; }
    static constexpr Rect GetPopupFrameRect() { return {0, 0, 184, 38}; }
    static constexpr Rect GetBarRowRect(int n) { return {0, 6 * n, 206, 6 * n + 5}; }
    static constexpr Rect GetPercentBarRect(int percent, int row) {
        const int p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
        return {0, 3 * row + 7, 2 * p, 3 * row + 9};
    }
    static constexpr Rect GetCellRect(int row, int column) {
        return {58 * column, 58 * row, 58 * column + 58, 58 * row + 58};
    }
    static constexpr Rect GetListModeIconRect(int n) {
        if (n < 2) return {12 * n, 233, 12 * n + 12, 245};
        return {12 * (n - 2), 246, 12 * (n - 2) + 12, 258};
    }
    static constexpr Rect GetBackRect(int width, int height) { return {0, 0, width, height}; }
    static constexpr Rect GetStatusIconRect(int n, bool raised) {
        if (raised) return {20 * n + 1, 21, 20 * n + 19, 39};
        return {20 * n + 2, 2, 20 * n + 18, 18};
    }
    static constexpr Rect GetWideCellRect(int n) { return {64 * n, 0, 64 * n + 64, 32}; }
    static constexpr Rect GetGroupIconRect(int n) { return {0, 10 * n, 56, 10 * n + 10}; }
    // 0.36 t, truncated toward zero; in whole numbers so that no rounding of
    // 0.36 moves the edge a pixel.
    static constexpr Rect GetSpellProgressRect(int t) { return {0, 405, static_cast<int>(int64_t{36} * t / 100), 411}; }
    static constexpr Rect GetSlotHighlightRect(int n) { return {0, 23 * n + 163, 23, 23 * n + 186}; }
    static constexpr Rect GetSpellSlotLabelRect(int n) { return {18 * n + 148, 91, 18 * n + 166, 104}; }
    static constexpr Rect GetSpellSlotFrameRect(int n) { return {49 * n, 442, 49 * n + 42, 478}; }
    static constexpr Rect GetSkillSlotFrameRect(int n) { return GetSpellSlotFrameRect(n); }
    static constexpr Rect GetSmallTabButtonRect(int row, int column) {
        return {17 * column, 16 * row + 259, 17 * column + 17, 16 * row + 275};
    }
    static constexpr Rect GetWideIconRect(int n) { return {50 * n, 0, 50 * n + 50, 50}; }

    // The tooltip's back for a box at (x, y) of w by h on the 640 x 480
    // screen, cut to what the screen shows: the part the dark sheet covers,
    // copied from `fromSheet` to (x, y) of `onScreen`, and the bands beyond the
    // sheet's 443 x 100, to be blended in the sheet's colour. A blend that
    // takes the whole box from the sheet fails on any box larger than the
    // sheet or partly off the screen, and the box then shows no back at all.
    struct TooltipBack {
        Rect fromSheet;  // in the sheet
        Rect onScreen;   // where fromSheet lands
        Rect right;      // beyond the sheet's width, on the screen
        Rect below;      // beyond the sheet's height, under the sheet's part
    };
    static constexpr TooltipBack GetTooltipBack(int x, int y, int w, int h) {
        const Rect box = morvane::gfx::Intersect({x, y, x + w, y + h}, {0, 0, 640, 480});
        const Rect covered = morvane::gfx::Intersect(box, {x, y, x + 443, y + 100});
        TooltipBack back{};
        if (covered.Width() > 0)
            back.fromSheet = {covered.left - x, covered.top - y, covered.right - x, covered.bottom - y};
        back.onScreen = covered;
        back.right = morvane::gfx::Intersect(box, {x + 443, y, x + w, y + h});
        back.below = morvane::gfx::Intersect(box, {x, y + 100, x + 443, y + h});
        return back;
    }

    // The theme colour of a coloured text code ("1" to "5"; anything else is
    // the default chat colour), 0x00BBGGRR; black without a theme.
    uint32_t GetCodeColor(const System::AnsiString& code) const;

    void SaveScreenshot();
    // ".\screen\MORVnnn.BMP" for n 1..999.
    static System::AnsiString GetScreenshotName(int n);
    // The first free screenshot name; empty when all 999 are taken.
    static System::AnsiString FindFreeScreenshotName();

    void DrawCornerButton();
    // The HUD bars along the top: buttons, frame, fills and the plates of
    // the shown numbers.
    void DrawStatusBars(const GameBars& bars);
    void DrawTabButtons();
    // The map overlays over the map view: the radar (overlay mode 2) and
    // the full map (mode 1); nothing on a map that forbids them.
    void DrawMinimap();
    void DrawFullMinimap();

    // The settings panel: the buttons, and the values inside an open font pass.
    void DrawSettingMarkers();
    void DrawSettingsText();
    // The news and help panels: thumb and line icons, the lines inside an
    // open font pass, and the arrows.
    void DrawNewsList();
    void DrawNewsText();
    void DrawNewsScrollButtons();
    void DrawHelpList();
    void DrawHelpText();
    void DrawHelpScrollButtons();
    // The player list and party panels: thumb, filter and row icons (the
    // party's removal buttons); the count and rows inside an open font pass;
    // the party's health bars once the pass is closed; the arrows.
    void DrawPlayerList();
    void DrawPlayerListText();
    void DrawPlayerListScrollButtons();
    void DrawGroupList();
    void DrawGroupText();
    void DrawGroupHealthBars();
    void DrawGroupScrollButtons();

    // The dragged icon and what it covers; drawn with the panels' dragging.
    void DrawDraggedItem();
    void DrawDraggedSpell();
    void DrawDraggedSkill();
    void RestoreItemDragBackground();
    // The inventory panel: hover tiles and stacks, the tooltip's text, and
    // the four buttons with the page number.
    void DrawInventoryGrid();
    void DrawInventoryText();
    void DrawInventoryButtons();
    static constexpr Rect GetInventoryButtonRect(int row, int column) {
        return {23 * column, 27 * row, 23 * column + 23, 27 * row + 26};
    }
    static constexpr Rect GetInventoryWideButtonRect(int n) { return {52, 12 * n, 68, 12 * n + 11}; }
    // Where the drag background was taken from, clipped to the frame.
    Rect itemDragSaved{};
    void RestoreSpellDragBackground();
    void RestoreSkillDragBackground();

    // The status panel's values, and the numbers of the shown HUD bars.
    void DrawStatusValues(const StatusController& status);
    void DrawStatusBarText(const GameBars& bars, const StatusController& status);
    // The spell and skill panels: the grid with its highlight, level bars,
    // selection and thumb; the selection's name and the numbers; the arrows.
    void DrawSpellPanel(const SpellController& spells);
    void DrawSpellInfoText(const SpellController& spells);
    void DrawSpellScrollButtons(const SpellController& spells);
    void DrawSkillPanel(const SkillController& skills);
    void DrawSkillInfoText(const SkillController& skills);
    void DrawSkillScrollButtons(const SkillController& skills);
    // A selection's name cut to the panel's 68 pixels, ".." marking the cut.
    static System::AnsiString FitSelectionName(::Fonts& fonts, System::AnsiString name);
    // The screen block under the dragged spell or skill icon, put back
    // before the icon moves.
    Rect dragSaved{};

    // Fixed rectangles.
    static constexpr Rect kWholeHudBackground{0, 0, 640, 480};
    static constexpr Rect kWholeClockBackground{0, 0, 86, 18};
    static constexpr Rect kTooltipTopStrip{0, 0, 443, 18};
    static constexpr Rect kWholeChatInputBackground{0, 0, 491, 18};  // copied to (98, 309) before the chat line
    static constexpr Rect kWholePanelBackground{0, 0, 485, 119};
    static constexpr Rect kWholeMapLoadingBox{0, 0, 40, 40};
    static constexpr Rect kWholeDragBuffer{0, 0, 50, 102};
    static constexpr Rect kBookStrip{303, 0, 322, 238};  // of the control sheet
    // Of the HUD sheet: the status bars' pieces and the map-loading screen's.
    static constexpr Rect kStatusBarLeftPiece{331, 29, 353, 43};
    static constexpr Rect kStatusBarRightPiece{353, 29, 375, 43};
    static constexpr Rect kStatusBarStrip{0, 0, 439, 14};
    static constexpr Rect kMapLoadingPiece{220, 29, 329, 49};
    // Of the element-icon sheet: the tooltip's scroll arrows.
    static constexpr Rect kTooltipUpArrow{177, 47, 183, 51};
    static constexpr Rect kTooltipDownArrow{177, 52, 183, 56};
    // The 40 x 7 health bar over characters: frame and background.
    static constexpr Rect kHealthBarFrame{0, 28, 40, 35};
    static constexpr Rect kHealthBarBackground{0, 77, 40, 84};
    // Kept for the panels' own drawing.
    static constexpr Rect kSquarePiece{0, 0, 50, 50};
    static constexpr Rect kUpperPiece{0, 0, 50, 45};
    static constexpr Rect kLowerPiece{0, 34, 50, 50};
    static constexpr Rect kSmallPiece{102, 14, 112, 25};
    static constexpr Rect kLargePiece{0, 0, 220, 99};

    // The corner button's place, and the thirteen panel buttons'.
    static constexpr int kCornerButtonX = 590;
    static constexpr int kCornerButtonY = 328;
    static constexpr int kCornerButtonHighlight = 15;  // byte of the highlight flags
    static constexpr int kTabButtonCount = 13;

    // Sheets.
    TDx_DrawSurface* hudBackground;
    TDx_DrawSurface* clockBackground;
    TDx_DrawSurface* tooltipBackground;
    TDx_DrawSurface* tooltipBack;
    TDx_DrawSurface* chatModeIcons;
    TDx_DrawSurface* chatInputBackground;
    TDx_DrawSurface* smallIcons;
    TDx_DrawSurface* chatTabs;
    TDx_DrawSurface* cornerButton;
    TDx_DrawSurface* smallButtons;
    TDx_DrawSurface* minimapTiles;
    TDx_DrawSurface* inventoryButtons;
    TDx_DrawSurface* groupIcons;
    TDx_DrawSurface* statusIcons;
    TDx_DrawSurface* hudSheet;
    TDx_DrawSurface* tabButtons;
    TDx_DrawSurface* listIcons;
    TDx_DrawSurface* controlSheet;
    TDx_DrawSurface* scrollIcons;
    TDx_DrawSurface* panelBackground;
    TDx_DrawSurface* mapLoadingBox;
    TDx_DrawSurface* tileCursor;
    TDx_DrawSurface* emoteSheet;
    TDx_DrawSurface* weaponEffects;
    TDx_DrawSurface* dragBuffer;
    TDx_DrawSurface* elementIcons;
    TDx_DrawSurface* popupIcons;
    TDx_DrawSurface* hudIcons;

    // Whether the small icons hold the race-winner row (read by the paperdoll).
    unsigned char raceWinnerRow = 0;
    unsigned char overlayMode = 0;  // 0 none, 1 full map, 2 radar
    TDDColorKey* colorKey;          // black
    TDDSurfaceDesc* surfaceDesc;
    TDDSCaps* surfaceCaps;

private:
    // Rows below 5 of the damage digits and the miss picture sit 12 px apart;
    // any other row is the first.
    static constexpr int R12(int row) { return row < 5 ? 12 * row : 0; }
    bool Load(TDx_DrawSurface* sheet, bool keyed, Module module, int id);
    void SetBlackKey(TDx_DrawSurface* sheet);
};
