/*
 * Takes the reconnect driver through a lost connection on a fake clock, with a scripted link in
 * place of the network, and checks the lines it prints and the state it leaves behind. A test
 * builds a Scene, reports the loss with Lose and, where the loss is taken over, moves the clock on
 * with TickAt or Accept, so progress comes from explicit ticks at chosen times. The success path
 * runs from the loss through the resume answer, the login and the character's selection back to
 * the game. The other tests break off at one of these stages. The resume session is one instance
 * shared by the whole process, so the scene's constructor grants it afresh.
 */
#include "app/ReconnectDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/MenuController.h"
#include "data/WinRegister.h"
#include "interface/ChatController.h"
#include "net/resume/Session.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/ScriptedTransport.h"
#include "world/GfxController.h"

namespace {

using morvane::net::resume::Session;
using morvane::test::ClosedEvent;
using morvane::test::ConnectedEvent;
using morvane::test::Frame;
using morvane::test::GameScreenForm;
using morvane::test::RequestHarness;
using morvane::test::ScriptedLink;
using morvane::test::ScriptedTransport;
using morvane::test::TextEvent;

// The fake clock's reading in milliseconds when the connection is lost. Times in the printed lines
// count from here: a tick at kLoss + 600 prints "at 600 ms".
constexpr std::uint64_t kLoss = 500000;
// Must agree with the character=12 spelled out in the resume answers below, since the driver looks
// for that id among the offered characters.
constexpr int kCharacter = 12;

// The game screen with a granted session whose resume attempts all dial one
// scripted link; the loss is the socket's own disconnect handling. One scene
// at a time: the form is the process's main form while it lives.
struct Scene {
    explicit Scene(const char* token = "tok", int closeCode = 1006) : closeCode(closeCode) {
        Session& s = Session::Instance();
        s.compat = "alpha";
        s.token = token;
        // In seconds: with 30 here and the loss at kLoss, the last test expects a deadline of
        // kLoss + 30000.
        s.window = 30;
        form.form.Host().SetNow(kLoss);
        // The resume attempt dials this name; the success test finds it in the link's first
        // connect.
        form.form->client->Host = "game.example";
        form.form.With<WinRegister>().With<GfxController>();
    }
    // Makes the driver on first use and sets the factory on each call. The factory captures this
    // scene and builds each transport on the same link, so lines and frames from successive
    // attempts pile up there unless a test clears them.
    ReconnectDriver& Driver() {
        TMainForm& f = form.form.Form();
        if (!f.reconnectDriver) f.reconnectDriver = std::make_unique<ReconnectDriver>(f);
        f.reconnectDriver->factory = [this] { return std::make_unique<ScriptedTransport>(link); };
        return *f.reconnectDriver;
    }
    // The loss as the socket reports it; what the driver printed comes back.
    std::string Lose() {
        // Called for its effect: the scripted factory has to be in place before the close is
        // dispatched and the driver reacts to it.
        Driver();
        // The connection is gone before the socket hears of it.
        form.form.Link().connected = false;
        form.form.Link().polls.push_back({ClosedEvent(closeCode)});
        ::testing::internal::CaptureStdout();
        form.form->client->DispatchPending();
        return ::testing::internal::GetCapturedStdout();
    }
    // Takes an absolute time, not a step, and ticks once however far the clock jumps. The result
    // holds only what that one tick printed.
    std::string TickAt(std::uint64_t at) {
        form.form.Host().SetNow(at);
        ::testing::internal::CaptureStdout();
        Driver().Tick();
        return ::testing::internal::GetCapturedStdout();
    }
    // Dials after the first delay and answers the resume.
    std::string Accept(std::uint64_t at, const std::string& result) {
        // The connection and the answer arrive in separate ticks, 50 ms apart, so the resume
        // request goes out before its answer comes in. With kLoss + 250 the answer is read at
        // kLoss + 300, hence "at 300 ms" in the expected line.
        link.Queue({ConnectedEvent()});
        TickAt(at);
        link.Queue({TextEvent(result)});
        return TickAt(at + 50);
    }
    AnimationController& Flow() { return form.Flow(); }
    // The frames the resumed connection carried.
    std::vector<Frame> Resent() {
        std::vector<Frame> frames;
        for (const std::string& wire : link.sent) frames.push_back(RequestHarness::Read(wire));
        return frames;
    }
    // Puts a character on offer and brings the flow to the menu state in which the driver makes
    // its choice. The choice goes by characterId, not by slot or name: with 7 offered first and 12
    // second, the second is taken.
    void Offer(int slot, const char* name, int character) {
        form.form->Players->list.emplace_back(slot, name, 0, 0, 0, 0, 0, 0);
        form.form->Players->list.back().characterId = character;
        Flow().SetScreenMode(AnimationController::kMenus);
        Flow().SetSubState(5);
    }

    int closeCode;
    GameScreenForm form;
    ScriptedLink link;
};

TEST(ReconnectDriver, OnlyAGrantedLossInTheGameIsTakenOver) {
    // The first row is the one loss that is taken over; each later row differs from it in a single
    // condition, which alone must be enough to leave the loss to the ordinary handling.
    struct Case {
        const char* name;
        const char* token;
        int closeCode;
        int screenMode;
        int incompatible;
        bool taken;
    } cases[] = {
        {"granted_in_the_game", "tok", 1006, AnimationController::kGame, 0, true},
        {"no_token_as_over_tcp", "", 1006, AnimationController::kGame, 0, false},
        {"closed_for_good", "tok", 1001, AnimationController::kGame, 0, false},
        {"in_the_menus", "tok", 1006, AnimationController::kMenus, 0, false},
        {"incompatible_build", "tok", 1006, AnimationController::kGame, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.token, c.closeCode);
        scene.Flow().SetScreenMode(c.screenMode);
        scene.form.form->Client->incompatible = static_cast<unsigned char>(c.incompatible);
        const std::string out = scene.Lose();
        EXPECT_EQ(Session::Instance().reconnecting, c.taken);
        if (c.taken) {
            EXPECT_EQ(out, "Morvane: reconnect: connection lost (close 1006), trying to resume\n");
            const GameController& game = scene.form.Game();
            // The two parts are joined so that the phrase is found even where the box breaks it
            // between them.
            EXPECT_NE((game.messageText + game.messageThirdLine).str().find("Reconnecting to the game server"),
                      std::string::npos);
            EXPECT_EQ(scene.form.form->Edits->inputEnabled, 0);
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

TEST(ReconnectDriver, AResumedSessionLogsInAgainAndComesBackWithItsChatAndPanel) {
    Scene scene;
    // This chat line and the sub state set next are what the end of the test looks for, so both
    // must be in place before the loss.
    scene.Flow().panelOwner->chat->AddSystemMessage(-1, 0, "before the loss", true);
    scene.Flow().SetSubState(6);
    scene.Lose();
    ASSERT_TRUE(Session::Instance().reconnecting);
    EXPECT_EQ(scene.TickAt(kLoss + 100), "") << "the first attempt waits";
    EXPECT_EQ(scene.Accept(kLoss + 250, "resume-result ok account=bob character=12"),
              "Morvane: reconnect: accepted after 1 attempts, logging in again (at 300 ms)\n");
    ASSERT_EQ(scene.link.lines.size(), 2u);
    // A match at position 0 means the line starts with this text; the space after alpha keeps a
    // longer compat value from passing.
    EXPECT_EQ(scene.link.lines[1].rfind("resume token=tok compat=alpha ", 0), 0u) << scene.link.lines[1];
    EXPECT_EQ(scene.link.connects[0].first, "game.example");
    EXPECT_EQ(scene.Flow().GetScreenMode(), AnimationController::kMenus) << "the game was left for the menus";
    EXPECT_TRUE(scene.form.form->client->GetActive()) << "the socket took the resumed connection";

    // Nothing goes out until the server has accepted the connection.
    scene.TickAt(kLoss + 400);
    EXPECT_TRUE(scene.Resent().empty());
    // Set by hand in place of the server's acceptance; the login frame goes out on the next tick.
    scene.form.form->Client->accepted = 1;
    scene.TickAt(kLoss + 450);
    std::vector<Frame> sent = scene.Resent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload.find("bob"), 0u) << "the saved account";

    // The saved character is in the second slot.
    scene.link.sent.clear();
    scene.Offer(999991, "Other", 7);
    scene.Offer(999992, "Vesper", kCharacter);
    EXPECT_EQ(scene.TickAt(kLoss + 600), "Morvane: reconnect: character selected (at 600 ms)\n");
    EXPECT_EQ(scene.form.form->WinRegister->characterName.str(), "Vesper");
    // The link's frames were cleared after the login, so the one counted here is the selection's.
    EXPECT_EQ(scene.Resent().size(), 1u);

    // Stands in for the server letting the character into the game. The next tick sees it, ends
    // the series and puts back the saved panel and chat.
    scene.Flow().SetScreenMode(AnimationController::kGame);
    scene.Flow().SetSubState(11);
    EXPECT_EQ(scene.TickAt(kLoss + 900), "Morvane: reconnect: resumed (at 900 ms)\n");
    EXPECT_FALSE(Session::Instance().reconnecting);
    EXPECT_EQ(scene.Flow().GetSubState(), 6) << "the inventory panel is open again";
    bool kept = false;
    for (const auto& line : scene.Flow().panelOwner->chat->GetLines(ChatController::kSystemTab))
        kept = kept || line.text.str().find("before the loss") != std::string::npos;
    EXPECT_TRUE(kept) << "the chat history of before the loss is back";
}

TEST(ReconnectDriver, EveryOtherEndingIsToldAndEndsTheSeries) {
    struct Case {
        const char* name;
        int slotCharacter;     // what the offered slot holds
        std::uint64_t waitMs;  // after the login went out
        const char* printed;
    } cases[] = {
        {"character_missing", 99, 200, "Morvane: reconnect: the character is not on the account\n"},
        {"login_timed_out", kCharacter, 30200, "Morvane: reconnect: logging in again timed out\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.Lose();
        scene.Accept(kLoss + 250, "resume-result ok account=bob character=12");
        scene.form.form->Client->accepted = 1;
        scene.TickAt(kLoss + 400);
        // A row holding kCharacter offers nothing at all, so the login simply never gets its
        // character list. The other row offers id 99, and the driver gives up on the first tick
        // that sees it.
        if (c.slotCharacter != kCharacter) scene.Offer(999991, "Other", c.slotCharacter);
        // The wait counts from the login at kLoss + 400, so 30200 puts this tick at kLoss + 30600.
        EXPECT_EQ(scene.TickAt(kLoss + 400 + c.waitMs), c.printed);
        EXPECT_EQ(Session::Instance().token, "") << "the next loss is handled normally";
        EXPECT_FALSE(Session::Instance().reconnecting);
        EXPECT_FALSE(scene.form.form->client->GetActive());
    }
}

TEST(ReconnectDriver, AFailedResumeFallsBackToTheOrdinaryLossBox) {
    Scene scene;
    scene.form.form->Client->accepted = 1;
    scene.Lose();
    // The server's reason is carried into the printed line.
    EXPECT_EQ(scene.Accept(kLoss + 250, "resume-result fail reason=expired"),
              "Morvane: reconnect: fell back (expired)\n");
    EXPECT_EQ(Session::Instance().token, "");
    EXPECT_FALSE(Session::Instance().reconnecting);
    EXPECT_EQ(scene.form.Game().messageTitle.str(), "title 35") << "the ordinary loss box";
}

TEST(ReconnectDriver, ASecondLossWhileLoggingInTriesAgainWithTheTimeLeft) {
    Scene scene;
    scene.Lose();
    scene.Accept(kLoss + 250, "resume-result ok account=bob character=12");
    ASSERT_EQ(scene.Driver().phase, ReconnectDriver::kLoggingIn);

    // Ten seconds in: the new series gets what is left of the thirty.
    scene.form.form.Host().SetNow(kLoss + 10000);
    ::testing::internal::CaptureStdout();
    // Called directly instead of through a socket close; true means the driver has taken the loss
    // over.
    EXPECT_TRUE(scene.Driver().MorvaneReconnectInstead());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Morvane: reconnect: the resumed connection was lost while logging in again (close 1006), trying "
              "again\n");
    ASSERT_NE(scene.Driver().resumer, nullptr);
    // The deadline still counts from the first loss: a fresh window would have ended at kLoss +
    // 40000.
    EXPECT_EQ(scene.Driver().resumer->Deadline(), kLoss + 30000);

    // Within a second of the first deadline nothing is taken over.
    scene.Accept(kLoss + 10250, "resume-result ok account=bob character=12");
    ASSERT_EQ(scene.Driver().phase, ReconnectDriver::kLoggingIn);
    scene.form.form.Host().SetNow(kLoss + 29500);
    // At 29500 ms only 500 of the 30000 are left, too little for another series, so the loss is
    // left to the ordinary handling.
    EXPECT_FALSE(scene.Driver().MorvaneReconnectInstead());
}

}  // namespace
