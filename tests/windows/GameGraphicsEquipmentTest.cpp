// The hotkey bar drawn into the off-screen surface: a spell slot shows its
// spell's icon, lit while hovered, once the icon has loaded; the synthetic
// folder's window shows its slots and the names of their keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ArtWriter.h"
#include "app/AnimationController.h"
#include "data/FileController.h"
#include "data/pub/SkillValues.h"
#include "interface/HotkeysController.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/win32/Modules.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"

namespace {

using morvane::test::FileBytes;
using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;
using HC = HotkeysController;

// The two frames of the icon get different colours, so a probe shows which one was drawn.
constexpr std::uint32_t kGround = 0x204060, kFrame0 = 0xA02020, kFrame1 = 0x20A0A0;

TEST(HotkeyBarDrawing, ASpellSlotShowsItsIconLitWhileHoveredOnceLoaded) {
    HeadlessForm form;
    GfxTransfers transfers;
    form.WithSurfaces().With<AnimationController>().With<GfxController>();
    form->GfxTransfers = &transfers;
    auto hud = std::make_unique<InterfaceGraphics>();
    auto view = std::make_unique<GameGraphics>();
    form->GfxController->interfaceGraphics = hud.get();
    form->GfxController->gameGraphics = view.get();
    // Two spells, ids 1 and 2 in the order of their records, with icons 3 and 4.
    const PubFileWriter w = PubFileWriter::Skills();
    const std::vector<System::AnsiString> parts = {System::AnsiString(
        w.Part(1, 1, 2,
               {w.Record({"Mend", ""}, {{SkillValue::kIcon, 3}}), w.Record({"Bolt", ""}, {{SkillValue::kIcon, 4}})}))};
    SkillValues spells(System::AnsiString("./"), 0);
    spells.Load(&parts);
    form->SkillValues = &spells;
    // Icon 3 loaded with its two frames; icon 4 still on its way.
    IconGraphics& icons = form->GfxController->iconGraphics;
    // Queueing makes the entry that FindGraphic then returns. The picture is filled in by hand, in
    // place of loading it from a file.
    icons.QueueGraphic(3);
    IconWrapper* entry = icons.FindGraphic(3);
    entry->CreateResource();
    // The sheet holds two frames side by side, each 34 wide: the plain one on the left, the lit
    // one on the right.
    ASSERT_TRUE(entry->resource->picture.Make(68, 32));
    entry->resource->picture.KeyBlack();
    entry->resource->picture.Surface()->Buffer->Fill(0, 0, 34, 32, kFrame0);
    entry->resource->picture.Surface()->Buffer->Fill(34, 0, 68, 32, kFrame1);
    // Set last, once the picture is complete, because the icon is drawn only from an entry marked
    // as loaded.
    entry->loaded = 1;
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);

    HC& keys = *form->AnimationController->hotkeys;
    // Slots 0 and 9 hold the same spell, so only the hover can make them differ. With eight
    // columns to a row, slot 9 is column 1 of row 1.
    keys.slots[0] = {1, HotkeyItem::kSpell};
    keys.slots[9] = {1, HotkeyItem::kSpell};
    keys.slots[5] = {2, HotkeyItem::kSpell};
    keys.hitColumn = 1;  // slot 9 hovered
    keys.hitRow = 1;
    view->DrawHotkeys();
    const auto at = [&](int column, int row) {
        return form.Offscreen().Buffer->Get(keys.left + HC::CellX(column) + 15, keys.top + HC::CellY(row) + 11) &
               0xFFFFFF;
    };
    EXPECT_EQ(at(0, 0), kFrame0);
    EXPECT_EQ(at(1, 1), kFrame1) << "the hovered slot";
    // Slot 5 holds the spell with icon 4, which has no loaded entry. Neither frame colour may show
    // there, which also rules out icon 3 being drawn in its place.
    EXPECT_NE(at(5, 0), kFrame0) << "an icon on its way is not drawn";
    EXPECT_NE(at(5, 0), kFrame1);

    // The spells, both graphics objects and the transfers are locals declared after the form, so
    // they are destroyed before it. The form's pointers to them are cleared first.
    form->SkillValues = nullptr;
    form->GfxController->interfaceGraphics = nullptr;
    form->GfxController->gameGraphics = nullptr;
    form->GfxTransfers = nullptr;
}

// The synthetic folder's window and key names: sixteen slots that stand out
// from the window, each named by its key, no two names alike.
TEST(HotkeyBarDrawing, TheSyntheticWindowShowsSixteenSlotsEachNamedByItsKey) {
    morvane::legacy::ResetModulesForTests();
    HeadlessForm form;
    form.WithSurfaces().With<AnimationController>().With<GfxVault>().With<GfxTransfers>().With<GfxController>();
    // Both graphics files have to be in the form's folder before LoadGameGraphics reads them.
    for (int n : {1, 2}) {
        const std::vector<std::uint8_t> file = ArtWriter::GraphicsFile(n);
        form.Folder().Write(FileBytes::HostPath(FileController::GetGfxPath(n).str()),
                            std::string(file.begin(), file.end()));
    }
    form->GfxController->CreateGameGraphics();
    form->GfxController->LoadGameGraphics();
    GameGraphics& view = *form->GfxController->gameGraphics;
    form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
    const HC& keys = *form->AnimationController->hotkeys;
    view.DrawHotkeys();

    const auto at = [&](int x, int y) { return form.Offscreen().Buffer->Get(keys.left + x, keys.top + y) & 0xFFFFFF; };
    // A sample of the bare window, from the gap between the left four columns and the right four.
    // A slot that was not drawn would show this same colour.
    const std::uint32_t between = at(227, 60);  // the window between the two blocks
    std::vector<std::vector<std::uint32_t>> names;
    for (int slot = 0; slot < HC::kSlots; ++slot) {
        const int column = slot % HC::kColumns, row = slot / HC::kColumns;
        EXPECT_NE(at(HC::CellX(column) + 25, HC::CellY(row) + 30), between) << "slot " << slot << " is not drawn";
        // The top left corner of the slot's key name. The blocks start at 21 and 233, and the
        // slots within them are 51 apart. Slot 13 is column 5 of row 1, so its name starts at 233
        // + 51 = 284 across and 71 down.
        const int lx = column < 4 ? 21 + 51 * column : 233 + 51 * (column - 4), ly = row == 0 ? 25 : 71;
        std::vector<std::uint32_t> name;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 18; ++x) name.push_back(at(lx + x, ly + y));
        // The 18 by 13 pixels of each name are compared with those of every earlier slot. Two
        // slots without a name would look alike and fail here too.
        for (std::size_t other = 0; other < names.size(); ++other)
            EXPECT_NE(name, names[other]) << "slots " << other << " and " << slot << " show the same name";
        names.push_back(name);
    }
    // Here the controller made the graphics itself, so it frees them as well; the test above lends
    // it its own and clears the pointers instead.
    form->GfxController->FreeGameGraphics();
    form->GfxVault->CloseAllLibraries();
}

}  // namespace
