/*
 * Covers the string list: splitting and joining text, edits by index, lookup and sorting by the
 * collation, and loading and saving files. The save tests work in a temporary folder and look at
 * the folder as well as the file, because a save must replace the old contents completely or not
 * at all and leave no extra file behind. Small helpers build a list, copy it out for comparison
 * and check the type and text of an error.
 */
#include "runtime/classes/TStringList.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "runtime/classes/ClassesErrors.h"
#include "runtime/system/Sysutils.h"
#include "tests/support/TempFolder.h"

using System::AnsiString;

namespace {

using morvane::test::TempFolder;

// Copies the items into plain strings, so a whole list can be compared at once and is printed in
// full on a mismatch.
std::vector<std::string> Lines(const Classes::TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i).str());
    return out;
}

Classes::TStringList ListOf(const std::vector<const char*>& items) {
    Classes::TStringList list;
    for (const char* item : items) list.Add(item);
    return list;
}

// Catches only the named error type; an error of an unrelated type passes through and fails the
// test. Returning without an error is a failure too.
template <typename Error>
void ExpectError(const std::function<void()>& call, const AnsiString& message) {
    try {
        call();
        ADD_FAILURE() << "no error for " << message.str();
    } catch (const Error& e) {
        EXPECT_EQ(e.Message, message);
    }
}

// The text is a view with its own length, so a case can hold a zero byte.
struct SetTextCase {
    const char* name;
    std::string_view text;
    std::vector<std::string> lines;
};

// CR, LF and the pair CR LF each end one line, but LF CR is two breaks: "a\n\rb" gives a, an empty
// line and b. A break at the very end adds no further line. The StopsAtNul text is 6 bytes long,
// and the c after its zero byte must not appear.
const SetTextCase kSetTexts[] = {
    {"CrLfThenLf", "a\r\nb\n", {"a", "b"}},
    {"LfCrEndsALineAndAnEmptyOne", "a\n\rb", {"a", "", "b"}},
    {"ThreeLineFeeds", "\n\n\n", {"", "", ""}},
    {"LoneCr", "a\rb\r", {"a", "b"}},
    {"NoFinalBreak", "a\r\nlast", {"a", "last"}},
    {"Empty", "", {}},
    {"StopsAtNul", std::string_view("a\nb\0c\n", 6), {"a", "b"}},
    {"CrCrLf", "a\r\r\n", {"a", ""}},
};

TEST(TStringList, SetText) {
    for (const auto& c : kSetTexts) {
        // Starts with an old item, so each case also shows that SetText replaces the contents
        // instead of adding to them.
        Classes::TStringList list = ListOf({"old"});
        list.SetText(AnsiString(c.text));
        EXPECT_EQ(Lines(list), c.lines) << c.name;
    }
}

TEST(TStringList, GetTextEndsEveryLine) {
    EXPECT_EQ(ListOf({}).GetText(), "");
    // One empty item still gives a line break, which keeps it distinct from an empty list.
    EXPECT_EQ(ListOf({""}).GetText(), "\r\n");
    EXPECT_EQ(ListOf({"a", "b"}).GetText(), "a\r\nb\r\n");
}

TEST(TStringList, EditingAndBadIndexes) {
    Classes::TStringList list = ListOf({"a", "c"});
    list.Insert(1, "b");
    list.Insert(3, "d");
    list.Delete(0);
    // The inserts give a, b, c, d, the delete leaves b, c, d, and swapping the ends gives d, c, b.
    list.Exchange(0, 2);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"d", "c", "b"}));
    list.Get(1) = "C";
    EXPECT_EQ(list.Get(1), "C");

    // With three items, 3 would still be a valid place to insert, so 4 is the first bad index;
    // Delete already fails at 3.
    ExpectError<Classes::EStringListError>([&] { list.Insert(4, "x"); }, "List index out of bounds (4)");
    ExpectError<Classes::EStringListError>([&] { list.Delete(3); }, "List index out of bounds (3)");
    ExpectError<Classes::EStringListError>([&] { (void)list.Get(-1); }, "List index out of bounds (-1)");
    // The first index is checked first, and named.
    ExpectError<Classes::EStringListError>([&] { list.Exchange(7, -2); }, "List index out of bounds (7)");
    ExpectError<Classes::EStringListError>([&] { list.Exchange(0, -2); }, "List index out of bounds (-2)");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"d", "C", "b"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TStringList, IndexOfUsesTheCollation) {
    const Classes::TStringList list = ListOf({"co-op", "hello", "Hello"});
    // Case is ignored and the first match wins, so hello at 1 is found before Hello at 2.
    EXPECT_EQ(list.IndexOf("HELLO"), 1);
    EXPECT_EQ(list.IndexOf("coop"), -1);  // the hyphen count tells them apart
    EXPECT_EQ(list.IndexOf("co-op"), 0);
    // An accented letter is not equal to its plain form, although case is ignored.
    EXPECT_EQ(list.IndexOf("h\xE9llo"), -1);
}

TEST(TStringList, SortOrdersByTheCollation) {
    Classes::TStringList list = ListOf({"b", "A", "a", "C"});
    list.Sort();
    const auto lines = Lines(list);
    ASSERT_EQ(lines.size(), 4u);
    // A and a collate as equal, so this test accepts either order.
    EXPECT_TRUE((lines[0] == "A" && lines[1] == "a") || (lines[0] == "a" && lines[1] == "A"));
    EXPECT_EQ(lines[2], "b");
    EXPECT_EQ(lines[3], "C");

    // A longer list: every neighbour pair in order, nothing lost.
    Classes::TStringList names = ListOf({"Zed", "10", "9", "~x", "\xC4rger", "anna", "co-op", "coop", "Bob", "bob", "",
                                         "\xE9t\xE9", "ete", "Ete", "z", "0"});
    const int count = names.Count();
    names.Sort();
    ASSERT_EQ(names.Count(), count);
    for (int i = 1; i < count; ++i) {
        // Neighbours may compare as equal, so the check allows 0. Names that differ only in case,
        // such as Bob and bob, need that.
        EXPECT_LE(Sysutils::AnsiCompareText(names.Get(i - 1), names.Get(i)), 0) << i;
    }
    EXPECT_NE(names.IndexOf("\xC4rger"), -1);
}

// The order among equal strings is part of the expected result. The input has b, B, b in that
// order, and a stable sort would keep it, but the result must be b, b, B. Replacing the algorithm
// with a library sort could break this while the collation test above still passes.
TEST(TStringList, SortIsTheOldQuicksortStepForStep) {
    // Equal-collating strings keep the order the old sort gave them.
    Classes::TStringList list = ListOf({"b", "B", "a", "A", "b"});
    list.Sort();
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "A", "b", "b", "B"}));
}

TEST(TStringList, LoadAndSave) {
    TempFolder folder;
    const AnsiString name = folder.PathOf("list.txt").c_str();
    ListOf({"one", "", "three"}).SaveToFile(name);
    // The empty item is written as a line of its own, so it survives loading the file again.
    EXPECT_EQ(folder.Read("list.txt"), "one\r\n\r\nthree\r\n");

    // The stale item must be gone after the load, which replaces the list.
    Classes::TStringList loaded = ListOf({"stale"});
    loaded.LoadFromFile(name);
    EXPECT_EQ(Lines(loaded), (std::vector<std::string>{"one", "", "three"}));

    const AnsiString missing = folder.PathOf("missing.txt").c_str();
    ExpectError<Classes::EFOpenError>([&] { loaded.LoadFromFile(missing); }, "Cannot open file " + missing);
    EXPECT_EQ(loaded.Count(), 3);  // a failed load leaves the list
}

TEST(TStringList, SaveKeepsPermissionsAndLeavesNoScratchFile) {
    TempFolder folder;
    const std::string path = folder.Write("list.txt", "old\r\n");
    // Sets a mode that a newly created file would not usually get, so the check below shows that
    // the save carried the old mode over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ListOf({"new"}).SaveToFile(path.c_str());
    EXPECT_EQ(folder.Read("list.txt"), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Counts the folder's entries; a scratch file left behind would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(TStringList, SaveThroughALinkReplacesTheFileItPointsAt) {
    TempFolder folder;
    const std::string real = folder.Write("real.txt", "old\r\n");
    std::filesystem::create_symlink(real, folder.PathOf("link.txt"));
    ListOf({"new"}).SaveToFile(folder.PathOf("link.txt").c_str());
    // The link itself must survive. Putting the new file at the link's own path would turn the
    // link into a regular file and leave real.txt with the old text.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.PathOf("link.txt")));
    EXPECT_EQ(folder.Read("real.txt"), "new\r\n");
}

// A full disk part way through the save must not cost the old contents.
TEST(TStringList, FailedSaveKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Write("friends.txt", "alice\r\nbob\r\n");
    Classes::TStringList big;
    // Each line takes 31 characters and a two-byte break, so the file would need 33000 bytes, far
    // over the limit of 100 set below.
    for (int i = 0; i < 1000; ++i) big.Add("a long name that fills the disk");

    std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing us
    // The limit holds for the whole process, so the old values are saved here and put back right
    // after the save.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, which lets an ordinary process raise
    // the soft one again.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const AnsiString name = path.c_str();
    ExpectError<Classes::EFCreateError>([&] { big.SaveToFile(name); }, "Cannot create file " + name);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(folder.Read("friends.txt"), "alice\r\nbob\r\n");
    // The partly written scratch file must be removed on failure too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(TStringList, SaveWhereNoFileCanBe) {
    TempFolder folder;
    folder.MakeFolder("taken");
    // One path lies in folders that don't exist, the other is itself a folder. Both must give the
    // same error as any file that can't be created.
    for (const char* relative : {"no/such/folder/x.txt", "taken"}) {
        const AnsiString name = folder.PathOf(relative).c_str();
        ExpectError<Classes::EFCreateError>([&] { ListOf({"x"}).SaveToFile(name); }, "Cannot create file " + name);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.PathOf("taken")));
    // Only the folder made above may remain: the failed saves must neither create the missing
    // parents nor leave a scratch file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
