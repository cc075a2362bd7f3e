#pragma once
// The bank window: the gold kept at a bank NPC and three rows, deposit,
// withdraw and the next locker upgrade. The window is dragged by a press
// anywhere inside it.

#include <algorithm>
#include <limits>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/WindowDrag.h"

class BankController {
public:
    static constexpr int kDepositAmountAction = 6, kWithdrawAmountAction = 7;
    static constexpr int kUpgradeConfirmAction = 25;
    static constexpr int kTopUpgradeLevel = 7;
    static const DragLimits kDrag;

    BankController() : drag(kDrag) {}

    void Open(int dialogId, int bankGold, int upgradeLevel, System::AnsiString title);
    void Close();
    // The next locker upgrade's price at an upgrade level.
    // In 64 bits, held to the int range: the level comes from the server.
    static int UpgradePrice(int level) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(level) * 1000 + 1000,
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }

    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp() { drag.Stop(); }
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 93 && x <= left + 181 && y >= top + 192 && y <= top + 218; }

    unsigned char closeHover = 0;
    unsigned char open = 0;
    int hoveredRow = -1;  // 0 deposit, 1 withdraw, 2 upgrade
    int left = 185, top = 35;
    int dialogId = -1;  // sent with every bank request
    int bankGold = 0;
    int upgradeLevel = 0;  // 0..7
    System::AnsiString title;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    void PressDeposit();
    void PressWithdraw();
    void PressUpgrade();
};
