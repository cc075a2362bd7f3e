/*
 * Applies the guild packets to the guild window, the status panel and the message boxes. Page
 * handlers go through StartPage, which gives up when the window is closed, and then add lines in
 * the order the packet's texts come. Membership handlers write tag, name and rank to the status
 * panel whether or not the window is open. Questions from other players leave the asker's id in
 * pendingPlayerId and open a large yes/no box. Nothing is kept here between packets: the helpers
 * look up the controllers from MainForm on each call, and MainForm itself has to exist.
 */
#include "dispatch/GuildReplies.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/GuildController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kAskSound = 5, kMemberSound = 18, kDepositSound = 26;
constexpr int kGoldItem = 1;
// Rank 9 is the rank number used where none is read from the packet: GuildAccepted sets it beside
// the rank name, GuildLeft goes back to it, and GuildCreated replaces it with 1 for the creator.
constexpr int kNewMemberRank = 9, kLeaderRank = 1;
constexpr int kTagTextLength = 2;  // the information page's member count is two bytes
constexpr int kFormFilter = 3, kFormLength = 16;
// The information page and the rank names form both read this many texts. On the information page
// the member count comes right after them, so a different number here would shift every later
// read.
constexpr int kRankNameRows = 9;
// Rank names of the information page shorter than this are unused ranks.
constexpr int kShortestRankName = 4;

// One answer of 39/3: the box's title and body by dialog number (a title of
// an interface text where said), and whether the member name the player
// typed leads the body.
struct ReplyRow {
    int code;
    int title;
    // When true, title is a number for Text(); otherwise it is one for DialogText(). The body is a
    // dialog number in both cases.
    bool titleIsText;
    int body;
    // Needs the guild controller, which holds the typed name; without one ShowReply shows the body
    // alone.
    bool named;
};
// Codes 6, 7, 8 and 13 have no row because GuildReply finishes them in its switch and returns
// before the table is searched. Codes 20 and 23 share body 95 with the name in front, but 20 takes
// its title from dialog 95 and 23 from interface text 194.
constexpr ReplyRow kReplies[] = {
    {1, 76, false, 76, false},  {2, 69, false, 69, false},  {3, 71, false, 71, false},  {4, 70, false, 70, false},
    {5, 74, false, 74, false},  {9, 81, false, 81, false},  {10, 82, false, 82, false}, {11, 83, false, 83, false},
    {12, 84, false, 84, false}, {14, 73, false, 82, false}, {15, 87, false, 87, false}, {16, 88, false, 88, false},
    {17, 89, false, 89, false}, {18, 91, false, 91, false}, {19, 91, false, 91, false}, {20, 95, false, 95, true},
    {21, 94, false, 94, true},  {22, 96, false, 96, true},  {23, 194, true, 95, true},  {24, 194, true, 94, true},
};
// GuildReply drops codes outside this range. Inside it each code has either a row above or its own
// case, so adding a code 25 means raising kLastCode as well.
constexpr int kFirstCode = 1, kLastCode = 24;

// Gives an empty string when there is no text container, so callers can join pieces without
// testing each one.
AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

// One number names a whole dialog: body false fetches its title, body true its text.
AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

AnsiString GoldName() {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(kGoldItem) : AnsiString();
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }
GameController* Game() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->game : nullptr;
}
GuildController* Guild() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->guild : nullptr;
}
// The window's pages only while it is open.
GuildController* OpenGuild() {
    // A page answer can arrive after the player has closed the window; the null returned then
    // makes the page handlers drop it.
    GuildController* guild = Guild();
    return guild != nullptr && guild->open != 0 ? guild : nullptr;
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void Redraw() { MainForm->viewportRedraw = 1; }

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void ShowBox(int type, int action, const AnsiString& title, const AnsiString& text) {
    if (GameController* game = Game()) game->ShowMessageBox(type, action, title, text);
    // Only this kind of box switches the edits' input off; AskLarge leaves it as it is.
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

void ShowDialog(int dialog) {
    ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(dialog, false), DialogText(dialog, true));
}

// JoinRequest and GuildInvitation test this before anything else. Without the test a second
// request would overwrite pendingPlayerId while the question about the first player is still on
// screen, and a yes would go to the wrong one.
bool LargeBoxOpen() {
    const GameController* game = Game();
    return game != nullptr && game->largeBoxOpen != 0;
}

void AskLarge(int action, const AnsiString& title, const AnsiString& text) {
    PlaySound(kAskSound);
    if (GameController* game = Game()) game->ShowLargeMessageBox(MessageBoxTypes::kYesNo, action, title, text);
}

void CloseInputForm() {
    if (GameController* game = Game()) game->CloseInputForm();
}

// Enough for ranks and member counts; gold and bank balances go through WideNumber instead.
int NumberText(std::string_view text) { return PacketProcessor::DecodeNumber(AnsiString(text)); }

// Gold as the inventory and the status panel hold it.
void StoreGold(long long amount) {
    // The clamp has to come before the cast: four bytes of 253 decode to 4097152080, which no int
    // holds, and are stored as 2147483647. A figure below zero is stored as 0.
    const int gold = static_cast<int>(std::clamp<long long>(amount, 0, INT_MAX));
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    panels->inventory->SetItemAmount(kGoldItem, gold);
    panels->inventory->MarkItemsDirty();
    panels->status->gold = gold;
    panels->status->MarkDirty();
}

// A page of the open window: its mode and an empty text.
GuildController* StartPage(int mode) {
    // Null means the window is closed, and the caller has to stop there. The text is cleared
    // because the handlers only append lines, so a new page would otherwise continue below the old
    // one.
    GuildController* guild = OpenGuild();
    if (guild == nullptr) return nullptr;
    guild->mode = mode;
    guild->ClearText();
    return guild;
}

void ShowReply(const ReplyRow& row) {
    const AnsiString title = row.titleIsText ? Text(row.title) : DialogText(row.title, false);
    const GuildController* guild = Guild();
    const AnsiString body = row.named && guild != nullptr ? guild->memberName + " " + DialogText(row.body, true)
                                                          : DialogText(row.body, true);
    ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, title, body);
}

// The payload is two code bytes, two bytes of player id, then the name up to the end. NumberAt
// counts positions from 1, so position 3 is the byte at index 2, and the name starts at index 4.
// The size test gives a short payload an empty name, where substr would throw for one under 4
// bytes.
void JoinRequest(GuildController& guild, PayloadReader& fields, std::string_view payload) {
    if (LargeBoxOpen()) return;
    guild.pendingPlayerId = fields.NumberAt(3, 2);
    const AnsiString name(payload.size() > 4 ? payload.substr(4) : std::string_view());
    AskLarge(
        GuildController::kJoinRequestLargeBox, DialogText(86, false),
        name + " " + DialogText(86, true) + " " + Text(226) + " " + GoldName() + ". " + Text(227) + " " + Text(224));
}

}  // namespace

// The lowest place comes first, in base 253, with each byte worth its value less one; a 254 ends
// the number. Bytes 11, 3, 254, 254 give 10 + 2 * 253 = 516. An empty field gives 0, bytes after
// the fourth are ignored, and a zero byte counts as -1, so the result can be negative.
long long GuildReplies::WideNumber(std::string_view field) {
    long long value = 0, place = 1;
    for (std::size_t i = 0; i < field.size() && i < 4; ++i) {
        // Where char is signed, a byte of 254 would read as -2 without this cast and the end mark
        // would never match.
        const auto b = static_cast<unsigned char>(field[i]);
        if (b == 254) break;
        value += (static_cast<long long>(b) - 1) * place;
        place *= 253;
    }
    return value;
}

// Two bytes of inviter id, then the name up to the end. The id goes into the same pendingPlayerId
// that a join request uses, so the two kinds of question cannot be pending together.
void GuildReplies::GuildInvitation(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (LargeBoxOpen()) return;
    GuildController* guild = Guild();
    if (guild == nullptr) return;
    PayloadReader fields(payload.view());
    const int inviter = fields.Number(2);
    const AnsiString name = Client::Capitalize(AnsiString(fields.Rest()));
    guild->pendingPlayerId = inviter;
    if (inviter == OwnId() || (Status() != nullptr && Status()->IsInGuild())) return;
    AskLarge(GuildController::kInviteLargeBox, DialogText(77, false),
             name + " " + DialogText(77, true) + " " + Text(206) + " " + Text(208) + " " + Text(224));
}

void GuildReplies::GuildRankChange(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    status->guildRankNumber = fields.Number(1);
    status->guildRankName = AnsiString(fields.Rest());
    status->MarkDirty();
}

// The first two bytes pick the reply. Codes 6, 7, 8 and 13 do their own work and return; the
// others show the box of their table row, with 19 closing the input form before it and 18 changing
// the page after it. Without a guild controller not even a plain box appears.
void GuildReplies::GuildReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int code = fields.Number(2);
    if (code < kFirstCode || code > kLastCode) return;
    GuildController* guild = Guild();
    if (guild == nullptr) return;
    const std::string_view rest = fields.Rest();
    switch (code) {
        // Starts the list of names for a new guild: heading 223, then the player's own name. Codes
        // 8 and 7 append to this list, so this is the only one of the three that clears the text.
        case 6: {
            CloseInputForm();
            guild->ClearText();
            guild->AddText(Text(223), true);
            const AnsiString own = MainForm->Players != nullptr ? MainForm->Players->GetName(OwnId()) : AnsiString();
            guild->AddText(Client::Capitalize(own), false);
            return;
        }
        // Appends a name as code 8 does, then also asks for the go-ahead to create the guild; the
        // gold item's name ends the question.
        case 7:
            guild->AddText(Client::Capitalize(AnsiString(rest)), false);
            PlaySound(kAskSound);
            ShowBox(MessageBoxTypes::kYesNo, GuildController::kCreateConfirm, DialogText(75, false),
                    DialogText(75, true) + " " + GoldName());
            return;
        case 8:
            guild->AddText(Client::Capitalize(AnsiString(rest)), false);
            return;
        // Passes the whole payload, because JoinRequest finds the id and the name by their
        // position from its start.
        case 13:
            JoinRequest(*guild, fields, payload.view());
            return;
        // The break leaves only the switch, so the table search below still shows box 91 once the
        // form is closed.
        case 19:
            CloseInputForm();
            break;
        default:
            break;
    }
    for (const ReplyRow& row : kReplies) {
        if (row.code == code) ShowReply(row);
    }
    // Shows the same box 91 as code 19, then empties the page and puts the window back on the
    // management menu.
    if (code == 18) {
        guild->ClearText();
        guild->mode = GuildController::kManagementMenu;
        Redraw();
    }
}

void GuildReplies::GuildAccepted(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    // The first text is read only to move past it. Tag, name and rank name follow in that order,
    // and without this call each would land one field too early.
    fields.Text();
    status->guildTag = AnsiString(fields.Text());
    status->guildName = AnsiString(fields.Text());
    status->guildRankName = AnsiString(fields.Text());
    status->guildRankNumber = kNewMemberRank;
    status->MarkDirty();
    PlaySound(kMemberSound);
    ShowDialog(90);
}

void GuildReplies::GuildCreated(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status == nullptr) return;
    PayloadReader fields(payload.view());
    // The id is read by position, and the next call passes over the whole first text, since the
    // tag is the second one.
    const int creator = fields.NumberAt(1, 2);
    fields.Text();
    status->guildTag = AnsiString(fields.Text());
    status->guildName = AnsiString(fields.Text());
    status->guildRankNumber = kNewMemberRank;
    // Both texts are read before the branch in packet order: the gold is the text after the rank
    // name.
    const std::string_view rankName = fields.Text();
    const std::string_view gold = fields.Text();
    // The creator becomes rank 1 and takes over the gold figure sent along. Anyone else keeps the
    // 9 set above, has no change of gold, and sees box 90, the one GuildAccepted shows.
    if (creator == OwnId()) {
        status->guildRankName = AnsiString(rankName);
        status->guildRankNumber = kLeaderRank;
        StoreGold(WideNumber(gold));
    } else {
        ShowDialog(90);
    }
    status->MarkDirty();
    PlaySound(kMemberSound);
}

void GuildReplies::GuildDescriptionPage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    GuildController* guild = StartPage(GuildController::kDescriptionPage);
    if (guild == nullptr) return;
    guild->AddText(Text(235), false);
    guild->AddText(payload, true);
    guild->AddText(Text(236), false);
}

void GuildReplies::GuildDepositDone(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    // Taken as raw bytes so that WideNumber can decode all four without wrapping. Failed() has to
    // be asked before the value is used.
    const long long gold = WideNumber(fields.Raw(4));
    // Mended: a cut answer read as no gold at all and emptied the purse.
    if (fields.Failed()) {
        processor.ReportDropped("dropped a guild deposit answer of " + std::to_string(payload.view().size()) +
                                " bytes");
        return;
    }
    GuildController* guild = Guild();
    // Only an open bank page is left for the main menu; any other page stays where it is.
    if (guild != nullptr && guild->open != 0 && guild->mode == GuildController::kBankPage)
        guild->mode = GuildController::kMainMenu;
    PlaySound(kDepositSound);
    StoreGold(gold);
    // This answer supplies the gold only. The balance printed is the one held in the guild
    // controller, which GuildBankPage sets.
    const long long balance = guild != nullptr ? guild->bankBalance : 0;
    ShowBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(98, false),
            DialogText(98, true) + " " + AnsiString(std::to_string(balance)) + " " + GoldName());
    Redraw();
}

void GuildReplies::GuildBankPage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    GuildController* guild = OpenGuild();
    if (guild == nullptr) return;
    const long long balance = WideNumber(payload.view());
    guild->bankBalance = balance;
    // Cannot be null here: StartPage fails only for a window that is not open, and OpenGuild() has
    // just found it open.
    guild = StartPage(GuildController::kBankPage);
    guild->AddText(Text(245) + " " + AnsiString(std::to_string(balance)), true);
    guild->AddText(Text(246), true);
    guild->AddText(Text(247), true);
    guild->AddText(Text(248), true);
}

void GuildReplies::GuildMasterOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // Guild() and not OpenGuild(), since this packet is the one that opens the window.
    GuildController* guild = Guild();
    if (guild == nullptr) return;
    PayloadReader fields(payload.view());
    guild->Open(Text(178), fields.NumberAt(1, 3));
    // -1 stands for an answer too short to hold a fourth byte.
    guild->housingFlags = payload.view().size() >= 4 ? fields.NumberAt(4, 1) : -1;
}

void GuildReplies::GuildMemberList(PacketProcessor&, PacketPair, const AnsiString& payload) {
    GuildController* guild = StartPage(GuildController::kMemberList);
    if (guild == nullptr) return;
    PayloadReader fields(payload.view());
    // A promised count of 250 is read as 100.
    const int count = std::min(NumberText(fields.Text()), kMostMembers);
    // The list ends with the packet's texts, whatever the count promised.
    for (int i = 0; i < count; ++i) {
        const std::string_view rank = fields.Text();
        // The rank is the first of a member's three texts, so testing here ends the list before a
        // row without a member is added.
        if (fields.Failed()) break;
        const AnsiString name = Client::Capitalize(AnsiString(fields.Text()));
        const AnsiString rankName = Client::Capitalize(AnsiString(fields.Text()));
        // Each turn adds one entry to lines and one to secondColumn, so the same index in both
        // belongs to the same member.
        guild->lines.push_back(AnsiString(std::to_string(NumberText(rank))) + "  " + name);
        guild->secondColumn.push_back(rankName);
    }
    Redraw();
}

void GuildReplies::GuildInformationPage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    GuildController* guild = StartPage(GuildController::kInformationPage);
    if (guild == nullptr) return;
    PayloadReader fields(payload.view());
    const AnsiString name(fields.Text());
    const AnsiString tag(fields.Text());
    guild->AddText(name + " [" + tag + "]", true);
    // The three labels go with the next three texts of the packet, so their order here must follow
    // the packet's.
    const int infoTexts[] = {229, 230, 245};
    for (int label : infoTexts) {
        guild->AddText(Text(label), false);
        guild->AddText(AnsiString(fields.Text()), true);
    }
    guild->AddText(Text(231), false);
    int shown = 0;
    for (int i = 0; i < kRankNameRows; ++i) {
        const AnsiString rank(fields.Text());
        // A short name uses up its text but takes no number: with names only in rows 1, 2 and 4,
        // the fourth is listed as 3.
        if (rank.Length() < kShortestRankName) continue;
        guild->AddText(AnsiString(std::to_string(++shown)) + "  " + rank, false);
    }
    guild->AddText("", true);
    const std::string_view countText = fields.Text();
    // A count text of any other length means that no member section is read or shown.
    if (countText.size() == kTagTextLength) {
        const int count = NumberText(countText);
        if (count > 0) {
            guild->AddText(Text(232), false);
            bool officersHeaded = false;
            for (int i = 0; i < std::min(count, kMostListedMembers); ++i) {
                const std::string_view rank = fields.Text();
                if (fields.Failed()) break;
                const AnsiString member(fields.Text());
                // Heading 233 goes in once, ahead of the first member of rank 2. Members are
                // listed as they come, so the split relies on the packet sending rank 1 before
                // rank 2.
                if (!officersHeaded && NumberText(rank) == 2) {
                    officersHeaded = true;
                    guild->AddText("", true);
                    guild->AddText(Text(233), false);
                }
                // An empty name adds no line but still uses up one of the 20 turns.
                if (!member.IsEmpty()) guild->AddText(Client::Capitalize(member), false);
            }
        }
        guild->AddText("", true);
    }
    Redraw();
}

// Needs nothing from the payload. The three texts are emptied together and the rank number goes
// back to 9, with no box or sound.
void GuildReplies::GuildLeft(PacketProcessor&, PacketPair, const AnsiString&) {
    StatusController* status = Status();
    if (status == nullptr) return;
    status->guildTag = "";
    status->guildName = "";
    status->guildRankName = "";
    status->guildRankNumber = kNewMemberRank;
    status->MarkDirty();
}

void GuildReplies::GuildRankNamesForm(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (OpenGuild() == nullptr) return;
    GameController* game = Game();
    if (game == nullptr) return;
    PayloadReader fields(payload.view());
    // Opened for nine rows and then given nine. Row i is labelled with text 253 and its number,
    // and is filled from the packet's i-th text.
    game->OpenInputForm(GuildController::kRankNamesForm, kRankNameRows, kFormFilter, kFormLength, Text(194), Text(237));
    for (int i = 1; i <= kRankNameRows; ++i) {
        game->AddInputFormRow(Text(253) + " " + AnsiString(std::to_string(i)), AnsiString(fields.Text()), kFormFilter,
                              kFormLength, 0, 0);
    }
}
