/*
 * Keeps the reported players in rows and lists the ones to display in shown, as indices into rows
 * ordered by name. Painting and clicks reach a player by shown position, so a newly added row
 * stays invisible until ApplyFilter rebuilds that list. Friends and guild are looked up while the
 * filter runs, so a later change in either appears only after another run. The dirty flags carry
 * changes to the painter, and the scrollbar gets the filtered count, not the full one.
 */
#include "interface/PlayerlistController.h"

#include <algorithm>
#include <string>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "interface/Edit.h"
#include "interface/Edits.h"
#include "interface/StatusController.h"
#include "windows/SocialController.h"

using System::AnsiString;

namespace {

constexpr int kFilterLeft = 100, kFilterRight = 115, kFilterTop = 332, kFilterBottom = 347;
constexpr int kRowsLeft = 127, kRowsRight = 560, kRowsTop = 347, kRowsBottom = 444;
constexpr int kClickSound = 3;
constexpr int kLeftButton = 0;
constexpr const char* kMarkedIcons[] = {"4", "5", "9", "10"};

// Folds only A to Z; other bytes stay as they are, whatever the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A guild tag of two letters and a blank compares as its two letters.
std::string GuildKey(const AnsiString& tag) {
    std::string key = Lower(tag.str());
    if (key.size() == 3 && key[2] == ' ') key.resize(2);
    return key;
}

// Mended: a server name would carry control bytes and byte 255 into the
// chat box, and could overrun the box; they are dropped and the text cut.
AnsiString ChatSafe(const std::string& text, int maxLength) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and fail the 0x20 test,
        // hence the cast.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F && b != 0xFF) out += c;
    }
    // A negative maxLength means no limit; zero leaves an empty text.
    if (maxLength >= 0 && out.size() > static_cast<std::size_t>(maxLength)) out.resize(maxLength);
    return AnsiString(out);
}

}  // namespace

// Changes only the first letter, so "bob" gives "Bob"; a name of one letter stays as it is.
AnsiString PlayerlistController::Capitalize(AnsiString text) {
    std::string s = text.str();
    if (s.size() >= 2 && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return AnsiString(s);
}

// Both lists are emptied together, since an index left in shown would point past the end of rows.
// The chosen filter survives.
void PlayerlistController::Clear() {
    rows.clear();
    shown.clear();
    scroll.Reset();
    ++clears;
    listDirty = 1;
}

void PlayerlistController::AddPlayer(AnsiString icon, int classId, AnsiString name, AnsiString title,
                                     AnsiString guildTag, int number) {
    rows.push_back({std::move(icon), classId, std::move(name), std::move(title), std::move(guildTag), number});
}

// When the form or a controller it needs is absent, modes 1 and 3 let no row through.
bool PlayerlistController::Passes(const Row& row) const {
    switch (filter) {
        case 1: {
            const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
            return flow != nullptr && flow->social != nullptr && flow->social->IsFriend(row.name);
        }
        case 2:
            // The whole icon text must match: "10" passes, "1" does not.
            return std::any_of(std::begin(kMarkedIcons), std::end(kMarkedIcons),
                               [&](const char* icon) { return row.icon.str() == icon; });
        case 3: {
            const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
            if (flow == nullptr || flow->panelOwner == nullptr || flow->panelOwner->status == nullptr) return false;
            return GuildKey(row.guildTag) == GuildKey(flow->panelOwner->status->guildTag);
        }
        default:
            return true;
    }
}

void PlayerlistController::ApplyFilter() {
    shown.clear();
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Names differing only in case keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return Lower(rows[a].name.str()) < Lower(rows[b].name.str());
    });
    for (const std::size_t i : order)
        if (Passes(rows[i])) shown.push_back(i);
}

void PlayerlistController::CycleFilter() {
    const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    const bool inGuild = flow != nullptr && flow->panelOwner != nullptr && flow->panelOwner->status != nullptr &&
                         flow->panelOwner->status->IsInGuild();
    ++filter;
    // In a guild the modes run 0, 1, 2, 3, 0; outside one, 2 goes straight back to 0.
    if (filter > (inGuild ? 3 : 2)) filter = 0;
    scroll.Reset();
    ApplyFilter();
    listDirty = 1;
    scrollDirty = 1;
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kClickSound);
}

void PlayerlistController::MouseDown(int x, int y, int button) {
    presses.Hear(x, y);
    if (x >= kFilterLeft && x <= kFilterRight && y >= kFilterTop && y <= kFilterBottom) {
        CycleFilter();
        return;
    }
    // The scrollbar is asked before the rows, and a press it takes goes no further.
    if (scroll.MouseDown(x, y, GetShownCount())) return;
    if (button == kLeftButton || x < kRowsLeft || x > kRowsRight || y < kRowsTop || y > kRowsBottom) return;
    // The top pixel row, y 347, gives 0 plus the scrolled lines; the bounds test above keeps the
    // difference from being negative.
    const int row = (y - kRowsTop) / ListScrollbar::kRowHeight + scroll.topLine;
    if (row >= GetShownCount() || GetShown(row).name.IsEmpty()) return;
    if (MainForm == nullptr || MainForm->Edits == nullptr) return;
    const Edit* box = static_cast<const Edits&>(*MainForm->Edits).Find(Edits::kChatInputId);
    const int maxLength = box != nullptr ? box->maxLength : -1;
    // The limit covers the mark and the blank too: "bob" becomes "!Bob ", and a limit of 4 leaves
    // "!Bob".
    MainForm->Edits->SetText(Edits::kChatInputId,
                             ChatSafe("!" + Capitalize(GetShown(row).name).str() + " ", maxLength));
}

void PlayerlistController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    scroll.MouseMove(x, y, GetShownCount());
}

void PlayerlistController::Tick() { scroll.Tick(GetShownCount()); }
