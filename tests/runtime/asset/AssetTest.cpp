/*
 * Checks that asset files are read from disk unchanged and that a failed read leaves the caller's
 * buffer empty. Each call gets a buffer that already holds bytes, so leftovers from an earlier
 * read would show.
 */
#include "runtime/asset/Asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace morvane::asset {
namespace {

TEST(Asset, ReadsWholeFilesByteForByte) {
    test::TempFolder folder;
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // The line break bytes would show any text conversion.
    std::string content("MZ\0\0\xFF\r\n", 7);
    content += std::string(200000, 'x');  // longer than one read
    const std::string path = folder.Write("gfx/gfx001.mgf", content);

    std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(ReadFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    EXPECT_EQ(TakeFetched(path, bytes), 0);
    EXPECT_EQ(bytes.size(), content.size());

    folder.Write("empty", "");
    bytes = {9};
    // An empty file is a success with no bytes, unlike a missing one.
    EXPECT_TRUE(ReadFile(folder.PathOf("empty"), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(Asset, MissingFilesLeaveNothing) {
    test::TempFolder folder;
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(ReadFile(folder.PathOf("missing"), bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {4};
    // TakeFetched reports by code: 0 for the file read above, 2 for a missing one.
    EXPECT_EQ(TakeFetched(folder.PathOf("missing"), bytes), 2);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadFile(folder.Path(), bytes)) << "a folder is not a file";

    // Nothing is ever fetched separately.
    EXPECT_FALSE(IsBitmapLibrary(folder.PathOf("gfx/gfx001.mgf")));
    bytes = {5};
    EXPECT_FALSE(ReadBitmap(folder.PathOf("gfx/gfx001.mgf"), 100, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace morvane::asset
