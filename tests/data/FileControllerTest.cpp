/*
 * Checks the catalogue of game files and the functions that build numbered paths. The fixture
 * writes empty files at the catalogued paths inside a temporary folder, leaves out those a test
 * names, and lets VerifyFiles report through its result, failureText and failureKind. The
 * FileNumbers tests need no files, as they look only at the strings the path builders return.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/FileController.h"
#include "runtime/compat/RandomState.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::FileBytes;
using morvane::test::TempFolder;

std::string Host(const System::AnsiString& gamePath) { return FileBytes::HostPath(gamePath.view()); }

class Catalogue : public testing::Test {
protected:
    // Every catalogued file, except those the test names.
    void WriteAllBut(const std::set<std::string>& missing) {
        // Paths are compared after conversion by Host, so the names in missing must be in host
        // form too.
        for (int i = 0; i < catalogue.paths.Count(); ++i) {
            std::string path = Host(catalogue.paths.Get(i));
            if (!missing.count(path)) folder.Write(path, "");
        }
    }

    // inFolder takes its path from folder, so folder has to be declared first. Destruction runs
    // the other way round, which ends inFolder while folder still exists.
    TempFolder folder;
    CurrentFolder inFolder{folder.Path()};
    FileController catalogue;
};

TEST_F(Catalogue, HoldsEightyThreeEntriesInOrder) {
    ASSERT_EQ(catalogue.paths.Count(), FileController::kCatalogueSize);
    ASSERT_EQ(catalogue.kinds.Count(), FileController::kCatalogueSize);
    EXPECT_EQ(catalogue.paths.Get(0), "Morvane.exe");
    EXPECT_EQ(catalogue.paths.Get(1), FileController::GetDataFilePath(1));
    EXPECT_EQ(catalogue.paths.Get(14), FileController::GetGfxPath(1));
    EXPECT_EQ(catalogue.paths.Get(39), FileController::GetMusicPath(1));
    EXPECT_EQ(catalogue.paths.Get(80), FileController::GetClientSoundPath(1));
    EXPECT_EQ(catalogue.paths.Get(82), FileController::GetInstrumentSoundPath(1));
    // Kinds run in step with paths: 14 D entries fill indexes 0 to 13, 25 G entries 14 to 38, 41 M
    // entries 39 to 79 and three V3 entries 80 to 82, which makes 83.
    std::string kinds;
    for (int i = 0; i < catalogue.kinds.Count(); ++i) kinds += catalogue.kinds.Get(i).str() + " ";
    std::string expected;
    for (int i = 0; i < 14; ++i) expected += "D ";
    for (int i = 0; i < 25; ++i) expected += "G ";
    for (int i = 0; i < 41; ++i) expected += "M ";
    EXPECT_EQ(kinds, expected + "V3 V3 V3 ");
}

TEST_F(Catalogue, EveryFilePresentPasses) {
    WriteAllBut({});
    EXPECT_TRUE(catalogue.VerifyFiles());
    EXPECT_EQ(catalogue.failureText, "");
    EXPECT_EQ(catalogue.failureKind, "");
}

TEST_F(Catalogue, NamesTheFirstMissingFile) {
    // A G file and an M file are both missing. G entries come earlier in the catalogue, so the G
    // file must be the one reported.
    WriteAllBut({Host(FileController::GetGfxPath(7)), Host(FileController::GetMusicPath(3))});
    EXPECT_FALSE(catalogue.VerifyFiles());
    EXPECT_EQ(catalogue.failureText, "Corrupt file : " + FileController::GetGfxPath(7));
    EXPECT_EQ(catalogue.failureKind, "G");
}

TEST_F(Catalogue, MissingInstrumentSoundIsSoundKind) {
    WriteAllBut({Host(FileController::GetInstrumentSoundPath(1))});
    EXPECT_FALSE(catalogue.VerifyFiles());
    EXPECT_EQ(catalogue.failureKind, "V3");
}

TEST_F(Catalogue, MissingProgramFileIsDataKind) {
    WriteAllBut({"Morvane.exe"});
    EXPECT_FALSE(catalogue.VerifyFiles());
    EXPECT_EQ(catalogue.failureText, "Corrupt file : Morvane.exe");
    EXPECT_EQ(catalogue.failureKind, "D");
}

struct PadCase {
    int n;
    const char* padded;
};

TEST(FileNumbers, PadToThreeDigits) {
    // Three digits is a minimum width: 12345 keeps all five.
    const PadCase cases[] = {{7, "007"}, {42, "042"}, {123, "123"}, {0, "000"}, {12345, "12345"}};
    for (const PadCase& c : cases) EXPECT_EQ(FileController::PadFileNumber(c.n), c.padded) << c.n;
}

TEST(FileNumbers, EveryBuilderPutsTheNumberInItsOwnFolder) {
    using Builder = System::AnsiString (*)(int);
    const Builder builders[] = {
        &FileController::GetDataFilePath, &FileController::GetGfxPath,         &FileController::GetMusicPath,
        &FileController::GetJukeboxPath,  &FileController::GetClientSoundPath, &FileController::GetInstrumentSoundPath,
        &FileController::GetSoundPath,    &FileController::GetEffectSoundPath, &FileController::GetAmbientSoundPath};
    std::set<std::string> seen;
    for (Builder b : builders) {
        System::AnsiString path = b(5);
        // Pos counts from 1 and gives 0 when the text is absent, so comparing with 0 tests for
        // presence.
        EXPECT_NE(path.Pos("005"), 0) << path.str();
        EXPECT_NE(path.Pos("\\"), 0) << path.str();
        EXPECT_EQ(path.Pos("!"), 0) << path.str();
        EXPECT_EQ(path.Pos("#"), 0) << path.str();
        // insert reports false for a path already in the set, so two builders that return the same
        // path fail here.
        EXPECT_TRUE(seen.insert(path.str()).second) << path.str();
    }
    EXPECT_NE(FileController::GetDataFilePath(100).Pos("100"), 0);
}

TEST(FileNumbers, RegistryFileBelongsToTheTextDataSeries) {
    EXPECT_EQ(FileBytes::HostPath(FileController::GetDataFilePath(14).view()), "data/dat014.mdf");
}

TEST(FileNumbers, ControlSoundDrawsEachVariant) {
    compat::borland::RandomState state;
    compat::borland::SetThreadState(&state);
    std::set<char> variants;
    // If the four variants are equally likely, 200 draws miss a given one with a chance of
    // 0.75^200, about 1e-25.
    for (int i = 0; i < 200; ++i) {
        std::string path = FileController::GetControlSoundPath(1).str();
        std::size_t number = path.find("001-");
        ASSERT_NE(number, std::string::npos) << path;
        // The matched text is four characters long, so number + 4 is the character right after the
        // hyphen.
        variants.insert(path[number + 4]);
    }
    compat::borland::SetThreadState(nullptr);
    EXPECT_EQ(variants, (std::set<char>{'1', '2', '3', '4'}));
}

}  // namespace
