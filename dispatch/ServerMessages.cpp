/*
 * Writes server announcements to the chat tabs and starts what goes with them: a sound, the
 * countdown at the player's own spot, or another player's attack movement. The wording is put
 * together from numbered texts of the StringContainer and the fields of the payload. Chat, sounds
 * and texts are reached through small helpers that tolerate a missing controller, so the rest of a
 * handler still runs without one.
 */
#include "dispatch/ServerMessages.h"

#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "dispatch/PacketProcessor.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

constexpr int kSpeakerText = 119;
constexpr int kFixedNoticeText = 311;
constexpr int kAnnouncementEndText = 312;
constexpr int kCountdownText = 313;
constexpr int kPrizeText = 314;
constexpr int kPrizeCountText = 315;
constexpr int kPrizeCountEndText = 316;

// Without a container the text is empty and the line is still written with whatever else it holds.
AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

ChatController* Chat() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->chat : nullptr;
}

void AddSystemLine(int icon, int colour, const AnsiString& text) {
    if (ChatController* chat = Chat()) chat->AddSystemMessage(icon, colour, text, false);
}

// The same notice on the local, global and system tabs.
void Announce(int icon, const AnsiString& text) {
    // Fetched once and checked before the three calls, so either all the tabs get the notice or
    // none does.
    ChatController* chat = Chat();
    if (chat == nullptr) return;
    const AnsiString speaker = Text(kSpeakerText);
    chat->AddLocalMessage(icon, 2, speaker, text, false);
    chat->AddGlobalMessage(icon, 4, speaker, text, false, false);
    chat->AddSystemMessage(icon, 2, text, false);
}

// "<Player> <won> <item>", and how many when more than one.
AnsiString PrizeLine(const AnsiString& player, const AnsiString& item, int count) {
    // No space is put between the won text and the item, so that text has to end with its own. For
    // "ring" and a count of 3 the line ends in "ring, ring ", the count text, "3" and the end
    // text. With a count of 0 or 1 it stops after the first "ring".
    AnsiString line = Client::Capitalize(player) + " " + Text(kPrizeText) + item;
    if (count >= 2) line += ", " + item + " " + Text(kPrizeCountText) + AnsiString(count) + Text(kPrizeCountEndText);
    return line;
}

int NumberText(std::string_view text) { return PacketProcessor::DecodeNumber(AnsiString(text)); }

}  // namespace

void ServerMessages::FixedNotice(PacketProcessor&, PacketPair, const AnsiString&) {
    PlaySound(34);
    Announce(6, Text(kFixedNoticeText));
}

void ServerMessages::CountdownNotice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PlaySound(5);
    // Read in place: an empty payload ends the handler here.
    const int seconds = PacketProcessor::DecodeNumber(AnsiString(std::string(1, payload[1])));
    Announce(6, AnsiString(seconds) + Text(kCountdownText));
    AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr || flow->game == nullptr) return;
    const int ownId = MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0;
    const Players* players = MainForm->Players;
    // The spot is where the own player stands when the notice arrives. Without a player list it is
    // 0, 0.
    flow->game->StartSpotCountdown(players != nullptr ? players->GetX(ownId) : 0,
                                   players != nullptr ? players->GetY(ownId) : 0);
}

void ServerMessages::PrizeAnnouncement(PacketProcessor&, PacketPair, const AnsiString& payload) {
    morvane::net::PayloadReader texts(payload.view());
    const AnsiString announcement(texts.Text());
    // Each text is read in a statement of its own because reading moves the reader on. As
    // arguments of one call they could be evaluated in another order.
    const int count = NumberText(texts.Text());
    const AnsiString item(texts.Text());
    const AnsiString player(texts.Text());
    PlaySound(35);
    // The prize line goes to the system tab alone and before the announcement, which then goes to
    // all three.
    AddSystemLine(20, 0, PrizeLine(player, item, count));
    const AnsiString notice = announcement + Text(kAnnouncementEndText);
    ChatController* chat = Chat();
    if (chat == nullptr) return;
    const AnsiString speaker = Text(kSpeakerText);
    chat->AddLocalMessage(21, 2, speaker, notice, false);
    chat->AddGlobalMessage(21, 4, speaker, notice, false, false);
    chat->AddSystemMessage(21, 2, notice, false);
}

void ServerMessages::PlayerActionNotice(PacketProcessor&, PacketPair, const AnsiString& payload) {
    morvane::net::PayloadReader texts(payload.view());
    const int id = NumberText(texts.Text());
    const int direction = NumberText(texts.Text());
    const int count = NumberText(texts.Text());
    const AnsiString item(texts.Text());
    const AnsiString player(texts.Text());
    AddSystemLine(20, 0, PrizeLine(player, item, count));
    Players* players = MainForm->Players;
    const int ownId = MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0;
    // The chat line above is written in any case. The movement needs a player who is known here,
    // and the own character is left out.
    if (players != nullptr && players->HasPlayer(id) && id != ownId) players->StartAttack(id, direction, 0);
}
