/*
 * Shows pages of text, item and NPC facts, player inspections, help requests, notices and
 * warnings, and hides or shows players. Pages are built in the memo window: one handler opens it
 * with a title and adds rows, while InformationPage and TextPageRows add to a window that is
 * already open and drop their packet otherwise. Chat lines, status messages and boxes go through
 * the panels and the game controller. The payloads are read front to back, so a field has to be
 * read even where its value is not used. The memo window itself holds the state that lasts between
 * packets.
 */
#include "dispatch/StaffReplies.h"

#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "dispatch/PacketProcessor.h"
#include "interface/ChatController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/MemoController.h"
#include "windows/SocialController.h"
#include "world/GfxController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

// Bounds PageRows when no closing pair comes; later pairs stay unread.
constexpr int kMaxPagePairs = 255;
constexpr int kHelpIcon = 22, kHelpColour = 4, kHelpSound = 21;
constexpr int kHideEffect = 24;
constexpr int kNoticeIcon = 23, kNoticeColour = 2, kNoticeKind = 3;
constexpr int kWarningIcon = 6, kWarningTitle = 119, kWarningLine = 309, kWarningBody = 308, kWarningSound = 7;
constexpr int kChatSubState = 11;

// The window and chat lookups go through here, and a missing link anywhere in the chain gives
// null.
AnimationController* Flow() { return MainForm != nullptr ? MainForm->AnimationController : nullptr; }
MemoController* Memo() { return Flow() != nullptr ? Flow()->memo : nullptr; }
ChatController* Chat() {
    return Flow() != nullptr && Flow()->panelOwner != nullptr ? Flow()->panelOwner->chat : nullptr;
}

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString ItemName(int id) {
    return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(id) : AnsiString();
}

// Copies the characters, so the result does not depend on the payload the view points into.
AnsiString Str(std::string_view s) { return AnsiString(std::string(s)); }

// The row holds a space, not an empty text, and parts two sections.
void Blank(MemoController& memo) { memo.AddText(" ", "", false); }

// The length-prefixed texts of one section of an item's page, each a row
// under the label. The count is what the server claims; the entries end
// where the payload does.
int TextSection(MemoController& memo, PayloadReader& reader, const char* label, bool earlier) {
    // A count byte of 0 decodes to -1 as well, which adds neither a blank row nor an entry. With a
    // count of 2 and lengths 5 and 0, the first row shows five characters and the second just the
    // label.
    const int count = reader.Number(1);
    if (count > 0 && !earlier) Blank(memo);
    for (int i = 0; i < count && reader.Remaining() > 0; ++i) {
        const int length = reader.Number(1);
        // A length byte of 0 decodes to -1: an empty text, not the rest of
        // the payload.
        memo.AddText(label, Str(reader.Raw(length > 0 ? static_cast<std::size_t>(length) : 0)), false);
    }
    // The claimed count, not the number of rows added; the caller uses it only to learn whether
    // the section was there.
    return count;
}

// The order of the reads is the page's layout: drops, three text sections, then the two counts.
// One blank row parts them from what stands above, put in by the first section that has entries.
void ItemSections(MemoController& memo, PayloadReader& reader) {
    const int drops = reader.Number(1);
    if (drops > 0) Blank(memo);
    for (int i = 0; i < drops && reader.Remaining() > 0; ++i) {
        const int npcId = reader.Number(2), chance = reader.Number(2);
        // Mended: an id of 0 or less names no NPC, not the first record.
        const NpcValue* npc =
            npcId > 0 && MainForm->NpcValues != nullptr ? MainForm->NpcValues->GetNpc(npcId - 1) : nullptr;
        if (npc != nullptr) memo.AddText("Drop " + PacketProcessor::FormatPercent(chance), npc->name, false);
    }
    bool earlier = drops > 0;
    // The call must stay left of the ||. With earlier on the left, a page that has drops would
    // skip the call, and the section's bytes would be read as the next section.
    earlier = TextSection(memo, reader, "Craftable ", earlier) > 0 || earlier;
    earlier = TextSection(memo, reader, "Sold By ", earlier) > 0 || earlier;
    earlier = TextSection(memo, reader, "Quest Reward ", earlier) > 0 || earlier;
    // Both counts are read before either is tested, as the second can be set when the first is 0.
    const int spots = reader.Number(2), chests = reader.Number(2);
    if (spots == 0 && chests == 0) return;
    if (!earlier) Blank(memo);
    if (spots > 0) memo.AddText("Gatherable ", AnsiString(spots) + " spots", false);
    if (chests > 0) memo.AddText("Chest-spawn ", AnsiString(chests) + " chests", false);
}

// Same shape as an item's page, but a drop gets its row even when the item has no name to show.
void NpcSections(MemoController& memo, PayloadReader& reader) {
    const int drops = reader.Number(1);
    if (drops > 0) Blank(memo);
    for (int i = 0; i < drops && reader.Remaining() > 0; ++i) {
        const int itemId = reader.Number(2), chance = reader.Number(2);
        memo.AddText("Drop " + PacketProcessor::FormatPercent(chance), ItemName(itemId), false);
    }
    const int maps = reader.Number(2), spots = reader.Number(2);
    if (maps == 0 && spots == 0) return;
    // The blank row is put in without looking at the drops, so the counts stand apart from them
    // too.
    Blank(memo);
    if (maps > 0) memo.AddText("Spawn Maps ", AnsiString(maps) + " maps", false);
    if (spots > 0) memo.AddText("Spawns ", AnsiString(spots) + " spots", false);
}

// Label and value pairs up to the first pair of two empty texts.
void PageRows(MemoController& memo, PayloadReader& reader) {
    // A pair with just one empty text is still a row, such as a heading without a value; only both
    // empty end the page.
    for (int i = 0; i < kMaxPagePairs; ++i) {
        const std::string_view label = reader.Text(), value = reader.Text();
        if (label.empty() && value.empty()) return;
        memo.AddText(Str(label), Str(value), false);
    }
}

// For numbers sent as a text of their own, with no fixed width. The text has to be taken off the
// reader even if the number is not needed.
int TokenNumber(PayloadReader& reader) { return PacketProcessor::DecodeNumber(Str(reader.Text())); }

AnsiString InspectionTitle(std::string_view name, int minutes) {
    return Client::Capitalize(Str(name)) + " - " + StaffReplies::TimeText(minutes);
}

}  // namespace

// 135 minutes give 2 hours and 135 - 120 = 15, so "2h.15m."; 61 give "1h.1m.", as the minutes are
// not padded.
AnsiString StaffReplies::TimeText(int minutes) {
    const int hours = minutes / 60;
    return AnsiString(hours) + "h." + AnsiString(minutes - 60 * hours) + "m.";
}

// The answer may come after the window was closed or turned to another kind of page. It is added
// only if the window is open and its picture is of the kind the packet names, so NPC facts do not
// land under an item.
void StaffReplies::InformationPage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MemoController* memo = Memo();
    if (memo == nullptr || memo->open == 0) return;
    PayloadReader reader(payload.view());
    const int kind = reader.Number(1);
    if (kind == MemoController::kItemPicture && memo->pictureKind == MemoController::kItemPicture)
        ItemSections(*memo, reader);
    else if (kind == MemoController::kNpcPicture && memo->pictureKind == MemoController::kNpcPicture)
        NpcSections(*memo, reader);
}

// The four texts are read in their fixed order before anything is decided: kind, sender, message,
// reported player. Kind 1 asks for help and leaves the last one out; kind 2 is a report and shows
// it.
void StaffReplies::HelpRequest(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader reader(payload.view());
    const int kind = TokenNumber(reader);
    const AnsiString name = Str(reader.Text());
    AnsiString text = Str(reader.Text());
    const AnsiString reported = Str(reader.Text());
    if (MainForm->Client != nullptr) text = MainForm->Client->CensorText(text);
    // Stands before the sound, so a request from an ignored player is neither heard nor shown.
    if (Flow() != nullptr && Flow()->social != nullptr && Flow()->social->IsIgnored(name)) return;
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlayEffectSound(kHelpSound);
    ChatController* chat = Chat();
    if (chat == nullptr) return;
    if (kind == 1)
        chat->AddGroupMessage(kHelpIcon, kHelpColour, Client::Capitalize(name), "needs help: " + text, false);
    if (kind == 2)
        chat->AddGroupMessage(kHelpIcon, kHelpColour, Client::Capitalize(name), "reports: " + reported + ", " + text,
                              false);
}

// The whole payload is the id. The effect starts after the player is hidden, and UnhidePlayer uses
// the same effect for the return.
void StaffReplies::HidePlayer(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Players == nullptr) return;
    const int id = PacketProcessor::DecodeNumber(payload);
    MainForm->Players->HidePlayer(id);
    MainForm->Players->StartEffect(id, kHideEffect);
}

void StaffReplies::UnhidePlayer(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Players == nullptr) return;
    const int id = PacketProcessor::DecodeNumber(payload);
    MainForm->Players->UnhidePlayer(id);
    MainForm->Players->StartEffect(id, kHideEffect);
}

// The first text is the title and the rest are rows. TextPageRows carries no title, so its first
// text is already a label.
void StaffReplies::TextPage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MemoController* memo = Memo();
    if (memo == nullptr) return;
    PayloadReader reader(payload.view());
    memo->Open(Str(reader.Text()));
    PageRows(*memo, reader);
}

void StaffReplies::TextPageRows(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MemoController* memo = Memo();
    if (memo == nullptr || memo->open == 0) return;
    PayloadReader reader(payload.view());
    PageRows(*memo, reader);
}

// Name, minutes, gold and the two item lists are read before the window is opened. The lists are
// views into the payload, which outlives the call.
void StaffReplies::PlayerItems(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MemoController* memo = Memo();
    if (memo == nullptr) return;
    PayloadReader reader(payload.view());
    const std::string_view name = reader.Text();
    const int minutes = TokenNumber(reader);
    // The gold is shown as unsigned: a decoded -294967296 prints as 4000000000, where a signed
    // number would put a minus before it.
    const auto gold = static_cast<unsigned int>(TokenNumber(reader));
    const std::string_view inventory = reader.Text(), second = reader.Text();
    memo->Open(InspectionTitle(name, minutes));
    memo->AddItemList(inventory, 6, 4);
    Blank(*memo);
    memo->AddItemList(second, 5, 3);
    // The row parts the second list from the bank line, and is left out when that list is too
    // short to hold anything.
    if (second.size() >= 2) Blank(*memo);
    memo->AddText("Bank account", AnsiString(std::to_string(gold)), false);
    Blank(*memo);
}

void StaffReplies::PlayerStatistics(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MemoController* memo = Memo();
    if (memo == nullptr) return;
    PayloadReader reader(payload.view());
    const std::string_view name = reader.Text();
    const int minutes = TokenNumber(reader);
    // Reads past a text that is not shown; without this call the stats would be taken from the
    // wrong field.
    reader.Text();
    const std::string_view stats = reader.Text();
    memo->Open(InspectionTitle(name, minutes));
    memo->AddCharacterStats(Str(stats));
}

void StaffReplies::PlayerTranslucent(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // The packet is an id of two bytes and a flag of one; any other length is ignored whole.
    if (payload.Length() != 3 || MainForm->Players == nullptr) return;
    PayloadReader reader(payload.view());
    // Read in its own statement, since as call arguments the id and the flag could be read in
    // either order.
    const int id = reader.Number(2);
    MainForm->Players->SetStaffTranslucency(id, reader.Number(1) != 0);
}

void StaffReplies::InformationWindow(PacketProcessor&, PacketPair, const AnsiString& payload) {
    MemoController* memo = Memo();
    if (memo == nullptr) return;
    PayloadReader reader(payload.view());
    memo->Open(Str(reader.Text()));
    memo->AddText(Str(reader.Text()), "", false);
    // Two further paragraphs may follow. An empty one is skipped without ending the loop, so the
    // second still shows when the first is missing, and no blank row is left for it.
    for (int i = 0; i < 2; ++i) {
        const AnsiString more = Str(reader.Text());
        if (more.IsEmpty()) continue;
        Blank(*memo);
        memo->AddText(more, "", false);
    }
}

// The payload is the message itself, with no fields to decode. It goes both to the status line
// and, to stay readable later, to the system chat.
void StaffReplies::Notice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (Flow() != nullptr && Flow()->panelOwner != nullptr) Flow()->panelOwner->ShowStatusMessage(kNoticeKind, payload);
    if (ChatController* chat = Chat()) chat->AddSystemMessage(kNoticeIcon, kNoticeColour, payload, false);
}

// The packet is only a signal: its content is not read and the texts come from the string
// container. Outside the game screen it is dropped.
void StaffReplies::Warning(PacketProcessor&, PacketPair, const AnsiString&) {
    AnimationController* flow = Flow();
    if (flow == nullptr || flow->GetScreenMode() != AnimationController::kGame) return;
    // The chat panel's graphics are loaded before the switch to its sub-state, and neither is done
    // again when the chat is already showing.
    if (flow->GetSubState() != kChatSubState) {
        if (MainForm->GfxController != nullptr) MainForm->GfxController->LoadChatPanel();
        flow->SetSubState(kChatSubState);
        if (flow->panelOwner != nullptr) flow->panelOwner->Invalidate();
    }
    const AnsiString title = Text(kWarningTitle), line = Text(kWarningLine);
    if (ChatController* chat = Chat()) {
        // The same line goes to the local, global and system chat, so it is seen whichever of them
        // the player has open.
        chat->AddLocalMessage(kWarningIcon, 2, title, line, false);
        chat->AddGlobalMessage(kWarningIcon, 4, title, line, false, false);
        chat->AddSystemMessage(kWarningIcon, 2, line, false);
    }
    if (flow->panelOwner != nullptr) flow->panelOwner->ShowStatusMessage(kNoticeKind, line);
    if (flow->game != nullptr) flow->game->ShowMessageBox(1, 0, title, Text(kWarningBody));
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kWarningSound);
}
