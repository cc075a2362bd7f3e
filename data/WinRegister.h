#pragma once
// Per-server, per-character layout slots (inventory, spells, skills, macros,
// hotkeys) under registry-style keys. Every failure of the store is
// swallowed: reads then answer -1 or the empty text.

#include <memory>

#include "data/TRegIniFile.h"
#include "runtime/system/AnsiString.h"

class WinRegister {
public:
    WinRegister();

    void SetServerHost(const System::AnsiString& host) { serverHost = host; }
    void SetServerPort(int port) { serverPort = System::AnsiString(port); }
    // The account never becomes part of a path.
    void SetAccountName(const System::AnsiString&) {}
    void SetCharacterName(const System::AnsiString& name) { characterName = name; }

    void BuildKeyPaths();
    System::AnsiString GetSlotKey(int slot) const;
    void OpenSlotKey(int slot);
    void CloseSlotKey();
    void WriteSlotValue(int n, int value);
    int ReadSlotValue(int n);
    void WriteSlotText(int n, const System::AnsiString& text);
    System::AnsiString ReadSlotText(int n);

    std::unique_ptr<Registry::TRegIniFile> openKey;
    System::AnsiString rootPath;
    System::AnsiString keyPath;
    System::AnsiString slotPaths[5];
    System::AnsiString valuePrefix;
    System::AnsiString separator;
    System::AnsiString currentSlotPath;
    System::AnsiString serverHost;
    System::AnsiString serverPort;
    System::AnsiString accountName;
    System::AnsiString characterName;
};
