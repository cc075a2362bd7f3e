#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/Config.h"
#include "data/FileController.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "tests/support/TempFolder.h"

#ifdef MORVANE_DATAGEN

namespace {

using morvane::test::CurrentFolder;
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

}  // namespace

#endif
