/*
 * Checks when pictures that several windows draw from may be freed. Each test loads a picture set,
 * marks windows as open by writing their open flags directly, and then calls the release function
 * that a closing window would use. The set must stay while another window using it is flagged open
 * and must go once no such flag is left. The report window has its own set, so it neither keeps
 * the shop pictures alive nor disturbs them.
 */
#include "windows/SharedWindowGraphics.h"

#include <gtest/gtest.h>

#include "interface/HotkeysController.h"
#include "tests/support/ShopForm.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/QuestController.h"
#include "windows/ReportController.h"
#include "windows/ShopGraphics.h"
#include "world/GfxController.h"

namespace {

using morvane::test::ShopForm;

TEST(SharedWindowGraphics, TheShopPicturesOutliveEveryOtherWindowStillOpenOnThem) {
    struct Row {
        const char* name;
        // Returns a reference, so the test can both raise and lower the flag of whichever window
        // the row names.
        unsigned char& (*flag)(AnimationController&);
        bool keeps;
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // in Row.
    const Row rows[] = {
        {"the locker", [](AnimationController& f) -> unsigned char& { return f.locker->open; }, true},
        {"the guild", [](AnimationController& f) -> unsigned char& { return f.guild->open; }, true},
        {"the law office", [](AnimationController& f) -> unsigned char& { return f.law->open; }, true},
        {"the skill master", [](AnimationController& f) -> unsigned char& { return f.learn->open; }, true},
        {"the information window", [](AnimationController& f) -> unsigned char& { return f.memo->open; }, true},
        {"the inn", [](AnimationController& f) -> unsigned char& { return f.inn->open; }, true},
        {"the hotkey bar", [](AnimationController& f) -> unsigned char& { return f.hotkeys->open; }, true},
        {"the report window, which has its own",
         [](AnimationController& f) -> unsigned char& { return f.report->open; }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShopForm s;
        s.form.With<GfxController>();
        GfxController& gfx = *s.form->GfxController;
        // Opening the shop is what fills shopGraphics; the other window is only flagged, so it
        // loads nothing of its own.
        s.Shop().Open("Smith", ShopForm::kDialog);
        r.flag(s.Flow()) = 1;
        s.Shop().Close();
        EXPECT_EQ(gfx.shopGraphics != nullptr, r.keeps);
        // The other window's own close then frees it.
        r.flag(s.Flow()) = 0;
        // The release runs with the shop closed and the row's flag down, so nothing holds the set
        // any more. In the report row it was already null, and a second release must leave it so.
        SharedWindowGraphics::ReleaseShopGraphics();
        EXPECT_EQ(gfx.shopGraphics, nullptr);
    }
}

TEST(SharedWindowGraphics, TheBoardPicturesOutliveTheQuestListAndTheReportKeepsItsOwn) {
    ShopForm s;
    s.form.With<GfxController>();
    GfxController& gfx = *s.form->GfxController;
    gfx.CreateMsgBoardGraphics();
    s.Flow().msgBoard->open = 1;
    SharedWindowGraphics::ReleaseMsgBoardGraphics();  // the quest list closing
    EXPECT_NE(gfx.msgBoardGraphics, nullptr);
    s.Flow().msgBoard->open = 0;
    SharedWindowGraphics::ReleaseMsgBoardGraphics();
    EXPECT_EQ(gfx.msgBoardGraphics, nullptr);

    s.Shop().Open("Smith", ShopForm::kDialog);
    // The pointer is kept so that the later checks prove the very same object survived, not one
    // freed and made again.
    ShopGraphics* shop = gfx.shopGraphics;
    gfx.CreateReportGraphics();
    gfx.LoadReportGraphics();
    EXPECT_NE(gfx.reportGraphics, nullptr);
    EXPECT_EQ(gfx.shopGraphics, shop);
    gfx.FreeReportGraphics();
    EXPECT_EQ(gfx.reportGraphics, nullptr);
    EXPECT_EQ(gfx.shopGraphics, shop);
}

}  // namespace
