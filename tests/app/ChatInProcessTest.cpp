// Talking in the town in process: the real main form on the fake host's real
// clock against the local test server. A right press on the answer's sender
// starts a whisper to it, the whisper comes back into its private tab, and
// resting the pointer on a line's icon shows when the line came.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/QuietWorld.h"

namespace {

using morvane::test::InProcessGame;

constexpr char kAccount[] = "gossip";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Teller";

class ChatInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MORVANE_GAME_PORT_TESTS") == nullptr) GTEST_SKIP() << "needs the game port lock";
        ASSERT_TRUE(EnterQuietWorld(game, {kAccount, kPassword, "gossip@example.org"}, {0, kCharacter, 0, 1, 1, 0}));
    }

    ChatController& Chat() { return *game.Form().AnimationController->panelOwner->chat; }
    std::string ChatBox() { return game.Form().Edits->GetText(11).str(); }
    // The row on screen of the newest local line from the sender; -1 none.
    int RowOf(const std::string& sender) {
        const auto& lines = Chat().GetLines(ChatController::kLocalTab);
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            if (lines[static_cast<std::size_t>(i)].sender.str() == sender) return i - Chat().GetScrollOffset();
        return -1;
    }

    InProcessGame game{MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
};

TEST_F(ChatInProcess, ARightPressOnASenderWhispersToItAndTheIconTellsTheTime) {
    game.Click(80, 419);  // the chat panel's button
    game.Steps("type:hello town\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world chat public 'hello town'", 4000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return RowOf("Maelis") >= 0; }, 3000)) << "the answer came";
    const int row = RowOf("Maelis");
    ASSERT_LT(row, ChatController::kVisibleLines);
    const int y = ChatController::kFirstLineY + ChatController::kLineHeight * row + 4;

    game.Hover(112, y);
    EXPECT_TRUE(Chat().IsTimestampShown());
    EXPECT_NE(Chat().GetShownTimestamp().str().find("M"), std::string::npos) << "an AM or PM time";
    game.Hover(300, 200);
    EXPECT_FALSE(Chat().IsTimestampShown()) << "off the icons the time goes";

    game.Click(200, y, InProcessGame::kRight);
    ASSERT_EQ(ChatBox(), "!Maelis ");
    game.Steps("type:psst\nkey:Enter\n");
    ASSERT_TRUE(game.RunUntilLog("world chat whisper to=maelis 'psst'", 4000)) << game.ServerLog();
    ASSERT_TRUE(game.RunUntil([&] { return Chat().GetLines(ChatController::kPrivate1Tab).size() >= 2; }, 3000));
    const auto& whisper = Chat().GetLines(ChatController::kPrivate1Tab);
    EXPECT_EQ(Chat().GetPrivatePartner(1).str(), "Maelis");
    EXPECT_EQ(whisper[0].text.str(), "Teller  psst");
    EXPECT_EQ(whisper[1].text.str(), "Maelis  I hear you: psst");
}

}  // namespace
