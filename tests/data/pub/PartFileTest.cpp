/*
 * Exercises the two file operations under the part sets: Read returns a file's bytes, and Save
 * writes a temporary file and renames it over the target. Trouble is reported by an empty text or
 * false.
 */
#include "data/pub/PartFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace pub = morvane::pub;
using morvane::test::TempFolder;

TEST(PartFileTest, ReadsTheFirstBytesOrTheWholeFile) {
    TempFolder folder;
    // The length is given because the text holds a zero byte. Without it the string would end
    // after MIF and the test would miss a read that stops there.
    const std::string path = folder.Write("dat001.mif", std::string("MIF\0abc", 7));
    struct Row {
        const char* name;
        int bytes;
        std::string expected;
    };
    // A count of -1 asks for the whole file, and asking for more than there is gives just what
    // exists.
    const Row rows[] = {
        {"whole_file", -1, std::string("MIF\0abc", 7)},
        {"first_bytes", 4, std::string("MIF\0", 4)},
        {"short_file_gives_what_it_holds", 10, std::string("MIF\0abc", 7)},
        {"nothing_asked", 0, ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(pub::Read(path.c_str(), r.bytes).str(), r.expected) << r.name;
    }
    EXPECT_TRUE(pub::Read(folder.PathOf("missing.mif").c_str(), -1).IsEmpty());
    EXPECT_TRUE(pub::Read(folder.Path().c_str(), -1).IsEmpty()) << "a folder reads as nothing";
}

TEST(PartFileTest, SaveReplacesThroughATemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Write("dat001.mif", "old");
    ASSERT_TRUE(pub::Save(path.c_str(), std::string("new\0part", 8)));
    EXPECT_EQ(folder.Read("dat001.mif"), std::string("new\0part", 8));
    EXPECT_FALSE(folder.Exists("dat001.mif.tmp"));
}

TEST(PartFileTest, FailedSaveLeavesNoTemporaryFileAndTheTargetAlone) {
    TempFolder folder;
    // The rename cannot replace a folder that holds a file.
    folder.Write("dat001.mif/keep", "x");
    // Here the temporary file can be written and only the rename fails, so Save has to remove it
    // again.
    EXPECT_FALSE(pub::Save(folder.PathOf("dat001.mif").c_str(), "part"));
    EXPECT_FALSE(folder.Exists("dat001.mif.tmp"));
    EXPECT_EQ(folder.Read("dat001.mif/keep"), "x");
    // No folder to write the temporary file in.
    EXPECT_FALSE(pub::Save(folder.PathOf("none/dat001.mif").c_str(), "part"));
    EXPECT_FALSE(folder.Exists("none/dat001.mif.tmp"));
}

}  // namespace
