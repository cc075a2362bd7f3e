// The weakness pop-up: which heading and icon a weakness gives, how long it
// stays, and what a discover cast at an NPC with or without a record shows.

#include "interface/PopupElement.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/pub/NpcValue.h"
#include "tests/interface/OverlayForm.h"

namespace {

using morvane::test::OverlayForm;

constexpr uint32_t kFrame = 0x505050;
// Gives each icon its own red value, 0x10 for icon 0 up to 0x90 for icon 8, so one pixel tells
// which icon was drawn.
uint32_t IconColour(int n) { return 0x100000u * static_cast<uint32_t>(n + 1) + 0x0A; }

struct Popup : OverlayForm {
    Popup() {
        TDx_DrawSurface* sheet = Hud().elementIcons;
        Paint(sheet, InterfaceGraphics::GetPopupFrameRect(), kFrame);
        for (int n = 0; n <= 8; ++n) Paint(sheet, InterfaceGraphics::GetWeaknessIconRect(n), IconColour(n));
    }
    PopupElement& Element() { return *Flow().popup; }
};

TEST(WeaknessPopup, TheWeaknessPicksHeadingAndIcon) {
    // Icons 7 and 8 are painted in their own colours too, so weakness 9 giving icon 6 shows that
    // the pop-up stops at 6 and does not read further along the sheet. A negative weakness counts
    // as none, for the heading as well as the icon.
    const struct {
        const char* what;
        int weakness;
        const char* heading;
        int icon;
    } rows[] = {
        {"none", 0, "no weakness found", 0},
        {"fire", 6, "weakness discovered !", 6},
        {"past the last icon", 9, "weakness discovered !", 6},
        {"negative: the first icon", -3, "no weakness found", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Popup f;
        f.Element().Show(230, 244, r.weakness, "Ogre");
        f.Element().Render();
        f.Element().Draw();
        EXPECT_STREQ(PopupElement::Heading(r.weakness), r.heading);
        // The icon's corner is at 16, 12 in the pop-up, and the pixel read lies 7, 8 inside it.
        EXPECT_EQ(f.At(230 + 16 + 7, 244 + 12 + 8), IconColour(r.icon));
        EXPECT_EQ(f.At(230 + 2, 244 + 35), kFrame) << "the frame under it";
        // The frame is 184 px wide, so x 184 is the first column past it.
        EXPECT_EQ(f.At(230 + 184, 244 + 10), OverlayForm::kGround) << "nothing right of the frame";
    }
}

// The heading in white and the name in grey, each centred on x 100 of the
// frame.
TEST(WeaknessPopup, TheTextIsRenderedOnceCentredOnTheFrame) {
    Popup f;
    f.Element().Show(230, 244, 2, "Ogre");
    // Cleared after Show, so the 1 below can come from Render alone.
    f.form->viewportRedraw = 0;
    f.Element().Render();
    EXPECT_EQ(f.form->viewportRedraw, 1);
    EXPECT_EQ(f.Element().needsRender, 0);
    struct Ink {
        // The start values lie outside the scan, so the first inked pixel replaces both. A right
        // still at -1 means that no text was found, which the assertions below catch before the
        // centres are worked out.
        int left = 184, right = -1;
        uint32_t brightest = 0;
    } heading, name;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 184; ++x) {
            const uint32_t v = f.Element().text.Surface()->Buffer->Get(x, y) & 0xFFFFFF;
            if (v == kFrame) continue;
            Ink& ink = y < 17 ? heading : name;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.brightest = std::max(ink.brightest, v & 0xFF);
        }
    ASSERT_GE(heading.right, 0);
    ASSERT_GE(name.right, 0);
    EXPECT_NEAR((heading.left + heading.right) / 2, 100, 2);
    EXPECT_NEAR((name.left + name.right) / 2, 100, 2);
    EXPECT_GT(name.right - name.left, 10);
    EXPECT_EQ(heading.brightest, 0xFFu) << "white";
    EXPECT_LE(name.brightest, 0xC4u) << "grey";
}

TEST(WeaknessPopup, ItHidesOnTheFirstStepPastOneAndAHalfSeconds) {
    Popup f;
    PopupElement& p = f.Element();
    p.Show(230, 244, 1, "Ogre");
    // The time on show does not run before the first render, so even 2000 ms leave the pop-up up.
    f.Later(2000);
    p.Tick();
    EXPECT_EQ(p.visible, 1) << "not rendered yet: it waits for its render";
    p.Render();
    p.Show(230, 244, 3, "Troll");
    EXPECT_EQ(p.weakness, 3) << "a new show replaces weakness and name";
    // The render and the second Show happen at the same clock time, so the limit counts from
    // there: 1500 ms keep the pop-up, 1501 hide it.
    f.Later(1500);
    p.Tick();
    EXPECT_EQ(p.visible, 1) << "1500 ms is not more than 1500 ms";
    f.Later(1);
    f.form->viewportRedraw = 0;
    p.Tick();
    EXPECT_EQ(p.visible, 0);
    EXPECT_EQ(f.form->viewportRedraw, 1) << "the redraw that takes it off the screen";
}

TEST(WeaknessPopup, ADiscoverCastShowsTheRecordsWeakness) {
    Popup f;
    // The one record gets index 0, and its kValue30 of 4 is what the pop-up takes as the weakness.
    f.NpcRecords({morvane::test::PubFileWriter::Npcs().Record({"Ogre"}, {{NpcValue::kValue30, 4}})});
    EXPECT_FALSE(MorvaneShowWeaknessPopup(nullptr));
    EXPECT_EQ(f.Element().visible, 0) << "no record, no pop-up";
    EXPECT_TRUE(MorvaneShowWeaknessPopup(f.form->NpcValues->GetNpc(0)));
    EXPECT_EQ(f.Element().visible, 1);
    EXPECT_EQ(f.Element().weakness, 4);
    EXPECT_EQ(f.Element().npcName, System::AnsiString("Ogre"));
    EXPECT_EQ(f.Element().x, 230);
    EXPECT_EQ(f.Element().y, 244);
}

}  // namespace
