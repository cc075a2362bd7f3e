/*
 * Keeps the lines of the chat tabs, wraps new messages into them, and turns mouse input into tab
 * changes, scrolling or a prefilled input line. The methods that add a message to a given tab all
 * end in Add, which wraps, trims, stores and logs it, then lets FollowView and MarkAdded adjust
 * the view and the unread mark. Scroll position and thumb offset describe the same place in a tab,
 * so when one is moved the other is recomputed from it. Changes do not draw; they set textDirty
 * and scrollbarDirty. The Show methods also open and close the global chat subscription.
 */
#include "interface/ChatController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/FFileLog.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/compat/RandomState.h"
#include "runtime/system/DateTime.h"
#include "world/Fonts.h"

using System::AnsiString;

namespace {

constexpr int kChatInputId = 11;
constexpr int kDrunkEmote = 11;
// Timer steps before a held arrow repeats: the press itself moves one line, steps 1 to 4 only
// count down, and step 5 moves the next line.
constexpr int kHoldOffSteps = 4;

// Per tab: how many lines it keeps, its icon when a line has none, and the
// chat log's tag (0 P, 1 W, 2 G, 3 S).
struct TabRow {
    std::size_t cap;
    int defaultIcon;
    int logTag;
};
// Add reads the cap and the log tag by Index(tab), GetLineIcon the icon, so the rows must keep the
// order that Index() yields.
constexpr TabRow kTabRows[ChatController::kTabCount] = {
    {100, 1, 1},   // private 1
    {100, 1, 1},   // private 2
    {300, 0, 0},   // local; a line with icon 4 logs as G
    {300, 4, 2},   // global
    {300, 11, 2},  // group
    {100, 23, 3},  // system
};

// The tab bar, y 435..451: x ranges and what a press there does.
enum class TabPress { Private1, Private2, Local, Global, Group, System, Follow };
struct TabBarRow {
    int left, right;
    TabPress press;
};
// Both ends belong to a range. A press in a gap, such as x 257, selects nothing.
constexpr TabBarRow kTabBar[] = {
    {125, 256, TabPress::Private1}, {258, 389, TabPress::Private2}, {391, 433, TabPress::Local},
    {435, 476, TabPress::Global},   {479, 521, TabPress::Group},    {523, 565, TabPress::System},
    {573, 587, TabPress::Follow},
};
constexpr int kTabBarTop = 435, kTabBarBottom = 451;
// The left end of a private tab is its close area: x 125 to 138 closes the first, 258 to 271 the
// second.
constexpr int kPrivate1CloseRight = 138, kPrivate2CloseRight = 271;

constexpr int kScrollLeft = 569, kScrollRight = 585;
constexpr int kUpTop = 332, kUpBottom = 347;
constexpr int kDownTop = 414, kDownBottom = 429;
// The tab's thumb offset is added to this top, so offset 0 puts the thumb at y 348.
constexpr int kThumbTop = 348, kThumbHeight = 15;

constexpr int kRowsLeft = 127, kRowsRight = 560, kRowsTop = 333, kRowsBottom = 430;
constexpr int kIconLeft = 108, kIconRight = 120, kIconBottom = 429, kIconInk = 12;
constexpr int kLastRowTop = 416;

bool In(int v, int low, int high) { return v >= low && v <= high; }

// Null while the form or its client does not exist, so callers test the result before sending.
PacketOperator* Requests() {
    return MainForm != nullptr && MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr;
}

// In this format language n stands for minutes, which gives for example 3:05 PM.
AnsiString Timestamp() { return Sysutils::FormatDateTime("h:nn AMPM", Sysutils::Now()); }

}  // namespace

ChatController::ChatController() = default;

// ---- Wrapping -------------------------------------------------------------

std::vector<AnsiString> ChatController::WrapChatLines(const std::array<int, 256>& advances, int overhang,
                                                      const AnsiString& text, int indent, int maxLines) {
    // Works on bytes, with one advance for each byte value. The lines joined together give back
    // the text, spaces included, unless maxLines is reached first; the rest is then dropped.
    const std::string_view bytes = text.view();
    const std::size_t n = bytes.size();
    // Widths of every prefix, so that a line's width is one subtraction and
    // a long message costs one pass instead of one measure a character.
    std::vector<long long> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + advances[static_cast<unsigned char>(bytes[i])];
    // The overhang counts once for a line, however long it is: with advances of 6 and an overhang
    // of 1, three characters are 19 wide.
    const auto width = [&](std::size_t from, std::size_t to) {  // [from, to)
        return to > from ? prefix[to] - prefix[from] + overhang : 0;
    };
    std::vector<AnsiString> lines;
    if (maxLines <= 0) return lines;
    // Empty text ends here too and yields one empty line.
    if (width(0, n) <= kWrapWidth) {
        lines.push_back(text);
        return lines;
    }
    std::size_t start = 0;
    while (start < n && static_cast<int>(lines.size()) < maxLines) {
        // Later lines give up the indent, which Add stores with them.
        const long long limit = lines.empty() ? kWrapWidth : kWrapWidth - indent;
        std::size_t end = start;  // one past the last fitting character
        std::size_t space = std::string_view::npos;
        while (end < n && width(start, end + 1) <= limit) {
            if (bytes[end] == ' ') space = end;
            ++end;
        }
        std::size_t cut = end;
        if (end < n) {
            if (space != std::string_view::npos && width(start, space + 1) >= limit - kSpaceBreakSlack) cut = space + 1;
            // Without this step start would stay where it is and the loop would add empty lines up
            // to maxLines.
            if (cut == start) cut = start + 1;  // a glyph wider than the line still takes a line of its own
        }
        lines.push_back(AnsiString(bytes.substr(start, cut - start)));
        start = cut;
    }
    return lines;
}

std::vector<AnsiString> ChatController::WrapChatLines(Fonts& fonts, const AnsiString& text, int indent, int maxLines) {
    // Measures each distinct byte once and leaves the wrapping to the other overload. The caller
    // must have begun a font session and set face and size, or the widths belong to another font.
    std::array<int, 256> advances{};
    bool measured[256] = {};
    int overhang = 0;
    bool haveOverhang = false;
    for (const char c : text.view()) {
        const auto b = static_cast<unsigned char>(c);
        if (measured[b]) continue;
        measured[b] = true;
        const int one = fonts.TextWidth(AnsiString(std::string(1, c)));
        const int two = fonts.TextWidth(AnsiString(std::string(2, c)));
        // One glyph measures advance plus overhang, two measure twice the advance plus overhang.
        // Widths of 7 and 13 give an advance of 6 and an overhang of 1.
        advances[b] = two - one;
        // The overhang found for the first character is used for the whole text.
        if (!haveOverhang) {
            overhang = one - advances[b];
            haveOverhang = true;
        }
    }
    return WrapChatLines(advances, overhang, text, indent, maxLines);
}

// ---- Adding ---------------------------------------------------------------

void ChatController::Remember(const Message& message) {
    // Messages are held here unwrapped, and since one goes in at a time, dropping one is enough to
    // stay within kKeptLines.
    added.push_back({message.tab, message.icon, message.colour, message.sender, message.text, message.quiet});
    if (added.size() > kKeptLines) added.pop_front();
}

void ChatController::Add(const Message& message, bool skipDuplicates) {
    // Done first, so the message is remembered even if its lines are later skipped as duplicates.
    Remember(message);
    const int index = Index(message.tab);
    const TabRow& row = kTabRows[index];
    TabState& tab = tabs[index];
    const bool system = message.tab == kSystemTab;
    const AnsiString stamp = Timestamp();
    const AnsiString stored = system ? message.text : message.sender + "  " + message.text;

    int indent = 0;
    std::vector<AnsiString> wrapped;
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    try {
        // Throwing here sends a missing font down the same path as a failed measurement.
        if (fonts == nullptr || !fonts->BeginOffscreen()) throw std::exception();
        fonts->face = 1;
        fonts->size = 8;
        // Measured only after face and size are set, since the indent depends on both. System
        // messages have no sender and keep an indent of 0.
        if (!system) indent = fonts->TextWidth(Client::Capitalize(message.sender) + "  ");
        wrapped = WrapChatLines(*fonts, stored, indent, system ? kSystemMessageLines : kMessageLines);
        fonts->End();
    } catch (const std::exception&) {
        if (fonts != nullptr) fonts->End();
        wrapped.clear();
        // Without measurements a system text still enters its tab, as one uncut line.
        if (system) wrapped.push_back(stored);
    }

    // Applied before adding, so the store may hold the cap plus one message.
    while (tab.lines.size() > row.cap) tab.lines.pop_front();

    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        // The comparison is between wrapped lines, not whole messages, and covers everything the
        // tab still holds.
        if (skipDuplicates &&
            std::any_of(tab.lines.begin(), tab.lines.end(), [&](const Line& l) { return l.text == wrapped[i]; }))
            continue;
        Line line;
        line.text = wrapped[i];
        line.colour = message.colour;
        // Icon and timestamp go on the first line only; GetLineIcon and the tooltip recognise a
        // continuation line by its empty timestamp. The sender goes on every line, so a click on
        // any of them finds the name.
        line.icon = i == 0 ? message.icon : -1;
        line.sender = system ? AnsiString() : message.sender;
        line.indent = i == 0 || system ? 0 : indent;
        line.timestamp = i == 0 ? stamp : AnsiString();
        tab.lines.push_back(std::move(line));
    }

    // Has to follow the insertion, because the new scroll position comes from the new line count.
    FollowView(tab, row.cap);
    MarkAdded(message.tab, message.quiet);

    if (MainForm != nullptr && MainForm->FFileLog != nullptr) {
        const int tag = message.tab == kLocalTab && message.icon == 4 ? 2 : row.logTag;
        MainForm->FFileLog->WriteLine(tag, stored);
    }
}

void ChatController::FollowView(TabState& tab, std::size_t cap) {
    const int count = static_cast<int>(tab.lines.size());
    // A thumb at the bottom counts as following even when followNewest is off, so scrolling back
    // down to the end resumes it.
    if (followNewest != 0 || tab.thumb == kThumbRange) {
        tab.scroll = count <= kVisibleLines ? 0 : count - kVisibleLines;
        tab.thumb = kThumbRange;
    } else if (tab.scroll > 0 && tab.lines.size() >= cap) {
        // Old lines are dropped under the view: keep showing the same ones.
        --tab.scroll;
        if (tab.scroll == 0) tab.thumb = 0;
    }
}

void ChatController::MarkAdded(int tab, bool quiet) {
    // The open tab needs no unread mark. For another tab only the first message that is not quiet
    // sets the mark and asks for a redraw; later ones find it set.
    if (tab == currentTab) {
        textDirty = 1;
    } else if (!quiet && unread[Index(tab)] == 0) {
        unread[Index(tab)] = 1;
        textDirty = 1;
    }
}

void ChatController::AddSystemMessage(int icon, int colour, AnsiString text, bool quiet) {
    Add({kSystemTab, icon, colour, AnsiString(), std::move(text), quiet}, false);
}

void ChatController::AddPrivateMessage(int slot, int colour, AnsiString name, AnsiString text, bool quiet) {
    // Slots count from 0, as FindPrivateTab returns them, whereas ClosePrivateTab takes 1 or 2.
    if (slot < 0 || slot > 1) return;
    Add({slot == 0 ? kPrivate1Tab : kPrivate2Tab, -1, colour, std::move(name), std::move(text), quiet}, false);
}

void ChatController::AddLocalMessage(int icon, int colour, AnsiString name, AnsiString text, bool quiet) {
    Add({kLocalTab, icon, colour, std::move(name), std::move(text), quiet}, false);
}

void ChatController::AddGroupMessage(int icon, int colour, AnsiString name, AnsiString text, bool quiet) {
    Add({kGroupTab, icon, colour, std::move(name), std::move(text), quiet}, false);
}

void ChatController::AddGlobalMessage(int icon, int colour, AnsiString name, AnsiString text, bool quiet,
                                      bool skipDuplicates) {
    Add({kGlobalTab, icon, colour, std::move(name), std::move(text), quiet}, skipDuplicates);
}

// ---- Private tabs ---------------------------------------------------------

int ChatController::FindPrivateTab(const AnsiString& name) const {
    if (name.IsEmpty()) return -1;
    // An empty partner marks a free tab and is not compared. Case is ignored.
    if (!partners[1].IsEmpty() && name.AnsiCompareIC(partners[1]) == 0) return 1;
    if (!partners[0].IsEmpty() && name.AnsiCompareIC(partners[0]) == 0) return 0;
    return -1;
}

void ChatController::OpenPrivateTab(const AnsiString& name) {
    if (name == partners[0] || name == partners[1]) return;
    AnsiString* free = partners[0].IsEmpty() ? &partners[0] : partners[1].IsEmpty() ? &partners[1] : nullptr;
    // With both tabs taken nothing changes; an open conversation is not displaced.
    if (free == nullptr) return;
    *free = name;
    textDirty = 1;
    scrollbarDirty = 1;
}

void ChatController::ClosePrivateTab(int tab) {
    if (tab != 1 && tab != 2) return;
    // The empty name frees the tab for OpenPrivateTab. Lines, scroll position and unread mark go
    // with it, so the next partner starts with a blank tab.
    partners[tab - 1] = AnsiString();
    tabs[tab - 1] = TabState();
    unread[tab - 1] = 0;
    const int other = tab == 1 ? 2 : 1;
    // The view moves to the other private tab if that has a partner, else to the local tab.
    currentTab = partners[other - 1].IsEmpty() ? kLocalTab : other;
    textDirty = 1;
    scrollbarDirty = 1;
}

// ---- Tabs and global chat -------------------------------------------------

void ChatController::Select(int tab) {
    // Changes the view only. The caller settles the global subscription, as the Show methods do.
    currentTab = tab;
    unread[Index(tab)] = 0;
    textDirty = 1;
    scrollbarDirty = 1;
}

void ChatController::ShowLocalTab() {
    UnsubscribeGlobalChat();
    Select(kLocalTab);
}

void ChatController::ShowGroupTab() {
    UnsubscribeGlobalChat();
    Select(kGroupTab);
}

void ChatController::ShowSystemTab() {
    UnsubscribeGlobalChat();
    Select(kSystemTab);
}

void ChatController::ShowGlobalTab() {
    SubscribeGlobalChat();
    Select(kGlobalTab);
}

void ChatController::SubscribeGlobalChat() {
    // The flag lets one open request through for each subscription, so pressing the global tab
    // again sends nothing.
    if (globalSubscribed != 0) return;
    globalSubscribed = 1;
    if (PacketOperator* requests = Requests()) requests->SendGlobalChatOpen();
}

void ChatController::UnsubscribeGlobalChat() {
    if (globalSubscribed == 0) return;
    globalSubscribed = 0;
    if (PacketOperator* requests = Requests()) requests->SendGlobalChatClose();
}

void ChatController::SyncGlobalSubscription() {
    // Brings the subscription in line with currentTab for code that sets the tab without a Show
    // method.
    if (currentTab == kGlobalTab)
        SubscribeGlobalChat();
    else
        UnsubscribeGlobalChat();
}

void ChatController::ResetChat() {
    currentTab = kLocalTab;
    followNewest = 1;
    partners[0] = partners[1] = AnsiString();
    for (TabState& tab : tabs) tab = TabState();
    std::fill(std::begin(unread), std::end(unread), 0);
    // Held arrows and a running drag are released too; otherwise a press begun before the reset
    // would go on scrolling the emptied tabs.
    upHover = downHover = upHeld = downHeld = thumbDragging = 0;
    textDirty = scrollbarDirty = 0;
    timestampTooltip.Hide();
    added.clear();
}

// ---- Scrolling ------------------------------------------------------------

void ChatController::UpdateThumb() {
    TabState& tab = Current();
    // The range is the highest scroll position. It is zero or negative when all lines fit, and the
    // thumb then rests at the bottom, which FollowView treats as following.
    const int range = static_cast<int>(tab.lines.size()) - kVisibleLines;
    // In floating point before the cut: integer division would pin the thumb
    // to the top until the last line.
    tab.thumb = range > 0 ? static_cast<int>(static_cast<double>(tab.scroll) / range * kThumbRange) : kThumbRange;
    scrollbarDirty = 1;
    textDirty = 1;
}

void ChatController::ScrollToThumb() {
    TabState& tab = Current();
    const int range = static_cast<int>(tab.lines.size()) - kVisibleLines;
    // The inverse of UpdateThumb, cut down to a whole line. The thumb is left as it is, so during
    // a drag it stays under the pointer instead of jumping from line to line.
    if (range > 0) tab.scroll = static_cast<int>(static_cast<double>(range) * tab.thumb / kThumbRange);
    scrollbarDirty = 1;
    textDirty = 1;
}

void ChatController::LineUp() {
    TabState& tab = Current();
    // UpdateThumb runs only after a real move, so an arrow held at the top does not keep setting
    // the dirty flags.
    if (static_cast<int>(tab.lines.size()) > kVisibleLines && tab.scroll > 0) {
        --tab.scroll;
        UpdateThumb();
    }
}

void ChatController::LineDown() {
    TabState& tab = Current();
    // In a tab whose lines all fit, the right side is zero or negative and nothing moves.
    if (tab.scroll < static_cast<int>(tab.lines.size()) - kVisibleLines) {
        ++tab.scroll;
        UpdateThumb();
    }
}

void ChatController::ScrollUp() { LineUp(); }

void ChatController::ScrollDown() { LineDown(); }

// Leaving the scrollbar ends a held arrow but not a thumb drag, which lasts until this call or a
// reset.
void ChatController::StopScrolling() { upHeld = downHeld = thumbDragging = 0; }

void ChatController::OnTimer() {
    if (drunkCounter > 0) {
        // Counted ahead of the hold-off return below, so pressing an arrow does not slow it down.
        --drunkCounter;
        // Each fifth step, the one that reaches 0 included, draws a number, and the emote plays
        // for 0 to 3.
        if (drunkCounter % 5 == 0 && compat::borland::ThreadState()->Random(10) <= 3 && MainForm != nullptr &&
            MainForm->AnimationController != nullptr && MainForm->AnimationController->game != nullptr)
            MainForm->AnimationController->game->PlayEmote(kDrunkEmote);
    }
    if (holdOff > 0) {
        --holdOff;
        return;
    }
    if (upHeld != 0) LineUp();
    if (downHeld != 0) LineDown();
}

// ---- Mouse ----------------------------------------------------------------

void ChatController::OnMouseClick(int x, int y, int button) {
    presses.Hear(x, y);
    TabState& tab = Current();
    // A press in this column that hits no part of the scrollbar falls through, because the Follow
    // range of the tab bar shares x 573 to 585 with it.
    if (In(x, kScrollLeft, kScrollRight)) {
        if (In(y, kUpTop, kUpBottom)) {
            upHeld = 1;
            holdOff = kHoldOffSteps;
            LineUp();
            return;
        }
        if (In(y, kDownTop, kDownBottom)) {
            downHeld = 1;
            holdOff = kHoldOffSteps;
            LineDown();
            return;
        }
        if (In(y, tab.thumb + kThumbTop, tab.thumb + kThumbTop + kThumbHeight)) {
            thumbDragging = 1;
            // Remembers where the thumb was grabbed. With an offset of 20 and a press at y 375 the
            // origin is 355, and a move to y 385 gives 30 before clamping.
            dragOrigin = y - tab.thumb;
            ScrollToThumb();
            return;
        }
    }
    if (In(y, kTabBarTop, kTabBarBottom)) {
        for (const TabBarRow& row : kTabBar) {
            if (!In(x, row.left, row.right)) continue;
            switch (row.press) {
                case TabPress::Private1:
                case TabPress::Private2: {
                    const int t = row.press == TabPress::Private1 ? 1 : 2;
                    // Returning ahead of the unsubscribe leaves global chat open when an unused
                    // tab is pressed.
                    if (partners[t - 1].IsEmpty()) return;
                    // Needed here because neither Select nor ClosePrivateTab ends the
                    // subscription.
                    UnsubscribeGlobalChat();
                    if (x <= (t == 1 ? kPrivate1CloseRight : kPrivate2CloseRight))
                        ClosePrivateTab(t);
                    else
                        Select(t);
                    break;
                }
                case TabPress::Local:
                    ShowLocalTab();
                    break;
                case TabPress::Global:
                    ShowGlobalTab();
                    break;
                case TabPress::Group:
                    ShowGroupTab();
                    break;
                case TabPress::System:
                    ShowSystemTab();
                    break;
                case TabPress::Follow:
                    // Only the flag changes here; the view moves with the next message, when
                    // FollowView reads it.
                    followNewest = followNewest != 0 ? 0 : 1;
                    break;
            }
            textDirty = 1;
            return;
        }
        return;
    }
    if (button == 1 && In(x, kRowsLeft, kRowsRight) && In(y, kRowsTop, kRowsBottom) &&
        (currentTab == kLocalTab || currentTab == kGlobalTab || currentTab == kGroupTab)) {
        const std::size_t line = static_cast<std::size_t>((y - kRowsTop) / kLineHeight + tab.scroll);
        // Rows below the last line and lines without a sender do nothing.
        if (line >= tab.lines.size() || tab.lines[line].sender.IsEmpty()) return;
        if (MainForm == nullptr || MainForm->Edits == nullptr) return;
        // A sender's name comes from the server and skips the box's typing
        // rules: without the clean-up a control byte or a separator would
        // reach the next request, and a long name would overrun the box.
        std::string name;
        for (const char c : tab.lines[line].sender.view())
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) != 0x7F &&
                static_cast<unsigned char>(c) != 0xFF)
                name += c;
        std::string text = "!" + name + " ";
        const Edit* box = static_cast<const Edits*>(MainForm->Edits)->Find(kChatInputId);
        // A limit of 0 stands for a missing box or one without a maximum, and the text then goes
        // in uncut.
        const std::size_t limit = box != nullptr && box->maxLength > 0 ? static_cast<std::size_t>(box->maxLength) : 0;
        if (limit > 0 && text.size() > limit) text.resize(limit);
        MainForm->Edits->SetText(kChatInputId, AnsiString(text));
    }
}

void ChatController::OnMouseMove(int x, int y) {
    moves.Hear(x, y);
    TabState& tab = Current();
    if (thumbDragging != 0) {
        // x is not tested, so a drag goes on while the pointer is beside the scrollbar.
        tab.thumb = std::clamp(y - dragOrigin, 0, kThumbRange);
        ScrollToThumb();
    }
    // The old states are kept so that the scrollbar is redrawn only when a hover changes, not on
    // every move.
    const unsigned char wasUp = upHover, wasDown = downHover;
    if (In(x, kScrollLeft, kScrollRight)) {
        upHover = In(y, kUpTop, kUpBottom) ? 1 : 0;
        downHover = In(y, kDownTop, kDownBottom) ? 1 : 0;
        // Sliding off an arrow ends its repeat, and coming back does not resume it without a new
        // press.
        if (upHover == 0) upHeld = 0;
        if (downHover == 0) downHeld = 0;
    } else {
        upHover = downHover = upHeld = downHeld = 0;
    }
    if (upHover != wasUp || downHover != wasDown) scrollbarDirty = 1;
}

// ---- Drawing getters ------------------------------------------------------

int ChatController::GetLineIcon(int line) const {
    const TabState& tab = Current();
    if (line < 0 || line >= static_cast<int>(tab.lines.size())) return -1;
    const Line& l = tab.lines[static_cast<std::size_t>(line)];
    // A continuation line has no timestamp and gets no icon.
    if (l.timestamp.IsEmpty()) return -1;
    // Private tabs show their default whatever the line carries. Elsewhere the default replaces
    // only -1: on the group tab that gives 11, while a line with icon 4 keeps 4.
    if (currentTab == kPrivate1Tab || currentTab == kPrivate2Tab || l.icon == -1)
        return kTabRows[Index(currentTab)].defaultIcon;
    return l.icon;
}

void ChatController::UpdateTimestampTooltip(int x, int y) {
    tooltipX = x;
    tooltipY = y;
    const TabState& tab = Current();
    if (In(x, kIconLeft, kIconRight) && In(y, kFirstLineY, kIconBottom)) {
        // y is at least kFirstLineY here, so neither the row nor the offset inside it can be
        // negative.
        const int row = (y - kFirstLineY) / kLineHeight;
        const int inRow = (y - kFirstLineY) - kLineHeight * row;
        const int line = row + tab.scroll;
        // The pixels under the icon's ink, rows past the last line and continuation lines show no
        // tooltip.
        if (inRow <= kIconInk && line < static_cast<int>(tab.lines.size()) &&
            !tab.lines[static_cast<std::size_t>(line)].timestamp.IsEmpty()) {
            const AnsiString& stamp = tab.lines[static_cast<std::size_t>(line)].timestamp;
            // From y 416 on the tooltip is placed one row higher than the icon it belongs to.
            const int baseY = kFirstLineY + kLineHeight * (y >= kLastRowTop ? row - 1 : row);
            Tooltip& tip = timestampTooltip;
            // The same stamp at the same place needs no redraw, so moving within one icon costs
            // nothing. The text is looked at only once the tooltip is known to be visible.
            if (tip.IsVisible() && tip.baseY == baseY && tip.lines[0] == stamp) return;
            tip.baseY = baseY;
            tip.ShowText(stamp);
            textDirty = 1;
            return;
        }
    }
    if (timestampTooltip.Hide()) textDirty = 1;
}

void ChatController::DrawTimestampTooltip() {
    if (!timestampTooltip.IsVisible()) return;
    timestampTooltip.DrawFrame();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    // Without a font session the frame stays empty, and End is not called because nothing was
    // begun.
    if (fonts == nullptr || !fonts->BeginOffscreenIf(1)) return;
    timestampTooltip.DrawString();
    fonts->End();
}
