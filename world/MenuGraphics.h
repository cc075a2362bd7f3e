#pragma once
// The pre-game screens' pictures, made by the graphics controller. Each
// screen loader composes its static pieces onto the background surface,
// which the menu frame copies whole; the per-frame drawing puts the
// buttons, texts, hair-style strip and letter-pad highlights over it from
// the menu controller's state.

#include <functional>
#include <utility>
#include <vector>

#include "runtime/classes/TStringList.h"
#include "runtime/gfx/Rect.h"
#include "runtime/graphics/TColor.h"
#include "runtime/system/AnsiString.h"
#include "world/ResourceSurface.h"

class TDx_DrawSurface;
class TDDBltFX;
class MenuController;

class MenuGraphics {
public:
    using Rect = morvane::gfx::Rect;

    static constexpr int kFirstBackground = 130;
    static constexpr int kLastBackground = 136;
    static constexpr int kBackgrounds = 7;
    static constexpr int kFirstMainArtwork = 141;
    static constexpr int kMainArtworks = 4;
    static constexpr Rect kKeySheetCells[] = {
        {154, 0, 177, 20},   // command key 1
        {154, 20, 177, 40},  // command key 2
        {131, 20, 154, 40},  // command key 3
        {177, 20, 200, 40},  // command key 4
        {131, 41, 180, 61},  // command key 5
        {131, 61, 180, 81},  // command key 6
        {131, 81, 146, 96},  // command key 7
    };
    static constexpr Rect kMessageBoxIcon{181, 41, 252, 99};
    static constexpr int kEmailWindow = 26;
    static constexpr int kEmailScrollWidth = 176;
    static constexpr int kLoadingWrapWidth = 180;

    // Draws the background number after re-seeding the game thread's random
    // generator from the clock.
    MenuGraphics();
    ~MenuGraphics();
    MenuGraphics(const MenuGraphics&) = delete;
    MenuGraphics& operator=(const MenuGraphics&) = delete;

    // Each loader fills its surface from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing, which leaves the
    // surface as it was.
    bool LoadBackground(int file, int id);
    bool LoadArtwork(int file, int id);
    bool LoadMainMenuButtons(int file, int id) { return Loaded(mainButtons.Load(file, id)); }
    bool LoadWideButtons(int file, int id) { return Loaded(wideButtons.Load(file, id)); }
    bool LoadSmallButtons(int file, int id) { return Loaded(smallButtons.Load(file, id)); }
    bool LoadLowerPanel(int file, int id) { return Loaded(lowerPanel.Load(file, id)); }
    bool LoadFormSheet(int file, int id) { return Loaded(formSheet.Load(file, id)); }
    bool LoadUpperPanel(int file, int id) { return Loaded(upperPanel.Load(file, id)); }
    bool LoadKeySheet(int file, int id) { return Loaded(keySheet.Load(file, id)); }
    bool LoadSlotFrame(int file, int id) { return Loaded(slotFrame.Load(file, id)); }
    bool LoadLabelSheet(int file, int id) { return Loaded(labelSheet.Load(file, id)); }
    bool LoadCornerButton(int file, int id) { return Loaded(cornerButton.Load(file, id)); }
    bool LoadScrollIcons(int file, int id) { return Loaded(scrollIcons.Load(file, id)); }
    bool LoadMessageBoxBackground(int file, int id) { return Loaded(messageBoxBackground.Load(file, id)); }
    bool LoadCreateCharacterBackground(int file, int id) { return Loaded(formWindowBackground.Load(file, id)); }
    bool LoadListBoxBackground(int file, int id) { return Loaded(textWindowBackground.Load(file, id)); }
    bool LoadProgressBar(int file, int id) { return Loaded(progressBar.Load(file, id)); }
    bool LoadSlotIcons(int file, int id) { return Loaded(slotIcons.Load(file, id)); }
    bool LoadAnimationSheet(int file, int id) { return Loaded(loadingAnimation.Load(file, id)); }

    // Composing a screen onto the background.
    void DrawArtworkOnBackground(int x, int y);
    void DrawUpperPanelOnBackground(int x, int y);
    void DrawLowerPanelOnBackground(int x, int y);
    void DrawSlotFrameOnBackground(int x, int y);
    void DrawFormLabels();
    void DrawSignupFormBackground(int variant);
    void DrawPasswordResetBackground(int variant);

    // One frame's drawing onto the main form's off-screen surface.
    void DrawMainMenuButtons();
    void DrawAccountCreationButtons();
    void DrawCharacterSelect();
    void DrawCharacterSlotText();
    void DrawConfirmButtons();
    void DrawLoginText();
    void DrawKeyHighlights();
    void DrawPasswordResetText();
    void DrawPasswordResetControls();
    void DrawSignupCodeText();
    void DrawSignupCodeControls();
    void DrawChangePasswordText();
    void DrawCreateCharacterControls();
    void RenderHairStyles(int gender, int skin, int colour, int page);
    void DrawListBoxText();
    void DrawListBoxControls();
    void DrawMessageBoxText();
    void DrawMessageBoxControls();
    void SetEmailText(const System::AnsiString& text);
    // The remember-account box with its label, where a press toggles it.
    static constexpr Rect GetRememberAccountRect() { return {306, 373, 454, 389}; }
    // The main menu's version, community link and theme name; `linkRect`
    // becomes the link's rectangle, which the mouse router tests for clicks.
    void DrawFooter(int linkRect[4]);
    // The loading box's animation frame, caption and wrapped text, when open.
    void DrawLoadingBox();
    // The credits roll's lines on screen, from its three parallel lists of
    // kind, y and text; names take `nameColour`.
    static void DrawCreditLines(const Classes::TStringList& kinds, const Classes::TStringList& ys,
                                const Classes::TStringList& texts, Graphics::TColor nameColour);

    // The e-mail as the marquee shows it this frame; steps the phase while
    // it scrolls.
    System::AnsiString NextEmailView();
    using Measure = std::function<int(const System::AnsiString&)>;
    // The loading box's lines of `text` no wider than `width`: cut at the
    // last space that fits, which is dropped, or inside a word that alone is
    // wider, after its last character that fits.
    static std::vector<System::AnsiString> WrapLines(const System::AnsiString& text, int width, const Measure& measure);
    // The message box's two lines of a text wider than `width`: each ends
    // at the space before the point where it reaches the width (the space
    // kept), or inside a word that alone is wider; the rest is dropped.
    static std::pair<System::AnsiString, System::AnsiString> SplitTwoLines(const System::AnsiString& text, int width,
                                                                           const Measure& measure);

    // A character-select slot as its texts and badge need it.
    struct SlotView {
        int slot = 0;  // 1-3
        int x = 0, y = 0;
        int badgeLevel = 0;
        int displayNumber = 0;
        System::AnsiString name;
    };
    void DrawSlotBadge(const SlotView& view);
    void DrawSlotText(const SlotView& view);

    // The composed screen the menu frame copies; none until a background loaded.
    TDx_DrawSurface* background = nullptr;
    ResourceSurface backgroundPicture;
    ResourceSurface artwork;
    int artworkWidth = 0;
    int artworkHeight = 0;
    ResourceSurface mainButtons;
    ResourceSurface wideButtons;
    ResourceSurface smallButtons;
    ResourceSurface lowerPanel;
    ResourceSurface formSheet;
    ResourceSurface upperPanel;
    ResourceSurface keySheet;
    ResourceSurface slotFrame;
    ResourceSurface labelSheet;
    ResourceSurface cornerButton;
    ResourceSurface scrollIcons;
    ResourceSurface messageBoxBackground;
    ResourceSurface formWindowBackground;
    ResourceSurface textWindowBackground;
    ResourceSurface progressBar;
    ResourceSurface slotIcons;
    ResourceSurface loadingAnimation;
    ResourceSurface hairStrip;
    ResourceSurface hairScratch;

    int backgroundNumber = kFirstBackground;
    int mainArtworkNumber = 0;

    System::AnsiString emailText;
    unsigned char emailShown = 0;
    unsigned char emailScrolling = 0;
    int emailScrollPeriod = 0;
    int emailScrollPhase = 0;

    int hairCacheGender = 1;
    int hairCacheSkin = 0;
    int hairCachePage = 0;
    int hairCacheColor = 0;
    unsigned char hairCacheValid = 0;

    TDDBltFX* progressFill;  // 0xDCDCB4
    TDDBltFX* stripClear;    // 0

private:
    static bool Loaded(std::pair<int, int> size) { return size.first != -1; }
    // The slots of the character list whose previews are shown (draw group 0).
    static std::vector<SlotView> ShownSlots();
    void DrawOnBackground(const ResourceSurface& piece, const Rect& cell, int x, int y, bool keyed);
    void BlendOnBackground(const ResourceSurface& piece, const Rect& cell, int x, int y, int alpha);
    // One cell of `sheet` onto the off-screen surface.
    static void Draw(const ResourceSurface& sheet, const Rect& cell, int x, int y, bool keyed);
    // Cell `row` of a two-column button sheet, the hover column when `hover`.
    static void DrawButton(const ResourceSurface& sheet, int cellWidth, int cellHeight, int row, int x, int y,
                           bool hover);
    void DrawCornerButton(const MenuController& menu);
    void DrawWideButton(int row, int x, int y, bool hover);
    void DrawSmallButton(int row, int x, int y, bool hover);
    void DrawStepPointer(int x, int y);
    void DrawRememberBox(const MenuController& menu);
};
