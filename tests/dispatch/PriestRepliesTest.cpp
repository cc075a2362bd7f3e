// The priest's offer, a wedding request bound to the box that shows it, and
// the priest's replies by code.

#include <gtest/gtest.h>

#include <string>

#include "app/GameController.h"
#include "tests/dispatch/DispatchForm.h"
#include "windows/PriestController.h"

namespace {

using morvane::test::DispatchForm;
using morvane::test::N2;
using morvane::test::N4;

// Feeds priest packets of family 46 to a client in game mode and checks the pending request id
// together with the box shown for it. Action 13 carries the offer with a four-byte id, action 1 a
// wedding request with a two-byte id and a name, and action 3 a reply code. The id and the box are
// kept in different controllers, so the dispatcher has to keep them in step: while a box that
// answers the pending id is open, the id must not be replaced.
struct PriestForm : DispatchForm {
    PriestForm() { Flow().SetScreenMode(AnimationController::kGame); }
    GameController& Game() { return *Flow().game; }
    PriestController& Priest() { return *Flow().priest; }
};

TEST(PriestReplies, TheOfferAndARequestOpenTheirBoxesWithTheirIds) {
    PriestForm f;
    // 70000 is above 65535, so an id read or stored in 16 bits would fail here.
    f.Send(46, 13, N4(70000));
    EXPECT_EQ(f.Priest().GetRequestId(), 70000);
    EXPECT_EQ(f.Game().largeBoxOpen, 1);
    EXPECT_EQ(f.Game().largeType, 3);
    EXPECT_EQ(f.Game().largeAction, 4);
    EXPECT_EQ(f.Game().largeTitle.str(), f.Dialog(112, false));
    EXPECT_EQ(f.Game().largeText.str(), f.Dialog(112, true));
    // The offer's box has to be closed first, because a request that arrives while it is open is
    // dropped.
    f.Game().largeBoxOpen = 0;

    f.Boxes().inputEnabled = 1;
    f.Send(46, 1, N2(300) + "ann");
    EXPECT_EQ(f.Priest().GetRequestId(), 300);
    EXPECT_EQ(f.Game().messageBoxOpen, 1);
    EXPECT_EQ(f.Game().messageType, 3);
    EXPECT_EQ(f.Game().messageAction, 20);
    EXPECT_EQ(f.Game().messageTitle.str(), f.Dialog(114, false));
    EXPECT_EQ(f.Game().messageText.str(), "Ann" + f.Text(320)) << "no space between the name and the words";
    EXPECT_EQ(f.Boxes().inputEnabled, 0);
}

// A request that comes while a box answering the pending one is shown must
// not change whom that box answers.
TEST(PriestReplies, ALaterRequestWhileAnAnsweringBoxIsOpenIsDropped) {
    struct Row {
        const char* name;
        void (*open)(GameController&);
        bool keeps;
    };
    // A box counts as answering by its kind and action together: 3 with 20 or 21 for the message
    // box, 3 with 4 for the large one, 6 for the input box. A plain notice with 1 and 0 does not
    // protect the id.
    const Row rows[] = {
        {"the request box", [](GameController& g) { g.ShowMessageBox(3, 20, "t", "x"); }, true},
        {"the vow box", [](GameController& g) { g.ShowMessageBox(3, 21, "t", "x"); }, true},
        {"the priest's offer", [](GameController& g) { g.ShowLargeMessageBox(3, 4, "t", "x"); }, true},
        {"the partner's name", [](GameController& g) { g.OpenInputBox(6, "name", 4, 14); }, true},
        {"another box", [](GameController& g) { g.ShowMessageBox(1, 0, "t", "x"); }, false},
        {"no box", [](GameController&) {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PriestForm f;
        f.Priest().SetRequestId(300);
        r.open(f.Game());
        f.Send(46, 1, N2(400) + "bob");
        f.Send(46, 13, N4(500));
        // Without such a box the request is taken, and its own box then keeps
        // the offer out.
        EXPECT_EQ(f.Priest().GetRequestId(), r.keeps ? 300 : 400);
    }
}

TEST(PriestReplies, RepliesShowTheirDialogsAndUnknownCodesDoNothing) {
    struct Row {
        int code, dialog, type, action;
    };
    // Only code 6 opens a box with an action, the vow box 21; the others are plain notices. The
    // dialog numbers do not follow the codes (3 gives 114, 4 gives 113), so they cannot be worked
    // out from the code.
    const Row rows[] = {{1, 110, 1, 0}, {2, 111, 1, 0},  {3, 114, 1, 0}, {4, 113, 1, 0},
                        {5, 115, 1, 0}, {6, 116, 3, 21}, {7, 117, 1, 0}, {8, 125, 1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        PriestForm f;
        f.Boxes().inputEnabled = 1;
        f.Send(46, 3, N2(static_cast<unsigned>(r.code)));
        EXPECT_EQ(f.Game().messageBoxOpen, 1);
        EXPECT_EQ(f.Game().messageType, r.type);
        EXPECT_EQ(f.Game().messageAction, r.action);
        EXPECT_EQ(f.Game().messageTitle.str(), f.Dialog(r.dialog, false));
        EXPECT_EQ(f.Game().messageText.str(), f.Dialog(r.dialog, true));
        EXPECT_EQ(f.Boxes().inputEnabled, 0);
    }
    // These are the codes just outside 1 to 8. Typing must stay enabled, since no box opens whose
    // closing would turn it on again.
    for (unsigned code : {0u, 9u}) {
        PriestForm f;
        f.Boxes().inputEnabled = 1;
        f.Send(46, 3, N2(code));
        EXPECT_EQ(f.Game().messageBoxOpen, 0) << code;
        EXPECT_EQ(f.Boxes().inputEnabled, 1) << "typing stays as it was";
    }
}

}  // namespace
