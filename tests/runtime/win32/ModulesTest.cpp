/*
 * Tests the module loader with small graphics files written to a temporary directory. Opening a
 * path gives a new handle each time, while the parsed image behind it is shared and kept for later
 * opens. The tests follow handle numbers and the cache across opens and frees, so module state is
 * reset before and after each one.
 */
#include "runtime/win32/Modules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/win32/HandleTable.h"
#include "runtime/win32/LastError.h"
#include "tests/support/PeWriter.h"

namespace morvane::legacy {
namespace {

class Modules : public ::testing::Test {
protected:
    // The reset comes first because the tests expect handle numbers to start at 1 and no file to
    // be cached.
    void SetUp() override {
        ResetModulesForTests();
        dir_ = std::filesystem::temp_directory_path() /
               ("morvane-modules-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        ResetModulesForTests();
        std::filesystem::remove_all(dir_);
    }
    // Writes a file with one three-byte bitmap. Its first byte is value, which lets a test tell
    // whose data it got back.
    std::string Graphics(const std::string& name, std::uint16_t id = 1, std::uint8_t value = 7) {
        test::PeWriter w;
        w.AddBitmap(id, {value, 1, 2});
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(w.WriteFile(path));
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(Modules, OpeningAFileTwiceSharesOneParsedImageAndNeverRereadsIt) {
    const std::string path = Graphics("001.egf", 5, 42);
    HMODULE a = LoadLibraryA(path.c_str());
    HMODULE b = LoadLibraryA(path.c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(FindModule(a)->Image(), FindModule(b)->Image());
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_TRUE(FreeLibrary(b));
    // Both handles are closed and the file is gone, so the third open can succeed only from the
    // kept image.
    std::filesystem::remove(path);
    HMODULE c = LoadLibraryA(path.c_str());
    ASSERT_NE(c, nullptr);
    std::vector<std::uint8_t> unused;
    const res::ResourceView view = FindModule(c)->FindBitmap(5, unused);
    ASSERT_EQ(view.size, 3u);
    EXPECT_EQ(view.data[0], 42);
    EXPECT_TRUE(FindModule(c)->FindBitmap(6, unused).empty());
    // The low 16 bits of 0x10005 are 5, the id that exists. The lookup must not cut the id down to
    // them.
    EXPECT_TRUE(FindModule(c)->FindBitmap(0x10005, unused).empty());
}

TEST_F(Modules, HandlesAreReusedMostRecentlyFreedFirst) {
    const std::string path = Graphics("002.egf");
    HMODULE h1 = LoadLibraryA(path.c_str());
    HMODULE h2 = LoadLibraryA(path.c_str());
    HMODULE h3 = LoadLibraryA(path.c_str());
    EXPECT_EQ(HandleIndex(h1), 1u);
    EXPECT_EQ(HandleIndex(h2), 2u);
    EXPECT_EQ(HandleIndex(h3), 3u);
    EXPECT_TRUE(FreeLibrary(h1));
    EXPECT_TRUE(FreeLibrary(h3));
    // Refusing the second free keeps index 3 from being handed out twice.
    EXPECT_FALSE(FreeLibrary(h3));
    EXPECT_EQ(FindModule(h3), nullptr);
    // Freed indexes come back last in, first out: 1 was freed before 3, so 3 returns first, then
    // 1. With none left, the next open takes the new index 4.
    EXPECT_EQ(HandleIndex(LoadLibraryA(path.c_str())), 3u);
    EXPECT_EQ(HandleIndex(LoadLibraryA(path.c_str())), 1u);
    EXPECT_EQ(HandleIndex(LoadLibraryA(path.c_str())), 4u);
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_FALSE(FreeLibrary(HandleValue(99)));
    EXPECT_EQ(FindModule(nullptr), nullptr);
    EXPECT_EQ(FindModule(HandleValue(99)), nullptr);
}

TEST_F(Modules, AFailedOpenSetsTheLastErrorAndLeavesNoCacheEntry) {
    const std::string missing = (dir_ / "003.egf").string();
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryA(missing.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    const std::string junk = (dir_ / "004.egf").string();
    {
        // The two letters are swapped from the "MZ" that starts a Windows program file, so the
        // file exists but has the wrong format.
        const std::vector<std::uint8_t> zm = {'Z', 'M'};
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        std::fwrite(zm.data(), 1, zm.size(), f);
        std::fclose(f);
    }
    EXPECT_EQ(LoadLibraryA(junk.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    // A graphics file that arrives later opens then.
    Graphics("003.egf");
    // The same path failed above. Had that failure been cached, this open would fail too.
    EXPECT_NE(LoadLibraryA(missing.c_str()), nullptr);
    Graphics("004.egf");
    EXPECT_NE(LoadLibraryA(junk.c_str()), nullptr);
}

}  // namespace
}  // namespace morvane::legacy
