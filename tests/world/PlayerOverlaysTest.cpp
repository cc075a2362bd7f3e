// The overlays' state over a character: balloons, text labels, damage
// numbers and bars as the show operations leave them, and the label
// surfaces: the text label of a character's resources and the hover label
// with its colour and element icon.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "fontgen/FontDir.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "world/Balloon.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/PlayerNameGraphics.h"
#include "world/PlayerResources.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"

namespace {

using morvane::test::HeadlessForm;
using Player = Players::Player;

// Each test starts with one character, Mira, id 4, at index 0 of the player list. The show
// operations are called by id and the tests read the fields they leave in her record.
class PlayerOverlays : public testing::Test {
protected:
    // The font library is one shared instance, so the folder is loaded once for the whole suite
    // and not for each test.
    static void SetUpTestSuite() { morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR); }
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<Players>().With<GfxController>();
        form->Fonts = &fonts;
        Player p(4, "Mira", 3, 3, 0, 0, 1, 0);
        // The label is drawn on these surfaces. The push below copies the record, and the copy in
        // the list points to the same resources.
        p.resources = new PlayerResources;
        players().list.push_back(p);
    }
    // The fonts belong to the fixture and are destroyed before the form, being declared after it,
    // so the form must let go of its pointer first.
    void TearDown() override { form->Fonts = nullptr; }
    Players& players() { return *form->Players; }
    const Player& mira() { return players().list[0]; }

    HeadlessForm form;
    Fonts fonts{1};
};

TEST_F(PlayerOverlays, ABalloonNeedsTheSettingAndLivesAThirdOfItsTextPast24Steps) {
    form.Settings().SetShowBalloons(false);
    players().ShowBalloon(4, "hello", 0);
    EXPECT_FALSE(players().HasBalloon(4));

    form.Settings().SetShowBalloons(true);
    struct Row {
        const char* what;
        const char* speaker;
        int textBytes, kind;
        const char* shownSpeaker;
        short timer;
    };
    // The timer is 24 plus a third of the byte count: 30 bytes give 24 + 10 = 34 and 3 bytes give
    // 25. An empty speaker falls back to the character's own name, while a negative kind drops the
    // name even when one is given.
    const Row rows[] = {
        {"a 30-byte line: 33 steps shown", "", 30, 0, "Mira", 34},
        {"an empty line", "", 0, 0, "Mira", 24},
        {"a named speaker", "Guard", 3, 2, "Guard", 25},
        {"a negative kind has no name", "Guard", 3, -1, "", 25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        players().ShowBalloonFrom(4, row.speaker, std::string(static_cast<size_t>(row.textBytes), 'a').c_str(),
                                  row.kind);
        // Stops the test on a missing balloon, since the speaker is read through this pointer
        // below.
        ASSERT_NE(mira().balloon, nullptr);
        EXPECT_TRUE(mira().balloonShown);
        EXPECT_EQ(mira().balloon->speaker, System::AnsiString(row.shownSpeaker));
        EXPECT_EQ(mira().balloonTimer, row.timer);
    }
    players().ShowBalloon(99, "nobody", 0);  // no such player: nothing
    EXPECT_FALSE(players().HasBalloon(99));
}

TEST_F(PlayerOverlays, DamageAndBarsWaitForTheNextStepWithTheirValues) {
    // The call only files a request: the amount, its four digits and the timer are in place, but
    // nothing counts as shown yet.
    players().ShowDamage(4, 1234, 2);
    EXPECT_EQ(mira().damageDigits, 4);
    EXPECT_TRUE(mira().damageRequested);
    EXPECT_FALSE(mira().damageShown);
    EXPECT_EQ(mira().damageTimer, 8);
    players().ShowDamage(4, -1, 0);
    EXPECT_EQ(mira().damageDigits, 4) << "a negative amount keeps the last count";
    EXPECT_EQ(mira().damageAmount, -1);

    struct Row {
        const char* what;
        int kind, percent, fill;
    };
    // A full bar is 36 wide and the fill is percent * 36 / 100, cut to a whole number: 75 gives
    // 27, 1 gives 0. 250 would give 90 and is held at 36.
    const Row rows[] = {
        {"health at half", 0, 50, 18},
        {"health full", 0, 100, 36},
        {"mana", 1, 75, 27},
        {"the third kind", 2, 1, 0},
        {"a percent past 100 fills the bar and no more", 0, 250, 36},
        {"a negative percent fills nothing", 1, -50, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The health and mana calls must leave the same state as the general call with kind 0 or
        // 1, so one set of checks serves all three.
        if (row.kind == 0)
            players().ShowHealthBar(4, row.percent, 12);
        else if (row.kind == 1)
            players().ShowManaBar(4, row.percent, 12);
        else
            players().ShowBar(4, row.kind, row.percent, 12);
        EXPECT_EQ(mira().barKind, row.kind);
        EXPECT_EQ(mira().barFill[row.kind], row.fill);
        EXPECT_EQ(mira().barTimer, 12);
        EXPECT_TRUE(mira().barRequested);
        EXPECT_FALSE(mira().barShown);
    }
    // The kind is kept although it has no fill of its own, so the test reads barKind only and must
    // not index barFill with 7.
    players().ShowBar(4, 7, 50, 8);  // a kind without a fill
    EXPECT_EQ(mira().barKind, 7);
}

TEST_F(PlayerOverlays, ATextLabelIsRenderedAndMeasuredUpToItsSurface) {
    players().ShowTextLabel(4, "Fire", 0, true, 8);
    EXPECT_TRUE(mira().textLabelShown);
    EXPECT_TRUE(mira().textLabelBlinks);
    EXPECT_EQ(mira().textLabelTimer, 8);
    // The reference stays in use for the second label below, which is drawn into the same
    // resources and replaces the measured size.
    const PlayerResources& r = *mira().resources;
    EXPECT_GT(r.nameTagWidth, 4);
    EXPECT_LT(r.nameTagWidth, 60);
    EXPECT_GT(r.nameTagHeight, 1);
    EXPECT_TRUE(r.Tag()->ColorKeySet);
    bool ink = false;
    // Looks for one pure white pixel inside the measured area and stops at the first; the mask
    // drops the top byte, which is not part of the colour.
    for (int x = 0; x < r.nameTagWidth && !ink; ++x)
        for (int y = 0; y < r.nameTagHeight && !ink; ++y) ink = (r.Tag()->Buffer->Get(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_TRUE(ink) << "white text for colour 0";

    // 200 capital letters are far wider than 240 pixels, so the width measured has to be the
    // surface's and not the text's.
    players().ShowTextLabel(4, std::string(200, 'W').c_str(), 9, false, 8);
    EXPECT_EQ(r.nameTagWidth, 240) << "a long text is cut to the surface";

    // Every record of the id loses its label, not only the first.
    Player twin(4, "Mira", 5, 5, 0, 0, 1, 0);
    // The second record shares id 4 but was given its label by hand, so only a hide that goes on
    // past the first match clears it.
    twin.textLabelShown = true;
    players().list.push_back(twin);
    players().HideTextLabel(4);
    EXPECT_FALSE(players().list[0].textLabelShown);
    EXPECT_FALSE(players().list[1].textLabelShown);
}

TEST_F(PlayerOverlays, TheHoverLabelHasItsColourAndAnElementIconOnlyWhenIconsAreOn) {
    GfxController& gfx = *form->GfxController;
    gfx.CreateGameGraphics();
    TDDBltFX fx(nullptr);
    fx.fillColor = 0x00FF00;
    // Paints the whole icon sheet pure green, a colour neither text row uses, so a green pixel in
    // a label can only come from the icon.
    gfx.interfaceGraphics->elementIcons->Blt(nullptr, nullptr, nullptr, kBltColorFill | kBltWait, &fx);
    struct Row {
        const char* what;
        bool icons;
        int colour;
        std::uint32_t ink;  // the text's colour
        bool icon;
    };
    const Row rows[] = {
        {"a friend, icons off", false, 6, 0xFAFAD2, false},
        {"an ignored player, icons on", true, 1, 0xB9B9B9, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form.Settings().SetElementalIcons(row.icons);
        gfx.spriteDrawer.ShowNameLabel("ann", row.colour, 3);
        ASSERT_NE(gfx.hoverLabel, nullptr);
        const PlayerNameGraphics& label = *gfx.hoverLabel;
        EXPECT_EQ(label.height, 20);
        EXPECT_EQ(label.text, System::AnsiString("ann"));
        // The icon adds 7 to the label's width; taking it off leaves the part that belongs to the
        // text.
        const int textWidth = label.width - (row.icon ? 7 : 0);
        EXPECT_GT(textWidth, 4);
        const auto& pixels = *label.Surface()->Buffer;
        bool ink = false, icon = false;
        for (int y = 0; y < label.height; ++y)
            for (int x = 0; x < label.rect.right; ++x) {
                const std::uint32_t v = pixels.Get(x, y) & 0xFFFFFF;
                ink = ink || v == row.ink;
                icon = icon || v == 0x00FF00;
            }
        EXPECT_TRUE(ink);
        EXPECT_EQ(icon, row.icon);
        EXPECT_EQ(label.rect, (morvane::gfx::Rect{0, 0, label.width + 8, 20}));
    }
    gfx.FreeGameGraphics();
}

}  // namespace
