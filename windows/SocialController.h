#pragma once
// The player's friend and ignore lists, kept in two text files of the data
// folder, the friends the server reports online, and the window that shows
// either list.

#include <string>
#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class SocialController {
public:
    static constexpr char kFriendFile[] = "./config/friends.ini";
    static constexpr char kIgnoreFile[] = "./config/ignore.ini";

    SocialController() = default;
    // The lists are saved once more at program end.
    ~SocialController();
    SocialController(const SocialController&) = delete;
    SocialController& operator=(const SocialController&) = delete;

    // A name the files can keep: 4 to 12 bytes, not starting with '#'.
    static bool IsValidName(const System::AnsiString& name);
    // A name a player may put on a list: valid, and without control bytes or
    // byte 255, which would break the file's lines or the chat box.
    static bool IsStorableName(const System::AnsiString& name);
    // The program's text scrambler: the even bytes in order, then the odd
    // ones backwards; then every run of bytes that are multiples of
    // `multiple` reversed in place.
    static System::AnsiString UnscrambleString(int multiple, const char* first, const char* end);

    void LoadFriendList();
    void LoadIgnoreList();
    // False when the file could not be written; a list that was not loaded
    // in this run, or failed to load, is not written over.
    bool SaveFriendList();
    bool SaveIgnoreList();

    void ToggleFriend(System::AnsiString name);
    void ToggleIgnore(System::AnsiString name);
    // False when the name was refused (the player is told).
    bool AddFriend(System::AnsiString name);
    bool AddIgnore(System::AnsiString name);
    bool IsFriend(const System::AnsiString& name) const;
    bool IsIgnored(const System::AnsiString& name) const;

    // The names the server reports online, replaced whole by each report.
    void ClearOnlineNames() { onlineNames.clear(); }
    void AddOnlineName(System::AnsiString name);
    bool IsOnline(const System::AnsiString& name) const;

    // Hover inside the window; for now it only notes what it heard.
    void OnMouseMove(int x, int y) { moves.Hear(x, y); }
    void OnTimer();
    void OpenWindow() { open = 1; }
    void CloseWindow();
    void StopDragging() {}

    struct List {
        std::vector<System::AnsiString> names;
        // Set by a load that read the file or found none; only such a list
        // is saved, so a failed read never empties the file.
        bool loaded = false;
    };
    List friends, ignored;
    std::vector<System::AnsiString> onlineNames;
    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    System::AnsiString title;
    int listMode = 0;  // 0 the friends, 1 the ignored names

private:
    static void Load(List& list, const char* path);
    static bool Save(List& list, const char* path, const System::AnsiString& first, const System::AnsiString& second);
    static void Toggle(List& into, List& from, const System::AnsiString& name);
    static bool Add(List& into, List& from, const System::AnsiString& name);
};
