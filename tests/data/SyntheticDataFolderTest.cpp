#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/FileController.h"
#include "data/FileThemes.h"
#include "data/NumberCodec.h"
#include "data/StringContainer.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "interface/InterfaceGraphics.h"
#include "net/Client.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/res/PeResources.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/TempFolder.h"
#include "tools/datagen/ArtTable.h"
#include "tools/datagen/SyntheticWorld.h"
#include "windows/GameGraphics.h"
#include "windows/TradeGraphics.h"
#include "windows/VisualDocGraphics.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"
#include "world/IntroGraphics.h"
#include "world/MenuGraphics.h"
#include "world/NpcGraphics.h"
#include "world/Npcs.h"

#ifdef MORVANE_DATAGEN

namespace {

using morvane::test::CurrentFolder;
using morvane::test::HeadlessForm;
using morvane::test::TempFolder;

class SyntheticDataFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string command = std::string("'") + MORVANE_DATAGEN + "' '" + folder.Path() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    TempFolder folder;
};

TEST_F(SyntheticDataFolder, PassesTheDataFolderCheck) {
    CurrentFolder inFolder(folder.Path());
    FileController catalogue;
    EXPECT_TRUE(catalogue.VerifyFiles()) << catalogue.failureText.str();
    for (int v = 1; v <= 4; ++v) EXPECT_TRUE(folder.Exists("sfx/ctrl/ctl001-" + std::to_string(v) + ".wav")) << v;
}

TEST_F(SyntheticDataFolder, ItsSettingsTextsAndThemeLoad) {
    CurrentFolder inFolder(folder.Path());
    Config config;
    EXPECT_TRUE(config.LoadSettings());
    EXPECT_TRUE(config.GetSkipIntro());
    StringContainer texts(config.GetLanguage(), "data");
    EXPECT_EQ(texts.GetText(43), "You are chatting too fast");
    EXPECT_EQ(texts.GetText(450), "Text 450");
    EXPECT_EQ(texts.GetDialogText(18, false), "No connection");
    EXPECT_EQ(texts.GetSongName(20), "Song 20");
    EXPECT_EQ(texts.SetLanguage(1), 1);
    EXPECT_EQ(texts.GetText(43), "You are chatting too fast");
    EXPECT_FALSE(texts.Credits().empty());
    FileThemes themes(".\\gfx\\themes\\", 0, 3);
    EXPECT_TRUE(themes.LoadTheme("synthetic000.ini")) << themes.lastError.str();
    EXPECT_FALSE(themes.outdated);
    // The theme's two graphics files take the place of files 1 and 2 whole:
    // every bitmap the menus and panels load is there.
    constexpr std::uint16_t kBitmaps = 2;
    const auto bitmaps = [&](const std::string& path) {
        const std::string bytes = folder.Read(path);
        return morvane::res::PeResources(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).Ids(kBitmaps);
    };
    for (int n : {1, 2}) {
        const std::vector<std::uint16_t> own = bitmaps("gfx/gfx00" + std::to_string(n) + ".mgf");
        EXPECT_FALSE(own.empty()) << n;
        EXPECT_EQ(bitmaps("gfx/themes/synthetic00" + std::to_string(n) + ".mgf"), own) << n;
    }
}

TEST_F(SyntheticDataFolder, GraphicsFilesAreResourceImages) {
    std::string gfx = folder.Read("gfx/gfx001.mgf");
    ASSERT_GE(gfx.size(), 64u);
    EXPECT_EQ(gfx.substr(0, 2), "MZ");
    EXPECT_EQ(folder.Read("music/mus041.mid").substr(0, 4), "MThd");
    EXPECT_EQ(folder.Read("sfx/client/snd001.wav").substr(0, 4), "RIFF");
}

// Every row of the art table: its first bitmap opens, loads at the row's
// size and draws as more than one colour; where black is the key, no black
// pixel lies inside the picture (a pinhole, drawn round on all eight sides,
// where the map would show through), and the key colour of a pixel-keyed
// one is only at the keying pixel.
TEST_F(SyntheticDataFolder, EveryGraphicsFileOpensAndItsBitmapsDraw) {
    HeadlessForm form;
    // The form's settings come from the data folder.
    CurrentFolder inFolder(folder.Path());
    form.WithSurfaces();
    GfxVault vault;
    GfxTransfers transfers;
    for (int n = 1; n <= 28; ++n) EXPECT_NE(vault.OpenLibrary(n), nullptr) << "graphics file " << n;
    for (const ArtRow& row : kArtRows) {
        const std::string name = "file " + std::to_string(row.file) + " id " + std::to_string(row.firstId);
        ASSERT_TRUE(transfers.LoadResourceBitmap(vault.OpenLibrary(row.file), row.firstId)) << name;
        EXPECT_EQ(transfers.loadedWidth, row.width) << name;
        EXPECT_EQ(transfers.loadedHeight, row.height) << name;
        TDx_DrawSurface surface(nullptr);
        TDDSurfaceDesc desc(nullptr);
        ASSERT_TRUE(GfxTransfers::CreateSurface(&surface, &desc, transfers.loadedWidth, transfers.loadedHeight))
            << name;
        surface.Buffer->Fill(0, 0, row.width, row.height, 0x00FF00);
        ASSERT_TRUE(transfers.BeginDraw(&surface)) << name;
        EXPECT_TRUE(transfers.Draw(&surface)) << name;
        transfers.EndDraw(&surface);
        const morvane::gfx::PixelBuffer& pixels = *surface.Buffer;
        auto at = [&](int x, int y) {
            return x < 0 || y < 0 || x >= row.width || y >= row.height ? 0u : pixels.Get(x, y) & 0xFFFFFF;
        };
        const std::uint32_t first = at(0, 0);
        const std::uint32_t key = row.key == ArtKey::Pixel ? at(row.keyX, row.keyY) : 0;
        bool flat = true;
        int black = 0, holes = 0, keyed = 0;
        for (int y = 0; y < row.height; ++y) {
            for (int x = 0; x < row.width; ++x) {
                const std::uint32_t v = at(x, y);
                flat = flat && v == first;
                black += v == 0;
                bool walled = v == 0 && x > 0 && y > 0 && x + 1 < row.width && y + 1 < row.height;
                for (int dy = -1; dy <= 1 && walled; ++dy)
                    for (int dx = -1; dx <= 1 && walled; ++dx) walled = (dx == 0 && dy == 0) || at(x + dx, y + dy) != 0;
                holes += walled;
                keyed += row.key == ArtKey::Pixel && v == key;
            }
        }
        EXPECT_FALSE(flat) << name;
        if (row.key == ArtKey::Black || row.key == ArtKey::Cutout) {
            EXPECT_EQ(holes, 0) << name;
        }
        if (row.key == ArtKey::Pixel) {
            EXPECT_EQ(keyed, 1) << name;
        }
        if (row.key == ArtKey::Cutout) {
            // Black round the piece, which the composer leaves out; the
            // hats' keying pixel lies in the black.
            EXPECT_GT(black, 0) << name;
            if (row.height > 32) {
                EXPECT_EQ(at(1, 32), 0u) << name;
            }
        }
    }
}

// The form's graphics files and scratch transfer for one test, taken back
// before the form goes.
struct FormGraphics {
    explicit FormGraphics(TMainForm& form) : form(form) {
        form.GfxVault = &vault;
        form.GfxTransfers = &transfers;
    }
    ~FormGraphics() {
        vault.CloseAllLibraries();
        form.GfxVault = nullptr;
        form.GfxTransfers = nullptr;
    }
    TMainForm& form;
    GfxVault vault{static_cast<const Config*>(nullptr)};
    GfxTransfers transfers;
};

// True when the rectangle of the surface holds more than one colour.
bool Drawn(const TDx_DrawSurface* surface, const morvane::gfx::Rect& r) {
    if (surface == nullptr || !surface->Created || !surface->Buffer || r.Width() <= 0 || r.Height() <= 0) return false;
    const std::uint32_t first = surface->Buffer->Get(r.left, r.top) & 0xFFFFFF;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((surface->Buffer->Get(x, y) & 0xFFFFFF) != first) return true;
    return false;
}

// Every graphics file the controller reads, through its own loaders and its
// caches: each picture lands on a surface and is not one flat colour. (Files
// 9 to 20 and 27 are read by the character composer and the marker drawer.)
TEST_F(SyntheticDataFolder, TheGraphicsControllerLoadsAPictureOfEveryFileItReads) {
    HeadlessForm form;
    CurrentFolder inFolder(folder.Path());
    form.WithSurfaces();
    FormGraphics files(form.Form());
    GfxController gfx(0, 0);
    gfx.CreateMenuGraphics();
    gfx.LoadMenuGraphics(0);
    gfx.LoadMainMenuScreen(true);
    gfx.LoadSpriteGraphics();
    gfx.CreateGameGraphics();
    gfx.LoadGameGraphics();
    gfx.CreateTradeGraphics();
    gfx.LoadTradeGraphics();
    gfx.CreateVisualDocGraphics();
    EXPECT_EQ(gfx.LoadVisualDocGraphics(1), (std::pair<int, int>{405, 290}));
    EXPECT_EQ(files.vault.GetLibrary(26), nullptr) << "the document file is closed again";

    gfx.tileGraphics.RequestGraphic(1);
    gfx.objectGraphics.RequestGraphic(1);
    gfx.objectGraphics.RequestGraphic(20000);
    gfx.maskGraphics.RequestGraphic(1);
    gfx.wallGraphics.LoadGraphicNow(1);
    gfx.topGraphics.RequestGraphic(1);
    gfx.npcGraphics.RequestGraphic(1);
    gfx.blendGraphics.RequestGraphic(1);
    gfx.itemGraphics.RequestGraphic(0);
    gfx.itemGraphics.RequestSubItemGraphic(0);
    gfx.itemGraphics.RequestGraphic(138);  // the largest gold heap
    gfx.effectGraphics.RequestGraphic(0);
    gfx.effectGraphics.RequestGraphic(30);  // the longest effect, 15 frames
    gfx.iconGraphics.RequestGraphic(1);
    for (int step = 0; step < 3; ++step) {
        gfx.tileGraphics.LoadPendingGraphic();
        gfx.objectGraphics.LoadPendingGraphic();
        gfx.maskGraphics.LoadPendingGraphic();
        gfx.topGraphics.LoadPendingGraphic();
        gfx.npcGraphics.LoadPendingGraphic();
        gfx.blendGraphics.LoadPendingGraphic();
        gfx.itemGraphics.LoadPendingGraphics();
        gfx.effectGraphics.LoadPendingGraphic();
        gfx.iconGraphics.LoadPendingGraphic();
    }
    ASSERT_TRUE(gfx.npcGraphics.RequestGraphic(1));
    ASSERT_TRUE(gfx.objectGraphics.RequestGraphic(1));
    ASSERT_TRUE(gfx.objectGraphics.RequestGraphic(20000));
    ASSERT_NE(gfx.menuGraphics->background, nullptr);

    const auto& npc = *gfx.npcGraphics.GetGraphic(1)->resource;
    const auto& object = *gfx.objectGraphics.GetGraphic(1)->frames.at(0);
    const auto& animated = *gfx.objectGraphics.GetGraphic(20000)->frames.at(0);
    const auto& effect = *gfx.effectGraphics.GetGraphic(0)->resource;
    ASSERT_NE(gfx.itemGraphics.GetGraphic(138), nullptr);
    ASSERT_NE(gfx.effectGraphics.GetGraphic(30), nullptr);
    const auto& longest = *gfx.effectGraphics.GetGraphic(30)->resource;
    const struct {
        const char* what;
        const ResourceSurface* picture;
        morvane::gfx::Rect rect;
    } pictures[] = {
        {"file 1: intro picture", &gfx.introGraphics->picture, gfx.introGraphics->picture.rect},
        {"file 1: menu background", &gfx.menuGraphics->backgroundPicture, gfx.menuGraphics->backgroundPicture.rect},
        {"file 2: menu loading animation", &gfx.menuGraphics->loadingAnimation, gfx.menuGraphics->loadingAnimation.rect},
        {"file 3: trade item slot", &gfx.tradeGraphics->itemSlot, gfx.tradeGraphics->itemSlot.rect},
        {"file 3: ground tile", &gfx.tileGraphics.GetGraphic(1)->resource->picture,
         gfx.tileGraphics.GetGraphic(1)->resource->GetFrameRect(0)},
        {"file 4: map object", &object.picture, object.picture.rect},
        {"file 5: overlay", &gfx.maskGraphics.GetGraphic(1)->resource->picture,
         gfx.maskGraphics.GetGraphic(1)->resource->picture.rect},
        {"file 6: wall", &gfx.wallGraphics.GetGraphic(1)->resource->picture,
         gfx.wallGraphics.GetGraphic(1)->resource->GetFrameRect(0)},
        {"file 7: top", &gfx.topGraphics.GetGraphic(1)->resource->picture,
         gfx.topGraphics.GetGraphic(1)->resource->picture.rect},
        {"file 8: standing bodies", &gfx.spriteDrawer.standSheet, gfx.spriteDrawer.standSheet.rect},
        {"file 21: NPC front sheet", &npc.front, npc.GetFrameRect(0)},
        {"file 21: NPC mirrored back sheet", &npc.mirroredBack, npc.GetFrameRect(7)},
        {"file 22: shadow", &gfx.blendGraphics.GetGraphic(1)->resource->picture,
         gfx.blendGraphics.GetGraphic(1)->resource->picture.rect},
        {"file 23: ground item", &gfx.itemGraphics.GetGraphic(0)->resource->picture,
         gfx.itemGraphics.GetGraphic(0)->resource->picture.rect},
        {"file 23: inventory item", &gfx.itemGraphics.GetSubItemGraphic(0)->resource->picture,
         gfx.itemGraphics.GetSubItemGraphic(0)->resource->picture.rect},
        {"file 24: effect layer 1", &effect.layers[0], effect.GetFrameRect(0)},
        {"file 24: effect layer 3", &effect.layers[2], effect.GetFrameRect(3)},
        {"file 23: gold heap", &gfx.itemGraphics.GetGraphic(138)->resource->picture,
         gfx.itemGraphics.GetGraphic(138)->resource->picture.rect},
        {"file 24: last frame of a long effect", &longest.layers[2], longest.GetFrameRect(14)},
        {"file 25: icons", &gfx.iconGraphics.GetGraphic(1)->resource->picture, IconResource::GetIconRect(0)},
        {"file 26: picture document", &gfx.visualDocGraphics->surface, gfx.visualDocGraphics->surface.rect},
        {"file 28: animated object", &animated.picture, animated.picture.rect},
    };
    for (const auto& p : pictures) EXPECT_TRUE(Drawn(p.picture->Surface(), p.rect)) << p.what;
    // Frames 12 cells apart share a cell colour; they must still differ.
    const morvane::gfx::PixelBuffer& strip = *longest.layers[0].Surface()->Buffer;
    const morvane::gfx::Rect f1 = longest.GetFrameRect(1), f13 = longest.GetFrameRect(13);
    bool differ = false;
    for (int y = f1.top; y < f1.bottom; ++y)
        for (int x = 0; x < f1.Width(); ++x)
            differ = differ || strip.Get(f1.left + x, y) != strip.Get(f13.left + x, y);
    EXPECT_TRUE(differ) << "frames 1 and 13 of effect 30";
    EXPECT_TRUE(Drawn(gfx.gameGraphics->popupMenu, {0, 0, 284, 137})) << "file 2: popup menu";
    EXPECT_TRUE(Drawn(gfx.menuGraphics->background, {229, 70, 229 + 182, 70 + 240})) << "the artwork on the background";
}


// Every NPC the synthetic world uses has the frames its animations show on
// both facings, each its own picture, in a cell of its graphic's size; the
// folder's placement file gives the townsman its idle frame.
TEST_F(SyntheticDataFolder, ItsNpcGraphicsHaveEveryFrameOnBothFacings) {
    HeadlessForm form;
    CurrentFolder inFolder(folder.Path());
    form.WithSurfaces().With<Npcs>();
    FormGraphics files(form.Form());
    const struct {
        int graphic, width, height;
        std::size_t distinct;  // without the idle frame, its two empty cells are alike
    } rows[] = {{1, 104, 88, 17}, {2, 48, 72, 18}, {3, 112, 56, 17}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.graphic);
        NpcGraphics cache;
        ASSERT_TRUE(cache.LoadGraphicNow(0, row.graphic));
        cache.LoadPendingGraphic();
        cache.LoadPendingGraphic();
        ASSERT_TRUE(cache.RequestGraphic(row.graphic));
        const NpcResource& sheets = *cache.GetGraphic(row.graphic)->resource;
        EXPECT_EQ(sheets.cellWidth, row.width);
        EXPECT_EQ(sheets.cellHeight, row.height);
        std::set<std::vector<std::uint32_t>> cells;
        for (const ResourceSurface* sheet : {&sheets.front, &sheets.back})
            for (int frame = 0; frame < NpcResource::kFrames; ++frame) {
                std::vector<std::uint32_t> pixels;
                const morvane::gfx::Rect r = sheets.GetFrameRect(frame);
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) pixels.push_back(sheet->Surface()->Buffer->Get(x, y));
                cells.insert(pixels);
            }
        EXPECT_EQ(cells.size(), row.distinct);
    }
}

// Every NPC graphic's name label ends just over its frames as drawn, as
// the game places the label of a graphic that it measures itself: the
// placement's lift, less 34, plus the cell's height, less the top drawn row
// of the idle frame on either facing.
TEST_F(SyntheticDataFolder, EachNpcsNameSitsJustOverItsFrames) {
    HeadlessForm form;
    CurrentFolder inFolder(folder.Path());
    form.WithSurfaces().With<Npcs>();
    FormGraphics files(form.Form());
    const Npcs& npcs = *form.Form().Npcs;
    for (int graphic = 1; graphic <= 5; ++graphic) {
        SCOPED_TRACE(graphic);
        NpcGraphics cache;
        ASSERT_TRUE(cache.LoadGraphicNow(0, graphic));
        cache.LoadPendingGraphic();
        cache.LoadPendingGraphic();
        ASSERT_TRUE(cache.RequestGraphic(graphic));
        const NpcResource& sheets = *cache.GetGraphic(graphic)->resource;
        const int top =
            std::min(sheets.GetVisibleBounds(0, true, false).top, sheets.GetVisibleBounds(0, false, false).top);
        EXPECT_EQ(npcs.GetLabelHeight(graphic), npcs.GetPlacement(graphic).y - 34 + sheets.cellHeight - top);
    }
}

// The four data sets load whole from their part files, and the names the
// maps and the demo world use are there.
// The four data sets as the client loads them from the folder's pub/.
struct DataSets {
    DataSets() {
        items.Load(nullptr);
        npcs.Load(nullptr);
        skills.Load(nullptr);
        classes.Load(nullptr);
    }
    ItemValues items{"./pub/", 0};
    NpcValues npcs{"./pub/", 0};
    SkillValues skills{"./pub/", 0};
    ClassValues classes{"./pub/", 0};
};

TEST_F(SyntheticDataFolder, ItsDataSetsLoadWhole) {
    CurrentFolder inFolder(folder.Path());
    DataSets sets;
    auto& [items, npcs, skills, classes] = sets;
    ASSERT_TRUE(items.IsLoaded() && npcs.IsLoaded() && skills.IsLoaded() && classes.IsLoaded());
    EXPECT_EQ(items.Count(), 13) << "both parts";
    EXPECT_EQ(items.GetName(12), "Silver Ring") << "the lost ring of the demo world's quest";
    // Armour for each gender a character may have: 1 men, 0 women.
    EXPECT_EQ(items.GetType(4), 12);
    EXPECT_EQ(items.GetGender(4), 0);
    EXPECT_EQ(items.GetType(13), 12);
    EXPECT_EQ(items.GetGender(13), 1);
    EXPECT_EQ(items.GetName(1), "Gold");
    EXPECT_EQ(items.GetName(5), "Brass Key");
    ASSERT_EQ(npcs.Count(), 13);
    EXPECT_EQ(npcs.GetNpc(2)->name, "Wood Wolf");
    EXPECT_EQ(npcs.GetNpc(2)->graphic, 3);
    ASSERT_EQ(skills.Count(), 4);
    EXPECT_EQ(skills.GetSkill(0)->name, "Heal");
    EXPECT_EQ(skills.GetSkill(0)->byte18, 1) << "the heal is aimed at players, the own character among them";
    ASSERT_EQ(classes.Count(), 4);
    EXPECT_EQ(classes.GetRecord(2)->name, "Mage");
    const std::string header = folder.Read("pub/dat001.mif").substr(0, 10);
    EXPECT_EQ(folder.Read("pub/dat002.mif").substr(0, 10), header) << "every part repeats the header";
    EXPECT_NE(folder.Read("pub/dat001.mcf").substr(3, 7), header.substr(3, 7)) << "each set has its own version";
}

// What the instrument window needs of the data: the lute names an
// instrument whose sample is there and sounds, the ballad is a bard spell,
// and the minstrel who teaches it opens a skill master's window.
TEST_F(SyntheticDataFolder, TheLuteSoundsItsInstrumentAndTheBalladIsABardSpell) {
    CurrentFolder inFolder(folder.Path());
    DataSets sets;
    auto& [items, npcs, skills, classes] = sets;
    const ItemValue* lute = items.FindById(11);
    ASSERT_NE(lute, nullptr);
    EXPECT_EQ(lute->name, "Lute");
    ASSERT_NE(lute->InstrumentSample(), 0);
    const std::string sample = folder.Read(
        morvane::test::FileBytes::HostPath(FileController::GetInstrumentSoundPath(lute->InstrumentSample()).view()));
    ASSERT_GT(sample.size(), 44u);
    EXPECT_EQ(sample.substr(0, 4), "RIFF");
    EXPECT_NE(sample.find_first_not_of('\0', 44), std::string::npos) << "a note, not silence";
    const SkillValue* ballad = skills.GetSkill(3);
    ASSERT_NE(ballad, nullptr);
    EXPECT_EQ(ballad->name, "Ballad");
    EXPECT_EQ(ballad->kind, SkillValue::kBardKind);
    const NpcValue* minstrel = npcs.GetNpc(12);
    ASSERT_NE(minstrel, nullptr);
    EXPECT_EQ(minstrel->name, "Minstrel");
    EXPECT_EQ(minstrel->behaviour, npcs.GetNpc(8)->behaviour) << "as the skill master";
}

// The two maps as the map reader meets them: the magic, no byte 0 (where a
// reader stops), the name in its stored form, the size and the fill tile.
TEST_F(SyntheticDataFolder, ItsMapsHaveTheHeadersTheWorldNeeds) {
    struct Row {
        const char* file;
        const char* name;
        int size;
        int fill;
    };
    const Row rows[] = {
        {"maps/00001.mmf", "Brindle", 19, SyntheticWorld::kTownFill},
        {"maps/00002.mmf", "Fenreach Wood", 14, SyntheticWorld::kWoodFill},
    };
    std::string checksums;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        const std::string map = folder.Read(r.file);
        ASSERT_GT(map.size(), 46u);
        EXPECT_EQ(map.substr(0, 3), "MMF");
        EXPECT_EQ(map.find('\0'), std::string::npos);
        const std::string name = Client::DeobfuscateString(System::AnsiString(map.substr(7, 24))).str();
        EXPECT_EQ(name.substr(0, name.find('\xFF')), r.name);
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(map[at]) - 1; };
        EXPECT_EQ(byte(37), r.size) << "largest x";
        EXPECT_EQ(byte(38), r.size) << "largest y";
        EXPECT_EQ(morvane::pub::NumberCodec::DecodeField(map, 39, 2), r.fill);
        EXPECT_NE(map.substr(3, 4), checksums) << "the maps' checksums differ";
        checksums = map.substr(3, 4);
    }
}

}  // namespace

#endif
