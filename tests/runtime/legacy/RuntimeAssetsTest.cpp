/*
 * Checks where runtime assets are looked up and how the built-in sound font is found. The folder
 * comes from an environment variable, then from data/runtime below the current folder, then from a
 * fallback name. The tests change the environment and the installed resource table, which the
 * whole process shares, so both are put back at the end.
 */
#include "runtime/legacy/RuntimeAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TempFolder.h"

namespace morvane::legacy {
namespace {

TEST(RuntimeAssets, AssetFolderByPreference) {
    test::TempFolder folder;
    test::CurrentFolder inside(folder.Path());
    unsetenv("MORVANE_RUNTIME_ASSETS");
    EXPECT_EQ(RuntimeAssetPath("fonts"), "pellory/fonts");
    // A plain file of that name must not be taken for the asset folder.
    folder.Write("data/runtime", "a file, not a folder");
    EXPECT_EQ(RuntimeAssetPath("fonts"), "pellory/fonts");
    test::TempFolder other;
    test::CurrentFolder there(other.Path());
    other.MakeFolder("data/runtime");
    EXPECT_EQ(RuntimeAssetPath("music/GeneralUser-GS.sf2"), "data/runtime/music/GeneralUser-GS.sf2");
    // The trailing slash must not be doubled in the joined path.
    setenv("MORVANE_RUNTIME_ASSETS", "/opt/assets/", 1);
    EXPECT_EQ(RuntimeAssetPath("fonts"), "/opt/assets/fonts");
    // A variable that is set but empty counts as unset, so data/runtime wins again.
    setenv("MORVANE_RUNTIME_ASSETS", "", 1);
    EXPECT_EQ(RuntimeAssetPath("fonts"), "data/runtime/fonts");
    unsetenv("MORVANE_RUNTIME_ASSETS");
}

TEST(RuntimeAssets, EmbeddedSoundFontIsResource201Id1) {
    static const unsigned char bank[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    static const res::OwnResource with[] = {{201, 2, bank, bank + 8}, {201, 1, bank, bank + 8}};
    // Start and end are equal, so the row holds no bytes and must read as no sound font: null
    // data, size 0.
    static const res::OwnResource empty[] = {{201, 1, bank, bank}};
    const auto before = res::OwnResources::Install(with);
    EXPECT_EQ(EmbeddedRuntimeSoundFont().data, bank);
    EXPECT_EQ(EmbeddedRuntimeSoundFont().size, 8u);
    res::OwnResources::Install(empty);
    EXPECT_EQ(EmbeddedRuntimeSoundFont().data, nullptr);
    EXPECT_EQ(EmbeddedRuntimeSoundFont().size, 0u);
    res::OwnResources::Install({});
    EXPECT_EQ(EmbeddedRuntimeSoundFont().data, nullptr);
    res::OwnResources::Install(before);
}

}  // namespace
}  // namespace morvane::legacy
