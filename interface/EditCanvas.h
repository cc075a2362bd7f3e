#pragma once
// Draws the text-entry boxes into the off-screen surface: frames from a
// small sprite, the password-strength meter, the texts (masked, cut or
// wrapped to the box), the strength word and length counter, and the caret.
// A pass draws the boxes of one screen tag, or every box for tag 240.

#include <cstdint>
#include <vector>

#include "interface/Edit.h"
#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"

class TDx_DrawSurface;
class TDDSurfaceDesc;
class TDDSCaps;
class TDDColorKey;
class Fonts;

class EditCanvas {
public:
    using Rect = morvane::gfx::Rect;
    using AnsiString = System::AnsiString;

    static constexpr int kSpriteWidth = 410;
    static constexpr int kSpriteHeight = 20;
    static constexpr int kSpriteFile = 2;
    static constexpr int kSpriteBitmap = 173;
    static constexpr int kEveryScreen = 240;
    static constexpr int kBoardScreen = 109;  // its pass draws the message board's text first
    static constexpr int kFrameMaxWidth = 298;

    EditCanvas();
    ~EditCanvas();
    EditCanvas(const EditCanvas&) = delete;
    EditCanvas& operator=(const EditCanvas&) = delete;

    void LoadResource();
    void DrawEditBoxes(int screen);
    void DrawBoxes(int screen);
    void DrawTexts(int screen);
    void DrawCaret();
    // The open message board's own text, under its boxes' texts.
    void DrawBoardText();

    static Rect GetBoxRect(int width);
    static Rect GetFillRect(int strength);
    static const char* GetStrengthWord(int strength);

    TDx_DrawSurface* sprite = nullptr;
    uint8_t caretShown = 0;
    int caretX = 0;
    int caretY = 0;
    Rect endCapRect{297, 0, 300, 20};
    Rect caretRect{302, 2, 304, 12};
    Rect strengthPanelRect{313, 0, 362, 19};
    Rect strengthTrackRect{321, 1, 361, 2};
    std::vector<AnsiString> lines;
    TDDSurfaceDesc* surfaceDesc = nullptr;
    TDDSCaps* surfaceCaps = nullptr;
    TDDColorKey* colorKey = nullptr;

private:
    static bool IsDrawn(const Edit& box, int screen);
    void DrawBox(TDx_DrawSurface& target, const Edit& box);
    void DrawText(Fonts& fonts, const Edit& box);
    int DrawSingleLine(Fonts& fonts, const Edit& box, const AnsiString& shown);
    void WrapLines(Fonts& fonts, AnsiString rest, int limit);
    void SetBlackKey();
};
