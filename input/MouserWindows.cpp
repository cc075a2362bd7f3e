// The mouse router's dialog windows: which open window takes a press, the
// buttons the router tests on it itself, and the wheel.

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "input/Mouser.h"
#include "interface/ChatController.h"
#include "interface/HelpController.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/NewslistController.h"
#include "interface/PaperdollController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/CaptchaController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/DialogController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/MusicianController.h"
#include "windows/QuestController.h"
#include "windows/ReportController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/StatController.h"
#include "windows/TradeController.h"
#include "windows/VisualDocController.h"

namespace {

constexpr int kCloseSound = 3;

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void Redraw() { MainForm->viewportRedraw = 1; }

System::AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : System::AnsiString();
}

// The shop's own press, then its buttons at the stored pointer position:
// the close button first, the back button after it on the same press.
void PressShop(AnimationController& flow, int x, int y, int button, int px, int py) {
    ShopController& shop = *flow.shop;
    shop.MouseDown(x, y, button);
    if (shop.page == ShopController::kMenu) {
        if (!shop.OnMenuClose(px, py)) return;
        PlaySound(kCloseSound);
        shop.Close();
        Redraw();
        return;
    }
    if (shop.OnClose(px, py)) {
        PlaySound(kCloseSound);
        shop.Close();
        Redraw();
    }
    if (shop.OnBack(px, py)) {
        PlaySound(kCloseSound);
        shop.shown.clear();
        shop.ResetScroll();
        shop.page = ShopController::kMenu;
        Redraw();
    }
}

// The book's own press, then its close button at the stored pointer
// position.
void PressBook(AnimationController& flow, int x, int y, int button, int px, int py) {
    BookController& book = *flow.book;
    book.MouseDown(x, y, button);
    if (!book.OnClose(px, py)) return;
    PlaySound(kCloseSound);
    book.Close();
}

// The locker, chest, bank, jukebox and instrument windows' own press, then their close buttons at
// the stored pointer position.
template <class W, W* AnimationController::*Member>
void PressClosable(AnimationController& flow, int x, int y, int button, int px, int py) {
    W& window = *(flow.*Member);
    window.MouseDown(x, y, button);
    if (!window.OnClose(px, py)) return;
    PlaySound(kCloseSound);
    window.Close();
    Redraw();
}

// The law office, the inn and the report window: their own press, then
// their buttons at the stored pointer position.
template <class W, W* AnimationController::*Member>
void PressWithButtons(AnimationController& flow, int x, int y, int button, int px, int py) {
    W& window = *(flow.*Member);
    window.MouseDown(x, y, button);
    if (window.open != 0) window.PressButtons(px, py);
}

// The quest dialog and the quest list take their press, then the router
// tests their buttons at the stored pointer position.
void PressDialog(AnimationController& flow, int x, int y, int button, int px, int py) {
    flow.dialog->MouseDown(x, y, button);
    if (flow.dialog->open != 0) flow.dialog->PressButtons(px, py);
}

void PressQuest(AnimationController& flow, int x, int y, int button, int px, int py) {
    flow.quest->MouseDown(x, y, button);
    if (flow.quest->open != 0) flow.quest->PressButtons(px, py);
}

// The skill master takes its press, then its buttons at the stored pointer
// position.
void PressLearn(AnimationController& flow, int x, int y, int button, int px, int py) {
    flow.learn->MouseDown(x, y, button);
    if (flow.learn->open != 0) flow.learn->PressButtons(px, py);
}

// The crafting window tests its own buttons.
void PressCrafter(AnimationController& flow, int x, int y, int button, int, int) {
    flow.crafter->MouseDown(x, y, button);
}

// The guild window's own press, then its buttons: the main menu has only
// the close button; the housing view has its own pair, which answers the
// press itself rather than the stored pointer.
void PressGuild(AnimationController& flow, int x, int y, int button, int px, int py) {
    GuildController& guild = *flow.guild;
    guild.MouseDown(x, y, button);
    if (guild.mode == GuildController::kMainMenu) {
        if (!guild.OnMenuClose(px, py)) return;
        PlaySound(kCloseSound);
        guild.Close();
        return;
    }
    if (guild.mode == GuildController::kHousingView) {
        if (guild.OnBack(x, y)) {
            PlaySound(kCloseSound);
            guild.HousingBack();
        } else if (guild.OnClose(x, y)) {
            PlaySound(kCloseSound);
            guild.ChooseHousingLink(4);
            guild.Close();
        }
        return;
    }
    if (guild.OnClose(px, py)) {
        PlaySound(kCloseSound);
        guild.Close();
        return;
    }
    if (!guild.OnBack(px, py)) return;
    PlaySound(kCloseSound);
    guild.GoBack();
}

// The hotkey bar and the paperdoll take their press, then the router tests
// their close buttons at the stored pointer position, edges included.
struct CloseButton {
    int left, right, top, bottom;
};

template <class W>
void PressThenClose(W& window, const CloseButton& close, int x, int y, int button, int px, int py) {
    window.MouseDown(x, y, button);
    if (px < window.left + close.left || px > window.left + close.right || py < window.top + close.top ||
        py > window.top + close.bottom)
        return;
    PlaySound(kCloseSound);
    window.Close();
}

void PressHotkeys(AnimationController& flow, int x, int y, int button, int px, int py) {
    PressThenClose(*flow.hotkeys, {182, 272, 132, 165}, x, y, button, px, py);
}

void PressPaperdoll(AnimationController& flow, int x, int y, int button, int px, int py) {
    PressThenClose(*flow.paperdoll, {277, 367, 254, 281}, x, y, button, px, py);
}

// The trade's own press, then its buttons at the stored pointer position.
void PressTrade(AnimationController& flow, int x, int y, int button, int px, int py) {
    TradeController& trade = *flow.trade;
    trade.MouseDown(x, y, button);
    if (trade.OnAgree(px, py)) trade.PressAgree();
    if (trade.OnCancel(px, py)) trade.PressCancel();
}

// The friends window's own press, then its add and close buttons.
void PressSocial(SocialController& social, int x, int y, int button, int px, int py) {
    social.OnMouseClick(x, y, button);
    if (social.OnAddButton(px, py)) {
        social.addHover = social.closeHover = 0;
        PlaySound(kCloseSound);
        const bool friends = social.listMode == 0;
        MainForm->AnimationController->game->OpenInputBox(friends ? 0 : 1, Text(friends ? 157 : 156), 4, 14);
        return;
    }
    if (!social.OnCloseButton(px, py)) return;
    PlaySound(kCloseSound);
    social.CloseWindow();
    Redraw();
}

// The board's own press, then its action and close buttons.
void PressMsgBoard(MsgBoardController& board, int x, int y, int button, int px, int py) {
    board.MouseDown(x, y, button);
    if (board.OnLeftButton(px, py)) board.PressActionButton();
    if (board.OnRightButton(px, py)) board.PressCloseButton();
}

// One window of the chains: open, and what the press does there.
struct PressWindow {
    bool (*isOpen)(const AnimationController&);
    void (*press)(AnimationController&, int x, int y, int button, int px, int py);
};

void PressBarber(AnimationController& flow, int x, int y, int button, int, int) { flow.barber->MouseDown(x, y, button); }

constexpr PressWindow kPressWindows[] = {
    // The first chain.
    {[](const AnimationController& a) { return a.trade->open != 0; }, PressTrade},
    {[](const AnimationController& a) { return a.visualDoc->open != 0; },
     PressClosable<VisualDocController, &AnimationController::visualDoc>},
    {[](const AnimationController& a) { return a.hotkeys->open != 0; }, PressHotkeys},
    // The second chain.
    {[](const AnimationController& a) { return a.paperdoll->open != 0; }, PressPaperdoll},
    {[](const AnimationController& a) { return a.book->open != 0; }, PressBook},
    {[](const AnimationController& a) { return a.bank->open != 0; },
     PressClosable<BankController, &AnimationController::bank>},
    {[](const AnimationController& a) { return a.musician->open != 0; },
     PressClosable<MusicianController, &AnimationController::musician>},
    {[](const AnimationController& a) { return a.jukebox->open != 0; },
     PressClosable<JukeboxController, &AnimationController::jukebox>},
    {[](const AnimationController& a) { return a.learn->open != 0; }, PressLearn},
    {[](const AnimationController& a) { return a.crafter->open != 0; }, PressCrafter},
    {[](const AnimationController& a) { return a.shop->open != 0; }, PressShop},
    {[](const AnimationController& a) { return a.locker->open != 0; },
     PressClosable<LockerController, &AnimationController::locker>},
    {[](const AnimationController& a) { return a.guild->open != 0; }, PressGuild},
    // The third chain.
    {[](const AnimationController& a) { return a.dialog->open != 0; }, PressDialog},
    {[](const AnimationController& a) { return a.memo->open != 0; },
     PressClosable<MemoController, &AnimationController::memo>},
    {[](const AnimationController& a) { return a.report->open != 0; },
     PressWithButtons<ReportController, &AnimationController::report>},
    {[](const AnimationController& a) { return a.law->open != 0; },
     PressWithButtons<LawController, &AnimationController::law>},
    {[](const AnimationController& a) { return a.inn->open != 0; },
     PressWithButtons<InnController, &AnimationController::inn>},
    {[](const AnimationController& a) { return a.chest->open != 0; },
     PressClosable<ChestController, &AnimationController::chest>},
    {[](const AnimationController& a) { return a.barber->open != 0; }, PressBarber},
    {[](const AnimationController& a) { return a.stat->open != 0; },
     PressClosable<StatController, &AnimationController::stat>},
    {[](const AnimationController& a) { return a.quest->open != 0; }, PressQuest},
};

// One taker of the wheel: true when it took the turn; up: a turn up.
struct WheelTaker {
    bool (*take)(AnimationController&, bool up);
};

template <class W>
bool Scroll(W& w, bool up) {
    up ? w.ScrollUp() : w.ScrollDown();
    return true;
}

// A tooltip takes the turn only when it is shown and did scroll.
bool ScrollTooltip(Tooltip& tip, bool up) { return tip.IsVisible() && (up ? tip.ScrollUp() : tip.ScrollDown()); }

constexpr WheelTaker kWheelTakers[] = {
    {[](AnimationController& a, bool up) {
        if (a.game->inputFormOpen == 0) return false;
        up ? a.game->InputFormScrollUp() : a.game->InputFormScrollDown();
        return true;
    }},
    {[](AnimationController& a, bool up) { return a.guild->open != 0 && Scroll(*a.guild, up); }},
    {[](AnimationController& a, bool up) { return a.dialog->open != 0 && Scroll(*a.dialog, up); }},
    {[](AnimationController& a, bool up) { return a.memo->open != 0 && Scroll(*a.memo, up); }},
    {[](AnimationController& a, bool up) { return a.report->open != 0 && Scroll(*a.report, up); }},
    // The inventory draws its cells anew under a tooltip that moved.
    {[](AnimationController& a, bool up) {
        InventoryController& inventory = *a.panelOwner->inventory;
        if (!ScrollTooltip(inventory.tooltip, up)) return false;
        inventory.MarkItemsDirty();
        return true;
    }},
    {[](AnimationController& a, bool up) { return ScrollTooltip(a.paperdoll->slotTooltip, up); }},
    {[](AnimationController& a, bool up) { return ScrollTooltip(a.shop->tooltip, up); }},
    {[](AnimationController& a, bool up) { return ScrollTooltip(a.trade->tooltip, up); }},
    {[](AnimationController& a, bool up) { return ScrollTooltip(a.locker->tooltip, up); }},
    {[](AnimationController& a, bool up) { return a.learn->open != 0 && Scroll(*a.learn, up); }},
    {[](AnimationController& a, bool up) { return a.shop->open != 0 && Scroll(*a.shop, up); }},
    {[](AnimationController& a, bool up) { return a.law->open != 0 && Scroll(*a.law, up); }},
    {[](AnimationController& a, bool up) { return a.inn->open != 0 && Scroll(*a.inn, up); }},
    {[](AnimationController& a, bool up) { return a.locker->open != 0 && Scroll(*a.locker, up); }},
    {[](AnimationController& a, bool up) { return a.msgBoard->open != 0 && Scroll(*a.msgBoard, up); }},
};

// The bottom panel's lists by the screen's sub-state.
struct WheelPanel {
    int subState;
    void (*scroll)(InterfaceController&, bool up);
};

constexpr WheelPanel kWheelPanels[] = {
    {12, [](InterfaceController& p, bool up) { Scroll(*p.playerlist, up); }},
    {13, [](InterfaceController& p, bool up) { Scroll(*p.group, up); }},
    {18, [](InterfaceController& p, bool up) { Scroll(*p.newslist, up); }},
    {16, [](InterfaceController& p, bool up) { Scroll(*p.help, up); }},
    {8, [](InterfaceController& p, bool up) { Scroll(*p.spells, up); }},
    {9, [](InterfaceController& p, bool up) { Scroll(*p.skills, up); }},
    {11, [](InterfaceController& p, bool up) { Scroll(*p.chat, up); }},
};

}  // namespace

void Mouser::PressModalGroup(int x, int y, int button) {
    AnimationController& flow = *MainForm->AnimationController;
    const GameController& game = *flow.game;
    if (game.inputBoxOpen != 0) {
        PressInputBox(x, y);
    } else if (game.inputFormOpen != 0) {
        PressInputForm(x, y);
    } else if (flow.social->open != 0) {
        PressSocial(*flow.social, x, y, button, pointerX, pointerY);
    } else if (flow.msgBoard->open != 0) {
        PressMsgBoard(*flow.msgBoard, x, y, button, pointerX, pointerY);
    } else if (game.amountBoxOpen != 0) {
        PressAmountBox(x, y);
    } else if (flow.captcha->open != 0) {
        flow.captcha->MouseDown(x, y, button);
    } else {
        PressWindows(x, y, button);
    }
}

// The first open window of the chains takes the press, whether or not a
// button is hit; no later one sees it.
void Mouser::PressWindows(int x, int y, int button) {
    AnimationController& flow = *MainForm->AnimationController;
    for (const PressWindow& w : kPressWindows) {
        if (!w.isOpen(flow)) continue;
        w.press(flow, x, y, button, pointerX, pointerY);
        return;
    }
}

void Mouser::HandleWheel(int direction) {
    if (direction != kWheelUp && direction != kWheelDown) return;
    AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    if (flow == nullptr || flow->GetScreenMode() != ScreenModes::kGame) return;
    const bool up = direction == kWheelUp;
    for (const WheelTaker& t : kWheelTakers) {
        if (t.take(*flow, up)) return;
    }
    InterfaceController& panels = *flow->panelOwner;
    for (const WheelPanel& p : kWheelPanels) {
        if (p.subState != flow->GetSubState()) continue;
        p.scroll(panels, up);
        return;
    }
}
