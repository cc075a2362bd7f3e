/*
 * Keeps two name lists, friends and ignored, and runs the window that shows one of them at a time.
 * Loading reads a text file line by line and marks the list as loaded; saving does nothing without
 * that mark, so a load has to come first. Adding a name to one list, or toggling it there, takes
 * it off the opposite one. Names are compared without regard to the case of A to Z. Presses and
 * moves of the mouse are turned into drawn rows, to which the scroll position is added to reach a
 * list entry.
 */
#include "windows/SocialController.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/Edits.h"
#include "runtime/classes/TStringList.h"
#include "runtime/ProjectValues.h"
#include "windows/WindowEdits.h"
#include "world/GfxController.h"

using System::AnsiString;
namespace values = morvane::values;

namespace {

constexpr std::size_t kShortestName = 4, kLongestName = 12;
constexpr int kRefusalKind = 3;
constexpr int kChatEdit = 11, kAmountEdit = 13, kBoardSubjectEdit = 20, kBoardBodyEdit = 21;
constexpr int kRowHeight = 16, kRowsTop = 47;

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// Only A to Z are folded, by plain arithmetic; bytes from 128 up stay as they are, so the result
// does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool Same(const AnsiString& a, const AnsiString& b) { return Lower(a.str()) == Lower(b.str()); }

// The last matching entry, scanning from the end, or -1.
int FindFromEnd(const std::vector<AnsiString>& names, const AnsiString& name) {
    // Loading keeps repeated names, so of several copies the last is the one found, and the one a
    // toggle erases.
    for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i)
        if (Same(names[static_cast<std::size_t>(i)], name)) return i;
    return -1;
}

// Being stable, the sort leaves names that differ only in case in their former order.
void SortNames(std::vector<AnsiString>& names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const AnsiString& a, const AnsiString& b) { return Lower(a.str()) < Lower(b.str()); });
}

// The stored form of a header line, made while compiling: the scrambler's
// second step undoes itself, the first is undone by putting the bytes back
// at their even and odd places.
template <std::size_t N>
constexpr std::array<char, N - 1> Scramble(const char (&text)[N], int multiple) {
    // N counts the literal's closing zero, which is not stored.
    constexpr std::size_t n = N - 1;
    std::array<char, n> runs{};
    for (std::size_t i = 0; i < n; ++i) runs[i] = text[i];
    // Without the cast a byte such as 200 would be -56 where char is signed, and with 5 as the
    // multiple it would no longer pass as one.
    const auto multipleOf = [multiple](char c) { return static_cast<unsigned char>(c) % multiple == 0; };
    for (std::size_t i = 0; i < n;) {
        if (!multipleOf(runs[i])) {
            ++i;
            continue;
        }
        // Reversing a run moves multiples only among places that held multiples, so the reader
        // finds the same runs and its own reversal restores them.
        std::size_t j = i;
        while (j < n && multipleOf(runs[j])) ++j;
        for (std::size_t a = i, b = j - 1; a < b; ++a, --b) {
            const char t = runs[a];
            runs[a] = runs[b];
            runs[b] = t;
        }
        i = j;
    }
    // With 3 as the multiple, "acfb" holds the run "cf" (99 and 102) and becomes "afcb". Its first
    // half goes to places 0 and 2, the rest backwards to 3 and 1, which gives "abfc".
    // UnscrambleString reads that as a, f, c, b and turns the run back into "cf".
    std::array<char, n> stored{};
    const std::size_t evens = (n + 1) / 2;
    for (std::size_t k = 0; k < evens; ++k) stored[2 * k] = runs[k];
    for (std::size_t k = evens; k < n; ++k) stored[2 * (n - 1 - k) + 1] = runs[k];
    return stored;
}

// Scramble and Header have to use the same multiple; with two different ones other runs would be
// reversed and the header lines in the files would come out changed.
constexpr auto kFriendFirst = Scramble(values::kFriendHeaderFirst, values::kSocialHeaderMultiple);
constexpr auto kFriendSecond = Scramble(values::kFriendHeaderSecond, values::kSocialHeaderMultiple);
constexpr auto kIgnoreFirst = Scramble(values::kIgnoreHeaderFirst, values::kSocialHeaderMultiple);
constexpr auto kIgnoreSecond = Scramble(values::kIgnoreHeaderSecond, values::kSocialHeaderMultiple);

template <std::size_t N>
AnsiString Header(const std::array<char, N>& stored) {
    return SocialController::UnscrambleString(values::kSocialHeaderMultiple, stored.data(), stored.data() + N);
}

void Refuse() {
    AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    if (flow != nullptr && flow->panelOwner != nullptr)
        flow->panelOwner->ShowStatusMessage(kRefusalKind, values::kSocialNameRefused);
}

}  // namespace

SocialController::~SocialController() {
    // A program that ends before the lists were loaded leaves both files alone, because Save
    // passes over an unloaded list.
    SaveFriendList();
    SaveIgnoreList();
}

// Load and Save filter with this looser test, not with IsStorableName, so a name with control
// bytes that is already in a file survives until it is toggled off.
bool SocialController::IsValidName(const AnsiString& name) {
    const std::string& text = name.str();
    return text.size() >= kShortestName && text.size() <= kLongestName && text[0] != '#';
}

bool SocialController::IsStorableName(const AnsiString& name) {
    if (!IsValidName(name)) return false;
    for (const char c : name.str()) {
        // As a signed char, a byte from 128 up would be negative, fall below 0x20 and be refused
        // as a control byte.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == 0xFF) return false;
    }
    return true;
}

AnsiString SocialController::UnscrambleString(int multiple, const char* first, const char* end) {
    // A multiple of zero would divide by zero further down; such input gives an empty text
    // instead.
    if (multiple <= 0 || first == nullptr || end < first) return {};
    const std::string in(first, end);
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); i += 2) out += in[i];
    // The start is the highest odd index: 3 for four bytes and also for five. After index 1 the
    // unsigned subtraction wraps to a huge value, which ends the loop; with no byte or a single
    // one it wraps at once and the loop is skipped.
    for (std::size_t i = in.size() % 2 == 0 ? in.size() - 1 : in.size() - 2; i < in.size(); i -= 2) out += in[i];
    for (std::size_t i = 0; i < out.size();) {
        if (static_cast<unsigned char>(out[i]) % multiple != 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < out.size() && static_cast<unsigned char>(out[j]) % multiple == 0) ++j;
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return AnsiString(out);
}

void SocialController::Load(List& list, const char* path) {
    list.names.clear();
    list.loaded = false;
    std::error_code error;
    // A missing file counts as an empty list that may be saved, while an error in looking for it
    // leaves the list unloaded.
    if (!std::filesystem::exists(path, error)) {
        list.loaded = !error;
        return;
    }
    // Lines end at CR LF, CR or LF alike. A read that fails after the file
    // opened raises: taken as the whole file, it would leave a short list
    // that the next save would write over the file.
    Classes::TStringList lines;
    try {
        lines.LoadFromFile(path);
    } catch (const std::exception&) {
        std::cerr << "Morvane: could not read " << path << "; it is kept as it is\n";
        return;
    }
    // Blank lines drop out here as too short. A header line has to fail the same test, by its
    // length or a leading '#', or it would come back as a name.
    for (int i = 0; i < lines.Count(); ++i)
        if (IsValidName(lines.Get(i))) list.names.push_back(lines.Get(i));
    list.loaded = true;
}

bool SocialController::Save(List& list, const char* path, const AnsiString& first, const AnsiString& second) {
    // True means here that nothing failed, not that a file was written.
    if (!list.loaded) return true;
    std::vector<AnsiString>& names = list.names;
    names.erase(std::remove_if(names.begin(), names.end(), [](const AnsiString& n) { return !IsValidName(n); }),
                names.end());
    SortNames(names);
    const std::filesystem::path target(path);
    // The temporary file lies in the target's own folder, so the rename does not have to cross
    // file systems.
    const std::filesystem::path temporary = target.string() + ".tmp";
    std::error_code error;
    // The error is not looked at here: without the folder the open below fails, and the stream's
    // state tells of it.
    std::filesystem::create_directories(target.parent_path(), error);
    {
        // Binary mode keeps each CR LF as written; text mode on Windows would make it CR CR LF.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << first.str() << "\r\n\r\n" << second.str() << "\r\n\r\n";
        for (const AnsiString& name : names) file << name.str() << "\r\n";
        // Closing flushes the buffered bytes and sets the fail state if that goes wrong, so the
        // stream can only be tested afterwards.
        file.close();
        if (file) {
            std::filesystem::rename(temporary, target, error);
            if (!error) return true;
        }
    }
    // Mended: a cut write would otherwise replace the file that held the list.
    std::filesystem::remove(temporary, error);
    std::cerr << "Morvane: could not save " << path << "\n";
    return false;
}

void SocialController::LoadFriendList() { Load(friends, kFriendFile); }
void SocialController::LoadIgnoreList() { Load(ignored, kIgnoreFile); }

bool SocialController::SaveFriendList() {
    return Save(friends, kFriendFile, Header(kFriendFirst), Header(kFriendSecond));
}

bool SocialController::SaveIgnoreList() {
    return Save(ignored, kIgnoreFile, Header(kIgnoreFirst), Header(kIgnoreSecond));
}

// Both removals come before the storable test, so an entry that was loaded with a control byte in
// it can still be taken off. Only putting a name on a list can be refused.
void SocialController::Toggle(List& into, List& from, const AnsiString& name) {
    const int other = FindFromEnd(from.names, name);
    if (other >= 0) from.names.erase(from.names.begin() + other);
    const int at = FindFromEnd(into.names, name);
    if (at >= 0) {
        into.names.erase(into.names.begin() + at);
        return;
    }
    if (!IsStorableName(name)) {
        Refuse();
        return;
    }
    into.names.push_back(name);
    SortNames(into.names);
}

// Unlike in Toggle, a refused name leaves both lists as they were, and a name already listed stays
// and counts as success.
bool SocialController::Add(List& into, List& from, const AnsiString& name) {
    if (!IsStorableName(name)) {
        Refuse();
        return false;
    }
    const int other = FindFromEnd(from.names, name);
    if (other >= 0) from.names.erase(from.names.begin() + other);
    if (FindFromEnd(into.names, name) >= 0) return true;
    into.names.push_back(name);
    SortNames(into.names);
    return true;
}

void SocialController::ToggleFriend(AnsiString name) { Toggle(friends, ignored, name); }
void SocialController::ToggleIgnore(AnsiString name) { Toggle(ignored, friends, name); }
bool SocialController::AddFriend(AnsiString name) { return Add(friends, ignored, name); }
bool SocialController::AddIgnore(AnsiString name) { return Add(ignored, friends, name); }
bool SocialController::IsFriend(const AnsiString& name) const { return FindFromEnd(friends.names, name) >= 0; }
bool SocialController::IsIgnored(const AnsiString& name) const { return FindFromEnd(ignored.names, name) >= 0; }

// Mended: past a hundred friends an online name matching one exactly was not
// recorded, so that friend was drawn offline; every online name is kept.
void SocialController::AddOnlineName(AnsiString name) { onlineNames.push_back(std::move(name)); }

bool SocialController::IsOnline(const AnsiString& name) const { return FindFromEnd(onlineNames, name) >= 0; }

const ScrollNumbers SocialController::kScroll{
    .visibleRows = kVisibleRows,
    .thumbRange = 152,
    .repeatDelay = 4,
    .columnLeft = 252,
    .columnRight = 267,
    .upTop = 44,
    .upBottom = 59,
    .downTop = 228,
    .downBottom = 243,
    .thumbTop = 58,
    .thumbHeight = 15,
    .thumbDividesFirst = false,
    .follow = ThumbFollow::ColumnAndBand,
    .bandTop = 58,
    .bandBottom = 229,
};
const DragLimits SocialController::kDrag{10, 346, 8, 19};

SocialController::SocialController() : scroll(kScroll), drag(kDrag) {}

void SocialController::OpenWindow() {
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateSocialGraphics();
        MainForm->GfxController->LoadSocialGraphics();
    }
    listMode = 0;
    // Position and hover belong to the list shown last time and could point past the end of this
    // one.
    scroll.Reset();
    scroll.Release();
    hoveredRow = -1;
    if (Edits* boxes = MainForm != nullptr ? MainForm->Edits : nullptr) {
        boxes->SetVisible(kAmountEdit, 0);
        boxes->SetEditable(kBoardSubjectEdit, 0);
        boxes->SetEditable(kBoardBodyEdit, 0);
    }
    open = 1;
    Redraw();
}

void SocialController::CloseWindow() {
    open = 0;
    StopDragging();
    hoveredRow = -1;
    closeHover = addHover = 0;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeSocialGraphics();
    WindowEdits::Restore();
    Redraw();
}

void SocialController::OnTimer() {
    if (open != 0 && scroll.Tick(ShownCount())) Redraw();
}

void SocialController::StopDragging() {
    drag.Stop();
    scroll.Release();
}

int SocialController::RowAt(int px, int py) const {
    const int dy = py - y - kRowsTop;
    // Mended: the row area reaches 4 pixels below the twelfth row, where a
    // press took the name scrolled out of sight below it.
    if (px <= x + 17 || px >= x + 252 || py <= y + 43 || py >= y + 243 || dy >= kVisibleRows * kRowHeight) return -1;
    // Offsets 44 to 46 from the window's top give -3 to -1, which the division truncates to row 0.
    // The last offset let through is 238, where 191 / 16 is 11, the twelfth row.
    return dy / kRowHeight;
}

void SocialController::OnMouseClick(int px, int py, int button) {
    if (button < 0 || button > 1) return;
    const int drawn = RowAt(px, py);
    if (drawn >= 0) {
        drag.Stop();
        // With topRow at 5, drawn row 2 is entry 7. A press below the last name falls through to
        // the scrollbar and drag tests.
        const int row = drawn + scroll.topRow;
        if (row < ShownCount()) {
            const AnsiString name = Shown()[static_cast<std::size_t>(row)];
            // A left press on a friend fills the chat box and ends here; on an ignored name it
            // falls through and can start a drag.
            if (listMode == 0 && button == 0) {
                if (!name.IsEmpty() && MainForm != nullptr && MainForm->Edits != nullptr)
                    MainForm->Edits->SetText(kChatEdit, "!" + name + " ");
                return;
            }
            if (button == 1) {
                // The name comes from the shown list, so toggling takes it off. The list is then
                // shorter, which is why the scroll goes back to the top and the hover is dropped.
                listMode == 0 ? ToggleFriend(name) : ToggleIgnore(name);
                scroll.Reset();
                hoveredRow = -1;
                Redraw();
                return;
            }
        }
    }
    bool changed = false;
    const bool thumb = scroll.Press(px, py, x, y, ShownCount(), changed);
    if (changed) Redraw();
    if (!thumb && px >= x && px <= x + kWidth && py >= y && py <= y + kHeight) drag.Start(px, py, x, y);
}

void SocialController::OnMouseMove(int px, int py) {
    moves.Hear(px, py);
    if (scroll.Hover(px, py, x, y, ShownCount())) Redraw();
    if (drag.Follow(px, py, x, y)) Redraw();
    int row = -1;
    // No row is marked during a drag. The drag step has already run, so the tests below use the
    // window's new corner.
    if (drag.dragging == 0) {
        const int drawn = RowAt(px, py);
        if (drawn >= 0 && drawn + scroll.topRow < ShownCount()) row = drawn;
    }
    const unsigned char add = OnAddButton(px, py), close = OnCloseButton(px, py);
    if (row != hoveredRow || add != addHover || close != closeHover) Redraw();
    hoveredRow = row;
    addHover = add;
    closeHover = close;
}
