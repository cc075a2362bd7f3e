/*
 * Stores numbered values per character in five slots, each under its own path. BuildKeyPaths must
 * run after the host, account and character are set and before a slot is opened, as it fills the
 * paths and the value prefix. Reads and writes then go to the one open slot until it is closed or
 * another is opened.
 */
#include "data/WinRegister.h"

using System::AnsiString;

namespace {

AnsiString AsciiLower(const AnsiString& text) {
    std::string out(text.view());
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return AnsiString(std::move(out));
}

constexpr const char* kSlotNames[5] = {"inventory", "spells", "skills", "macros", "hotkeys"};

}  // namespace

WinRegister::WinRegister() : rootPath("Software\\Morvane"), serverPort("0") {}

void WinRegister::BuildKeyPaths() {
    separator = "\\";
    valuePrefix = "item";
    serverHost = AsciiLower(serverHost);
    accountName = AsciiLower(accountName);
    characterName = AsciiLower(characterName);
    keyPath = rootPath;
    // Without a host the host and port segment is left out, and the account follows the root path
    // directly.
    if (!serverHost.IsEmpty()) keyPath += separator + serverHost + ":" + serverPort;
    keyPath += separator + accountName + separator + characterName + separator;
    for (int i = 0; i < 5; ++i) slotPaths[i] = keyPath + kSlotNames[i];
}

AnsiString WinRegister::GetSlotKey(int slot) const {
    return slot >= 1 && slot <= 5 ? slotPaths[slot - 1] : AnsiString();
}

void WinRegister::OpenSlotKey(int slot) {
    openKey.reset();
    currentSlotPath = GetSlotKey(slot);
    openKey = std::make_unique<Registry::TRegIniFile>(currentSlotPath);
    // This is already the root of a new object, so the call keeps the slot path in place.
    openKey->SetRootKey(Registry::TRegIniFile::kCurrentUser);
}

void WinRegister::CloseSlotKey() { openKey.reset(); }

// Does nothing without an open slot, and exceptions end here, so callers get no sign of a failed
// write.
void WinRegister::WriteSlotValue(int n, int value) {
    if (!openKey) return;
    try {
        openKey->WriteInteger(AnsiString(), valuePrefix + AnsiString(n), value);
    } catch (...) {
    }
}

// No open slot, no stored value and an exception all give -1, the same as a stored -1.
int WinRegister::ReadSlotValue(int n) {
    if (!openKey) return -1;
    try {
        return openKey->ReadInteger(AnsiString(), valuePrefix + AnsiString(n), -1);
    } catch (...) {
        return -1;
    }
}

void WinRegister::WriteSlotText(int n, const AnsiString& text) {
    if (!openKey) return;
    try {
        openKey->WriteString(AnsiString(), valuePrefix + AnsiString(n), text);
    } catch (...) {
    }
}

AnsiString WinRegister::ReadSlotText(int n) {
    if (!openKey) return AnsiString();
    try {
        return openKey->ReadString(AnsiString(), valuePrefix + AnsiString(n), AnsiString());
    } catch (...) {
        return AnsiString();
    }
}
