// The use notice: the amount texts, the six steps it shows and the step it
// hides for new content, what an item or a spell puts in it, and the plates
// it draws.

#include "interface/Notification.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/pub/ItemValue.h"
#include "data/pub/SkillValue.h"
#include "tests/interface/OverlayForm.h"

namespace {

using morvane::test::OverlayForm;
using morvane::test::PubFileWriter;

// Amounts below 10000 are written out; from there on they are whole thousands with a K, cut and
// not rounded, so 10500 gives 10K. Zero still gets its prefix, while a negative amount gives an
// empty text without one.
TEST(NoticeAmount, FormatAmountShortensLargeNumbers) {
    const struct {
        int n;
        const char* text;
    } rows[] = {{0, "+0"}, {9999, "+9999"}, {10000, "+10K"}, {10500, "+10K"}, {-1, ""}};
    for (const auto& r : rows) EXPECT_EQ(Notification::FormatAmount(r.n, "+"), System::AnsiString(r.text)) << r.n;
}

// Items: 1 a potion of both, 2 a tech potion, 3 a heal potion, 4 a scroll of
// experience, 5 a sword. Spell 1.
struct Notice : OverlayForm {
    // The setting goes in through the base constructor, so the form is built with it; the records
    // follow in the body, once the form exists to point at them.
    explicit Notice(bool notices = true)
        : OverlayForm(morvane::test::Settings{{"HOTKEYNOTIFICATIONS", notices ? "1" : "0"}}) {
        const PubFileWriter items = PubFileWriter::Items();
        using I = ItemValue;
        // A record's place in the list is its id, counted from 1. The tests use item 6 and spell 2
        // as ids past the end, so adding a record here means moving those too. Ether's 12000 is
        // large enough to reach the shortened form of an amount.
        ItemRecords({items.Record({"Elixir"}, {{I::kType, 3}, {I::kHp, 40}, {I::kTp, 25}, {I::kGraphic, 3}}),
                     items.Record({"Ether"}, {{I::kType, 3}, {I::kTp, 12000}}),
                     items.Record({"Salve"}, {{I::kType, 3}, {I::kHp, 30}, {I::kGraphic, 3}}),
                     items.Record({"Lore"}, {{I::kType, 6}, {I::kSpecValue, 500}}),
                     items.Record({"Sword"}, {{I::kType, 10}, {I::kSize, 5}})});
        SpellRecords({PubFileWriter::Skills().Record({"Mend", "Om"}, {{SkillValue::kIcon, 7}})});
    }
    Notification& Note() { return *Flow().notification; }
    // A 26 x 26 inventory picture of one colour, loaded.
    void LoadItemPicture(int graphic, uint32_t colour) {
        ItemGraphics& items = form->GfxController->itemGraphics;
        // Queueing creates the cache entry that the next line looks up and dereferences without a
        // check, so it has to come first. The entry is marked loaded last, once its picture has
        // size and colour.
        items.QueueSubItemGraphic(graphic);
        SubItemWrapper& entry = *items.FindSubItemGraphic(graphic);
        entry.CreateResource();
        entry.resource->picture.Make(26, 26);
        entry.resource->picture.rect = {0, 0, 26, 26};
        Paint(entry.resource->picture.Surface(), {0, 0, 26, 26}, colour);
        entry.loaded = 1;
    }
    // Whether it is visible after each of n steps.
    std::vector<int> Steps(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            Note().Tick();
            out.push_back(Note().visible);
        }
        return out;
    }
};

TEST(NoticeTiming, ItShowsSixStepsAndANewNoticeWaitsOneStepHidden) {
    Notice f;
    f.Note().Notify(Notification::kItem, 3);
    EXPECT_EQ(f.Note().visible, 1);
    // The step Notify starts on counts as the first of the six, so five more ticks show it and the
    // sixth hides it.
    EXPECT_EQ(f.Steps(7), (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
    f.Note().Notify(Notification::kItem, 3);
    f.Steps(2);
    // Cleared so that the 1 expected below can only come from the second Notify, which has to ask
    // for a redraw to remove the old notice from the map.
    f.form->viewportRedraw = 0;
    f.Note().Notify(Notification::kItem, 1);
    EXPECT_EQ(f.Note().visible, 0) << "hidden for the new content";
    EXPECT_EQ(f.form->viewportRedraw, 1);
    // One tick passes hidden, then the new content shows for five ticks before it goes away.
    EXPECT_EQ(f.Steps(8), (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 0})) << "the second step shows it again";
}

TEST(NoticeContent, TheItemGivesItsAmounts) {
    // Hit points take the first amount and tech points the second, but tech points alone move up
    // to the first, and the mode follows whatever stands there. Item 1 appears twice: with status
    // 1 its +40 and +25 both disappear and the mode falls back to neutral.
    const struct {
        const char* what;
        int item, status;
        const char* first;
        const char* second;
        int mode;
    } rows[] = {
        {"both points", 1, 0, "+40", "+25", Notification::kHitPoints},
        {"tech points only", 2, 0, "+12K", "", Notification::kTechPoints},
        {"hit points only", 3, 0, "+30", "", Notification::kHitPoints},
        {"experience", 4, 0, "+500", "", Notification::kNeutral},
        {"not held: no amounts", 1, 1, "", "", Notification::kNeutral},
        {"no potion", 5, 0, "", "", Notification::kNeutral},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A new form for each row, so that no content or running step count carries over from the
        // row before.
        Notice f;
        f.Note().NotifyWithStatus(Notification::kItem, r.item, r.status);
        EXPECT_EQ(f.Note().kind, Notification::kItem);
        EXPECT_EQ(f.Note().firstAmount, System::AnsiString(r.first));
        EXPECT_EQ(f.Note().secondAmount, System::AnsiString(r.second));
        EXPECT_EQ(f.Note().amountMode, r.mode);
        EXPECT_EQ(f.Note().status, r.status);
    }
}

TEST(NoticeContent, UnknownIdsAndTheSettingShowNothing) {
    const struct {
        const char* what;
        bool setting;
        int kind, id;
        int shownKind;
        bool visible;
    } rows[] = {
        {"a spell", true, Notification::kSpell, 1, Notification::kSpell, true},
        {"setting off", false, Notification::kSpell, 1, Notification::kNothing, false},
        {"spell past the records", true, Notification::kSpell, 2, Notification::kNothing, false},
        {"spell 0", true, Notification::kSpell, 0, Notification::kNothing, false},
        {"item 0", true, Notification::kItem, 0, Notification::kNothing, false},
        {"item past the records", true, Notification::kItem, 6, Notification::kNothing, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Notice f(r.setting);
        f.Note().NotifyWithStatus(r.kind, r.id, 0);
        EXPECT_EQ(f.Note().kind, r.shownKind);
        EXPECT_EQ(f.Note().IsVisible(), r.visible);
        // Draw is called for hidden notices as well, since it must leave the screen alone by
        // itself. The probe is the middle of where a plate would be: view origin (9, 8), notice at
        // (20, 20), 25 px further in, so screen (54, 53).
        f.Note().Draw();
        if (!r.visible) {
            EXPECT_EQ(f.At(9 + 20 + 25, 8 + 20 + 25), OverlayForm::kGround) << "nothing drawn";
        }
    }
    Notice f;
    f.Note().Notify(Notification::kSpell, 1);
    EXPECT_EQ(f.Note().graphic, 7) << "the spell's icon";
}

TEST(NoticeDrawing, APotionOfBothDrawsTheTallerPlateWithItsSeparator) {
    constexpr uint32_t kPlate = 0xF0F0F0, kSeparator = 0x00FF00, kPicture = 0x3080F0;
    const struct {
        const char* what;
        int item;
        bool tall;
    } rows[] = {{"both amounts", 1, true}, {"one amount", 3, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Notice f;
        Notice::Paint(f.Hud().hudIcons, {0, 0, 50, 50}, kPlate);
        // The separator is a strip 16 px wide and one pixel high, so the probe for it must hit row
        // 45 of the notice exactly.
        Notice::Paint(f.Hud().hudIcons, {52, 49, 68, 50}, kSeparator);
        f.Note().Notify(Notification::kItem, r.item);
        f.Note().Draw();
        EXPECT_NE(f.At(20 + 21 + 3, 20 + 14 + 3), kPicture) << "no picture before it is loaded";
        // Both items carry graphic 3 in their records, yet the picture is stored under 2, and the
        // probe after the next Draw expects the notice to find it there.
        f.LoadItemPicture(2, kPicture);
        f.Note().Draw();
        // A small item beside a first amount: screen (X + 13 + 8, Y + 5 + 9).
        EXPECT_EQ(f.At(20 + 21 + 3, 20 + 14 + 3), kPicture);
        // View (20, 20) is screen (29, 28).
        EXPECT_NE(f.At(29 + 2, 28 + 2), OverlayForm::kGround) << "the plate";
        EXPECT_EQ(f.At(29 + 16 + 3, 28 + 45) == kSeparator, r.tall);
        EXPECT_EQ(f.At(29 + 2, 28 + 60) != OverlayForm::kGround, r.tall) << "the lower plate";
        // The taller form ends at row 62 and the shorter one at row 51, each counted from the top
        // of the notice.
        EXPECT_EQ(f.At(29 + 2, 28 + (r.tall ? 62 : 51)), OverlayForm::kGround) << "nothing below the plates";
        // The amounts: ink beside the plate's blend, below y + 41 and, for a
        // second amount, below y + 53.
        const uint32_t plate = f.At(29 + 2, 28 + 2);
        // Counts pixels that are neither plate, ground nor separator, which leaves the text. The
        // picture cannot be counted by mistake: it covers screen rows 34 to 59, and the first
        // counted row is 28 + 41 = 69.
        const auto inked = [&](int top, int bottom) {
            int n = 0;
            for (int y = 28 + top; y < 28 + bottom; ++y)
                for (int x = 29 + 8; x < 29 + 56; ++x)
                    if (f.At(x, y) != plate && f.At(x, y) != OverlayForm::kGround && f.At(x, y) != kSeparator) ++n;
            return n;
        };
        EXPECT_GT(inked(41, 53), 0) << "the first amount";
        EXPECT_EQ(inked(54, 66) > 0, r.tall) << "the second amount";
    }
}

}  // namespace
