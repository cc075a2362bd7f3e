// The composition of a character's sheets from the shared body cells and
// the equipment bitmaps: every body sheet cell and every equipment bitmap is
// painted in a colour that names it, so one probe of a composed sheet tells
// which cell or which bitmap landed there, and in which order.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "net/Client.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/forms/TApplication.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/PlayerResources.h"
#include "world/Players.h"
#include "world/SpriteGlobalGraphics.h"
#include "world/WeaponMapper.h"

namespace {

using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using Bitmap = GraphicsFiles::Bitmap;
using Player = Players::Player;

// Body sheets of file 8 in resource order, with their cell sizes.
struct SheetCells {
    // Dividing sheet by cell size gives the grid: sheet 101 has 72 / 18 = 4 columns and 696 / 58 =
    // 12 rows. A row is a skin on the body sheets; 108 has 24 rows, twelve for each gender, and
    // 109 only three.
    int id, width, height, cellW, cellH;
};
constexpr SheetCells kSheets[] = {
    {101, 72, 696, 18, 58},  {102, 416, 732, 26, 61}, {103, 192, 696, 24, 58},
    {104, 72, 744, 18, 62},  {105, 96, 624, 24, 52},  {106, 96, 516, 24, 43},
    {107, 100, 696, 25, 58}, {108, 143, 336, 13, 14}, {109, 96, 129, 24, 43},
};
// The values index kSheets and are passed to Body, so both lists must keep the same order.
enum Sheet { kStand, kWalk, kAttack, kCast, kChair, kFloor, kRanged, kFace, kKind };

// A body cell's colour: the sheet, the cell's column and its row.
constexpr std::uint32_t Body(int sheet, int column, int row) {
    // One is added to column and row, and the sheets start at 0x10, so no cell has the colour 0
    // that stands for an empty pixel. The front standing cell of skin 2 is 0x100103.
    return std::uint32_t(0x10 * (sheet + 1)) << 16 | std::uint32_t(column + 1) << 8 | std::uint32_t(row + 1);
}
// An equipment bitmap's colour: its kind, the gender of its file and its id.
enum Kind { kHair = 0x21, kBoots, kArmour, kHat, kWeapon, kShield };
// Gender 1 sets bit 0x8000, well above the highest id used, 4222. Weapon 101 is 0x250065 for
// gender 0 and 0x258065 for gender 1. The kinds 0x21 to 0x26 never meet the body sheets' 0x10,
// 0x20 and so on.
constexpr std::uint32_t Eq(Kind kind, int id, int gender = 0) {
    return std::uint32_t(kind) << 16 | (gender == 1 ? 0x8000u : 0u) | std::uint32_t(id);
}

// Builds painted graphics files, adds characters that wear them and lets LoadPendingGraphics
// compose the sheets. The tests then compare single pixels with the colours given by Body and Eq.
class PlayerSheets : public testing::Test {
protected:
    void SetUp() override {
        form.WithSurfaces().With<Config>().With<Players>().With<GfxController>().With<Client>();
        files = std::make_unique<GraphicsFiles>(form);
        std::map<int, Bitmap> bodies;
        for (int s = 0; s < 9; ++s) {
            const SheetCells c = kSheets[s];
            Bitmap b{c.width, c.height};
            // Sheet number and sizes are captured by value, because the bitmap is painted after
            // this loop has moved on and its locals are gone.
            b.paint = [s, c](int x, int y) { return Body(s, x / c.cellW, y / c.cellH); };
            bodies[c.id] = b;
        }
        files->Write(8, bodies);
        form->GfxController->LoadSpriteGraphics();
        for (int gender = 0; gender < 2; ++gender) WriteEquipment(gender);
        // Most characters here use ids from 5 up, so they are not the own character, whose sheets
        // are composed by a rule of their own.
        form->Client->SetPlayerId(1);
        form->WeaponMapper = &weapons;
        Forms::Application.SetActiveState(true);
    }
    void TearDown() override {
        // The mapper is a member of the fixture and is destroyed before the form, so the form's
        // pointer to it is cleared first. The active flag is global, and some tests turn it off.
        form->WeaponMapper = nullptr;
        Forms::Application.SetActiveState(true);
    }

    // Files 9 to 20: two pixels a bitmap at base 101 and its offsets (the
    // hair's rear three wide, the hat one wide and six high, so the layers
    // that share a place can be told apart), a few more hats and the ranged
    // weapon 42, and an armour whose base bitmap inks only the face area.
    void WriteEquipment(int gender) {
        // Each kind has a pair of files. Gender 1 takes the first of the pair, 9 for hair, and
        // gender 0 the second, 10.
        const int odd = gender == 1 ? 0 : 1;
        auto small = [gender](Kind kind, int id, int w = 2, int h = 2) {
            Bitmap b{w, h};
            // Captured by value, since the bitmap outlives this call. The whole bitmap has one
            // colour, so a hit tells the id but not the place within it.
            b.paint = [=](int, int) { return Eq(kind, id, gender); };
            return b;
        };
        std::map<int, Bitmap> hair, boots, armour, hat, weapon, shield;
        for (int id : {101, 103}) hair[id] = small(kHair, id, 3, 2);
        for (int id : {102, 104}) hair[id] = small(kHair, id);
        // The first item of these kinds starts at id 101, and the offsets from there select pose,
        // step and side: boots 101 stand in front, 102 behind.
        for (int id = 101; id <= 122; ++id) {
            boots[id] = small(kBoots, id);
            armour[id] = small(kArmour, id);
            weapon[id] = small(kWeapon, id);
            shield[id] = small(kShield, id);
        }
        for (int id = 4201; id <= 4222; ++id) weapon[id] = small(kWeapon, id);
        // Only the lower right corner, three wide and two high, is inked; the rest is 0. The emote
        // test finds this ink again on the faces.
        Bitmap face{13, 16};
        face.paint = [gender](int x, int y) { return x >= 10 && y >= 14 ? Eq(kArmour, 101, gender) : 0u; };
        armour[101] = face;
        // These are the bases of hats 1, 5, 10, 20 and 33, ten ids apart for each hat: 101 + 10 *
        // 32 = 421. The base is the view from the front and base + 2 the one from behind.
        for (int base : {101, 141, 191, 291, 421})
            for (int id : {base, base + 2}) hat[id] = small(kHat, id, 1, 6);
        files->Write(9 + odd, hair);
        files->Write(11 + odd, boots);
        files->Write(13 + odd, armour);
        files->Write(15 + odd, hat);
        files->Write(17 + odd, weapon);
        files->Write(19 + odd, shield);
    }

    Players& players() { return *form->Players; }
    // A character wearing hair 1/0, boots, armour, hat, weapon and shield 1.
    Player& Add(int id, int gender, int skin) {
        // Hair style 1 and colour 0 are the last two arguments. sheetsDirty asks for composing;
        // without it the character would have nothing pending.
        Player p(id, "A", 10, 10, gender, skin, 1, 0);
        p.boots = p.armour = p.hat = p.weapon = p.shield = 1;
        p.sheetsDirty = true;
        p.resources = new PlayerResources;
        players().list.push_back(p);
        // The reference is meant for setting fields straight away. After another Add or a load the
        // tests read the record from the list again.
        return players().list.back();
    }
    // Every part waits for its sheet.
    static void RequestAll(Player& p) {
        // Poses are composed only when the character's state calls for them, so the flags are
        // raised together to fill every frame the table probes.
        p.walkRequested = p.attackRequested = p.castRequested = p.chairSitRequested = p.emoteRequested = true;
    }
    void ComposeAll() {
        // One call stops taking up characters once four parts are done, so two characters with all
        // their parts need several; eight leaves room to spare.
        for (int call = 0; call < 8; ++call) players().LoadPendingGraphics();
    }
    static std::uint32_t At(TDx_DrawSurface* sheet, int frame, int x, int y) {
        // Frames lie side by side, 68 pixels wide, so frame 6 starts at x 408. The mask drops the
        // top byte before the comparison.
        return sheet->Buffer->Get(68 * frame + x, y) & 0xFFFFFF;
    }

    HeadlessForm form;
    std::unique_ptr<GraphicsFiles> files;
    WeaponMapper weapons;
};

TEST_F(PlayerSheets, EveryLayerLandsAtItsPlaceWithItsIdInEachFrame) {
    // The frames of a sheet are 0 standing, 1 to 4 walking, 5 and 6 attacking, 7 casting, 8 on a
    // chair, 9 on the floor and 10 ranged. A body sheet's columns run front then back for gender 0
    // and then the same for gender 1, so the first walk step is column 0, 4 or 8.
    struct Row {
        const char* what;
        int gender;
        bool front;
        int frame, x, y;
        std::uint32_t expected;
    };
    // Gender 0 has skin 2, gender 1 skin 0: the body rows tell the skins apart.
    const Row rows[] = {
        {"standing body, front cell", 0, true, 0, 34, 19, Body(kStand, 0, 2)},
        {"standing body, back cell", 0, false, 0, 34, 19, Body(kStand, 1, 2)},
        {"fourth walk step", 0, true, 4, 30, 19, Body(kWalk, 3, 2)},
        {"first walk step from behind", 0, false, 1, 30, 19, Body(kWalk, 4, 2)},
        {"second attack step", 0, true, 6, 32, 19, Body(kAttack, 1, 2)},
        {"spell cast, four pixels higher", 0, true, 7, 34, 15, Body(kCast, 0, 2)},
        {"chair seat from behind", 0, false, 8, 28, 27, Body(kChair, 1, 2)},
        {"floor seat", 0, true, 9, 29, 27, Body(kFloor, 0, 2)},
        {"a melee weapon leaves the ranged frame blank", 0, true, 10, 30, 19, 0},
        {"weapon, standing", 0, true, 0, 0, 0, Eq(kWeapon, 101)},
        {"weapon, standing, back", 0, false, 0, 0, 0, Eq(kWeapon, 102)},
        {"weapon, first walk step", 0, true, 1, 0, 0, Eq(kWeapon, 103)},
        {"weapon, first walk step, back", 0, false, 1, 0, 0, Eq(kWeapon, 107)},
        {"weapon, first attack step", 0, true, 5, 0, 0, Eq(kWeapon, 113)},
        {"weapon, first attack step, back", 0, false, 5, 0, 0, Eq(kWeapon, 115)},
        {"the swing laid over the second attack step", 0, true, 6, 0, 0, Eq(kWeapon, 117)},
        {"no swing on the back", 0, false, 6, 0, 0, Eq(kWeapon, 116)},
        {"weapon, spell cast", 0, true, 7, 0, 0, Eq(kWeapon, 111)},
        {"no weapon on a chair", 0, true, 8, 0, 0, 0},
        {"boots, standing", 0, true, 0, 26, 56, Eq(kBoots, 101)},
        {"boots, standing, back", 0, false, 0, 26, 56, Eq(kBoots, 102)},
        {"boots, second attack step", 0, true, 6, 26, 56, Eq(kBoots, 111)},
        {"boots on a chair", 0, true, 8, 26, 55, Eq(kBoots, 113)},
        {"boots on a chair, back", 0, false, 8, 26, 48, Eq(kBoots, 114)},
        {"boots on the floor", 0, true, 9, 25, 48, Eq(kBoots, 115)},
        {"boots on the floor, back", 0, false, 9, 27, 41, Eq(kBoots, 116)},
        {"armour, second attack step", 0, true, 6, 26, 7, Eq(kArmour, 114)},
        {"armour on the floor", 0, true, 9, 25, 7, Eq(kArmour, 119)},
        {"armour on the floor, back", 0, false, 9, 27, 7, Eq(kArmour, 120)},
        {"shield, standing", 0, true, 0, 19, 34, Eq(kShield, 101)},
        {"shield, standing, back", 0, false, 0, 19, 34, Eq(kShield, 102)},
        {"shield, first attack step", 0, true, 5, 19, 34, Eq(kShield, 113)},
        {"no shield on a chair", 0, true, 8, 19, 34, 0},
        {"hair front over its rear", 0, true, 0, 29, 7, Eq(kHair, 102)},
        {"hair rear where the front ends", 0, true, 0, 30, 7, Eq(kHair, 101)},
        {"hair front from behind", 0, false, 0, 29, 7, Eq(kHair, 104)},
        {"hair rear from behind", 0, false, 0, 30, 7, Eq(kHair, 103)},
        {"hat over the hair", 0, true, 0, 28, 7, Eq(kHat, 101)},
        {"hat from behind", 0, false, 0, 28, 4, Eq(kHat, 103)},
        {"hat one lower while walking", 0, true, 1, 28, 10, Eq(kHat, 101)},
        {"hair, second attack step", 0, true, 6, 27, 12, Eq(kHair, 102)},
        {"hair on the floor, back", 0, false, 9, 31, 13, Eq(kHair, 104)},
        {"gender 1 stands a pixel lower", 1, true, 0, 34, 20, Body(kStand, 2, 0)},
        {"gender 1's back cell", 1, false, 0, 34, 20, Body(kStand, 3, 0)},
        {"gender 1 walks a pixel further left", 1, true, 1, 29, 20, Body(kWalk, 8, 0)},
        {"gender 1's files", 1, true, 0, 0, 0, Eq(kWeapon, 101, 1)},
        {"gender 1's boots on the floor", 1, true, 9, 26, 49, Eq(kBoots, 115, 1)},
        {"gender 1's hair, second attack step", 1, true, 6, 27, 11, Eq(kHair, 102, 1)},
        {"gender 1's hair from behind, second attack step", 1, false, 6, 29, 8, Eq(kHair, 104, 1)},
        {"gender 1's hat on the floor, back", 1, false, 9, 31, 10, Eq(kHat, 103, 1)},
    };
    // The flags are set before the next Add, while the returned reference is still good.
    RequestAll(Add(5, 0, 2));
    RequestAll(Add(6, 1, 0));
    ComposeAll();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Player& p = players().list[row.gender == 0 ? 0 : 1];
        TDx_DrawSurface* sheet = row.front ? p.resources->Front() : p.resources->Back();
        EXPECT_EQ(At(sheet, row.frame, row.x, row.y), row.expected) << std::hex << row.expected;
    }
    // The flag falls only after the last part, so it also shows that eight calls were enough.
    EXPECT_FALSE(players().list[0].sheetsDirty) << "every part is done";
}

// The hat bitmap is one pixel wide and covers only x 28, the hair front covers 28 and 29, and its
// rear reaches 30. So x 28 shows which of hat and front lies on top, and x 30 whether hair was
// drawn at all.
TEST_F(PlayerSheets, TheHatDecidesWhetherAndWhereTheHairGoes) {
    struct Row {
        const char* what;
        int hat, hairStyle, hairColour;
        std::uint32_t front, rear;  // at (28, 7) and (30, 7) of the standing front frame
    };
    // Hat 5 uses bitmap 141 and hat 20 bitmap 291. Hats 10 and 33 have bitmaps as well, so seeing
    // hair at the first probe means it was laid over them and not that the hat was absent. Hair id
    // 97 lies below the first id, 101.
    const Row rows[] = {
        {"hat 5: hair first, hat over it", 5, 1, 0, Eq(kHat, 141), Eq(kHair, 101)},
        {"hat 10: hair over the hat", 10, 1, 0, Eq(kHair, 102), Eq(kHair, 101)},
        {"hat 33: hair over the hat", 33, 1, 0, Eq(kHair, 102), Eq(kHair, 101)},
        {"hat 20 hides the hair", 20, 1, 0, Eq(kHat, 291), 0},
        {"hair 0 of colour 9 is id 97: none", 1, 0, 9, Eq(kHat, 101), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs a fresh character, because sheets already composed would not be drawn
        // again for a changed hat.
        players().Clear();
        Player& p = Add(5, 0, 0);
        p.hat = row.hat;
        p.hairStyle = row.hairStyle;
        p.hairColour = row.hairColour;
        players().LoadPendingGraphics();
        const Player& done = players().list[0];
        EXPECT_EQ(At(done.resources->Front(), 0, 28, 7), row.front);
        EXPECT_EQ(At(done.resources->Front(), 0, 30, 7), row.rear);
    }
}

TEST_F(PlayerSheets, TheServersListOfHairHidingHatsReplacesTheBuiltInOne) {
    struct Row {
        const char* what;
        std::optional<std::set<int>> list;
        int hat;
        bool hidden;
    };
    // Hat 5 shows hair and hat 20 hides it without a list, so the first three rows each turn the
    // built-in answer round. An empty set is a list of its own and differs from having none.
    const Row rows[] = {
        {"a listed hat hides the hair", std::set<int>{5}, 5, true},
        {"a built-in hat not on the list shows it", std::set<int>{5}, 20, false},
        {"an empty list hides no hair", std::set<int>{}, 20, false},
        {"no list: the built-in hat", std::nullopt, 20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        form->Client->hairHidingHats = row.list;
        players().Clear();
        Player& p = Add(5, 0, 0);
        p.hat = row.hat;
        p.hairStyle = 1;
        players().LoadPendingGraphics();
        const uint32_t rear = At(players().list[0].resources->Front(), 0, 30, 7);
        // Probes the column only the hair's rear reaches, so the hat on top cannot cover the
        // answer.
        EXPECT_EQ(rear == Eq(kHair, 101), !row.hidden) << std::hex << rear;
    }
    form->Client->hairHidingHats.reset();
}

TEST_F(PlayerSheets, NumbersOutsideTheirRangeDrawNoLayer) {
    Player& p = Add(5, 0, 0);
    // Boots ids are 40 apart: 101 + 40 * 248 = 10021.
    p.boots = 249;  // id 10021
    p.weapon = 0;
    p.shield = 0;
    players().LoadPendingGraphics();
    const Player& done = players().list[0];
    // The three places are those where the first test finds boots, weapon and shield, so a 0 there
    // means the layer was left out and not that the probe missed it.
    EXPECT_EQ(At(done.resources->Front(), 0, 26, 56), 0u) << "boots";
    EXPECT_EQ(At(done.resources->Front(), 0, 0, 0), 0u) << "weapon";
    EXPECT_EQ(At(done.resources->Front(), 0, 19, 34), 0u) << "shield";
    EXPECT_EQ(At(done.resources->Front(), 0, 34, 19), Body(kStand, 0, 0)) << "the body stays";
}

TEST_F(PlayerSheets, KindSkinsGetTheirOverlayUnderTheFrontAndOverTheBack) {
    struct Row {
        int skin;
        int kindRow;  // -1 none
    };
    // Skins 8, 9 and 11 take rows 0, 1 and 2 of sheet 109. Skin 10 lies between them and has no
    // overlay, so the row cannot be worked out by subtraction.
    const Row rows[] = {{8, 0}, {9, 1}, {11, 2}, {10, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.skin);
        players().Clear();
        Add(5, 0, row.skin);
        players().LoadPendingGraphics();
        const Player& p = players().list[0];
        // This pixel lies above the body, so without an overlay it stays empty. The back is probed
        // inside the body instead, where a missing overlay leaves the body's own colour.
        const std::uint32_t front = row.kindRow < 0 ? 0 : Body(kKind, 0, row.kindRow);
        const std::uint32_t back = row.kindRow < 0 ? Body(kStand, 1, row.skin) : Body(kKind, 1, row.kindRow);
        EXPECT_EQ(At(p.resources->Front(), 0, 39, 17), front) << "above the head";
        EXPECT_EQ(At(p.resources->Front(), 0, 40, 20), Body(kStand, 0, row.skin)) << "the body covers it in front";
        EXPECT_EQ(At(p.resources->Back(), 0, 40, 20), back) << "it covers the body behind";
    }
}

TEST_F(PlayerSheets, ARangedWeaponComposesTheRangedFrameInsteadOfTheSwing) {
    Player& p = Add(5, 0, 0);
    // Weapon 42 has its bitmaps from 4201 on; at the same offsets from the base as weapon 1, its
    // first attack step is 4213, and 4218 and 4219 are the front and back of the ranged frame.
    p.weapon = 42;
    p.attackRequested = true;
    players().LoadPendingGraphics();
    const Player& done = players().list[0];
    EXPECT_EQ(At(done.resources->Front(), 10, 30, 19), Body(kRanged, 0, 0));
    EXPECT_EQ(At(done.resources->Front(), 10, 0, 0), Eq(kWeapon, 4218));
    EXPECT_EQ(At(done.resources->Back(), 10, 0, 0), Eq(kWeapon, 4219));
    EXPECT_EQ(At(done.resources->Front(), 5, 0, 0), Eq(kWeapon, 4213));
    // The ranged frame takes the place of the second swing, so frame 6 stays blank even where the
    // body would be.
    EXPECT_EQ(At(done.resources->Front(), 6, 32, 19), 0u) << "no second melee step";
}

TEST_F(PlayerSheets, TheEmoteFacesAreTheSkinsStripWithTheCharactersOwnArmourStamped) {
    Player& p = Add(5, 1, 3);
    p.emoteRequested = true;
    players().LoadPendingGraphics();
    const Player& done = players().list[0];
    // Part 12 is the strip of faces. The test stops here if it is not ready, as the probes below
    // would read an unfinished surface.
    ASSERT_TRUE(done.partReady[12]);
    TDx_DrawSurface* faces = done.resources->Faces();
    // The strip holds eleven faces, 13 pixels wide, so the first, one in the middle and the last
    // are checked; face 10 starts at x 130.
    for (int face : {0, 5, 10}) {
        SCOPED_TRACE(face);
        // Gender 1, skin 3: strip 12 + 3 of the face sheet.
        EXPECT_EQ(faces->Buffer->Get(13 * face + 6, 8) & 0xFFFFFF, Body(kFace, face, 15));
        EXPECT_EQ(faces->Buffer->Get(13 * face, 1) & 0xFFFFFF, Eq(kArmour, 101, 1)) << "the armour's face area";
    }
    // The buffer used while composing the faces must not be left behind once they are done.
    EXPECT_FALSE(form->GfxController->spriteDrawer.emoteBufferExists);
}

TEST_F(PlayerSheets, EachCallComposesWholeCharactersUntilFourPartsAndOnlyWhatTheirStateShows) {
    Player& first = Add(7, 0, 0);  // standing, attack, cast
    // The first character has three parts, one under the limit, so the second is still taken up
    // and its two parts bring the count to five. The limit is looked at between characters, never
    // inside one.
    first.attackRequested = first.castRequested = true;
    Add(8, 0, 0).chairSitRequested = true;  // standing, seated
    Add(9, 0, 0);                           // standing
    players().LoadPendingGraphics();
    // Refers to the list itself and not to a record, so it stays good after the Clear and the new
    // characters below.
    const auto& list = players().list;
    EXPECT_TRUE(list[0].partReady[7] && list[0].partReady[9] && list[0].partReady[11]);
    EXPECT_TRUE(list[1].partReady[7] && list[1].partReady[8]) << "the second finishes though the count passed four";
    EXPECT_FALSE(list[2].partReady[7]) << "the third waits for the next call";
    EXPECT_FALSE(list[0].partReady[5]) << "a character that does not walk has no walk";
    // Still dirty, because the poses it does not show have not been composed and may be needed
    // later.
    EXPECT_TRUE(list[0].sheetsDirty);

    players().Clear();
    Add(1, 0, 0);  // the own character
    Add(2, 0, 0);
    players().LoadPendingGraphics();
    // Id 1 is the client's own, so part 5 comes without a walk request, while part 6 still waits.
    // The other character gets its standing part only.
    EXPECT_TRUE(list[0].partReady[7] && list[0].partReady[5]) << "its first steps are ready before it walks";
    EXPECT_FALSE(list[0].partReady[6]);
    EXPECT_TRUE(list[1].partReady[7] && !list[1].partReady[5]);
}

TEST_F(PlayerSheets, NothingIsComposedWhileTheFullScreenGameIsInactive) {
    form.Settings().SetFullscreen(true);
    // Both conditions are needed to hold composing back. The second half changes the fullscreen
    // setting alone, and the application stays inactive while the part gets done.
    Forms::Application.SetActiveState(false);
    Add(5, 0, 0);
    players().LoadPendingGraphics();
    EXPECT_FALSE(players().list[0].partReady[7]);
    form.Settings().SetFullscreen(false);
    players().LoadPendingGraphics();
    EXPECT_TRUE(players().list[0].partReady[7]) << "in a window it goes on";
}

TEST_F(PlayerSheets, ALostSheetIsRebuiltWhenActiveButABodyCellThatDoesNotExistDrawsNothing) {
    Player& lost = Add(5, 0, 0);
    // Destroying one surface is enough: the next call only marks the sheets as lost, and a later
    // one replaces them.
    lost.resources->Front()->Destroy();
    players().LoadPendingGraphics();
    EXPECT_TRUE(players().list[0].sheetsLost);
    // Kept only for comparison. A rebuild gives the character new resources, so the same pointer
    // means none took place.
    const PlayerResources* before = players().list[0].resources;
    Forms::Application.SetActiveState(false);
    players().LoadPendingGraphics();
    EXPECT_EQ(players().list[0].resources, before) << "not while inactive";
    Forms::Application.SetActiveState(true);
    // This one call both replaces the resources and composes the standing frame again, as the
    // pixel below shows.
    players().LoadPendingGraphics();
    const Player& rebuilt = players().list[0];
    EXPECT_FALSE(rebuilt.sheetsLost);
    EXPECT_EQ(At(rebuilt.resources->Front(), 0, 34, 19), Body(kStand, 0, 0));

    struct Row {
        const char* what;
        int gender, skin;
    };
    // The standing sheet has columns 0 to 3, two for each gender, so gender 2 would start at
    // column 4; skin -1 would be a row above the first.
    const Row rows[] = {{"gender 2", 2, 0}, {"a negative skin", 0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        players().Clear();
        Add(5, row.gender, row.skin);
        const PlayerResources* sheets = players().list[0].resources;
        // Several calls, because a sheet wrongly taken for lost would be marked in one and
        // replaced in the next.
        for (int call = 0; call < 3; ++call) players().LoadPendingGraphics();
        const Player& p = players().list[0];
        EXPECT_FALSE(p.sheetsLost);
        EXPECT_EQ(p.resources, sheets) << "never rebuilt";
        // The part counts as done although no body was drawn; otherwise the character would be
        // tried again on each call.
        EXPECT_TRUE(p.partReady[7]);
        EXPECT_EQ(At(p.resources->Front(), 0, 34, 20), 0u) << "no body";
    }
}

}  // namespace
