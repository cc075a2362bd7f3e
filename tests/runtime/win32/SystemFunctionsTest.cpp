#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/win32/HandleTable.h"
#include "runtime/win32/LastError.h"
#include "runtime/win32/Mutexes.h"
#include "runtime/win32/SystemInfo.h"
#include "runtime/win32/TextBlocks.h"

namespace morvane::legacy {
namespace {

TEST(Mutexes, ANameIsInUseUntilEveryHandleIsClosed) {
    HANDLE first = CreateMutexA(nullptr, TRUE, "MorvaneTestMutex");
    EXPECT_EQ(GetLastError(), 0u);
    // An existing name still yields a usable handle; only the last error tells the caller. It has
    // to be read before the next create, which sets it again, to 0 for a new name.
    HANDLE second = CreateMutexA(nullptr, FALSE, "MorvaneTestMutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexA(nullptr, FALSE, "OtherMutex");
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(nullptr));
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_FALSE(CloseHandle(nullptr));
    // Both handles to the name are closed by now, so it counts as new.
    HANDLE again = CreateMutexA(nullptr, FALSE, "MorvaneTestMutex");
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_TRUE(CloseHandle(other));
    EXPECT_FALSE(CloseHandle(other));  // closed before: refused, not freed twice
    // A null name counts as the empty name.
    HANDLE unnamed = CreateMutexA(nullptr, FALSE, nullptr);
    HANDLE empty = CreateMutexA(nullptr, FALSE, "");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(unnamed);
    CloseHandle(empty);
}

TEST(SystemInfo, VolumeInformationIsTheSameOnEveryMachine) {
    char name[8] = "junk";
    char fs[8] = "xxxxxxx";
    DWORD serial = 0, length = 0, flags = 7;
    EXPECT_TRUE(GetVolumeInformationA("C:\\", name, sizeof name, &serial, &length, &flags, fs, sizeof fs));
    EXPECT_STREQ(name, "");
    EXPECT_EQ(serial, 0x0C3A5F17u);
    EXPECT_EQ(length, 255u);
    EXPECT_EQ(flags, 0u);
    EXPECT_STREQ(fs, "NTFS");
    // Room for two characters and the terminator: "NTFS" is cut to "NT" and the call still
    // succeeds. Null outputs are skipped.
    char small[3] = "zz";
    EXPECT_TRUE(GetVolumeInformationA(nullptr, nullptr, 0, nullptr, nullptr, nullptr, small, sizeof small));
    EXPECT_STREQ(small, "NT");
}

TEST(SystemInfo, ComputerNameNeedsEightBytes) {
    char buffer[16] = {};
    // "MORVANE" has 7 letters and needs 8 bytes with its terminator. On failure size receives the
    // 8 bytes needed; on success it receives the length, 7, without the terminator.
    DWORD size = 7;
    EXPECT_FALSE(GetComputerNameA(buffer, &size));
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(buffer, "");
    size = 8;
    EXPECT_TRUE(GetComputerNameA(buffer, &size));
    EXPECT_EQ(size, 7u);
    EXPECT_STREQ(buffer, "MORVANE");
    EXPECT_FALSE(GetComputerNameA(nullptr, nullptr));
}

TEST(SystemInfo, CurrentDirectoryIsTheDataFolder) {
    char buffer[4] = "abc";
    // Too small a buffer stays untouched and the result is the size needed, terminator included.
    // When the text fits, the result is its length without the terminator.
    EXPECT_EQ(GetCurrentDirectoryA(1, buffer), 2u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetCurrentDirectoryA(2, buffer), 1u);
    EXPECT_STREQ(buffer, ".");
}

TEST(SystemInfo, MultiByteToWideCharWidensEachByte) {
    WCHAR out[4] = {9, 9, 9, 9};
    // A length of -1 means up to and including the terminator, so "ab" gives 3 and the fourth
    // element keeps its 9. An output size of 0 only asks for the count.
    EXPECT_EQ(MultiByteToWideChar(0, 0, "ab", -1, out, 4), 3);
    EXPECT_EQ(out[0], u'a');
    EXPECT_EQ(out[1], u'b');
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(MultiByteToWideChar(0, 0, "ab", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(0, 0, "abc", 3, out, 0), 3);
    WCHAR tight[2] = {5, 5};
    // Three characters do not fit in two elements: the result is 0 and nothing is written, not
    // even the part that fits.
    EXPECT_EQ(MultiByteToWideChar(0, 0, "abc", 3, tight, 2), 0);
    EXPECT_EQ(tight[0], 5);
    EXPECT_EQ(MultiByteToWideChar(0, 0, nullptr, 3, out, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(0, 0, "\xE9", 1, out, 4), 1);
    // The byte must widen without its sign: 0xE9, not 0xFFE9.
    EXPECT_EQ(out[0], 0xE9);
}

TEST(TextBlocks, HoldACopyWithItsTerminatorAndReuseFreedHandles) {
    HGLOBAL a = MakeTextGlobal("first");
    HGLOBAL b = MakeTextGlobal(std::string_view("x\0y", 3));
    ASSERT_NE(GlobalLock(a), nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(a)), "first");
    // The explicit length of 3 keeps the zero inside the text. The five bytes compared are those
    // three and two zeros after them.
    EXPECT_EQ(std::memcmp(GlobalLock(b), "x\0y\0", 5), 0);
    EXPECT_TRUE(GlobalUnlock(a));
    EXPECT_FALSE(GlobalUnlock(nullptr));
    FreeTextGlobal(a);
    // A second free, a null handle and an index that was not given out must all be ignored.
    FreeTextGlobal(a);
    FreeTextGlobal(nullptr);
    FreeTextGlobal(HandleValue(1000));
    EXPECT_EQ(GlobalLock(a), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalLock(HandleValue(1000)), nullptr);
    HGLOBAL c = MakeTextGlobal("");
    // The freed handle is used again for the next block.
    EXPECT_EQ(c, a);
    EXPECT_EQ(std::memcmp(GlobalLock(c), "\0\0", 2), 0);
    FreeTextGlobal(b);
    FreeTextGlobal(c);
}

}  // namespace
}  // namespace morvane::legacy
