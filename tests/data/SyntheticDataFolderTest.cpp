#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/Config.h"
#include "data/FileController.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/TempFolder.h"
#include "tools/datagen/ArtTable.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"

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
    for (int v = 1; v <= 4; ++v)
        EXPECT_TRUE(folder.Exists("sfx/ctrl/ctl001-" + std::to_string(v) + ".wav")) << v;
}

TEST_F(SyntheticDataFolder, ItsSettingsTextsAndThemeLoad) {
    CurrentFolder inFolder(folder.Path());
    Config config;
    EXPECT_TRUE(config.LoadSettings());
    EXPECT_TRUE(config.GetSkipIntro());
    StringContainer texts(config.GetLanguage(), "data");
    EXPECT_EQ(texts.GetText(43), "You are chatting too fast");
    EXPECT_EQ(texts.GetText(450), "Text 450");
    EXPECT_EQ(texts.GetDialogText(18, false), "Connection lost");
    EXPECT_EQ(texts.GetSongName(20), "Song 20");
    EXPECT_EQ(texts.SetLanguage(1), 1);
    EXPECT_EQ(texts.GetText(43), "You are chatting too fast");
    EXPECT_FALSE(texts.Credits().empty());
    FileThemes themes(".\\gfx\\themes\\", 0, 3);
    EXPECT_TRUE(themes.LoadTheme("synthetic000.ini")) << themes.lastError.str();
    EXPECT_FALSE(themes.outdated);
}

TEST_F(SyntheticDataFolder, GraphicsFilesAreResourceImages) {
    std::string gfx = folder.Read("gfx/gfx001.mgf");
    ASSERT_GE(gfx.size(), 64u);
    EXPECT_EQ(gfx.substr(0, 2), "MZ");
    EXPECT_EQ(folder.Read("music/mus041.mid").substr(0, 4), "MThd");
    EXPECT_EQ(folder.Read("sfx/client/snd001.wav").substr(0, 4), "RIFF");
}

// Every row of the art table: its first bitmap opens, loads at the row's
// size and draws as more than one colour, with no black where black is the
// key and the key colour only at the keying pixel.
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
        ASSERT_TRUE(GfxTransfers::CreateSurface(&surface, &desc, transfers.loadedWidth, transfers.loadedHeight)) << name;
        surface.Buffer->Fill(0, 0, row.width, row.height, 0x00FF00);
        ASSERT_TRUE(transfers.BeginDraw(&surface)) << name;
        EXPECT_TRUE(transfers.Draw(&surface)) << name;
        transfers.EndDraw(&surface);
        const morvane::gfx::PixelBuffer& pixels = *surface.Buffer;
        const std::uint32_t first = pixels.Get(0, 0) & 0xFFFFFF;
        const std::uint32_t key = row.key == ArtKey::Pixel ? pixels.Get(row.keyX, row.keyY) & 0xFFFFFF : 0;
        bool flat = true;
        int black = 0, keyed = 0;
        for (int y = 0; y < row.height; ++y) {
            for (int x = 0; x < row.width; ++x) {
                const std::uint32_t v = pixels.Get(x, y) & 0xFFFFFF;
                flat = flat && v == first;
                black += v == 0;
                keyed += row.key == ArtKey::Pixel && v == key;
            }
        }
        EXPECT_FALSE(flat) << name;
        if (row.key == ArtKey::Black) {
            EXPECT_EQ(black, 0) << name;
        }
        if (row.key == ArtKey::Pixel) {
            EXPECT_EQ(keyed, 1) << name;
        }
    }
}

}  // namespace

#endif
