#include "runtime/win32/SystemInfo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kVolumeSerial = 0x0C3A5F17;
constexpr DWORD kMaxComponentLength = 255;
constexpr char kFileSystem[] = "NTFS";
constexpr char kComputerName[] = "MORVANE";
constexpr DWORD kComputerNameSize = sizeof(kComputerName);  // with its NUL

}  // namespace

BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
    if (volumeName != nullptr && volumeNameSize > 0) volumeName[0] = '\0';
    if (serialNumber != nullptr) *serialNumber = kVolumeSerial;
    if (maxComponentLength != nullptr) *maxComponentLength = kMaxComponentLength;
    if (fileSystemFlags != nullptr) *fileSystemFlags = 0;
    if (fileSystemName != nullptr && fileSystemNameSize > 0) {
        const std::size_t n = std::min<std::size_t>(std::strlen(kFileSystem), fileSystemNameSize - 1);
        std::memcpy(fileSystemName, kFileSystem, n);
        fileSystemName[n] = '\0';
    }
    return TRUE;
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
    if (buffer != nullptr && size != nullptr && *size >= kComputerNameSize) {
        std::memcpy(buffer, kComputerName, kComputerNameSize);
        *size = kComputerNameSize - 1;
        return TRUE;
    }
    if (size != nullptr) *size = kComputerNameSize;
    return FALSE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    // The data folder is the current directory, which "." names.
    if (buffer == nullptr || size < 2) return 2;
    buffer[0] = '.';
    buffer[1] = '\0';
    return 1;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int count, LPWSTR target, int capacity) {
    if (source == nullptr) return 0;
    if (count < 0) count = static_cast<int>(std::strlen(source)) + 1;
    if (target == nullptr || capacity == 0) return count;
    if (capacity < count) return 0;
    for (int i = 0; i < count; ++i) target[i] = static_cast<WCHAR>(static_cast<unsigned char>(source[i]));
    return count;
}
