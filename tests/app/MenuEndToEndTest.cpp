// The menus end to end: the real client on a copy of the synthetic data
// folder against the local test server, driven by a steps file, checked by
// the server's log, the client's standard error and pixels of its shots at
// the places the menu screens draw their parts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "input/MenuPointer.h"
#include "net/TClientSocket.h"
#include "tests/support/EndToEndRun.h"
#include "tests/support/InProcessGame.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;
using morvane::test::Shot;

struct Box {
    int x, y, w, h;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// Where the menu screens draw.
constexpr Box kMainButtons[] = {{25, 280, 179, 39}, {25, 320, 179, 39}, {25, 360, 179, 39}, {25, 400, 179, 39}};
constexpr Box kMainButtonColumn{25, 280, 179, 159};
// The credits and exit buttons, which the message box never covers and no
// test's pointer rests on (a button under the pointer is drawn lit). Not the
// row between them: the menu background rotates behind it.
constexpr Box kMainButtonsBesideTheBox[] = {kMainButtons[2], kMainButtons[3]};
constexpr Box kMessageBox{175, 166, 290, 157};
constexpr Box kSlotFrames[] = {{334, 36, 276, 123}, {334, 160, 276, 123}, {334, 284, 276, 123}};
// The band of a slot where its character's name is written.
constexpr Box kSlotNames[] = {{460, 60, 140, 16}, {460, 184, 140, 16}, {460, 307, 140, 16}};
constexpr Box kIntroPicture{141, 125, 358, 187};

// Where the player clicks.
constexpr char kClickCreateAccount[] = "click:120,300\n";
constexpr char kClickLogin[] = "click:120,340\n";
constexpr char kClickLoginOk[] = "click:405,410\n";
// The account screen opens under its text window, whose button lets the
// player type.
constexpr char kClickTextWindowClose[] = "click:320,320\n";
constexpr char kClickAccountCreate[] = "click:417,435\n";
constexpr char kClickActivationOk[] = "click:417,435\n";
constexpr char kClickMessageOk[] = "click:401,293\n";
constexpr char kClickMessageYes[] = "click:308,293\n";
constexpr char kClickCreateCharacter[] = "click:391,436\n";
constexpr char kClickFormAccept[] = "click:224,342\n";
constexpr char kClickDeleteSlot1[] = "click:535,134\n";

constexpr char kAccount[] = "tester";
constexpr char kPassword[] = "Secret12";
constexpr char kSignupCode[] = "2468024";

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Area(const Box& b) { return b.w * b.h; }

int Differences(const Shot& a, const Shot& b, const Box& r) { return a.Differences(b, r.x, r.y, r.w, r.h); }

// On the login screen of the typed layout: the name, Tab to the password, OK.
std::string TypeLogin(const std::string& account, const std::string& password) {
    return "type:" + account + "\nkey:Tab\ntype:" + password + "\nwait:100\n" + kClickLoginOk;
}

// The login button, the screen once the server accepted, the login.
std::string LogIn(const std::string& account, const std::string& password) {
    return std::string(kClickLogin) + "wait:900\n" + TypeLogin(account, password);
}

class MenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The client dials the game port: only the ctest runs that hold its
        // lock start a server there.
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
    }

    // An account in the world before the server starts.
    void AddAccount(const std::vector<std::string>& characters) {
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "tester@example.org");
        for (const std::string& name : characters) store.AddCharacter(account, {0, name, 1, 2, 3, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }

    void ExpectCleanEnd(const EndToEndRun::Outcome& o) {
        EXPECT_FALSE(o.timedOut) << o.err;
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
        EXPECT_FALSE(Has(o.err, kPassword)) << o.err;
        EXPECT_FALSE(Has(run.ServerLog(), kPassword)) << run.ServerLog();
    }

    // The main menu: four buttons of the button sheet, each with its own
    // name, so that no two look alike.
    static void ExpectMainMenu(const Shot& shot) {
        ASSERT_TRUE(shot.Ok()) << shot.Problem();
        std::vector<const Box*> seen;
        for (const Box& b : kMainButtons) {
            const std::uint32_t c = shot.Pixel(b.cx(), b.cy());
            EXPECT_NE(c, 0u) << "button at y " << b.y;
            EXPECT_NE(c, 0xFFFFFFu) << "button at y " << b.y;
            for (const Box* other : seen) {
                int differing = 0;
                for (int y = 0; y < b.h; ++y)
                    for (int x = 0; x < b.w; ++x)
                        differing += shot.Pixel(b.x + x, b.y + y) != shot.Pixel(other->x + x, other->y + y);
                EXPECT_GT(differing, 40) << "button at y " << b.y << " beside the one at y " << other->y;
            }
            seen.push_back(&b);
        }
    }

    // The message box is drawn over the screen of `before`; the main
    // buttons, outside it, are as they were.
    static void ExpectMessageBoxOver(const Shot& before, const Shot& after) {
        ASSERT_TRUE(before.Ok()) << before.Problem();
        ASSERT_TRUE(after.Ok()) << after.Problem();
        EXPECT_GT(Differences(before, after, kMessageBox), Area(kMessageBox) / 2);
        for (const Box& button : kMainButtonsBesideTheBox) EXPECT_EQ(Differences(before, after, button), 0);
    }

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(MenuEndToEnd, TheIntroThenTheMainMenu) {
    run.SetSetting("SkipIntro", "off");
    ASSERT_TRUE(run.StartWorldServer()) << run.ServerLog();
    // The picture shows from 0.72 s to 3.1 s, the main menu from 4.6 s.
    const auto o = run.Run("wait:1800\nshot:intro\nwait:4000\nshot:menu\n", 6300);
    ExpectCleanEnd(o);
    const Shot intro = run.ShotOf("intro");
    ASSERT_TRUE(intro.Ok()) << intro.Problem();
    EXPECT_EQ(intro.Pixel(5, 5), 0xFFFFFFu) << "the intro's white";
    EXPECT_NE(intro.Pixel(kIntroPicture.cx(), kIntroPicture.cy()), 0xFFFFFFu) << "its picture";
    const Shot menu = run.ShotOf("menu");
    ExpectMainMenu(menu);
    EXPECT_NE(menu.Pixel(5, 5), 0xFFFFFFu);
    EXPECT_GT(Differences(intro, menu, kMainButtonColumn), Area(kMainButtonColumn) / 2);
    // The menus connect only when a button asks for the server.
    EXPECT_FALSE(Has(run.ServerLog(), "server connect")) << run.ServerLog();
}

TEST_F(MenuEndToEnd, NoServerRunningIsToldInAMessageBox) {
    const auto o = run.Run(std::string("wait:700\nshot:menu\n") + kClickLogin + "wait:1500\nshot:refused\n", 3000);
    ExpectCleanEnd(o);
    ExpectMainMenu(run.ShotOf("menu"));
    ExpectMessageBoxOver(run.ShotOf("menu"), run.ShotOf("refused"));
}

TEST_F(MenuEndToEnd, AConnectionLostOnTheMenusIsToldAndTheMainMenuStays) {
    ASSERT_TRUE(run.StartScriptServer("on init accept\non 1/2 close\n")) << run.ServerLog();
    const auto o = run.Run(std::string("wait:700\nshot:menu\n") + kClickLogin + "wait:1500\nshot:lost\n", 3000);
    ExpectCleanEnd(o);
    const std::string log = run.ServerLog();
    EXPECT_TRUE(Has(log, "client init ")) << log;
    EXPECT_TRUE(Has(log, "server close\n")) << log;
    ExpectMessageBoxOver(run.ShotOf("menu"), run.ShotOf("lost"));
}

TEST_F(MenuEndToEnd, AnAccountIsCreatedWithTheMailedCode) {
    ASSERT_TRUE(run.StartWorldServer({"--fixed-code", kSignupCode})) << run.ServerLog();
    std::string steps = std::string("wait:700\nshot:menu\n") + kClickCreateAccount + "wait:900\n" +
                        kClickTextWindowClose + "wait:200\n";
    for (const char* text : {"tester", kPassword, kPassword, "Tess", "Town", "tester@example.org"})
        steps += std::string("type:") + text + "\nkey:Tab\n";
    // The progress box waits the server's 10 s before the code is asked for;
    // the code's box comes 4.9 s after the server's answer.
    steps += std::string(kClickAccountCreate) + "wait:16500\ntype:" + kSignupCode + "\n" + kClickActivationOk +
             "wait:1200\nshot:created\n";
    const auto o = run.Run(steps, 32000);
    ExpectCleanEnd(o);
    const std::string log = run.ServerLog();
    EXPECT_TRUE(Has(log, "world account-check account=tester free")) << log;
    EXPECT_TRUE(Has(log, std::string("world signup-code account=tester code=") + kSignupCode)) << log;
    EXPECT_TRUE(Has(log, "world account-created account=tester\n")) << log;
    EXPECT_TRUE(Has(run.Scratch().Read("world/world.txt"), "account tester "));
    // Back on the main menu, with the box that says the account is made.
    ExpectMainMenu(run.ShotOf("created"));
    ExpectMessageBoxOver(run.ShotOf("menu"), run.ShotOf("created"));
}

TEST_F(MenuEndToEnd, ALoginShowsTheCharacterSelectWithTheAccountsCharacter) {
    AddAccount({"Vesper"});
    ASSERT_TRUE(run.StartWorldServer()) << run.ServerLog();
    const auto o = run.Run("wait:700\nshot:menu\n" + LogIn(kAccount, kPassword) + "wait:1200\nshot:select\n", 5000);
    ExpectCleanEnd(o);
    const std::string log = run.ServerLog();
    EXPECT_TRUE(Has(log, "world login account=tester characters=1\n")) << log;
    EXPECT_TRUE(Has(log, "server 4/3 name=LoginReply")) << log;
    const Shot menu = run.ShotOf("menu");
    const Shot select = run.ShotOf("select");
    ASSERT_TRUE(select.Ok()) << select.Problem();
    // Three frames of the one slot picture, seen between the preview and the
    // buttons, below the name.
    const std::uint32_t frame = select.Pixel(kSlotFrames[0].x + 140, kSlotFrames[0].y + 118);
    for (const Box& f : kSlotFrames) {
        EXPECT_EQ(select.Pixel(f.x + 140, f.y + 118), frame) << "slot at y " << f.y;
        EXPECT_GT(Differences(menu, select, f), Area(f) / 2) << "slot at y " << f.y;
    }
    // The first slot has a name written in it, the empty second none.
    int written = 0;
    for (int y = 0; y < kSlotNames[0].h; ++y)
        for (int x = 0; x < kSlotNames[0].w; ++x)
            written += select.Pixel(kSlotNames[0].x + x, kSlotNames[0].y + y) !=
                       select.Pixel(kSlotNames[1].x + x, kSlotNames[1].y + y);
    EXPECT_GT(written, 10);
}

TEST_F(MenuEndToEnd, ALoginWithTheWrongPasswordIsRefused) {
    AddAccount({});
    ASSERT_TRUE(run.StartWorldServer()) << run.ServerLog();
    const auto o = run.Run(std::string(kClickLogin) + "wait:900\nshot:login\n" + TypeLogin(kAccount, "wrongpw") +
                               "wait:1200\nshot:refused\n",
                           5000);
    ExpectCleanEnd(o);
    const std::string log = run.ServerLog();
    EXPECT_TRUE(Has(log, "world login account=tester wrong password\n")) << log;
    EXPECT_FALSE(Has(log, "wrongpw")) << log;
    const Shot login = run.ShotOf("login");
    const Shot refused = run.ShotOf("refused");
    ASSERT_TRUE(login.Ok()) << login.Problem();
    ASSERT_TRUE(refused.Ok()) << refused.Problem();
    EXPECT_GT(Differences(login, refused, kMessageBox), Area(kMessageBox) / 2);
}

TEST_F(MenuEndToEnd, ACharacterIsCreatedShownAndDeleted) {
    AddAccount({});
    ASSERT_TRUE(run.StartWorldServer()) << run.ServerLog();
    std::string steps = LogIn(kAccount, kPassword) + "wait:1200\nshot:empty\n";
    // The server's reply opens the form with the name box focused.
    steps += std::string(kClickCreateCharacter) + "wait:900\ntype:Ravel\n" + kClickFormAccept + "wait:900\n" +
             kClickMessageOk + "wait:400\nshot:made\n";
    // Delete: the first press asks here, the second asks the server, whose
    // question is answered yes.
    steps += std::string(kClickDeleteSlot1) + "wait:300\n" + kClickMessageOk + "wait:1500\n" + kClickDeleteSlot1 +
             "wait:900\n" + kClickMessageYes + "wait:900\nshot:deleted\n";
    const auto o = run.Run(steps, 12000);
    ExpectCleanEnd(o);
    const std::string log = run.ServerLog();
    EXPECT_TRUE(Has(log, "world character-created account=tester id=1 name=Ravel\n")) << log;
    EXPECT_TRUE(Has(log, "world character-delete-asked account=tester id=1\n")) << log;
    EXPECT_TRUE(Has(log, "world character-deleted account=tester id=1\n")) << log;
    EXPECT_FALSE(Has(run.Scratch().Read("world/world.txt"), "Ravel"));

    const Shot empty = run.ShotOf("empty");
    const Shot made = run.ShotOf("made");
    const Shot deleted = run.ShotOf("deleted");
    ASSERT_TRUE(empty.Ok() && made.Ok() && deleted.Ok());
    EXPECT_GT(Differences(empty, made, kSlotNames[0]), 10) << "the new character's name";
    EXPECT_EQ(Differences(empty, made, kSlotNames[1]), 0);
    EXPECT_EQ(Differences(empty, deleted, kSlotNames[0]), 0) << "the slot is empty again";
}

// The same main menu in a real X window, as a player sees it.
TEST_F(MenuEndToEnd, TheMainMenuInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_TRUE(run.StartWorldServer()) << run.ServerLog();
    // SDL loads X libraries of its own and unloads them at shutdown, which a
    // sanitised build cannot tell from leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
    const auto o = run.Run("wait:900\nshot:window\n", 2500, {{"SDL_VIDEODRIVER", "x11"}, {"ASAN_OPTIONS", noLeakCheck}},
                           {"xvfb-run", "-a", "-s", "-screen 0 1400x1100x24"});
    ExpectCleanEnd(o);
    ExpectMainMenu(run.ShotOf("window"));
    EXPECT_FALSE(Has(run.ServerLog(), "server connect")) << run.ServerLog();
}

// With no server listening, each button that dials tells the player that no
// connection was made, in the box the menus keep for a connection that ended
// before the server accepted it, and the main menu stays.
TEST(MenuInProcess, NoServerListeningIsToldThatNoConnectionWasMade) {
    if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
    morvane::test::InProcessGame game(MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM);
    ASSERT_TRUE(game.Start());
    TMainForm& form = game.Form();
    MenuController& menu = *form.AnimationController->menu;
    ASSERT_TRUE(
        game.RunUntil([&] { return form.AnimationController->GetSubState() == MenuPointer::kMainMenu; }, 10000));
    game.Run(700);
    struct Button {
        const char* what;
        int x, y;
    };
    for (const Button& b : {Button{"login", 120, 340}, Button{"create account", 120, 300}}) {
        SCOPED_TRACE(b.what);
        game.Click(b.x, b.y);
        ASSERT_TRUE(game.RunUntil([&] { return menu.messageBoxOpen != 0; }, 5000));
        EXPECT_EQ(menu.messageBoxTitle.str(), "No connection");
        EXPECT_EQ(menu.messageBoxTitle, form.StringContainer->GetDialogText(18, false));
        // The drawing wraps the text over the box's two lines.
        EXPECT_EQ(menu.messageBoxText + menu.messageBoxLine2, form.StringContainer->GetDialogText(18, true));
        EXPECT_EQ(form.AnimationController->GetSubState(), MenuPointer::kMainMenu);
        EXPECT_FALSE(form.client->GetActive()) << "the socket is given up";
        game.Click(401, 293);  // the box's OK
        ASSERT_TRUE(game.RunUntil([&] { return menu.messageBoxOpen == 0; }, 2000));
    }
}

}  // namespace
