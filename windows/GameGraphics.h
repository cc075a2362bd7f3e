#pragma once
// The in-game boxes' and windows' pictures shared by the in-game screens,
// made and filled by the graphics controller when the game is entered.

#include "world/ResourceSurface.h"

class GameGraphics {
public:
    // Each loader fills its picture from bitmap `id` of the open graphics
    // file `file`; false when the bitmap is missing.
    bool LoadButtonSheet(int file, int id) { return buttonSheet.Load(file, id).first != -1; }
    bool LoadMessageBoxBackground(int file, int id) { return messageBoxBackground.Load(file, id).first != -1; }
    bool LoadTextBoxBackground(int file, int id) { return textBoxBackground.Load(file, id).first != -1; }
    bool LoadPopupMenu(int file, int id) { return popupMenu.Load(file, id).first != -1; }
    bool LoadPaperdollBackground(int file, int id) { return paperdollBackground.Load(file, id).first != -1; }
    bool LoadInputBoxBackground(int file, int id) { return inputBoxBackground.Load(file, id).first != -1; }
    bool LoadListBoxBackground(int file, int id) { return listBoxBackground.Load(file, id).first != -1; }
    bool LoadCaptchaBackground(int file, int id) { return captchaBackground.Load(file, id).first != -1; }
    bool LoadVisualDocBackground(int file, int id) { return visualDocBackground.Load(file, id).first != -1; }
    bool LoadSpareSurface2(int file, int id) { return spareSurface2.Load(file, id).first != -1; }
    bool LoadSpareSurface(int file, int id) { return spareSurface.Load(file, id).first != -1; }

    ResourceSurface buttonSheet;
    ResourceSurface messageBoxBackground;
    ResourceSurface textBoxBackground;
    ResourceSurface popupMenu;
    ResourceSurface paperdollBackground;
    ResourceSurface inputBoxBackground;
    ResourceSurface listBoxBackground;
    ResourceSurface captchaBackground;
    ResourceSurface visualDocBackground;
    ResourceSurface spareSurface2;
    ResourceSurface spareSurface;
};
