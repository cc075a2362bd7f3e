/*
 * Runs the barber window. Open takes the server's offer, copies the player's present hair into the
 * selection, adds a preview figure and draws the first page of styles. Presses then change the
 * selection, the page or the figure's direction: ReloadPreview puts the selection on the figure,
 * while Render redraws the sheet of styles, which depends on colour and page but not on the
 * selected style. Buying runs in two steps, PressBuy asking and ConfirmBuy sending. The graphics
 * and the preview figure live from Open to Close.
 */
#include "windows/BarberController.h"

#include <algorithm>
#include <cstdint>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/system/AnsiString.h"
#include "windows/BarberGraphics.h"
#include "world/GfxController.h"
#include "world/Players.h"

using System::AnsiString;

namespace {

constexpr int kPressSound = 4, kCloseSound = 3, kBaldSound = 67;
constexpr int kBaldEmote = 6;
constexpr int kGoldItem = 1;
constexpr int kNoGoldText = 56, kPriceText = 163, kConfirmText = 165;
constexpr int kWidth = 425, kHeight = 270;

struct Area {
    int left, top, right, bottom;  // offsets from the window's corner, edges included
    bool Holds(int dx, int dy) const { return dx >= left && dx <= right && dy >= top && dy <= bottom; }
};
constexpr Area kLeftArrow{12, 20, 28, 127};
constexpr Area kRightArrow{278, 20, 298, 127};
constexpr Area kBald{390, 27, 409, 47};
constexpr Area kBuy{215, 151, 304, 178};
constexpr Area kClose{308, 151, 398, 178};
constexpr Area kCloseHover{308, 147, 401, 178};
constexpr int kRowTops[2] = {32, 68};
constexpr int kRowHeight = 32, kCellLeft = 30, kCellPitch = 31, kCellWidth = 30;

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
Players* PlayerList() { return MainForm != nullptr ? MainForm->Players : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void Sound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

int OwnId() { return MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : -1; }

StatusController* Status() {
    AnimationController* flow = Flow();
    return flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->status : nullptr;
}

BarberGraphics* HairGraphics() {
    return MainForm != nullptr && MainForm->GfxController != nullptr ? MainForm->GfxController->barberGraphics
                                                                     : nullptr;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr
               ? MainForm->StringContainer->GetDialogText(n, body)
               : AnsiString();
}

AnsiString GoldName() {
    return MainForm != nullptr && MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem).LowerCase()
                                                                  : AnsiString();
}

void SetTyping(bool on) {
    if (MainForm != nullptr && MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = on ? 1 : 0;
}

}  // namespace

// Styles are numbered from 1 across the pages, eight to a row. Page 1, column 2, top row is 16 + 2
// + 1 = 19; the cell below it is 27, which gives 0 when the last style is 20. Callers treat 0 as
// an empty cell, so bald can't be chosen through a cell.
int BarberController::StyleAt(int column, int row) const {
    if (column < 0 || column >= kStylesPerPage / 2 || row < 0 || row > 1) return 0;
    const long long style = static_cast<long long>(page) * kStylesPerPage + column + 1 + 8 * row;
    return style <= lastStyle ? static_cast<int>(style) : 0;
}

void BarberController::Open(int id, int last, int base, int perLevel) {
    // The offer's two bytes are a signed 16-bit number: one past 32767 is
    // negative, and so offers the fewest styles, not thousands of pages.
    const int signedLast = static_cast<std::int16_t>(static_cast<std::uint16_t>(last));
    // An offer of 40000 reads as -25536 and so becomes 20. This is set before Render below,
    // because BarberGraphics reads lastStyle back from the controller to know where the page ends.
    lastStyle = signedLast > kFewestStyles ? signedLast : kFewestStyles;
    Players* players = PlayerList();
    const int own = OwnId();
    // Without a player list the selection of the last opening stays.
    if (players != nullptr) {
        selectedStyle = players->GetHairStyle(own);
        selectedColour = players->GetHairColor(own);
    }
    previewDirection = 0;
    // The figure is added first, then given its hair and direction.
    if (players != nullptr) {
        players->AddBarberPreview(own);
        players->SetBarberPreviewHair(selectedStyle, selectedColour);
        players->SetBarberPreviewDirection(0);
    }
    // The graphics must exist before Render below, which returns at once without them.
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateBarberGraphics();
        MainForm->GfxController->LoadBarberGraphics();
    }
    basePrice = base > 0 ? base : 0;
    pricePerLevel = perLevel > 0 ? perLevel : 0;
    const StatusController* status = Status();
    // The price is worked out from the level at opening: base 200, 50 a level and level 10 give
    // 700. Without a status panel the level counts as 0.
    price = PriceFor(basePrice, pricePerLevel, status != nullptr ? status->level : 0);
    page = 0;
    hoveredCell = -1;
    dragging = 0;
    Render();
    barberId = id;
    open = 1;
    Redraw();
}

// barberId goes back to -1 here, and ConfirmBuy sends barberId, so a purchase has to be confirmed
// while the window is still open.
void BarberController::Close() {
    open = 0;
    barberId = -1;
    dragging = 0;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeBarberGraphics();
    if (Players* players = PlayerList()) players->RemoveBarberPreview();
    Redraw();
}

// Gender and skin are asked for anew each time. Calling this without a change is cheap, since
// RenderHairStyles returns early when its inputs are the same.
void BarberController::Render() {
    BarberGraphics* graphics = HairGraphics();
    Players* players = PlayerList();
    if (graphics == nullptr) return;
    const int own = OwnId();
    const int gender = players != nullptr ? players->GetGender(own) : 0;
    const int skin = players != nullptr ? players->GetSkin(own) : 0;
    graphics->RenderHairStyles(gender, skin, selectedColour, page);
}

void BarberController::ReloadPreview() {
    if (Players* players = PlayerList()) players->SetBarberPreviewHair(selectedStyle, selectedColour);
    Redraw();
}

bool BarberController::PressSwatch(int px, int py) {
    if (!(py > top + 121 && py < top + 144)) return false;
    for (int k = 0; k < kColours; ++k) {
        // Both edges are excluded, so swatch 0 covers offsets 47 to 64 and swatch 1 covers 69 to
        // 86. A press in the four pixels between them is not taken and goes on to the next
        // handler.
        if (!(px > left + 46 + 22 * k && px < left + 65 + 22 * k)) continue;
        selectedColour = k;
        Sound(kPressSound);
        // A colour changes both the figure and all the styles on the sheet, so both are refreshed.
        ReloadPreview();
        Render();
        return true;
    }
    return false;
}

bool BarberController::PressArrows(int px, int py) {
    const int dx = px - left, dy = py - top;
    int next = page;
    if (kLeftArrow.Holds(dx, dy)) {
        next = std::max(page - 1, 0);
    } else if (kRightArrow.Holds(dx, dy)) {
        next = std::min(page + 1, LastPage());
    } else {
        return false;
    }
    // On the first or last page the arrow does nothing, yet the press still counts as taken, so it
    // can't start a drag. With 20 styles LastPage is 19 / 16 = 1.
    if (next != page) {
        page = next;
        Sound(kPressSound);
        Render();
        Redraw();
    }
    return true;
}

bool BarberController::PressBald(int px, int py) {
    if (!kBald.Holds(px - left, py - top)) return false;
    Sound(kBaldSound);
    if (selectedStyle != 0) {
        selectedStyle = 0;
        ReloadPreview();
    }
    return true;
}

// The direction runs 0, 1, 2, 3 and back to 0.
bool BarberController::PressPreview(int px, int py) {
    if (!(py > top + 14 && py < top + 137 && px > left + 308 && px < left + 412)) return false;
    Sound(kPressSound);
    previewDirection = (previewDirection + 1) % 4;
    if (Players* players = PlayerList()) players->SetBarberPreviewDirection(previewDirection);
    Redraw();
    return true;
}

// Columns touch: column 0 covers offsets 30 to 60 and column 1 covers 61 to 91. Rows do not: 32 to
// 64 and 68 to 100, so the gap between them gives -1. `row` is written only on a hit.
int BarberController::CellAt(int px, int py, int& row) const {
    const int dx = px - left, dy = py - top;
    for (int r = 0; r < 2; ++r) {
        if (dy < kRowTops[r] || dy > kRowTops[r] + kRowHeight) continue;
        for (int c = 0; c < kStylesPerPage / 2; ++c) {
            const int cellLeft = kCellLeft + kCellPitch * c;
            if (dx < cellLeft || dx > cellLeft + kCellWidth) continue;
            row = r;
            return c;
        }
    }
    return -1;
}

bool BarberController::PressCell(int px, int py) {
    int row = 0;
    const int column = CellAt(px, py, row);
    if (column < 0) return false;
    const int style = StyleAt(column, row);
    // A cell past the last style takes no press: it may start a drag.
    if (style == 0) return false;
    // The sheet doesn't show the selection, so only the figure is refreshed.
    selectedStyle = style;
    Sound(kPressSound);
    ReloadPreview();
    return true;
}

void BarberController::PressBuy() {
    GameController* game = Flow() != nullptr ? Flow()->game : nullptr;
    const StatusController* status = Status();
    const int gold = status != nullptr ? status->gold : 0;
    if (game != nullptr) {
        // Gold equal to the price passes. The confirm box carries kBuyConfirmAction, and nothing
        // is sent until ConfirmBuy runs.
        if (gold < price)
            game->ShowMessageBox(1, 0, DialogText(kNoGoldText, false),
                                 DialogText(kNoGoldText, true) + " " + GoldName());
        else
            game->ShowMessageBox(3, kBuyConfirmAction, Text(kPriceText),
                                 Text(kConfirmText) + " " + AnsiString(price) + " " + GoldName() + "?");
    }
    SetTyping(false);
}

void BarberController::MouseDown(int px, int py, int) {
    // The order matters: the bald button lies inside the figure's area, so PressBald has to come
    // before PressPreview, or a press on it would turn the figure instead.
    if (PressSwatch(px, py) || PressArrows(px, py) || PressBald(px, py) || PressPreview(px, py) || PressCell(px, py))
        return;
    const int dx = px - left, dy = py - top;
    if (kBuy.Holds(dx, dy)) PressBuy();
    if (kClose.Holds(dx, dy)) {
        Sound(kCloseSound);
        Close();
        return;
    }
    if (dx >= 0 && dx <= kWidth && dy >= 0 && dy <= kHeight) {
        // The grab point is kept as an offset from the corner, so the window doesn't jump when the
        // first move arrives.
        dragging = 1;
        grabX = dx;
        grabY = dy;
    }
}

void BarberController::MouseMove(int px, int py) {
    moves.Hear(px, py);
    if (dragging != 0) {
        left = px - grabX;
        top = py - grabY;
        // Holds the corner to 10 to 204 across and 8 to 116 down; a drag to 250 ends at 204. This
        // comes before the hover tests, which need the final position.
        if (left <= 10) left = 10;
        if (top <= 8) top = 8;
        if (left > 203) left = 204;
        if (top > 115) top = 116;
        Redraw();
    }
    const int dx = px - left, dy = py - top;
    // Asks for a redraw only when a flag changes, not on each move.
    const auto hover = [](unsigned char& flag, bool now) {
        if (flag == static_cast<unsigned char>(now)) return;
        flag = now ? 1 : 0;
        Redraw();
    };
    hover(baldHover, kBald.Holds(dx, dy));
    hover(leftArrowHover, kLeftArrow.Holds(dx, dy));
    hover(rightArrowHover, kRightArrow.Holds(dx, dy));
    hover(buyHover, kBuy.Holds(dx, dy));
    hover(closeHover, kCloseHover.Holds(dx, dy));
    int row = 0;
    int column = CellAt(px, py, row);
    // An empty cell past the last style is treated as no cell, so it is never lit.
    if (column >= 0 && StyleAt(column, row) == 0) column = -1;
    if (column < 0) {
        if (hoveredCell != -1) Redraw();
        // hoveredRow keeps its old value here; it means something only while hoveredCell is not
        // -1.
        hoveredCell = -1;
        return;
    }
    if (column != hoveredCell || row != hoveredRow) Redraw();
    hoveredCell = column;
    hoveredRow = row;
}

void BarberController::ConfirmBuy() {
    if (MainForm != nullptr && MainForm->Client != nullptr)
        MainForm->Client->Requests().SendBuyHairstyle(barberId, selectedStyle, selectedColour);
    // The emote plays as soon as the request is sent, without waiting for the answer.
    if (selectedStyle == 0) {
        if (GameController* game = Flow() != nullptr ? Flow()->game : nullptr) game->PlayEmote(kBaldEmote);
    }
}
