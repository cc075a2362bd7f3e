/*
 * Checks the chat log's line format and its handling of the file, using a fixed clock so that
 * whole lines can be compared. The log appends to a file that already exists and never creates
 * one; opening is tried on construction and in Open, not on each write. Tests that read the file
 * back first close or destroy the log, so that buffered text has reached the disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/FFileLog.h"
#include "runtime/system/DateTime.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;

class ChatLog : public testing::Test {
protected:
    void SetUp() override {
        // The clock hook is global, so TearDown must remove it or later tests would see this time.
        // Hour 15 prints as 3 PM, minutes and seconds are padded to two digits, and month and day
        // are not.
        Sysutils::SetLocalClock([](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
            y = 2025, mo = 7, d = 4, h = 15, mi = 5, s = 9, ms = 0;
        });
    }
    void TearDown() override { Sysutils::SetLocalClock(nullptr); }

    TempFolder folder;
    CurrentFolder inFolder{folder.Path()};
};

TEST_F(ChatLog, LineFormatWithTags) {
    const char* tags[] = {"P", "W", "G", "S", ""};
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(FFileLog::FormatLine(type, "text"), std::string("7/4/2025 3:05:09 PM [") + tags[type] + "] text");
    EXPECT_EQ(FFileLog::FormatLine(-1, "x"), "7/4/2025 3:05:09 PM [] x");
}

TEST_F(ChatLog, AppendsToAnExistingFile) {
    folder.Write("chatlog.txt", "old line\n");
    {
        FFileLog log(true, "chatlog.txt");
        log.WriteLine(1, "hello");
        // The string is 8 bytes long with a zero inside; the written text ends at that zero,
        // leaving "cut".
        log.WriteLine(3, System::AnsiString("cut\0here", 8));
    }
    EXPECT_EQ(folder.Read("chatlog.txt"), "old line\n7/4/2025 3:05:09 PM [W] hello\n7/4/2025 3:05:09 PM [S] cut\n");
}

TEST_F(ChatLog, ServerLineBreaksStayInsideTheirLine) {
    folder.Write("chatlog.txt", "");
    {
        FFileLog log(true, "chatlog.txt");
        // Each carriage return and line feed turns into one space, so the pair leaves two, and
        // text from a message cannot begin a log line of its own.
        log.WriteLine(2, "Bob  hi\r\n7/4/2025 3:05:09 PM [S] forged\nend");
    }
    EXPECT_EQ(folder.Read("chatlog.txt"), "7/4/2025 3:05:09 PM [G] Bob  hi  7/4/2025 3:05:09 PM [S] forged end\n");
}

TEST_F(ChatLog, SwitchedOffTouchesNothing) {
    folder.Write("chatlog.txt", "");
    FFileLog log(false, "chatlog.txt");
    log.WriteLine(0, "hello");
    EXPECT_FALSE(log.open);
    EXPECT_EQ(folder.Read("chatlog.txt"), "");
}

TEST_F(ChatLog, NeverCreatesTheFileAndOpensOnceItExists) {
    FFileLog log(true, "chatlog.txt");
    log.WriteLine(0, "lost");
    EXPECT_FALSE(folder.Exists("chatlog.txt"));
    folder.Write("chatlog.txt", "");
    // The file exists by now, but the log tried to open it only during construction, so this line
    // is dropped until Open is called.
    log.WriteLine(0, "still lost");
    log.Close();
    // Open uses the path given to the constructor, not this argument.
    log.Open("ignored.txt");
    log.Open("ignored.txt");  // a second open must not leak the first stream
    log.WriteLine(0, "kept");
    log.Close();
    EXPECT_EQ(folder.Read("chatlog.txt"), "7/4/2025 3:05:09 PM [P] kept\n");
    EXPECT_FALSE(folder.Exists("ignored.txt"));
}

TEST_F(ChatLog, UnopenableFileDropsLinesQuietly) {
    folder.MakeFolder("chatlog.txt");
    FFileLog log(true, "chatlog.txt");
    // The flag is true although no stream was obtained, so writing has to check the stream itself
    // and not rely on the flag.
    EXPECT_TRUE(log.open);
    EXPECT_EQ(log.stream, nullptr);
    log.WriteLine(0, "dropped");
}

}  // namespace
