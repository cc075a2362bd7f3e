#pragma once
// The pictures of the windows inside the map view and of the modal boxes,
// prepared once in memory surfaces so that a frame only copies rectangles
// out of them; the rectangle rules the window drawing cuts them by; and the
// clipped copies, in view coordinates, through which sprites, overlays and
// window pictures enter the map view.

#include <functional>

#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"

class TDx_DrawSurface;
class TDDSurfaceDesc;
class TDDSCaps;
class TDDColorKey;
class TDDBltFX;
class Fonts;

class GameGraphics {
public:
    using Rect = morvane::gfx::Rect;

    // The map view on the screen, and its bounds in view coordinates.
    static constexpr Rect kViewRect{9, 8, 629, 308};
    static constexpr Rect kViewBounds{0, 0, 620, 300};
    static constexpr Rect kMessageBoxRect{0, 0, 290, 125};
    static constexpr Rect kTextBoxRect{0, 0, 290, 189};
    static constexpr Rect kInputBoxRect{0, 0, 265, 148};
    static constexpr Rect kPopupFrameRightRect{192, 0, 280, 129};
    static constexpr Rect kPopupFrameLeftRect{0, 0, 96, 137};
    static constexpr Rect kHotkeyBarRect{0, 0, 455, 170};
    static constexpr Rect kBookRect{0, 0, 405, 290};
    static constexpr Rect kListSideStripRect{330, 0, 385, 240};  // drawn at (x + 275, y)
    static constexpr Rect kCaptchaRect{0, 0, 225, 185};
    static constexpr Rect kVisualDocRect{0, 0, 405, 290};
    // On the HUD control sheet: the item amount box and its title strips,
    // the five of the first kind drawn at (x + 11, y + 10).
    static constexpr Rect kAmountBoxRect{38, 0, 303, 170};
    static constexpr Rect kAmountTitleRects[6] = {
        {39, 172, 281, 193}, {39, 196, 281, 217}, {39, 220, 281, 241},
        {39, 244, 281, 265}, {39, 268, 281, 289}, {0, 411, 243, 433},
    };
    // Parts of the highlight surface: rows of 36 and 16 pixels, slots of
    // 58 x 36 and 31 x 31.
    static constexpr Rect kHighlightRects[6] = {
        {0, 0, 232, 36}, {0, 0, 232, 36}, {0, 0, 58, 36}, {0, 0, 31, 31}, {0, 0, 232, 16}, {0, 0, 215, 16},
    };

    // Makes the twelve surfaces at their sizes, the highlight filled white.
    GameGraphics();
    ~GameGraphics();
    GameGraphics(const GameGraphics&) = delete;
    GameGraphics& operator=(const GameGraphics&) = delete;

    // Each draws bitmap `bitmap` of the open graphics file `file` (its
    // module handle's number, as the graphics controller passes it) at
    // (0, 0) of its surface; false when the bitmap is missing or drawing
    // cannot begin, the surface then left as it was.
    bool LoadButtonSheet(int file, int bitmap);
    bool LoadMessageBoxBackground(int file, int bitmap);
    bool LoadTextBoxBackground(int file, int bitmap);
    bool LoadPopupMenu(int file, int bitmap);
    bool LoadPaperdollBackground(int file, int bitmap);
    bool LoadInputBoxBackground(int file, int bitmap);
    bool LoadListBoxBackground(int file, int bitmap);
    bool LoadCaptchaBackground(int file, int bitmap);
    bool LoadVisualDocBackground(int file, int bitmap);
    bool LoadSpareSurface2(int file, int bitmap);  // the book background
    bool LoadSpareSurface(int file, int bitmap);   // the hotkey bar background
    bool LoadSurface(TDx_DrawSurface* surface, int file, int bitmap);

    // Buttons are 90 x 28 cells on a 91 x 29 pitch, two columns of ten rows.
    static Rect GetButtonRect(int row, int column);
    static Rect GetPopupItemRect(int n);
    static Rect GetListBoxBodyRect(int n);
    static Rect GetListBoxFooterRect(int n);
    static Rect GetIconRect(int n);
    // The dialog windows' text: face 1 at size 8 in the theme's dialog
    // colour; none while the fonts are not made.
    static Fonts* DialogFont();
    // What the amount or price line of a listed stack ends with: for
    // armour, who may wear it, and nothing for any other item.
    static System::AnsiString GenderSuffix(int itemId);

    // (x, y) are view coordinates: (0, 0) is screen point (9, 8).
    static bool IsInView(int x, int y, const Rect& rect);
    // The part of rect that lies inside the view bounds when placed at (x, y).
    static Rect ClipSourceRect(int x, int y, const Rect& rect);
    // Copies the clipped rectangle keyed onto the off-screen surface; false
    // only when it lies wholly out of view.
    bool BlitClipped(int x, int y, TDx_DrawSurface* source, const Rect& rect);
    // The same without the colour key, for backgrounds whose black is part
    // of the picture.
    bool BlitClippedOpaque(int x, int y, TDx_DrawSurface* source, const Rect& rect);
    // The same, blended at alpha (0..255) or at one half, black skipped;
    // false too when nothing is left of its height.
    bool BlitClippedAlpha(int x, int y, TDx_DrawSurface* source, const Rect& rect, int alpha);
    bool BlitClippedHalfBlend(int x, int y, TDx_DrawSurface* source, const Rect& rect);

    // The modal boxes' texts and buttons, drawn over their backgrounds at the
    // corners the game controller keeps; the texts between the fonts' begin
    // and end. Long texts are wrapped into the controller's line slots once.
    void DrawMessageBoxText();
    void DrawMessageBoxButtons();
    void DrawTextBoxText();
    void DrawTextBoxButtons();
    void DrawInputBoxText();
    void DrawInputBoxButtons();
    void DrawItemAmountText();
    void DrawItemAmountButtons();
    void DrawListBox();
    void DrawListBoxButtons();
    void DrawFormText();
    // The text in the current font, ending at x + 379, at height y + dy.
    void DrawInfoLine(int x, int y, int dy, System::AnsiString text);
    void DrawNothing() {}

    // The paperdoll window: background, icons and worn pictures; its close
    // button; its texts, inside a font pass. The hotkey bar whole.
    void DrawPaperdollWindow();
    void DrawPaperdollButtons();
    void DrawPaperdollText();
    static Rect GetPaperdollFrameRect(int n);
    bool DrawSubItem(int x, int y, int picture);
    void DrawHotkeys();
    // The book window: background, icons and scroll bar; its close button;
    // its texts, inside a font pass.
    void DrawBookWindow();
    void DrawBookButtons();
    void DrawBookText();

    // The shop window: background, rows, scroll bar and menu icons; its
    // buttons; its texts, inside a font pass.
    void DrawShopWindow();
    void DrawShopButtons();
    void DrawShopText();
    // The crafting window over it, likewise.
    void DrawCrafterWindow();
    void DrawCrafterButtons();
    void DrawCrafterText();
    // An item's ground picture centred on (cx, cy), a view point; a picture
    // not loaded yet asks for another frame.
    void DrawItemCentred(int cx, int cy, int graphic);

    // The guild master's window: background, hovered row, scroll bar and row
    // icons; its buttons; its texts, inside a font pass.
    void DrawGuildWindow();
    void DrawGuildButtons();
    void DrawGuildText();
    // The skill master's window.
    void DrawLearnWindow();
    void DrawLearnButtons();
    void DrawLearnText();

    // The law office, the inn and the report window: background, hovered
    // row, scroll bar and menu icons; their buttons; their texts, inside a
    // font pass.
    void DrawLawWindow();
    void DrawLawButtons();
    void DrawLawText();
    void DrawInnWindow();
    void DrawInnButtons();
    void DrawInnText();
    void DrawReportWindow();
    void DrawReportButtons();
    void DrawReportText();

    // The trade window: background, highlight, scroll icons, item slots and
    // pictures; its two buttons; its texts, inside a font pass.
    void DrawTradeWindow();
    void DrawTradeButtons();
    void DrawTradeText();

    // The locker, chest and bank windows: picture, buttons, texts (inside a
    // font pass), and an item's ground picture centred on a point.
    void DrawLockerWindow();
    // The barber window: sheet, highlight, arrows, the page of styles and
    // the figure; its buttons; the price line inside a font pass.
    void DrawBarberWindow();
    void DrawBarberButtons();
    void DrawBarberText();
    void DrawLockerButtons();
    void DrawLockerText();
    void DrawChestWindow();
    void DrawChestButtons();
    void DrawChestText();
    void DrawBankWindow();
    void DrawBankButtons();
    void DrawBankText();
    // The jukebox and the instrument windows: picture, buttons, and the
    // jukebox's texts inside a font pass.
    void DrawJukeboxWindow();
    void DrawJukeboxButtons();
    void DrawJukeboxText();
    void DrawMusicianWindow();
    void DrawMusicianButtons();
    // The message board and the friend and ignore list window: picture,
    // buttons, then texts inside a font pass.
    void DrawCaptchaWindow();
    void DrawCaptchaButtons();
    void DrawCaptchaText();
    void DrawMsgBoardWindow();
    void DrawMsgBoardButtons();
    void DrawMsgBoardText();
    void DrawSocialWindow();
    void DrawSocialButtons();
    void DrawSocialText();

    // The quest dialog and the quest list: background and icons, buttons,
    // then the texts inside a font pass. Their scroll columns share one
    // drawing: arrows at y + 44 and y + downTop, the thumb below them.
    void DrawDialogWindow();
    void DrawDialogButtons();
    void DrawDialogText();
    void DrawQuestWindow();
    void DrawQuestButtons();
    void DrawQuestText();
    // The picture document's frame and close button (its picture is drawn
    // by the window between them), and the statistics window: background
    // and row icons, close button, then the texts inside a font pass.
    void DrawVisualDocWindow();
    void DrawVisualDocButtons();
    void DrawStatWindow();
    void DrawStatButtons();
    void DrawStatText();
    void DrawScrollColumn(int x, int y, int downTop, unsigned char upHover, unsigned char downHover, int thumbOffset);
    // The information window: background, picture, highlight and scroll
    // bar; its close button; its rows, inside a font pass.
    void DrawMemoWindow();
    void DrawMemoButtons();
    void DrawMemoText();

    // The boxes break lines at spaces only; a word wider than a line is
    // broken inside it, so that every line takes at least one character and
    // the wrap always ends.
    using TextWidth = std::function<int(const System::AnsiString&)>;
    // Line 1 and the text after it into two lines, each grown until it is
    // `limit` wide; the rest is not shown.
    static void WrapTwoLines(System::AnsiString& line1, System::AnsiString& line2, int limit, const TextWidth& width);
    // The text into `count` lines of at most 253 pixels; what does not fit
    // in them is dropped.
    static void WrapLines(System::AnsiString text, System::AnsiString* lines, int count, const TextWidth& width);

    TDx_DrawSurface* messageBoxBackground;
    TDx_DrawSurface* textBoxBackground;
    TDx_DrawSurface* inputBoxBackground;
    TDx_DrawSurface* listBoxBackground;
    TDx_DrawSurface* popupMenu;
    TDx_DrawSurface* buttonSheet;
    TDx_DrawSurface* captchaBackground;
    TDx_DrawSurface* visualDocBackground;
    TDx_DrawSurface* paperdollBackground;
    TDx_DrawSurface* spareSurface;   // hotkey bar
    TDx_DrawSurface* spareSurface2;  // book
    TDx_DrawSurface* highlight;
    TDDBltFX* blackFill;
    TDDBltFX* darkFill;  // the colour (8, 8, 8)
    TDDSurfaceDesc* surfaceDesc;
    TDDSCaps* caps;
    TDDColorKey* colorKey;  // black

private:
    bool LoadKeyed(TDx_DrawSurface* surface, int file, int bitmap);
    // The keyed copy of BlitClipped, placed at view point (x, y), when it
    // can skip the surface's checks; false leaves it to the surface.
    static bool CopyKeyed32(TDx_DrawSurface* target, int x, int y, TDx_DrawSurface* source, const Rect& rect);
    // The rest of BlitClipped: through the surface's copy.
    static bool BlitBySurface(TDx_DrawSurface* target, int x, int y, TDx_DrawSurface* source, const Rect& rect);
    // Restores every surface when either side of a copy was lost.
    static void RestoreIfLost(TDx_DrawSurface* target, TDx_DrawSurface* source);
};
