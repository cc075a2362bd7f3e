/*
 * Checks settings kept in a text file in place of a system registry. WinRegister turns a server
 * and character into slot keys, TRegIniFile turns a section into a key path, and both work on the
 * one RegistryStore, which holds integers and strings in memory and saves them to data/dat014.mdf.
 * Tests write through these classes, look at the file's bytes, and reset the store to make it read
 * the file again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/RegistryStore.h"
#include "data/TRegIniFile.h"
#include "data/WinRegister.h"
#include "tests/support/RegistryWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::test::CurrentFolder;
using morvane::test::RegistryWriter;
using morvane::test::TempFolder;

class RegistryFile : public testing::Test {
protected:
    // The store is a single shared instance, so values left by one test would show up in the next
    // without a reset on both sides.
    void SetUp() override { RegistryStore::Instance().Reset(); }
    void TearDown() override { RegistryStore::Instance().Reset(); }
    // Forgets memory so that the next access reads the file again.
    void Reload() { RegistryStore::Instance().Reset(); }
    std::string StoreFile() const { return folder.Read("data/dat014.mdf"); }

    // BuildKeyPaths comes after the setters because the paths are made from their values. The
    // account name is set to show that it doesn't appear in any path the tests compare.
    WinRegister AnnaOnLocalServer() {
        WinRegister reg;
        reg.SetServerHost("127.0.0.1");
        reg.SetServerPort(8078);
        reg.SetAccountName("secret-account");
        reg.SetCharacterName("Anna");
        reg.BuildKeyPaths();
        return reg;
    }

    TempFolder folder;
    CurrentFolder inFolder{folder.Path()};
};

TEST_F(RegistryFile, SlotPathsForServerAndCharacter) {
    WinRegister reg = AnnaOnLocalServer();
    // Slots run from 1 to 5, and numbers outside give an empty path. The character name is
    // lowered, and without a host the server part drops out while the double backslash stays.
    EXPECT_EQ(reg.GetSlotKey(1), "Software\\Morvane\\127.0.0.1:8078\\\\anna\\inventory");
    EXPECT_EQ(reg.GetSlotKey(5), "Software\\Morvane\\127.0.0.1:8078\\\\anna\\hotkeys");
    EXPECT_EQ(reg.GetSlotKey(0), "");
    EXPECT_EQ(reg.GetSlotKey(6), "");
    WinRegister noHost;
    noHost.SetCharacterName("Anna");
    noHost.BuildKeyPaths();
    EXPECT_EQ(noHost.GetSlotKey(1), "Software\\Morvane\\\\anna\\inventory");
}

TEST_F(RegistryFile, SlotValueLineAsStored) {
    WinRegister reg = AnnaOnLocalServer();
    reg.OpenSlotKey(1);
    reg.WriteSlotValue(5, 12);
    // A stored line is the lower-cased key path, a tab, the item name, a tab and the value. The
    // write reaches the file at once, without a separate save call.
    EXPECT_EQ(StoreFile(), "hkey_current_user\\software\\morvane\\127.0.0.1:8078\\\\anna\\inventory\titem5\t12\n");
    Reload();
    EXPECT_EQ(reg.ReadSlotValue(5), 12);
    EXPECT_EQ(reg.ReadSlotValue(6), -1);
}

TEST_F(RegistryFile, NoOpenKeyReadsDefaultsAndWritesNothing) {
    WinRegister reg = AnnaOnLocalServer();
    EXPECT_EQ(reg.ReadSlotValue(1), -1);
    EXPECT_EQ(reg.ReadSlotText(1), "");
    reg.WriteSlotValue(1, 3);
    reg.WriteSlotText(1, "x");
    EXPECT_FALSE(folder.Exists("data/dat014.mdf"));
    // Closing brings back the state without an open key, so the read after it gives the default
    // again.
    reg.OpenSlotKey(2);
    reg.CloseSlotKey();
    EXPECT_EQ(reg.ReadSlotValue(1), -1);
}

TEST_F(RegistryFile, StringsAndIntegersAreSeparateAndStringsComeLast) {
    WinRegister reg = AnnaOnLocalServer();
    reg.OpenSlotKey(4);
    reg.WriteSlotText(1, "macro");
    reg.WriteSlotValue(2, 7);
    EXPECT_EQ(reg.ReadSlotValue(1), -1);
    EXPECT_EQ(reg.ReadSlotText(2), "");
    std::string file = StoreFile();
    // A leading $ marks a string value. Integers are written first, so item2 stands before item1
    // here.
    EXPECT_LT(file.find("item2\t7\n"), file.find("item1\t$macro\n")) << file;
}

TEST_F(RegistryFile, EscapedTextSurvivesReload) {
    WinRegister reg = AnnaOnLocalServer();
    reg.OpenSlotKey(4);
    const std::string text = "a\tb\nc\\d\\";
    reg.WriteSlotText(1, text);
    // Tab, line break and backslash are stored as two-character escapes, because raw ones would
    // break the line format.
    EXPECT_NE(StoreFile().find("\t$a\\tb\\nc\\\\d\\\\\n"), std::string::npos) << StoreFile();
    Reload();
    EXPECT_EQ(reg.ReadSlotText(1), text);
}

TEST_F(RegistryFile, TextIsKeptUpToNul) {
    WinRegister reg = AnnaOnLocalServer();
    reg.OpenSlotKey(4);
    // The explicit length of 5 carries the NUL and the text behind it into the store, so the cut
    // to "ab" is the store's doing.
    reg.WriteSlotText(1, System::AnsiString("ab\0cd", 5));
    Reload();
    EXPECT_EQ(reg.ReadSlotText(1), "ab");
}

TEST_F(RegistryFile, KeysLowerOnlyAsciiLetters) {
    WinRegister reg;
    // 0xC4 is a letter in the Windows code page but not in ASCII, so it must stay as it is in the
    // key.
    reg.SetCharacterName("\xC4sa");
    reg.BuildKeyPaths();
    reg.OpenSlotKey(1);
    reg.WriteSlotValue(1, 1);
    EXPECT_NE(StoreFile().find("\\\\\xC4sa\\inventory\titem1\t1"), std::string::npos) << StoreFile();
}

TEST_F(RegistryFile, LineBreaksInKeysCannotSplitLines) {
    WinRegister reg;
    reg.SetServerHost("evil\nhost");
    reg.SetCharacterName(System::AnsiString("a\rb\0c", 5));
    reg.BuildKeyPaths();
    reg.OpenSlotKey(1);
    reg.WriteSlotValue(1, 5);
    reg.WriteSlotValue(2, 6);
    std::string file = StoreFile();
    // Line breaks and NUL in a key become question marks, so two values give exactly two lines.
    // The port was never set and appears as 0.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2) << file;
    EXPECT_EQ(file.find('\r'), std::string::npos);
    EXPECT_NE(file.find("evil?host:0\\\\a?b?c\\inventory\titem1\t5\n"), std::string::npos) << file;
}

TEST_F(RegistryFile, OutOfRangeSlotUsesTheEmptyPath) {
    WinRegister reg = AnnaOnLocalServer();
    // Slot 9 has no path, so the value goes directly under the root key.
    reg.OpenSlotKey(9);
    reg.WriteSlotValue(1, 4);
    EXPECT_EQ(StoreFile(), "hkey_current_user\titem1\t4\n");
}

struct ParseCase {
    const char* name;
    std::string line;
    std::string key;
    int integer;
};

TEST_F(RegistryFile, FileLines) {
    const ParseCase cases[] = {
        {"LastTabSplits", "a\tb\tc", "a\tb", 0},
        {"AtoiReadsLeadingNumber", "k\t  -12xyz", "k", -12},
        {"PlusSign", "k\t+7", "k", 7},
        {"CarriageReturnDropped", "k\t9\r", "k", 9},
        {"Saturates", "k\t99999999999", "k", 2147483647},
    };
    for (const ParseCase& c : cases) {
        RegistryStore store;
        // Lines without a tab are skipped, which leaves one entry per row. The split is at the
        // last tab, so a key may contain tabs but a raw value may not.
        store.Parse(c.line + "\nno tab here\n\n");
        ASSERT_EQ(store.integers.size(), 1u) << c.name;
        EXPECT_EQ(store.integers.begin()->first, c.key) << c.name;
        EXPECT_EQ(store.integers.begin()->second, c.integer) << c.name;
    }
    // An unknown escape such as \x and a lone backslash at the end are kept unchanged.
    EXPECT_EQ(RegistryStore::Unescape("a\\tb\\nc\\\\d\\x\\"), "a\tb\nc\\dx\\");
}

TEST_F(RegistryFile, LaterLinesWin) {
    RegistryWriter().Integer("k", 1).Integer("k", 2).String("k", "s").Write(folder.PathOf("data/dat014.mdf"));
    Registry::TRegIniFile file("");
    RegistryStore& store = RegistryStore::Instance();
    store.EnsureLoaded();
    // Integers and strings live in separate maps, so the string k doesn't replace the integer k.
    EXPECT_EQ(store.integers["k"], 2);
    EXPECT_EQ(store.strings["k"], "s");
}

TEST_F(RegistryFile, OlderFileIsMovedToTheNewName) {
    // The file lies under another name in the current folder. The first read must find its value
    // and leave the data under data/dat014.mdf only.
    RegistryWriter().Integer("hkey_current_user\\old\titem1", 33).Write(folder.PathOf("pellory-registry.txt"));
    Registry::TRegIniFile file("Old");
    EXPECT_EQ(file.ReadInteger("", "Item1", -1), 33);
    EXPECT_FALSE(folder.Exists("pellory-registry.txt"));
    EXPECT_TRUE(folder.Exists("data/dat014.mdf"));
}

TEST_F(RegistryFile, SectionPathsOfTheKeyFile) {
    Registry::TRegIniFile file("Software\\Morvane");
    EXPECT_EQ(file.SectionPath(""), "HKEY_CURRENT_USER\\Software\\Morvane");
    EXPECT_EQ(file.SectionPath("Sub"), "HKEY_CURRENT_USER\\Software\\Morvane\\Sub");
    // Setting the root that is already in use keeps the opened path, while a different root clears
    // it. A root without a known name is written as a decimal number: 0x80000002 is 2147483650.
    file.SetRootKey(Registry::TRegIniFile::kCurrentUser);
    EXPECT_EQ(file.fileName, "Software\\Morvane");
    file.SetRootKey(0x80000002u);
    EXPECT_EQ(file.SectionPath("Sub"), "HKEY_2147483650\\Sub");
    EXPECT_EQ(file.fileName, "");
}

TEST_F(RegistryFile, UnchangedValueIsNotRewrittenUnlessTheFileLags) {
    WinRegister reg = AnnaOnLocalServer();
    reg.OpenSlotKey(1);
    reg.WriteSlotValue(1, 1);
    reg.WriteSlotText(2, "t");
    // With the file gone, any save would create it again. Its absence after the two writes proves
    // that equal values cause no save.
    std::filesystem::remove(folder.PathOf("data/dat014.mdf"));
    reg.WriteSlotValue(1, 1);
    reg.WriteSlotText(2, "t");
    EXPECT_FALSE(folder.Exists("data/dat014.mdf"));
    // A folder with content now occupies the temporary file's path, so the next save fails and
    // memory holds 2 while the file does not. Once the folder is gone, writing the same 2 must
    // still save, because the file lags behind memory.
    folder.MakeFolder("data/dat014.mdf.tmp/x");
    testing::internal::CaptureStderr();
    reg.WriteSlotValue(1, 2);
    testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(folder.PathOf("data/dat014.mdf.tmp"));
    reg.WriteSlotValue(1, 2);
    EXPECT_NE(StoreFile().find("\titem1\t2\n"), std::string::npos) << StoreFile();
}

TEST_F(RegistryFile, FailedSaveKeepsMemoryAndOldFile) {
    WinRegister reg = AnnaOnLocalServer();
    reg.OpenSlotKey(1);
    reg.WriteSlotValue(1, 1);
    folder.MakeFolder("data/dat014.mdf.tmp/x");
    testing::internal::CaptureStderr();
    reg.WriteSlotValue(1, 2);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Morvane: could not write ./data/dat014.mdf"), std::string::npos) << said;
    // Memory takes the new value although the save failed, and the file on disk still holds the
    // previous one in full.
    EXPECT_EQ(reg.ReadSlotValue(1), 2);
    EXPECT_NE(StoreFile().find("\titem1\t1\n"), std::string::npos);
}

}  // namespace
