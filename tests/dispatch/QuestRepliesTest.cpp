// The NPC's spoken lines of the quest family: each goes to the local chat
// tab and over the NPC, up to the first empty one.

#include "dispatch/QuestReplies.h"

#include <gtest/gtest.h>

#include <string>

#include "interface/ChatController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "world/MapController.h"

namespace {

using morvane::test::FF;
using morvane::test::N2;

struct SpeakingForm : morvane::test::WorldForm {
    SpeakingForm() {
        form.With<MapController>();
        NpcList().AddNpc(1, 1, 3, "Rat", 12, 12, 0);
    }
    ChatController& Chat() { return *Panels().chat; }
};

TEST(QuestReplies, AnNpcSaysItsLinesUpToTheFirstEmptyOne) {
    SpeakingForm f;
    f.Send(50, 21, N2(1) + FF + "Hello" + FF + "Again" + FF + FF + "unsaid");
    f.Send(50, 21, N2(1) + FF + FF + "never");
    ASSERT_EQ(f.Chat().added.size(), 2u);
    EXPECT_EQ(f.Chat().added[0].text, "Hello");
    EXPECT_EQ(f.Chat().added[1].text, "Again");
}

}  // namespace
