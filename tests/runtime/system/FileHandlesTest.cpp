/*
 * These tests drive the integer file handles against real files, with a new temporary folder per
 * test. They follow a handle from open or create through seek, read and write to close, and check
 * what a closed or refused handle returns. Handle numbers keep rising within the process, so tests
 * compare them with each other and not with fixed values.
 */
#include "runtime/system/FileHandles.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

using morvane::test::TempFolder;

TEST(FileHandles, HandlesCountUpAndFailuresTakeNone) {
    TempFolder folder;
    const auto path = folder.Write("a.bin", "hello");
    const int first = Sysutils::FileOpen(path.c_str(), Sysutils::fmOpenRead);
    ASSERT_GE(first, 3);
    // The failed open must not use up a number, or the next handle would be first + 2.
    EXPECT_EQ(Sysutils::FileOpen(folder.PathOf("missing").c_str(), Sysutils::fmOpenRead), -1);
    const int second = Sysutils::FileOpen(path.c_str(), Sysutils::fmOpenRead);
    EXPECT_EQ(second, first + 1);
    Sysutils::FileClose(first);
    const int third = Sysutils::FileCreate(folder.PathOf("b.bin").c_str());
    EXPECT_EQ(third, second + 1);  // closed handles are not given out again
    Sysutils::FileClose(second);
    Sysutils::FileClose(third);
}

TEST(FileHandles, SizeByTheSeekToTheEndThenRead) {
    TempFolder folder;
    const auto path = folder.Write("a.bin", std::string("ab\0cd", 5));
    const int h = Sysutils::FileOpen(path.c_str(), Sysutils::fmOpenRead);
    ASSERT_GE(h, 0);
    // The last argument picks the origin: 0 the start, 1 the current position, 2 the end. The new
    // position is returned, so seeking to the end gives the size.
    EXPECT_EQ(Sysutils::FileSeek(h, 0, 2), 5);
    EXPECT_EQ(Sysutils::FileSeek(h, 1, 0), 1);
    EXPECT_EQ(Sysutils::FileSeek(h, 2, 1), 3);
    EXPECT_EQ(Sysutils::FileSeek(h, -100, 0), -1);
    // Back to the start, or the read below would not return all five bytes.
    EXPECT_EQ(Sysutils::FileSeek(h, 0, 0), 0);
    char buffer[8] = {};
    EXPECT_EQ(Sysutils::FileRead(h, buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0cd", 5));
    // A handle that is open but not writable gives 0, while a closed one gives -1 below.
    EXPECT_EQ(Sysutils::FileWrite(h, "x", 1), 0);  // opened for reading only
    Sysutils::FileClose(h);
    EXPECT_EQ(Sysutils::FileRead(h, buffer, 1), -1);
    EXPECT_EQ(Sysutils::FileWrite(h, "x", 1), -1);
    EXPECT_EQ(Sysutils::FileSeek(h, 0, 0), -1);
    Sysutils::FileClose(h);  // a second close does nothing
}

TEST(FileHandles, WriteModesAndCreate) {
    TempFolder folder;
    const auto path = folder.Write("a.bin", "12345");
    const int h = Sysutils::FileOpen(path.c_str(), Sysutils::fmOpenReadWrite);
    ASSERT_GE(h, 0);
    EXPECT_EQ(Sysutils::FileWrite(h, "ab", 2), 2);
    Sysutils::FileClose(h);
    EXPECT_EQ(folder.Read("a.bin"), "ab345");  // r+b keeps the rest

    const int c = Sysutils::FileCreate(path.c_str());
    ASSERT_GE(c, 0);
    EXPECT_EQ(Sysutils::FileWrite(c, "z", 1), 1);
    Sysutils::FileClose(c);
    EXPECT_EQ(folder.Read("a.bin"), "z");  // create truncates
    // Missing parent folders are not created, so the call fails.
    EXPECT_EQ(Sysutils::FileCreate(folder.PathOf("no/such/folder/x").c_str()), -1);
}

TEST(FileHandles, FileExistsOnlyForRegularFiles) {
    TempFolder folder;
    folder.Write("sub/file.txt", "x");
    EXPECT_TRUE(Sysutils::FileExists(folder.PathOf("sub/file.txt").c_str()));
    // The folder exists, as the file in it was just found, so false here means that a directory
    // doesn't count.
    EXPECT_FALSE(Sysutils::FileExists(folder.PathOf("sub").c_str()));
    EXPECT_FALSE(Sysutils::FileExists(folder.PathOf("missing").c_str()));
    EXPECT_FALSE(Sysutils::FileExists(""));
}

}  // namespace
