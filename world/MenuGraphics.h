#pragma once
// The pre-game screens' pictures, made by the graphics controller. Each
// screen loader composes its static pieces onto the background surface,
// which the menu frame copies whole.

#include "world/ResourceSurface.h"

class TDx_DrawSurface;

class MenuGraphics {
public:
    static constexpr int kFirstBackground = 130;
    static constexpr int kLastBackground = 136;

    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadLowerPanel(int file, int id) { return lowerPanel.Load(file, id).first != -1; }
    bool LoadUpperPanel(int file, int id) { return upperPanel.Load(file, id).first != -1; }
    bool LoadFormSheet(int file, int id) { return formSheet.Load(file, id).first != -1; }
    bool LoadKeySheet(int file, int id) { return keySheet.Load(file, id).first != -1; }
    bool LoadSlotFrame(int file, int id) { return slotFrame.Load(file, id).first != -1; }
    bool LoadLabelSheet(int file, int id) { return labelSheet.Load(file, id).first != -1; }
    bool LoadMainMenuButtons(int file, int id) { return mainMenuButtons.Load(file, id).first != -1; }
    bool LoadWideButtons(int file, int id) { return wideButtons.Load(file, id).first != -1; }
    bool LoadSmallButtons(int file, int id) { return smallButtons.Load(file, id).first != -1; }
    bool LoadMessageBoxBackground(int file, int id) { return messageBoxBackground.Load(file, id).first != -1; }
    bool LoadListBoxBackground(int file, int id) { return listBoxBackground.Load(file, id).first != -1; }
    bool LoadProgressBar(int file, int id) { return progressBar.Load(file, id).first != -1; }
    bool LoadSlotIcons(int file, int id) { return slotIcons.Load(file, id).first != -1; }
    bool LoadCornerButton(int file, int id) { return cornerButton.Load(file, id).first != -1; }
    bool LoadAnimationSheet(int file, int id) { return animationSheet.Load(file, id).first != -1; }
    bool LoadScrollIcons(int file, int id) { return scrollIcons.Load(file, id).first != -1; }
    bool LoadCreateCharacterBackground(int file, int id) {
        return createCharacterBackground.Load(file, id).first != -1;
    }
    bool LoadArtwork(int file, int id) { return artwork.Load(file, id).first != -1; }
    // The screen's background; the menu frame shows it once it loaded.
    bool LoadBackground(int file, int id);

    // Composing a screen: a piece copied onto the background, black keyed.
    void DrawArtworkOnBackground(int x, int y) { DrawOnBackground(artwork, x, y); }
    void DrawLowerPanelOnBackground(int x, int y) { DrawOnBackground(lowerPanel, x, y); }
    void DrawUpperPanelOnBackground(int x, int y) { DrawOnBackground(upperPanel, x, y); }
    void DrawSlotFrameOnBackground(int x, int y) { DrawOnBackground(slotFrame, x, y); }
    // The forms' labels and backgrounds come from the form sheet; their
    // layout comes with the account screens.
    void DrawFormLabels(int x, int y) { DrawOnBackground(formSheet, x, y); }
    void DrawSignupFormBackground(int) {}
    void DrawPasswordResetBackground(int) {}

    // What the menu frame copies; none until a background loaded.
    TDx_DrawSurface* background = nullptr;
    int backgroundNumber = kFirstBackground;
    int artworkNumber = 0;

    ResourceSurface backgroundPicture;
    ResourceSurface lowerPanel;
    ResourceSurface upperPanel;
    ResourceSurface formSheet;
    ResourceSurface keySheet;
    ResourceSurface slotFrame;
    ResourceSurface labelSheet;
    ResourceSurface mainMenuButtons;
    ResourceSurface wideButtons;
    ResourceSurface smallButtons;
    ResourceSurface messageBoxBackground;
    ResourceSurface listBoxBackground;
    ResourceSurface progressBar;
    ResourceSurface slotIcons;
    ResourceSurface cornerButton;
    ResourceSurface animationSheet;
    ResourceSurface scrollIcons;
    ResourceSurface createCharacterBackground;
    ResourceSurface artwork;

private:
    void DrawOnBackground(const ResourceSurface& piece, int x, int y);
};
