#pragma once
// The notice in the upper left of the map view that shows what a hotkey or
// a panel just used: the item or spell, a badge when the use failed, and the
// hit and tech points a potion gives.

#include "runtime/system/AnsiString.h"

class Notification {
public:
    static constexpr int kShownSteps = 6;
    static constexpr int kReshowSteps = 2;
    enum Kind { kNothing = -1, kItem = 1, kSpell = 2 };
    enum AmountMode { kNeutral = 0, kHitPoints = 1, kTechPoints = 2 };

    Notification(int x, int y);
    void NotifyWithStatus(int kind, int id, int status);
    void Notify(int kind, int id) { NotifyWithStatus(kind, id, 0); }
    void Tick();
    bool IsVisible() const { return visible != 0; }
    void Draw();
    void Hide();

    static System::AnsiString FormatAmount(int n, const System::AnsiString& prefix);

    unsigned char visible = 0;
    int x;
    int y;
    int kind = kNothing;
    int status = 0;
    int id = 0;
    int sizeCode = 0;
    int graphic = 0;
    System::AnsiString firstAmount;
    unsigned char amountMode = kNeutral;
    System::AnsiString secondAmount;
    int countdown = 0;
    int reshowDelay = 0;

private:
    void DrawItem();
    void DrawSpell();
    void DrawBadge(int bx, int by);
    void DrawAmounts();
};
