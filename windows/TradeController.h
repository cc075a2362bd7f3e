#pragma once
// The trade window: the partner's offer on the left and the own offer on the
// right, five 37-pixel rows each with a scroll bar of its own, the two names
// and each side's state text above them, and the Agree and Cancel buttons.
// The server holds the trade; the window shows what its messages say and
// holds the Agree button back for a few steps after every change, so that a
// changed offer is not agreed to blindly.

#include <vector>

#include "input/MoveTrace.h"
#include "interface/InventoryItem.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"

class TradeController {
public:
    static constexpr int kVisibleRows = 5;
    static constexpr int kRowHeight = 37;
    // Sides of AddItem.
    static constexpr int kPartnerSide = 1, kOwnSide = 2;
    // Steps the Agree button waits after a change either side made.
    static constexpr int kAcceptDelaySteps = 10;
    // The boxes' action codes the router carries out for this window.
    static constexpr int kAmountAction = 4;
    static constexpr int kAgreeAction = 8;
    static const ScrollNumbers kPartnerScroll;
    static const ScrollNumbers kOwnScroll;
    static const DragLimits kDrag;

    TradeController();

    void Open(System::AnsiString ownName, System::AnsiString partnerName, int ownId, int partnerId);
    void Close();
    // side 1 the partner's offer, any other the own.
    void AddItem(int side, int itemId, int amount);
    void SetAcceptDelay(int steps) { acceptDelay = steps; }
    bool IsAcceptDelayed() const { return acceptDelay > 0; }
    void ResetScroll();

    void Tick();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();

    int GetPartnerTopRow() const { return partnerScroll.topRow; }
    int GetOwnTopRow() const { return ownScroll.topRow; }
    int GetPartnerScrollThumbOffset() const { return partnerScroll.thumbOffset; }
    int GetOwnScrollThumbOffset() const { return ownScroll.thumbOffset; }
    int PartnerCount() const { return static_cast<int>(partnerList.size()); }
    int OwnCount() const { return static_cast<int>(ownList.size()); }
    // Both traders agree to the offers as they stand: nothing more may be
    // added and the Agree button does nothing.
    bool BothAgreed() const { return ownAgreed != 0 && partnerAgreed != 0; }

    // The router's buttons, edges included.
    bool OnAgree(int px, int py) const { return OnButton(px, py, 357, 445); }
    bool OnCancel(int px, int py) const { return OnButton(px, py, 450, 538); }
    // The Agree button: a refusal or the confirmation box.
    void PressAgree();
    // The confirmation's yes: the agreement goes to the server.
    void ConfirmAgree();
    // The Cancel button: withdraws the own agreement, or leaves the trade.
    void PressCancel();

    // The server's messages, as the packet handlers decode them.
    void ChangeOffers(bool announced);
    void PartnerCountAfterChange(int before);
    void TraderAgreement(int playerId, int state);

    std::vector<InventoryItem> partnerList, ownList;
    unsigned char agreeHover = 0, cancelHover = 0;
    Tooltip tooltip;
    unsigned char open = 0;
    int hoveredPartnerRow = -1, hoveredOwnRow = -1;  // visible rows 0..4
    int left = 49, top = 13;                         // kept across openings; only dragging moves it
    System::AnsiString ownName, partnerName;
    System::AnsiString ownStateText = "ok", partnerStateText = "ok";
    int ownId = -1, partnerId = -1;
    // Updates that left the partner's offer shorter than before.
    int partnerShortenings = 0;
    unsigned char changeWarningArmed = 0;
    unsigned char ownAgreed = 0;
    unsigned char partnerAgreed = 0;
    int acceptDelay = 0;
    ScrollModel partnerScroll, ownScroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool OnButton(int px, int py, int from, int to) const {
        return px >= left + from && px <= left + to && py >= top + 253 && py <= top + 280;
    }
    void PressOwnItem(int py);
    void HoverPartnerTooltip(int px, int py);
    void HoverOwnRow(int px, int py);
    void HoverButtons(int px, int py);
};
