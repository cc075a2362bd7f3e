// The bottom panel's status widget: its play-time text, and that it is drawn
// (and the frame presented) only when its text changes.

#include <gtest/gtest.h>

#include <ctime>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/Edits.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"

namespace {

using morvane::test::HeadlessForm;

TEST(BottomPanel, PlayTimeShowsHoursOnlyWhenThereAreAny) {
    struct Row {
        long long seconds;
        const char* text;
    };
    const Row rows[] = {
        {3725, "01h 02m 05s"}, {65, "01m 05s"},        {5, "00m 05s"},
        {0, "00m 00s"},        {36000, "10h 00m 00s"}, {360000, "100h 00m 00s"},
    };
    for (const Row& row : rows) EXPECT_EQ(TMainForm::PlayTimeText(row.seconds).str(), row.text) << row.seconds;
}

TEST(BottomPanel, TheStatusWidgetIsRedrawnOnlyWhenItsTextChanges) {
    HeadlessForm f;
    f.WithSurfaces().With<Config>().With<GfxController>();
    f->GfxController->CreateGameGraphics();
    f->Config->SetStatusWidget(1);
    // A start in the future counts as no time played: a text that stays.
    f->startTime = static_cast<int64_t>(std::time(nullptr)) + 100000;
    f.Offscreen().Buffer->Set(544, 453, 0xFFFFFF);

    f->presentRequest = 0;
    f->RenderGame_BottomPanel();
    EXPECT_TRUE(f->presentRequest);
    EXPECT_EQ(f->statusWidgetText.str(), "00m 00s");
    EXPECT_EQ(f.Offscreen().Buffer->Get(544, 453) & 0xFFFFFF, 0u) << "the widget's back is put under the text";

    f->presentRequest = 0;
    f.Offscreen().Buffer->Set(544, 453, 0xFFFFFF);
    f->RenderGame_BottomPanel();
    EXPECT_FALSE(f->presentRequest) << "the same text again";
    EXPECT_EQ(f.Offscreen().Buffer->Get(544, 453) & 0xFFFFFF, 0xFFFFFFu);

    f->startTime = static_cast<int64_t>(std::time(nullptr)) - 5 * 3600;
    f->RenderGame_BottomPanel();
    EXPECT_TRUE(f->presentRequest);
    EXPECT_EQ(f->statusWidgetText.SubString(1, 4).str(), "05h ");
    f->GfxController->FreeGameGraphics();
}

// The chat line's strip is wiped when the chat box changed, and only then.
TEST(BottomPanel, AChangedChatLineGetsItsStripBack) {
    HeadlessForm f;
    f.WithSurfaces().With<Config>().With<GfxController>().With<Edits>();
    f->GfxController->CreateGameGraphics();
    f->Config->SetStatusWidget(2);  // a widget without text: it draws nothing
    f->Edits->AddEdit(11, 3, 100, 310, 200, 14);
    const auto strip = [&f] { return f.Offscreen().Buffer->Get(99, 310) & 0xFFFFFF; };

    f.Offscreen().Buffer->Set(99, 310, 0xFFFFFF);
    f->presentRequest = 0;
    f->RenderGame_BottomPanel();
    EXPECT_EQ(strip(), 0u) << "a new box is a changed one";
    EXPECT_TRUE(f->presentRequest);

    f.Offscreen().Buffer->Set(99, 310, 0xFFFFFF);
    f->presentRequest = 0;
    f->Edits->tickRedraw = 1;
    f->RenderGame_BottomPanel();
    EXPECT_EQ(strip(), 0xFFFFFFu) << "the caret's tick redraws the boxes, not the strip";
    EXPECT_FALSE(f->Edits->tickRedraw);
    f->GfxController->FreeGameGraphics();
}

}  // namespace
