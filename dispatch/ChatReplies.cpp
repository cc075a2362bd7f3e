/*
 * Takes chat packets apart and writes their lines to the chat panel, adding sounds, speech
 * balloons and status messages where the kind of chat calls for them. Packets that carry a sender
 * and a text go through ReadSaid, which filters, checks the ignore list and capitalises in one
 * place. Speech and party chat carry a player id instead, and look the name up themselves. Staff
 * and server notices use the payload as the text. The helpers at the top tolerate absent panels,
 * so a handler can still play its sound when there is no chat panel.
 */
#include "dispatch/ChatReplies.h"

#include <string_view>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/StringContainer.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/GroupController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/SocialController.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr char kStaffSender[] = "Admin.cmd";
constexpr int kServerSenderText = 119;
constexpr int kTabClosedText = 31;
constexpr int kLockedText = 84;
constexpr int kLockedStatusText = 85;
constexpr int kBacklogPairs = 7;
constexpr int kUnknownPlayerFamily = 27, kUnknownPlayerAction = 1;

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

ChatController* Chat() {
    InterfaceController* panels = Panels();
    return panels != nullptr ? panels->chat : nullptr;
}

// With no social window there is no list to ask, so nobody counts as ignored.
bool Ignored(const AnsiString& name) {
    const AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr && flow->social != nullptr && flow->social->IsIgnored(name);
}

// Without a client there is no filter and the text comes back unchanged. The result may be empty,
// and callers that show player text treat that as nothing to say.
AnsiString Censored(const AnsiString& text) {
    return MainForm->Client != nullptr ? MainForm->Client->CensorText(text) : text;
}

// Shows a balloon for the given player id, in the group colour for party chat and the default
// colour otherwise. Without a configuration the colour is 0.
void ShowSpeech(int id, const AnsiString& text, bool party) {
    if (MainForm->Players == nullptr) return;
    const int colour = MainForm->Config == nullptr ? 0
                       : party                     ? MainForm->Config->GetGroupColor()
                                                   : MainForm->Config->GetDefaultColor();
    MainForm->Players->ShowBalloon(id, text, colour);
}

// The sender and the filtered text of a token pair; false when the sender
// is ignored or the filter leaves nothing.
struct Said {
    AnsiString sender;
    AnsiString text;
};
// Reads the name and then the text, so the order of the two reads matters. The ignore list is
// asked with the name as it was sent, before it is capitalised. On false `said` is left as it was,
// and callers return before playing a sound, so an ignored sender makes no noise either.
bool ReadSaid(const AnsiString& payload, Said& said) {
    PayloadReader reader(payload.view());
    const AnsiString name(reader.Text());
    const AnsiString text = Censored(AnsiString(reader.Text()));
    if (Ignored(name) || text.IsEmpty()) return false;
    said = {Client::Capitalize(name), text};
    return true;
}

}  // namespace

void ChatReplies::GuildChat(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Said said;
    if (!ReadSaid(payload, said)) return;
    PlaySound(29);
    if (ChatController* chat = Chat()) chat->AddGroupMessage(19, 1, said.sender, said.text, false);
}

void ChatReplies::PrivateTabClosing(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader reader(payload.view());
    // Only a leading number of 1 is acted on; the rest of the payload is the other player's name.
    if (reader.Number(2) != 1 || reader.Failed()) return;
    const AnsiString name(reader.Rest());
    ChatController* chat = Chat();
    if (chat == nullptr) return;
    chat->AddSystemMessage(2, 3, Client::Capitalize(name) + " " + Text(kTabClosedText), false);
    const int index = chat->FindPrivateTab(name);
    // FindPrivateTab counts from 0 and gives a negative number for no tab, while ClosePrivateTab
    // is given one more: index 0 is closed as 1. The system line above is written whether or not a
    // tab was found.
    if (index >= 0) chat->ClosePrivateTab(index + 1);
}

// The packet names no sender, so the local line gets the fixed staff name and the system line goes
// without one.
void ChatReplies::StaffNotice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (ChatController* chat = Chat()) {
        chat->AddLocalMessage(3, 1, kStaffSender, payload, false);
        chat->AddSystemMessage(3, 1, payload, false);
    }
    PlaySound(3);
}

void ChatReplies::PlayerSpeech(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader reader(payload.view());
    const int id = reader.Number(2);
    if (reader.Failed()) return;
    const AnsiString text = Censored(AnsiString(reader.Rest()));
    // Checked before the lookup below, so that speech with nothing left to show doesn't cause a
    // request to the server.
    if (text.IsEmpty()) return;
    if (MainForm->Players == nullptr || !MainForm->Players->HasPlayer(id)) {
        // Someone the client does not know speaks: ask the server who it is.
        if (MainForm->Client != nullptr)
            MainForm->Client->SendPacket(kUnknownPlayerAction, kUnknownPlayerFamily,
                                         Client::EncodeNumber(static_cast<unsigned>(id), 2));
        // The spoken text is dropped, not held back until the server answers; later lines appear
        // once the player is known.
        return;
    }
    const AnsiString name = MainForm->Players->GetName(id);
    if (Ignored(name)) return;
    if (ChatController* chat = Chat()) chat->AddLocalMessage(0, 0, Client::Capitalize(name), text, false);
    ShowSpeech(id, text, false);
}

void ChatReplies::PartyChat(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.Length() < 2) return;
    PayloadReader reader(payload.view());
    const int id = reader.Number(2);
    InterfaceController* panels = Panels();
    // Party chat needs a group with members, because the speaker's name is looked up there by id
    // and isn't in the packet.
    if (panels == nullptr || panels->group == nullptr || panels->group->GetMemberCount() == 0) return;
    const AnsiString name = panels->group->GetMemberName(id);
    const AnsiString text = Censored(AnsiString(reader.Rest()));
    if (Ignored(name) || text.IsEmpty()) return;
    // The balloon comes before the panel check, so it is shown even without a chat panel. The line
    // itself goes to both the group and the local tab.
    ShowSpeech(id, text, true);
    if (ChatController* chat = Chat()) {
        chat->AddGroupMessage(11, 0, Client::Capitalize(name), text, false);
        chat->AddLocalMessage(11, 1, Client::Capitalize(name), text, false);
    }
    PlaySound(18);
}

void ChatReplies::GlobalChat(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Said said;
    if (!ReadSaid(payload, said)) return;
    // Live global chat passes false as the last argument, where GlobalBacklog passes true. No
    // sound is played for it.
    if (ChatController* chat = Chat()) chat->AddGlobalMessage(4, 0, said.sender, said.text, false, false);
}

// The payload is a name, shown after the lock text.
void ChatReplies::ChatLockNotice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Edits* edits = MainForm->Edits;
    // A running lock is not restarted.
    if (edits != nullptr && edits->chatLockActive != 0) return;
    if (ChatController* chat = Chat())
        chat->AddLocalMessage(6, 2, Text(kServerSenderText), Text(kLockedText) + " " + Client::Capitalize(payload),
                              false);
    if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(2, "5 " + Text(kLockedStatusText));
    // The return above keeps a second notice from reaching this call while a lock runs. Without
    // edit boxes the messages are still shown, but no input is locked.
    if (edits != nullptr) edits->LockChatInput();
}

void ChatReplies::StaffChat(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Said said;
    if (!ReadSaid(payload, said)) return;
    PlaySound(29);
    if (ChatController* chat = Chat()) chat->AddGroupMessage(12, 5, said.sender, said.text, false);
}

// Replays up to seven earlier global messages, sent as name and text in turn.
void ChatReplies::GlobalBacklog(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (payload.IsEmpty()) return;
    PayloadReader reader(payload.view());
    for (int i = 0; i < kBacklogPairs; ++i) {
        const AnsiString name(reader.Text());
        const AnsiString text = Censored(AnsiString(reader.Text()));
        // An empty name or text ends the whole replay, which is also how a payload with fewer than
        // seven pairs stops. An ignored name skips just its own pair: if the third is ignored, the
        // fourth is still shown.
        if (name.IsEmpty() || text.IsEmpty()) return;
        if (Ignored(name)) continue;
        if (ChatController* chat = Chat()) chat->AddGlobalMessage(4, 0, Client::Capitalize(name), text, false, true);
    }
}

void ChatReplies::PrivateMessage(PacketProcessor&, PacketPair, const AnsiString& payload) {
    // The player's setting is checked before anything is read, so a refused message leaves no line
    // and no sound. Without a configuration messages are accepted.
    if (MainForm->Config != nullptr && !MainForm->Config->GetAcceptPrivateMessages()) return;
    Said said;
    if (!ReadSaid(payload, said)) return;
    PlaySound(9);
    ChatController* chat = Chat();
    if (chat == nullptr) return;
    chat->AddLocalMessage(1, 1, said.sender, said.text, false);
    const int slot = chat->FindPrivateTab(said.sender);
    // The message is added to a private tab only when one for this sender exists; none is opened
    // here. The slot is used as found, counted from 0, unlike the index + 1 in PrivateTabClosing.
    if (slot >= 0) chat->AddPrivateMessage(slot, 0, said.sender, said.text, false);
}

void ChatReplies::AnnouncementChat(PacketProcessor&, PacketPair, const AnsiString& payload) {
    Said said;
    if (!ReadSaid(payload, said)) return;
    PlaySound(14);
    if (ChatController* chat = Chat()) {
        chat->AddGlobalMessage(4, 4, said.sender, said.text, false, false);
        chat->AddLocalMessage(4, 4, said.sender, said.text, false);
        chat->AddGroupMessage(4, 4, said.sender, said.text, false);
    }
    // The balloon is placed over the player's own character, using the client's own player id,
    // because the packet has a sender's name but no id.
    if (MainForm->Client != nullptr) ShowSpeech(MainForm->Client->GetPlayerId(), said.text, false);
}

void ChatReplies::ServerNotice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PlaySound(5);
    ChatController* chat = Chat();
    if (chat == nullptr) return;
    // The sender's label comes from the text table and is shared by the local and global lines;
    // the system line has no sender.
    const AnsiString sender = Text(kServerSenderText);
    chat->AddLocalMessage(6, 2, sender, payload, false);
    chat->AddGlobalMessage(6, 4, sender, payload, false, false);
    chat->AddSystemMessage(6, 2, payload, false);
}

// Works like StaffNotice, with different numbers for the line and the sound.
void ChatReplies::StaffBroadcast(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (ChatController* chat = Chat()) {
        chat->AddLocalMessage(2, 1, kStaffSender, payload, false);
        chat->AddSystemMessage(2, 1, payload, false);
    }
    PlaySound(54);
}
