/*
 * Applies what the server tells about players: steps, turns, sitting, standing up and emotes,
 * along with the own player's freeze, game sounds and a check of who and what is near. A handler
 * reads its fields in payload order, and the Require functions throw before a bad value reaches
 * the map or the player list. A step or turn of an unknown player becomes a request to the server.
 * Where the same packet layout serves the own player and others, the action decides whose id is
 * used.
 */
#include "dispatch/OtherPlayers.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "dispatch/PacketProcessor.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kChairFamily = 8;
constexpr int kOwnSit = 3;
constexpr int kOwnStand = 14;
constexpr int kFreeze = 14;
constexpr int kJumpTile = 28;
constexpr int kSplashTile = 29;
constexpr int kSplashEffect = 8;
constexpr int kSplashSound = 33;
constexpr int kSitSound = 13;
constexpr int kFreezeSound = 28;
constexpr int kFirstEmote = 1;
constexpr int kLastEmote = 14;
constexpr std::size_t kPlayerIdBytes = 2;
constexpr std::size_t kItemRecordBytes = 9;

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

// Without a map the answer is -1, which equals none of the tile kinds compared with here, so
// neither a jump nor a splash follows.
int TileKind(int x, int y) {
    return MainForm->MapController != nullptr ? MainForm->MapController->GetTileSpec(x, y) : -1;
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void PlaySoundAtPlayer(int n, int id) {
    if (MainForm->SfxController == nullptr || MainForm->Players == nullptr) return;
    const int volume = MainForm->Players->GetDistanceVolume(id);
    // Held at the lowest 16-bit value, because the cast would turn a far player's -40000 into
    // 25536.
    MainForm->SfxController->PlaySfxAt(n, static_cast<int16_t>(volume < -32768 ? -32768 : volume));
}

void AskForPlayer(int id) {
    if (MainForm->Client == nullptr) return;
    MainForm->Client->SendPacket(1, 27, PacketProcessor::EncodeNumber(static_cast<unsigned>(id), 2));
}

// Mended: a packet cut before its last field would read zeros and walk or
// seat the player on cell 0, or turn it to face "down"; such a packet is
// dropped whole. The same goes for a cell off the map grid and a facing
// that is none of the four, which would index the map and the sheets
// outside their bounds.
void Require(const PayloadReader& fields) {
    if (fields.Failed()) throw std::out_of_range("packet shorter than its fields");
}

// The grid runs from 0 to kGridSize - 1 in both directions; kGridSize itself is already outside.
void RequireCell(int x, int y) {
    if (x < 0 || y < 0 || x >= MapController::kGridSize || y >= MapController::kGridSize)
        throw std::out_of_range("cell off the map");
}

void RequireDirection(int direction) {
    if (direction < 0 || direction > 3) throw std::out_of_range("no such direction");
}

// Uses Players without a test, so a caller must have checked it, as PlayerStep and Sit do. The own
// splash is played without regard to distance, another player's by how far off he is.
void Splash(int id, bool own) {
    MainForm->Players->StartEffect(id, kSplashEffect);
    if (own)
        PlaySound(kSplashSound);
    else
        PlaySoundAtPlayer(kSplashSound, id);
}

// Needs Players to exist, which NearbyEntityCheck makes sure of. Ids take two bytes, so from 5
// bytes two ids are read and the last byte is ignored.
void AddMissingPlayers(std::string_view ids, std::string& request, int& missing) {
    for (std::size_t at = 0; at + kPlayerIdBytes <= ids.size(); at += kPlayerIdBytes) {
        const std::string_view field = ids.substr(at, kPlayerIdBytes);
        if (MainForm->Players->HasPlayer(PacketProcessor::DecodeNumber(AnsiString(field)))) continue;
        // The bytes go into the request as they came, so the server gets back the same encoding it
        // sent.
        request += field;
        ++missing;
    }
}

void AddMissingNpcs(std::string_view indexes, std::string& request, int& missing) {
    for (const char byte : indexes) {
        const int index = PacketProcessor::DecodeNumber(AnsiString(std::string(1, byte)));
        // With no NPC list at all, every index counts as missing and is asked for.
        if (MainForm->Npcs != nullptr && MainForm->Npcs->HasNpc(index)) continue;
        request += byte;
        ++missing;
    }
}

void AddGroundItems(std::string_view items) {
    if (items.empty() || MainForm->MapItems == nullptr) return;
    for (std::size_t at = 0; at + kItemRecordBytes <= items.size(); at += kItemRecordBytes) {
        PayloadReader record(items.substr(at, kItemRecordBytes));
        // The fields are read into locals because C++ does not fix the order in which arguments
        // are evaluated. Only the last read, the three-byte amount, may stand inside the call.
        // Together they use 2 + 2 + 1 + 1 + 3 = 9 bytes.
        const int uid = record.Number(2);
        const int item = record.Number(2);
        const int x = record.Number(1);
        const int y = record.Number(1);
        MainForm->MapItems->AddItem(uid, item, x, y, record.Number(3));
    }
    // Sorting once after the loop is enough, and it also happens when the text was too short for a
    // whole record.
    MainForm->MapItems->SortByPosition();
}

}  // namespace

void OtherPlayers::NearbyEntityCheck(PacketProcessor&, PacketPair, const AnsiString& payload) {
    if (MainForm->Players == nullptr) return;
    PayloadReader texts(payload.view());
    const std::string_view ids = texts.Text();
    const std::string_view npcs = texts.Text();
    const std::string_view items = texts.Text();
    std::string request;
    int missing = 0;
    AddMissingPlayers(ids, request, missing);
    // The separator is added even when no player is missing, so that the bytes after it are read
    // as NPC indexes and not as player ids.
    request += PayloadReader::kSeparator;
    AddMissingNpcs(npcs, request, missing);
    AddGroundItems(items);
    // The request is never empty because of its separator, so the counter decides whether to send.
    // With one player and two NPCs missing it is 3, and the request has 2 + 1 + 2 = 5 bytes.
    if (missing > 0 && MainForm->Client != nullptr) MainForm->Client->SendPacket(1, 29, AnsiString(request));
}

void OtherPlayers::PlayerStep(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.Number(2);
    Require(fields);
    // The menu and the request go by the id alone: a step refused for its
    // cell or facing still tells of a player the client should know.
    AnimationController* flow = MainForm->AnimationController;
    // The menu was opened at a player who is now moving away from that place, so it is closed, but
    // only if it belongs to this player.
    if (flow != nullptr && flow->game != nullptr && flow->game->playerMenuOpen && flow->game->playerMenuPlayer == id)
        flow->game->ClosePlayerMenu();
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    if (!players->HasPlayer(id)) {
        AskForPlayer(id);
        return;
    }
    const int direction = fields.Number(1);
    const int x = fields.Number(1);
    const int y = fields.Number(1);
    // The second check covers the three fields read since the first one; it must come before the
    // cell and direction tests, which would otherwise judge values that never arrived.
    Require(fields);
    RequireDirection(direction);
    RequireCell(x, y);
    // A jump happens when either end of the step is a jump tile, so the player leaps both onto it
    // and off it. The old position has to be read before StartJump or StartWalk gives the player a
    // new one.
    const bool jump = TileKind(x, y) == kJumpTile || TileKind(players->GetX(id), players->GetY(id)) == kJumpTile;
    if (jump) players->StartJump(id, x, y, direction);
    if (TileKind(x, y) == kSplashTile) Splash(id, false);
    if (!jump) players->StartWalk(id, x, y, direction);
}

void OtherPlayers::OwnPlayerFreeze(PacketProcessor&, PacketPair pair, const AnsiString&) {
    PlaySound(kFreezeSound);
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    // Action 14 freezes, and any other action routed here releases the player again.
    if (pair.action == kFreeze)
        map->FreezePlayer();
    else
        map->UnfreezePlayer();
}

void OtherPlayers::PlayerTurn(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.Number(2);
    const int direction = fields.Number(1);
    Require(fields);
    RequireDirection(direction);
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    // An unknown player cannot be turned; the request fetches him instead, and this turn is not
    // kept for later.
    if (players->HasPlayer(id))
        players->SetDirection(id, direction);
    else
        AskForPlayer(id);
}

void OtherPlayers::Sit(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const bool own = pair.action == kOwnSit;
    // The own player's packets carry two bytes where another's carry its id.
    const int sent = fields.Number(2);
    // The reads follow the payload: two bytes, then x, y and direction. Nothing is done until all
    // have been read and tested.
    const int x = fields.Number(1);
    const int y = fields.Number(1);
    const int direction = fields.Number(1);
    Require(fields);
    RequireCell(x, y);
    RequireDirection(direction);
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    // For the own player the two leading bytes are read only to move past them, and the id comes
    // from the client.
    const int id = own ? OwnId() : sent;
    // The family tells a chair from the floor. Only sitting on the floor can splash.
    if (pair.family == kChairFamily) {
        players->StartSitOnChair(id, x, y, direction);
    } else {
        // The splash is of the cell the player sits down from.
        if (TileKind(players->GetX(id), players->GetY(id)) == kSplashTile) Splash(id, own);
        players->StartSitOnFloor(id, x, y, direction);
    }
    if (own) PlaySound(kSitSound);
}

void OtherPlayers::StandUp(PacketProcessor&, PacketPair pair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int sent = fields.Number(2);
    const int x = fields.Number(1);
    const int y = fields.Number(1);
    Require(fields);
    RequireCell(x, y);
    if (MainForm->Players == nullptr) return;
    // As in Sit, the action decides whose id counts, but here no direction is sent and none is
    // changed.
    MainForm->Players->StartStandUp(pair.action == kOwnStand ? OwnId() : sent, x, y);
}

void OtherPlayers::PlayerEmote(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.Number(2);
    const int emote = fields.Number(1);
    Require(fields);
    // An emote outside 1 to 14 is passed over quietly, where a bad cell or direction throws.
    if (emote < kFirstEmote || emote > kLastEmote || MainForm->Players == nullptr) return;
    MainForm->Players->StartEmote(id, emote);
}

void OtherPlayers::GameSound(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int sound = fields.Number(1);
    // A packet without its byte is refused, so it cannot start sound 0 by accident.
    Require(fields);
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlayGameSound(sound);
}
