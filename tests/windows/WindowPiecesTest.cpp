// The windows' pieces drawn from their sheets as the game loads them: the
// scroll-icon and control sheets carry no colour key, the button sheet does,
// and each window's frame and buttons stand at the screen points its
// presses use.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/TMainForm.h"
#include "interface/HotkeysController.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/GraphicsFiles.h"
#include "windows/BarberController.h"
#include "windows/BookController.h"
#include "windows/DialogController.h"
#include "windows/GameGraphics.h"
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
#include "windows/TradeController.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"

namespace {

using Bitmap = morvane::test::GraphicsFiles::Bitmap;

// Colours that read alike as stored pixels and as drawn ones.
constexpr std::uint32_t kGround = 0x00FF00, kScroll = 0x5A5A5A, kControl = 0x6B6B6B, kButton = 0x7C7C7C;
// Several pictures share this colour, so it shows that a frame was drawn at a point but not which
// one.
constexpr std::uint32_t kFrame = 0x8D8D8D;

// The pictures go through the same load calls as in the game, so the colour key each sheet gets
// there decides what shows. The order in the constructor matters: surfaces first, then the picture
// files, then creating and loading the graphics that read them.
struct PiecesForm : morvane::test::GameScreenForm {
    PiecesForm() {
        form.WithSurfaces().With<ExtBlts>().With<GfxController>();
        // The whole button sheet has one colour. The tests can therefore tell where a button
        // stands, but not which button was picked.
        files.Write(1, {{115, Bitmap{182, 290, kButton}}});
        files.Write(2, {{127, Bitmap{323, 478, kControl}},
                        {129, Bitmap{16, 330, kScroll}},
                        {150, Bitmap{540, 290, kFrame}},
                        {156, Bitmap{441, 193, kFrame}},
                        {160, Bitmap{270, 202, kFrame}},
                        {165, Bitmap{270, 125, kFrame}},
                        {172, Bitmap{455, 170, kFrame}}});
        // Each window's graphics are created before they are loaded. The shop's are only created
        // here, and its row below looks at nothing but the scroll bar.
        GfxController& gfx = *form->GfxController;
        gfx.CreateGameGraphics();
        gfx.LoadGameGraphics();
        gfx.CreateTradeGraphics();
        gfx.LoadTradeGraphics();
        gfx.CreateShopGraphics();
        gfx.CreateJukeboxGraphics();
        gfx.LoadJukeboxGraphics();
        gfx.CreateMusicianGraphics();
        gfx.LoadMusicianGraphics();
        gfx.CreateBarberGraphics();
        gfx.LoadBarberGraphics();
        // Filled last, so a pixel that still has the ground colour after a draw was not touched by
        // it.
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    }
    // The view is freed while the form and the picture files still exist, since members and base
    // are destroyed only after this body.
    ~PiecesForm() { form->GfxController->FreeGameGraphics(); }

    GameGraphics& View() { return *form->GfxController->gameGraphics; }
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }

    // Being a member, it is built before the constructor body, which can therefore write pictures
    // straight away.
    morvane::test::GraphicsFiles files{form};
};

// The windows are drawn at the corners their controllers start with, without being opened first.
// Each row reads a 16 by 15 scroll piece at its top-left and bottom-right pixels, which catches a
// piece that is absent, moved or cut short.
TEST(WindowPieces, EveryScrollBarShowsItsArrowsFromTheUnkeyedSheet) {
    struct Row {
        const char* name;
        // The point is worked out from the controller's own corner, so a row stays right if the
        // window's starting place changes.
        std::function<void(PiecesForm&, int& x, int& y)> draw;  // gives the arrow's screen point
    };
    const Row rows[] = {
        {"law office",
         [](PiecesForm& s, int& x, int& y) {
             // Most of the list windows share this column, 252 across, with the upper arrow at 44
             // and the lower one at 228.
             x = s.Flow().law->window.x + 252, y = s.Flow().law->window.y + 44;
             s.View().DrawLawWindow();
         }},
        {"inn",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().inn->window.x + 252, y = s.Flow().inn->window.y + 44;
             s.View().DrawInnWindow();
         }},
        {"report",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().report->window.x + 252, y = s.Flow().report->window.y + 44;
             s.View().DrawReportWindow();
         }},
        {"guild",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().guild->x + 252, y = s.Flow().guild->y + 44;
             s.View().DrawGuildWindow();
         }},
        {"information",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().memo->x + 252, y = s.Flow().memo->y + 44;
             s.View().DrawMemoWindow();
         }},
        {"quest dialog",
         [](PiecesForm& s, int& x, int& y) {
             // The quest dialog's bar is read at 128 down, not at the 44 or 228 of the list
             // windows.
             x = s.Flow().dialog->x + 252, y = s.Flow().dialog->y + 128;
             s.View().DrawDialogWindow();
         }},
        {"quest list",
         [](PiecesForm& s, int& x, int& y) {
             // The wider windows, this one and the message board, have their bar at 449 across
             // instead of 252.
             x = s.Flow().quest->x + 449, y = s.Flow().quest->y + 228;
             s.View().DrawQuestWindow();
         }},
        {"book",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().book->left + 190, y = s.Flow().book->top + 255;
             s.View().DrawBookWindow();
         }},
        {"message board",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().msgBoard->x + 449, y = s.Flow().msgBoard->y + 44;
             s.View().DrawMsgBoardWindow();
         }},
        {"friends",
         [](PiecesForm& s, int& x, int& y) {
             // The thumb at 60 sits 16 below the upper arrow's 44, so it is read clear of the
             // arrow.
             x = s.Flow().social->x + 252, y = s.Flow().social->y + 60;  // the thumb
             s.View().DrawSocialWindow();
         }},
        {"trade, the partner's thumb",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().trade->left + 252, y = s.Flow().trade->top + 60;
             s.View().DrawTradeWindow();
         }},
        {"trade, the own down arrow",
         [](PiecesForm& s, int& x, int& y) {
             // The trade window has two bars, one for each side. The own one lies 266 right of the
             // partner's, 252 + 266 = 518.
             x = s.Flow().trade->left + 518, y = s.Flow().trade->top + 228;
             s.View().DrawTradeWindow();
         }},
        {"skill master",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().learn->x + 252, y = s.Flow().learn->y + 44;
             s.View().DrawLearnWindow();
         }},
        {"shop",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().shop->x + 252, y = s.Flow().shop->y + 44;
             s.View().DrawShopWindow();
         }},
        {"locker",
         [](PiecesForm& s, int& x, int& y) {
             x = s.Flow().locker->left + 252, y = s.Flow().locker->top + 228;
             s.View().DrawLockerWindow();
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a new form. On a shared one, pixels left by an earlier window at the same
        // point could let a later row pass without drawing anything.
        PiecesForm s;
        int x = 0, y = 0;
        r.draw(s, x, y);
        EXPECT_EQ(s.At(x, y), kScroll);
        EXPECT_EQ(s.At(x + 15, y + 14), kScroll) << "its far corner";
    }
}

// The three windows share one screen and may cover each other, so each is read right after its own
// draw.
TEST(WindowPieces, TheUnkeyedPicturesOfOtherWindowsShowToo) {
    PiecesForm s;
    DialogController& dialog = *s.Flow().dialog;
    // The toggle is looked for with this flag set, as it tells the dialog that there are further
    // quests to switch to.
    dialog.moreQuests = 1;
    s.View().DrawDialogWindow();
    EXPECT_EQ(s.At(dialog.x + 251, dialog.y + 16), kControl) << "the quest dialog's toggle";
    const BookController& book = *s.Flow().book;
    s.View().DrawBookWindow();
    // The track is read at 188 across, just left of the arrow column at 190, so the pixel belongs
    // to the control sheet and not to a scroll piece.
    EXPECT_EQ(s.At(book.left + 188, book.top + 33), kControl) << "the book's scroll track";
    const HotkeysController& keys = *s.Flow().hotkeys;
    s.View().DrawHotkeys();
    EXPECT_EQ(s.At(keys.left + 1, keys.top + 1), kFrame) << "the hotkey bar's background";
}

// Compares the drawing with the points the mouse handlers count from. If a picture were shifted
// against them, a player would press beside the button that is shown.
TEST(WindowPieces, FramesAndButtonsStandWhereThePressesFindThem) {
    struct Row {
        const char* name;
        // Draws the window and gives its corner and its close button's
        // top-left as the presses count them.
        std::function<void(PiecesForm&, int& x, int& y, int& bx, int& by)> draw;
    };
    const Row rows[] = {
        {"trade",
         [](PiecesForm& s, int& x, int& y, int& bx, int& by) {
             // All points are taken from the controller's corner, which the press code uses too,
             // and not from any drawing constant.
             const TradeController& t = *s.Flow().trade;
             x = t.left, y = t.top, bx = t.left + 449, by = t.top + 252;
             // The frame goes first because it covers the place where the buttons stand; drawn
             // afterwards, it would hide them.
             s.View().DrawTradeWindow();
             s.View().DrawTradeButtons();
         }},
        {"jukebox",
         [](PiecesForm& s, int& x, int& y, int& bx, int& by) {
             const JukeboxController& j = *s.Flow().jukebox;
             x = j.left, y = j.top, bx = j.left + 92, by = j.top + 158;
             s.View().DrawJukeboxWindow();
             s.View().DrawJukeboxButtons();
         }},
        {"instrument",
         [](PiecesForm& s, int& x, int& y, int& bx, int& by) {
             // The close button is 92 across, as in the jukebox, but at 82 down instead of 158, as
             // this window is lower.
             const MusicianController& m = *s.Flow().musician;
             x = m.left, y = m.top, bx = m.left + 92, by = m.top + 82;
             s.View().DrawMusicianWindow();
             s.View().DrawMusicianButtons();
         }},
        {"barber",
         [](PiecesForm& s, int& x, int& y, int& bx, int& by) {
             const BarberController& b = *s.Flow().barber;
             x = b.left, y = b.top, bx = b.left + 308, by = b.top + 151;
             s.View().DrawBarberWindow();
             s.View().DrawBarberButtons();
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PiecesForm s;
        int x = 0, y = 0, bx = 0, by = 0;
        r.draw(s, x, y, bx, by);
        // These three reads fix the corner exactly. A frame too far right or down leaves ground at
        // (x, y), and one too far left or up paints over one of the two neighbours.
        EXPECT_EQ(s.At(x, y), kFrame) << "the frame's corner";
        EXPECT_EQ(s.At(x - 1, y), kGround);
        EXPECT_EQ(s.At(x, y - 1), kGround);
        EXPECT_EQ(s.At(bx, by), kButton) << "the close button";
        // The button is 90 by 28, so its last pixel is 89 right and 27 down from its first.
        EXPECT_EQ(s.At(bx + 89, by + 27), kButton) << "its far corner";
    }
}

}  // namespace

namespace {

// The colour of the friends list's highlight serves as the measure, so the test holds whatever
// shade is in use, as long as both windows use the same.
TEST(WindowPieces, TheBoardLightsItsHoveredRowAsTheOtherListsDo) {
    PiecesForm friends;
    SocialController& social = *friends.Flow().social;
    social.hoveredRow = 0;
    friends.View().DrawSocialWindow();
    const std::uint32_t once = friends.At(social.x + 16, social.y + 47);
    // Without this check the test would also pass if neither window drew a highlight, as both
    // pixels would then be plain ground.
    ASSERT_NE(once, kGround);
    PiecesForm boardForm;
    MsgBoardController& board = *boardForm.Flow().msgBoard;
    // The board's row is wider and is read in both halves. A half left out shows as a different
    // colour, and so does one blended twice, since a see-through highlight changes the pixel again
    // on each pass.
    board.hoveredRow = 0;
    boardForm.View().DrawMsgBoardWindow();
    EXPECT_EQ(boardForm.At(board.x + 16, board.y + 47), once) << "the left half";
    EXPECT_EQ(boardForm.At(board.x + 231, board.y + 47), once) << "the right half";
}

}  // namespace
