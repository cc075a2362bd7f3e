// The preview characters of the creation and select screens, and the slot
// setters the character-list reader fills them with.

#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "tests/support/HeadlessForm.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;

// Checks the special player records behind the creation and select screens: one preview player
// under a fixed id and three character slots. The tests change a Players list through its calls
// and read it back, mostly as copies from GetPlayerById, so a copy has to be taken after the last
// change it should show. Most run on a bare Players(0); the menu test needs a form, because
// closing the menu and asking for a redraw reach beyond the list.
TEST(PlayersPreview, PreviewPlayerIsAddedOnceWithItsStartingLooks) {
    Players players(0);
    players.AddPreviewPlayer(100, 200);
    players.SetPreviewPosition(5, 6);
    players.AddPreviewPlayer(1, 2);  // already there: nothing changes
    ASSERT_EQ(players.GetCount(), 1);
    const Players::Player p = players.GetPlayerById(kPreviewPlayerId);
    EXPECT_EQ(p.name, "template");
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.hairStyle, 1);
    EXPECT_EQ(p.drawGroup, 1);
    EXPECT_TRUE(p.sheetsDirty);
    EXPECT_NE(p.resources, nullptr);
    EXPECT_EQ(p.pendingEffect, -1);
    EXPECT_EQ(p.barTimer, -1);
    EXPECT_EQ(p.damageTimer, -1);
}

TEST(PlayersPreview, PreviewSettersStoreUnclampedAndTouchOnlyThePreview) {
    Players players(0);
    players.AddCharacterSlots();
    players.SetPreviewSkin(40);  // no preview yet: nothing happens
    players.AddPreviewPlayer(0, 0);
    players.SetPreviewGender(5);
    // The preview keeps 40 as given, while SetSkin cuts the same value down to 11 for a slot, so
    // range checking is left to the caller here.
    players.SetPreviewSkin(40);
    players.SetPreviewHairStyle(-3);
    players.SetPreviewHairColor(9);
    const Players::Player p = players.GetPlayerById(kPreviewPlayerId);
    EXPECT_EQ(p.gender, 5);
    EXPECT_EQ(p.skin, 40);
    EXPECT_EQ(p.hairStyle, -3);
    EXPECT_EQ(p.hairColour, 9);
    // The slots share the list with the preview, so a setter that wrote to more than the preview
    // id would show up as a skin other than 0.
    for (int id = kFirstCharacterSlotId; id < kFirstCharacterSlotId + kCharacterSlotCount; ++id)
        EXPECT_EQ(players.GetSkin(id), 0) << id;
}

TEST(PlayersPreview, CharacterSlotsStandInAColumnAndAreAddedOnlyWhenMissing) {
    Players players(0);
    players.AddCharacterSlots();
    // Taking out the middle slot leaves two; the next call must bring back just that one, giving 3
    // players and not 5.
    players.RemovePlayer(999992);
    players.AddCharacterSlots();
    ASSERT_EQ(players.GetCount(), 3);
    struct Row {
        int id, y;
    };
    // The slots stand 124 apart: 71, 71 + 124 = 195, 195 + 124 = 319.
    constexpr Row rows[] = {{999991, 71}, {999992, 195}, {999993, 319}};
    for (const Row& r : rows) {
        const Players::Player p = players.GetPlayerById(r.id);
        EXPECT_EQ(p.x, 390) << r.id;
        EXPECT_EQ(p.y, r.y) << r.id;
        EXPECT_EQ(p.drawGroup, 2) << r.id;
        EXPECT_FALSE(p.sheetsDirty) << r.id;
        EXPECT_NE(p.resources, nullptr) << r.id;
    }
    // Re-added at the end: slots are appended, not sorted.
    EXPECT_EQ(players.GetPlayer(2).id, 999992);
}

TEST(PlayersPreview, SlotSettersFillASlotAndReloadMarksItForComposing) {
    Players players(0);
    players.AddCharacterSlots();
    const int id = 999992;
    players.SetName(id, "aria");
    // Gender 5 and skin 40 are too large on purpose: the slot setters limit them to 1 and 11.
    players.SetGender(id, 5);
    players.SetSkin(id, 40);
    players.SetHairStyle(id, 3);
    players.SetHairColor(id, 4);
    players.SetBoots(id, 11);
    players.SetArmor(id, 12);
    players.SetHat(id, 13);
    players.SetShield(id, 14);
    players.SetWeapon(id, 15);
    players.SetBadgeLevel(id, 7);
    players.SetDisplayNumber(id, 2);
    players.SetCharacterId(id, 4242);
    players.SetDrawGroup(id, 0);
    // Index 1 is slot 999992, as slots are added in id order. The flag is raised by hand so that
    // ReloadGraphics has something to clear.
    players.list[1].partReady[7] = true;
    players.ReloadGraphics(id);
    const Players::Player p = players.GetPlayerById(id);
    EXPECT_EQ(p.name, "aria");
    EXPECT_EQ(p.gender, 1);
    EXPECT_EQ(p.skin, 11);
    EXPECT_EQ(p.hairStyle, 3);
    EXPECT_EQ(p.hairColour, 4);
    EXPECT_EQ(p.boots, 11);
    EXPECT_EQ(p.armour, 12);
    EXPECT_EQ(p.hat, 13);
    EXPECT_EQ(p.shield, 14);
    EXPECT_EQ(p.weapon, 15);
    EXPECT_EQ(p.badgeLevel, 7);
    EXPECT_EQ(p.displayNumber, 2);
    EXPECT_EQ(p.drawGroup, 0);
    EXPECT_TRUE(p.sheetsDirty);
    EXPECT_FALSE(p.partReady[7]);
    // This lookup goes by the character id 4242, not by the slot id 999992.
    EXPECT_EQ(players.GetNameByCharacterId(4242), "aria");
    EXPECT_EQ(players.GetName(999991), "");
}

TEST(PlayersPreview, MissingIdsGiveDefaultsAndChangeNothing) {
    Players players(0);
    players.AddCharacterSlots();
    players.SetSkin(5, 3);
    players.ReloadGraphics(5);
    players.RemovePlayer(5);
    EXPECT_EQ(players.GetCount(), 3);
    // An unknown id yields a default record with id 0, so callers can tell a miss by the id.
    const Players::Player p = players.GetPlayerById(5);
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.resources, nullptr);
    EXPECT_EQ(players.GetX(5), 0);
    EXPECT_EQ(players.GetNameByCharacterId(77), "");
}

TEST(PlayersPreview, RemovingClosesThePlayerMenuOnItAndAsksForARedraw) {
    HeadlessForm form;
    form.With<AnimationController>().With<Players>();
    Players& players = *form->Players;
    players.AddPreviewPlayer(0, 0);
    players.AddCharacterSlots();
    GameController& game = *form->AnimationController->game;
    game.playerMenuOpen = 1;
    game.playerMenuPlayer = 999991;
    // Cleared after the setup, so the 1 checked below comes from the removal.
    form->viewportRedraw = 0;

    players.RemovePreviewPlayer();
    EXPECT_FALSE(players.HasPlayer(kPreviewPlayerId));
    EXPECT_EQ(game.playerMenuOpen, 1);  // open on someone else
    EXPECT_EQ(form->viewportRedraw, 1);

    players.RemovePlayer(999991);
    EXPECT_EQ(game.playerMenuOpen, 0);
    EXPECT_EQ(players.GetPlayer(0).id, 999992);  // order kept
}

TEST(PlayersPreview, ADyingPlayerIsNotRemovedWhileItsTimerRuns) {
    Players players(0);
    players.AddCharacterSlots();
    players.list[0].dead = true;
    players.list[0].deathTimer = 5;
    players.RemovePlayer(999991);
    EXPECT_TRUE(players.HasPlayer(999991));
    // The player is still marked dead; the timer reaching 0 is what lets the repeated removal
    // through.
    players.list[0].deathTimer = 0;
    players.RemovePlayer(999991);
    EXPECT_FALSE(players.HasPlayer(999991));
}

}  // namespace
