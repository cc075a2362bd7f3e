/*
 * Leads the player through two menus to one of two text pages, and from the marked row there to an
 * input box for a name. MouseDown holds the page logic and moves window.page forward, while
 * PressButtons handles the way back and the closing. Scrolling, dragging and hit tests are left to
 * the PagedTextWindow, whose page and text are the state shared by these methods. Open must come
 * first, since it loads the background graphics that Close releases.
 */
#include "windows/LawController.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/SharedWindowGraphics.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

constexpr int kClickSound = 4, kCloseSound = 3;
// A player's name: letters only, no spaces.
constexpr int kNameFilter = 4, kNameLength = 14;
// MouseDown reads both arrays with one loop of four, so each must keep four entries.
constexpr int kFirstPageTexts[] = {323, 327, 328, 329};
constexpr int kSecondPageTexts[] = {325, 330, 331, 332};

AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

}  // namespace

LawController::LawController() : window(49, 15) {}

void LawController::Open(int id) {
    // Only the flags of the windows sharing the background: they have always
    // given way to one another without their own close.
    if (AnimationController* flow = Flow()) {
        // Only flow is tested, so these window pointers must be set whenever the animation
        // controller exists.
        flow->crafter->open = 0;
        flow->shop->open = 0;
        flow->locker->open = 0;
        flow->learn->open = 0;
        flow->guild->open = 0;
        flow->memo->open = 0;
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateShopGraphics();
        MainForm->GfxController->LoadShopGraphics();
    }
    window.Reset();
    dialogId = id;
    open = 1;
    Redraw();
}

void LawController::Close() {
    open = 0;
    dialogId = -1;
    // Lets go of a scroll or drag still held, since the button may be released only after the
    // window is gone.
    window.MouseUp();
    SharedWindowGraphics::ReleaseShopGraphics();
    Redraw();
}

void LawController::MouseDown(int x, int y, int button) {
    if (button == 0 || button == 1) {
        // Both text pages are numbered from kFirstTextPage up and both menus below it; a new page
        // must keep that order.
        if (window.page >= PagedTextWindow::kFirstTextPage) {
            const int row = window.TextRowAt(x, y);
            // The test for 0 keeps a press outside the text from matching when no row is marked.
            if (row >= 0 && row == window.text.MarkedRow()) {
                PlaySound(kClickSound);
                const bool first = window.page == PagedTextWindow::kFirstTextPage;
                // The input number is what tells the two requests apart later: 7 with title text
                // 333 from the first page, 8 with 334 from the second.
                if (AnimationController* flow = Flow())
                    flow->game->OpenInputBox(first ? kOption1Input : kOption2Input, Text(first ? 333 : 334),
                                             kNameFilter, kNameLength);
            }
        } else if (window.MenuRowAt(x, y) == 0 && window.page == PagedTextWindow::kFirstMenu) {
            // One chain of branches handles the press, so the press that opens the second menu
            // cannot also count as row 0 of that menu and run on to a text page.
            window.page = PagedTextWindow::kSecondMenu;
            Redraw();
        } else if (window.page == PagedTextWindow::kSecondMenu && window.MenuRowAt(x, y) >= 0) {
            const int row = window.MenuRowAt(x, y);
            if (row == 0 || row == 1) {
                // The second text page finds the store empty: page 1 is
                // reached only from the opening or the back button.
                if (row == 0) window.ClearText();
                for (int k = 0; k < 4; ++k)
                    window.AddText(Text(row == 0 ? kFirstPageTexts[k] : kSecondPageTexts[k]), true);
                window.page = row == 0 ? PagedTextWindow::kFirstTextPage : PagedTextWindow::kSecondTextPage;
                Redraw();
            }
        }
    }
    // Reached on each press, whatever the button, and after any page change, so it works on the
    // page the press has just opened.
    window.PressScrollAndDrag(x, y);
}

void LawController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    window.MouseMove(x, y, 36);
}

void LawController::PressButtons(int px, int py) {
    switch (window.ButtonAt(px, py)) {
        case ButtonPair::Hit::Close:
            PlaySound(kCloseSound);
            Close();
            break;
        case ButtonPair::Hit::Back:
            PlaySound(kCloseSound);
            window.Back();
            break;
        case ButtonPair::Hit::None:
            break;
    }
}
