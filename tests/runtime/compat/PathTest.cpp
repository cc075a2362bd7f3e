/*
 * Exercises the lookup that turns a relative name with backslashes or the wrong letter case into
 * the spelling found on disk, and the file calls that rely on it. Each fixture test runs inside a
 * fresh temporary tree whose data folder is the current folder, because relative names are
 * resolved from there. Lookups share a cache that outlives a single test, so it is cleared on both
 * sides of every fixture test. Some tests then change the disk or the current folder between two
 * lookups, without clearing the cache by hand, to show that stale answers are not returned.
 */
#include "runtime/compat/Path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "runtime/classes/TStringList.h"
#include "runtime/system/Exception.h"
#include "runtime/system/FileHandles.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;

// A data folder as the game sees it: spelled in one case on disk, asked
// for in another, with a file beside it outside the folder.
class PathTest : public testing::Test {
protected:
    void SetUp() override {
        root_.Write("Secret.txt", "outside");
        root_.Write("data/gfx/Themes/Blue.INI", "blue");
        root_.Write("data/config/setup.ini", "setup");
        // These two names differ only in case, so the tree needs a case-sensitive file system;
        // elsewhere the second write would replace the first.
        root_.Write("data/pair/A.txt", "upper");
        root_.Write("data/pair/a.txt", "lower");
        // The tree must be complete and current before the cache is cleared, so that the first
        // lookup of the test reads this folder and not one from an earlier test.
        cwd_.emplace(root_.PathOf("data"));
        compat::ClearPathCache();
    }
    void TearDown() override {
        // Ends the stay in the data folder while root_ still exists; root_ goes only when the
        // fixture is destroyed.
        cwd_.reset();
        compat::ClearPathCache();
    }

    TempFolder root_;
    // Optional because the folder can be entered only after SetUp has written it. Declared after
    // root_, so it is also destroyed first.
    std::optional<CurrentFolder> cwd_;
};

struct ResolveCase {
    const char* name;
    const char* path;
    const char* expected;
};

// Parts are matched one at a time: in "gfx/../../GFX/themes/BLUE.ini" the first ".." cancels gfx,
// the second has nothing left to cancel and is dropped, and the rest is matched by case. Once a
// part is missing, as Nope is, the remaining parts keep the spelling asked for.
constexpr ResolveCase kResolves[] = {
    {"ExactIsKept", "gfx/Themes/Blue.INI", "gfx/Themes/Blue.INI"},
    {"ExactWithDotIsKept", "./gfx/Themes/Blue.INI", "./gfx/Themes/Blue.INI"},
    {"BackslashesBecomeSlashes", "gfx\\Themes\\Blue.INI", "gfx/Themes/Blue.INI"},
    {"CaseIsFound", ".\\GFX\\themes\\blue.ini", "gfx/Themes/Blue.INI"},
    {"NewFileLandsInTheExistingFolder", "CONFIG/new.ini", "config/new.ini"},
    {"MissingFolderKeepsTheRest", "Config/Nope/Deeper/x.TXT", "config/Nope/Deeper/x.TXT"},
    {"DotDotInsideTheTree", "gfx/../CONFIG/Setup.ini", "config/setup.ini"},
    {"TrailingSeparatorKept", "GFX\\THEMES\\", "gfx/Themes/"},
    {"DoubledSeparators", "gfx//themes//blue.ini", "gfx/Themes/Blue.INI"},
    {"CaseTwinsPickTheSameOneEveryTime", "pair/A.TXT", "pair/A.txt"},
    {"ExactTwinWins", "pair/a.txt", "pair/a.txt"},
    // A relative name never leads out of the data folder, even to a file that exists there.
    {"ClimbingOutStaysInside", "..\\secret.txt", "secret.txt"},
    {"ClimbingOutLaterStaysInside", "gfx/../../GFX/themes/BLUE.ini", "gfx/Themes/Blue.INI"},
    {"ExactOutsideIsNotReached", "../Secret.txt", "Secret.txt"},
    {"OnlyClimbing", "../..", "."},
    {"Empty", "", ""},
};

TEST_F(PathTest, ResolvePath) {
    for (const auto& c : kResolves) EXPECT_EQ(compat::ResolvePath(c.path), c.expected) << c.name;
}

TEST_F(PathTest, AbsoluteNamesOnlyChangeSeparators) {
    // The wrong case of GFX and themes is deliberate: it must come back unchanged, with just the
    // backslashes turned.
    const std::string absolute = root_.PathOf("data\\GFX\\themes");
    std::string expected = absolute;
    std::replace(expected.begin(), expected.end(), '\\', '/');
    EXPECT_EQ(compat::ResolvePath(absolute), expected);
}

TEST_F(PathTest, FilesMadeAfterAMissAreFound) {
    // The miss returns the name as asked and may leave a listing of config in the cache, which the
    // next write makes out of date.
    EXPECT_EQ(compat::ResolvePath("config/LATER.ini"), "config/LATER.ini");
    root_.Write("data/config/later.ini", "x");
    EXPECT_EQ(compat::ResolvePath("config/LATER.ini"), "config/later.ini");
    // Here a whole folder is new, so the listing of the data folder itself has to be refreshed
    // too.
    root_.Write("data/Fresh/inner.txt", "x");
    EXPECT_EQ(compat::ResolvePath("fresh/INNER.txt"), "Fresh/inner.txt");
}

TEST_F(PathTest, RenamesAfterTheListingAreFollowed) {
    EXPECT_EQ(compat::ResolvePath("gfx/themes/blue.ini"), "gfx/Themes/Blue.INI");
    std::filesystem::rename(root_.PathOf("data/gfx/Themes/Blue.INI"), root_.PathOf("data/gfx/Themes/BLUE.ini"));
    EXPECT_EQ(compat::ResolvePath("gfx/themes/blue.ini"), "gfx/Themes/BLUE.ini");
    // Renaming the parent checks that a changed folder name is noticed as well as a changed file
    // name.
    std::filesystem::rename(root_.PathOf("data/gfx/Themes"), root_.PathOf("data/gfx/themeS"));
    EXPECT_EQ(compat::ResolvePath("gfx/themes/blue.ini"), "gfx/themeS/BLUE.ini");
}

TEST_F(PathTest, ChangingTheCurrentFolderDropsTheCache) {
    EXPECT_EQ(compat::ResolvePath("CONFIG/SETUP.INI"), "config/setup.ini");
    TempFolder other;
    other.Write("Config/Setup.ini", "other");
    // Declared after other, so the current folder is left before that temporary folder is
    // destroyed.
    CurrentFolder inside(other.Path());
    EXPECT_EQ(compat::ResolvePath("CONFIG/SETUP.INI"), "Config/Setup.ini");
}

TEST_F(PathTest, WrappersGoThroughTheHook) {
    std::FILE* file = compat::PathFopen("GFX\\THEMES\\BLUE.ini", "rb");
    ASSERT_NE(file, nullptr);
    // Zero-filled and longer than the four bytes read, so the text is terminated for the string
    // comparison.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
    EXPECT_STREQ(text, "blue");
    EXPECT_EQ(compat::LegacyFclose(file), 0);

    EXPECT_EQ(compat::PathFopen(nullptr, "rb"), nullptr);
    EXPECT_EQ(compat::PathAccess("Config\\Setup.INI", R_OK), 0);
    EXPECT_NE(compat::PathAccess("config/none.ini", F_OK), 0);
    EXPECT_EQ(compat::PathRemove("CONFIG/SETUP.INI"), 0);
    EXPECT_FALSE(root_.Exists("data/config/setup.ini"));
    EXPECT_NE(compat::PathRemove(nullptr), 0);

    EXPECT_TRUE(Sysutils::FileExists("gfx\\themes\\blue.ini"));
    const int h = Sysutils::FileOpen("Gfx\\Themes\\blue.ini", Sysutils::fmOpenRead);
    ASSERT_GE(h, 0);
    // Origin 2 is the end of the file, so the returned position is its length, 4.
    EXPECT_EQ(Sysutils::FileSeek(h, 0, 2), 4);
    Sysutils::FileClose(h);

    Classes::TStringList list;
    list.LoadFromFile("GFX\\Themes\\Blue.ini");
    EXPECT_EQ(list.Get(0), "blue");
    list.SaveToFile("Gfx\\THEMES\\blue.ini");  // replaces the file in its own case
    // Reading by the original spelling proves that no second file was made; the added line end
    // shows that the save really wrote.
    EXPECT_EQ(root_.Read("data/gfx/Themes/Blue.INI"), "blue\r\n");
}

TEST(LegacyStreams, NullStreamsAreRefused) {
    try {
        compat::LegacyFprintf(nullptr, "%s\n", "line");
        ADD_FAILURE();
    } catch (const Sysutils::EAccessViolation& e) {
        EXPECT_STREQ(e.what(), "Access violation: fprintf to a null stream");
    }
    EXPECT_EQ(compat::LegacyFclose(nullptr), -1);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The count covers "n", the space, "7" and the line feed: 4 characters, matching the bytes
    // read back below.
    EXPECT_EQ(compat::LegacyFprintf(file, "%s %d\n", "n", 7), 4);
    std::rewind(file);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
    EXPECT_STREQ(text, "n 7\n");
    EXPECT_EQ(compat::LegacyFclose(file), 0);
}

}  // namespace
