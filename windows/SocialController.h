#pragma once
// The player's friend and ignore lists, kept in two text files of the data
// folder, the friends the server reports online, and the window that shows
// either list.

#include <string>
#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/ScrollModel.h"
#include "windows/WindowDrag.h"

class SocialController {
public:
    static constexpr char kFriendFile[] = "./config/friends.ini";
    static constexpr char kIgnoreFile[] = "./config/ignore.ini";

    SocialController();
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

    // The window. button: 0 left, 1 other; others are ignored.
    void OpenWindow();
    void CloseWindow();
    void OnTimer();
    void OnMouseClick(int x, int y, int button);
    void OnMouseMove(int x, int y);
    void StopDragging();
    int GetScrollOffset() const { return scroll.topRow; }
    int GetScrollbarPosition() const { return scroll.thumbOffset; }
    // The list the window shows.
    const std::vector<System::AnsiString>& Shown() const { return listMode == 0 ? friends.names : ignored.names; }
    int ShownCount() const { return static_cast<int>(Shown().size()); }
    // The router's buttons, edges included.
    bool OnAddButton(int px, int py) const { return OnButton(px, py, 48, 138); }
    bool OnCloseButton(int px, int py) const { return OnButton(px, py, 144, 234); }

    static constexpr int kWidth = 284, kHeight = 290;
    static constexpr int kVisibleRows = 12;
    static const ScrollNumbers kScroll;
    static const DragLimits kDrag;

    struct List {
        std::vector<System::AnsiString> names;
        // Set by a load that read the file or found none; only such a list
        // is saved, so a failed read never empties the file.
        bool loaded = false;
    };
    List friends, ignored;
    std::vector<System::AnsiString> onlineNames;
    unsigned char closeHover = 0, addHover = 0;
    unsigned char open = 0;  // the window is shown
    int hoveredRow = -1;     // the drawn row under the pointer
    int x = 333, y = 13;     // kept across openings; only dragging moves it
    System::AnsiString title;
    int listMode = 0;  // 0 the friends, 1 the ignored names
    ScrollModel scroll;
    WindowDrag drag;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool OnButton(int px, int py, int left, int right) const {
        return px >= x + left && px <= x + right && py >= y + 253 && py <= y + 279;
    }
    // The drawn row under (px, py), counted from the top row, or -1.
    int RowAt(int px, int py) const;
    static void Load(List& list, const char* path);
    static bool Save(List& list, const char* path, const System::AnsiString& first, const System::AnsiString& second);
    static void Toggle(List& into, List& from, const System::AnsiString& name);
    static bool Add(List& into, List& from, const System::AnsiString& name);
};
