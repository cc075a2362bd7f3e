/*
 * Checks how graphics files are opened as modules on request, aged by passes and closed when their
 * age runs out. The fixture writes small PE files into a temporary folder that it makes current,
 * so relative game paths lead there. A test builds its own vault over a Config, opens files with
 * OpenLibrary, lowers their ages with AgeLibraries, and reads the state back through GetLibrary
 * and GetAge. The module table lies outside the vault and outlives a test, so it is reset on both
 * sides of each one.
 */
#include "world/GfxVault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Config.h"
#include "data/FileController.h"
#include "runtime/win32/Modules.h"
#include "tests/support/DibWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PeWriter.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::DibWriter;
using morvane::test::FileBytes;
using morvane::test::PeWriter;
using morvane::test::SettingsWriter;
using morvane::test::TempFolder;

class GfxVaultTest : public testing::Test {
protected:
    void SetUp() override { morvane::legacy::ResetModulesForTests(); }
    void TearDown() override { morvane::legacy::ResetModulesForTests(); }

    // Writes graphics file n where the catalogue looks for it.
    void WriteGraphicsFile(int n) const { WriteFile(FileController::GetGfxPath(n).str()); }
    // The file holds a single bitmap, which is enough for an open to succeed. The bytes go into a
    // string because the folder takes one; its length is stored, so the zero bytes of the PE image
    // do not cut it short.
    void WriteFile(const std::string& gamePath) const {
        std::string bytes;
        for (std::uint8_t b : PeWriter().AddBitmap(101, DibWriter(2, 2, 24).Packed()).Write())
            bytes += static_cast<char>(b);
        // Game paths are written with backslashes, so they are turned into host paths before the
        // folder sees them.
        folder.Write(FileBytes::HostPath(gamePath), bytes);
    }
    void Age(GfxVault& vault, int passes) const {
        for (int i = 0; i < passes; ++i) vault.AgeLibraries();
    }

    // The order of these members matters: the folder must exist before it becomes current, and
    // destruction runs backwards, so it stops being current before it goes. The default settings
    // are built last, while the folder still holds no settings file.
    TempFolder folder;
    CurrentFolder here{folder.Path()};
    Config defaults{System::AnsiString("")};
};

// The length decides, not whether the file exists: no file is written here and names alone are
// compared. "a.mg" with four characters is ignored, "b.mgf" with five is taken.
TEST_F(GfxVaultTest, AnOverrideNeedsFiveCharactersToReplaceTheCataloguePath) {
    const struct {
        const char* name;
        const char* override;
        bool replaces;
    } cases[] = {
        {"none", "", false},
        {"one_character", "x", false},
        {"four_characters", "a.mg", false},
        {"five_characters", "b.mgf", true},
        {"theme_path", ".\\gfx\\themes\\own001.mgf", true},
    };
    for (const auto& c : cases) {
        GfxVault vault(&defaults);
        vault.SetGfxFileName(1, c.override);
        EXPECT_EQ(vault.GetGfxFileName(1), c.replaces ? System::AnsiString(c.override) : FileController::GetGfxPath(1))
            << c.name;
        EXPECT_EQ(vault.GetGfxFileName(2), FileController::GetGfxPath(2)) << c.name << ": other slots keep theirs";
    }
}

TEST_F(GfxVaultTest, OpensTheOverrideInsteadOfTheCatalogueFile) {
    WriteFile("gfx\\themes\\own001.mgf");
    GfxVault vault(&defaults);
    // Only the override's file is on disk, so none here and a module below prove which path was
    // used. It also shows that a failed open does not block the slot.
    EXPECT_EQ(vault.OpenLibrary(1), nullptr) << "the catalogue's file does not exist";
    vault.SetGfxFileName(1, "gfx\\themes\\own001.mgf");
    EXPECT_NE(vault.OpenLibrary(1), nullptr);
}

TEST_F(GfxVaultTest, FileNumbersOutsideTheSlotsAnswerNone) {
    WriteGraphicsFile(1);
    GfxVault vault(&defaults);
    // The numbers lie below the slots, one past the highest file used here, 28, and far beyond.
    // All four calls must leave the slots alone.
    for (int n : {-1, 29, 1000}) {
        EXPECT_EQ(vault.OpenLibrary(n), nullptr) << n;
        EXPECT_EQ(vault.GetLibrary(n), nullptr) << n;
        vault.CloseLibrary(n);
        vault.SetGfxFileName(n, "gfx\\gfx001.mgf");
    }
    EXPECT_NE(vault.OpenLibrary(1), nullptr) << "no out-of-range call touched slot 1";
}

TEST_F(GfxVaultTest, RequestsRaiseTheAgeByTwoUpToSixAndAgeingClosesAtZero) {
    WriteGraphicsFile(1);
    // An open sets the age to 6 and each pass takes 1 away. One pass leaves 5, and a request would
    // make 7 but stops at 6; five passes leave 1, and a request makes 3.
    const struct {
        const char* name;
        int passesBeforeRequest;
        int ageAfterRequest;
    } cases[] = {
        {"age_6_stays_6", 0, 6},   {"age_5_becomes_6", 1, 6}, {"age_3_becomes_5", 3, 5},
        {"age_2_becomes_4", 4, 4}, {"age_1_becomes_3", 5, 3},
    };
    for (const auto& c : cases) {
        GfxVault vault(&defaults);
        HMODULE module = vault.OpenLibrary(1);
        ASSERT_NE(module, nullptr) << c.name;
        EXPECT_EQ(vault.GetAge(1), 6) << c.name;
        Age(vault, c.passesBeforeRequest);
        EXPECT_EQ(vault.OpenLibrary(1), module) << c.name << ": an open file is not opened again";
        EXPECT_EQ(vault.GetAge(1), c.ageAfterRequest) << c.name;
        // One pass fewer than the age leaves it at 1, still open; the next pass reaches 0 and
        // closes. From 3 that is two passes, then the closing one.
        Age(vault, c.ageAfterRequest - 1);
        EXPECT_EQ(vault.GetLibrary(1), module) << c.name << ": one pass before closing";
        vault.AgeLibraries();
        EXPECT_EQ(vault.GetLibrary(1), nullptr) << c.name;
        // The vault forgetting the handle is not enough: the module table must have lost it too.
        EXPECT_EQ(morvane::legacy::FindModule(module), nullptr) << c.name << ": the module is freed";
        EXPECT_NE(vault.OpenLibrary(1), nullptr) << c.name << ": a closed file opens again";
        EXPECT_EQ(vault.GetAge(1), 6) << c.name;
        // Closes the file that was just opened again, so the next row starts with none open.
        vault.CloseAllLibraries();
    }
}

TEST_F(GfxVaultTest, GetLibraryNeverOpens) {
    WriteGraphicsFile(5);
    GfxVault vault(&defaults);
    EXPECT_EQ(vault.GetLibrary(5), nullptr);
    HMODULE module = vault.OpenLibrary(5);
    EXPECT_EQ(vault.GetLibrary(5), module);
    EXPECT_EQ(vault.GetAge(5), 6);
    // Two passes take the age from 6 to 4. Had the lookup after them counted as a request, the age
    // would be back at 6.
    Age(vault, 2);
    EXPECT_EQ(vault.GetLibrary(5), module);
    EXPECT_EQ(vault.GetAge(5), 4) << "asking with GetLibrary adds no age";
}

TEST_F(GfxVaultTest, SettingsKeepTheirFilesOpenThroughAgeingButNotThroughCloseLibrary) {
    const struct {
        const char* name;
        const char* key;
        std::vector<int> files;
    } cases[] = {
        {"sprites", "STATICSPRITES", {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"objects", "STATICOBJECTS", {4, 6, 28}},
        {"tiles", "STATICTILES", {3, 7}},
    };
    for (int n = 1; n <= 28; ++n) WriteGraphicsFile(n);
    for (const auto& c : cases) {
        for (bool on : {true, false}) {
            // The settings must be on disk before the Config is built, since the vault takes its
            // choice from that object. Each round writes one key and checks the files of that key
            // alone.
            SettingsWriter().Line("[Morvane]").Set(c.key, on ? "on" : "off").Write(folder.Path());
            Config config{System::AnsiString("")};
            GfxVault vault(&config);
            for (int n : c.files) {
                EXPECT_EQ(vault.IsKeptOpen(n), on) << c.name << " " << on << " file " << n;
                EXPECT_EQ(vault.GetLibrary(n), nullptr) << c.name << ": keeping open does not open";
                ASSERT_NE(vault.OpenLibrary(n), nullptr) << c.name << " file " << n;
            }
            // Far more passes than the six that close an ordinary file.
            Age(vault, 100);
            for (int n : c.files) {
                EXPECT_EQ(vault.GetLibrary(n) != nullptr, on) << c.name << " " << on << " file " << n;
                if (on) {
                    // A kept file does not lose age at all, rather than sinking to some lowest
                    // value.
                    EXPECT_EQ(vault.GetAge(n), 6) << c.name << " file " << n;
                }
                // With the setting off the file is already closed here, so this also covers
                // closing a file twice.
                vault.CloseLibrary(n);
                EXPECT_EQ(vault.GetLibrary(n), nullptr) << c.name << " file " << n;
            }
        }
    }
}

TEST_F(GfxVaultTest, DefaultSettingsKeepExactlyTheResidentKinds) {
    GfxVault vault(&defaults);
    for (int n = 0; n < GfxVault::kSlots; ++n) {
        // These are the file numbers of the three settings in the test above put together, so the
        // defaults act as if all three were on. Slot 0 is checked as well and is not kept.
        const bool resident = (n >= 9 && n <= 20) || n == 4 || n == 6 || n == 28 || n == 3 || n == 7;
        EXPECT_EQ(vault.IsKeptOpen(n), resident) << n;
    }
}

TEST_F(GfxVaultTest, AMissingOrUnreadableFileIsLookedForOnEveryRequest) {
    GfxVault vault(&defaults);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vault.OpenLibrary(2), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(vault.GetLibrary(2), nullptr);
    // The file now exists and begins like an executable, but nothing usable follows, which
    // separates an unreadable file from a missing one.
    folder.Write(FileBytes::HostPath(FileController::GetGfxPath(2).str()), "MZ but no image");
    testing::internal::CaptureStderr();
    EXPECT_EQ(vault.OpenLibrary(2), nullptr);
    EXPECT_EQ(vault.OpenLibrary(2), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Morvane: graphics file " + FileController::GetGfxPath(2).str() +
                                                          " is no readable image; its pictures are not drawn\n")
        << "said once, and only for a file that is there";
    vault.AgeLibraries();
    EXPECT_EQ(vault.GetAge(2), 0) << "a failed open leaves no trace";
    WriteGraphicsFile(2);
    EXPECT_NE(vault.OpenLibrary(2), nullptr) << "once the file is there the next request opens it";
}

TEST_F(GfxVaultTest, CloseAllLibrariesClosesEveryOpenFile) {
    // File 1 is an ordinary one, while 3, 9 and 28 are kept open by the tile, sprite and object
    // settings. Closing all must take both kinds.
    for (int n : {1, 3, 9, 28}) WriteGraphicsFile(n);
    GfxVault vault(&defaults);
    HMODULE modules[] = {vault.OpenLibrary(1), vault.OpenLibrary(3), vault.OpenLibrary(9), vault.OpenLibrary(28)};
    vault.CloseAllLibraries();
    for (int n : {1, 3, 9, 28}) EXPECT_EQ(vault.GetLibrary(n), nullptr) << n;
    for (HMODULE m : modules) {
        // Without this check a failed open would let the test pass with nothing ever having been
        // closed.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(morvane::legacy::FindModule(m), nullptr);
    }
    vault.CloseAllLibraries();  // nothing left to close
}

}  // namespace
