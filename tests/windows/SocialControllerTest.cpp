/*
 * Tests the friend and ignore lists from file to memory and back, together with a small text
 * unscrambler. Loading reads a list from the config folder under the current directory, drops
 * lines that are no valid names and marks the list as loaded. Adding and toggling then work in
 * memory, matching names without regard to case and keeping a name off one list when it goes to
 * the other. Saving sorts the names and goes through a temporary file, but writes only a list that
 * was loaded before. So a load has to come before a save that is meant to reach the disk.
 */
#include "windows/SocialController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/ProjectValues.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::TempFolder;

// Turned into standard strings so that a whole list can be compared, order included, in one
// expectation.
std::vector<std::string> Names(const std::vector<System::AnsiString>& list) {
    std::vector<std::string> names;
    for (const System::AnsiString& n : list) names.push_back(n.str());
    return names;
}

// A scratch data folder that is the current directory.
struct DataFolder {
    // Has to be declared before here, whose initializer asks it for the path. Members are
    // destroyed in reverse, so here goes first, while the folder object still exists.
    TempFolder folder;
    CurrentFolder here{folder.Path()};
};

TEST(SocialLists, LoadingKeepsValidLinesInFileOrderAndSavingSortsUnderTheHeader) {
    DataFolder data;
    // Two of the six lines survive. The note and the blank line are no names, Bob has 3 letters
    // and the last name has 21, both outside the 4 to 12 allowed.
    data.folder.Write("config/friends.ini", "#a note\r\n\r\nBobby\r\nalice\r\nBob\r\nabcdefghijklmnopqrstu\r\n");
    SocialController social;
    social.LoadFriendList();
    EXPECT_EQ(Names(social.friends.names), (std::vector<std::string>{"Bobby", "alice"}));
    ASSERT_TRUE(social.SaveFriendList());
    // The order is alphabetical without regard to case; by plain byte values the capital B of
    // Bobby would come before alice.
    const std::string expected = std::string(morvane::values::kFriendHeaderFirst) + "\r\n\r\n" +
                                 morvane::values::kFriendHeaderSecond + "\r\n\r\nalice\r\nBobby\r\n";
    EXPECT_EQ(data.folder.Read("config/friends.ini"), expected);
    // The header lines read back as no names.
    social.LoadFriendList();
    EXPECT_EQ(Names(social.friends.names), (std::vector<std::string>{"alice", "Bobby"}));
    // After a good save the temporary file must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(data.folder.PathOf("config/friends.ini.tmp")));
}

TEST(SocialLists, AListNotLoadedInThisRunIsNeverSavedOver) {
    DataFolder data;
    data.folder.Write("config/ignore.ini", "Mallory\r\n");
    {
        SocialController social;  // the run ends in the menus: nothing loaded
        social.AddIgnore("Trudy");
        // Reports success though nothing is written: skipping a list that was not loaded counts as
        // no error.
        EXPECT_TRUE(social.SaveIgnoreList());
    }
    EXPECT_EQ(data.folder.Read("config/ignore.ini"), "Mallory\r\n");
    // A missing file loads as an empty list that may be saved.
    SocialController social;
    social.LoadFriendList();
    // The flag means that the load came to a sure answer, and a file that does not exist is one.
    EXPECT_TRUE(social.friends.loaded);
    social.AddFriend("Alice");
    EXPECT_TRUE(social.SaveFriendList());
    EXPECT_NE(data.folder.Read("config/friends.ini").find("Alice\r\n"), std::string::npos);
}

TEST(SocialLists, LinesMayEndInCrOrLfAlone) {
    struct Row {
        const char* name;
        const char* file;
    };
    // The third file mixes the endings and has none after its last name, which must still be read.
    // A carriage return with a line feed may at worst yield an empty line, and those are dropped.
    const Row rows[] = {
        {"CR alone", "#a note\r\rBobby\ralice\r"},
        {"LF alone", "#a note\n\nBobby\nalice\n"},
        {"mixed", "#a note\r\n\nBobby\ralice"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DataFolder data;
        data.folder.Write("config/ignore.ini", r.file);
        SocialController social;
        social.LoadIgnoreList();
        EXPECT_EQ(Names(social.ignored.names), (std::vector<std::string>{"Bobby", "alice"}));
    }
}

TEST(SocialLists, AFileThatOpensButCannotBeReadIsNotTakenAsAnEmptyList) {
    DataFolder data;
    // A folder at the list's path opens for reading, and every read fails.
    data.folder.MakeFolder("config/friends.ini/x");
    SocialController social;
    // Capturing has to start before the load, or the message would go to the real stderr and be
    // missed.
    testing::internal::CaptureStderr();
    social.LoadFriendList();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Morvane: could not read ./config/friends.ini"),
              std::string::npos);
    EXPECT_FALSE(social.friends.loaded) << "so the logout does not write a short list over it";
    EXPECT_TRUE(social.friends.names.empty());
}

TEST(SocialLists, AFailedSaveReportsAndKeepsTheOldFile) {
    DataFolder data;
    data.folder.Write("config/friends.ini", "Alice\r\n");
    // A folder where the temporary file would go makes the write fail.
    data.folder.MakeFolder("config/friends.ini.tmp/x");
    SocialController social;
    social.LoadFriendList();
    // Makes the list in memory differ from the file, so that an overwrite would show.
    social.AddFriend("Carol");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(social.SaveFriendList());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Morvane: could not save ./config/friends.ini"), std::string::npos);
    // The failure struck the temporary file, before the real one was touched, so Carol is missing
    // and Alice still there.
    EXPECT_EQ(data.folder.Read("config/friends.ini"), "Alice\r\n");
    std::filesystem::remove_all(data.folder.PathOf("config/friends.ini.tmp"));
}

// No file takes part here. Carol starts as ignored; toggling her as a friend under another
// spelling takes her off the first list and puts her on the second, and toggling again removes
// her. A repeated name in other case is not added twice and keeps its first spelling, alan.
TEST(SocialLists, TogglingAndAddingMoveNamesBetweenTheLists) {
    SocialController social;
    social.AddIgnore("Carol");
    social.ToggleFriend("carol");
    EXPECT_FALSE(social.IsIgnored("Carol"));
    EXPECT_TRUE(social.IsFriend("CAROL"));
    social.ToggleFriend("Carol");
    EXPECT_FALSE(social.IsFriend("Carol"));
    social.AddFriend("Zed1");
    social.AddFriend("alan");
    social.AddFriend("Alan");
    // Adding keeps the list in order by itself: Zed1 went in first and still stands last.
    EXPECT_EQ(Names(social.friends.names), (std::vector<std::string>{"alan", "Zed1"}));
}

// A name must have 4 to 12 characters, must not start with the hash that marks a note in the file,
// and may hold no line break, control byte or byte 255. The edges are tested from both sides, 4
// against 3 and 12 against 13.
TEST(SocialLists, NamesTheFileCannotKeepAreRefused) {
    const struct {
        const char* name;
        std::string text;
        bool kept;
    } rows[] = {
        {"four letters", "Anna", true},
        {"twelve letters", "Abcdefghijkl", true},
        {"three letters", "Bob", false},
        {"thirteen letters", "Abcdefghijklm", false},
        {"leading hash", "#anna", false},
        {"a line break", "An\nna", false},
        {"a control byte", std::string("An\x01na"), false},
        {"byte 255", std::string("An\xFFna"), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SocialController social;
        EXPECT_EQ(social.AddFriend(r.text), r.kept);
        EXPECT_EQ(social.IsFriend(r.text), r.kept);
        // The other list must apply the same rule. A name that passed moves over from the friends
        // here; a refused one ends on neither list.
        social.ToggleIgnore(r.text);
        EXPECT_EQ(social.IsIgnored(r.text), r.kept);
    }
}

TEST(SocialLists, EveryOnlineFriendIsListed) {
    SocialController social;
    // Written straight into the list, past the checks of AddFriend, to get more than a hundred
    // entries.
    for (int i = 0; i < 101; ++i) social.friends.names.emplace_back("Friend" + std::to_string(i));
    social.AddOnlineName("Friend7");
    EXPECT_TRUE(social.IsOnline("friend7"));
    // Being a friend is not enough; only a name reported as online counts.
    EXPECT_FALSE(social.IsOnline("Friend8"));
}

// The bytes at even places come first, then those at odd places from the back. From adbc the even
// places give a and b, the odd ones backwards c and d. After that, each run of bytes divisible by
// the multiple is reversed: 3, 5, 6 is first put as 3, 6, 5, and with a multiple of 3 the run 3, 6
// turns round to give 6, 3, 5. A multiple of 1000 is above every byte value, so those rows test
// the reordering alone.
TEST(SocialLists, TheScramblerRebuildsItsText) {
    const struct {
        const char* name;
        std::string stored, plain;
        int multiple;
    } rows[] = {
        {"evens then odds backwards", "adbc", "abcd", 1000},
        {"odd length", "aebdc", "abcde", 1000},
        {"runs of multiples reversed", std::string("\x03\x05\x06", 3), std::string("\x06\x03\x05", 3), 3},
        {"empty", "", "", 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The text is passed as a start and an end pointer, the end not included, so the empty row
        // passes two equal pointers.
        EXPECT_EQ(
            SocialController::UnscrambleString(r.multiple, r.stored.data(), r.stored.data() + r.stored.size()).str(),
            r.plain);
    }
}

}  // namespace
