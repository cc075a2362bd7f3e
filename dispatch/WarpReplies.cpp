#include "dispatch/WarpReplies.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "dispatch/NearbyEntities.h"
#include "dispatch/PacketProcessor.h"
#include "interface/BossBars.h"
#include "interface/ChatController.h"
#include "interface/InterfaceGraphics.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/BankController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/ShopController.h"
#include "windows/TradeController.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

constexpr int kSameMap = 1;
constexpr int kOtherMap = 2;
constexpr int kArrivalSign = 2;
constexpr int kArrivalSpellEffect = 3;
constexpr int kEnteredText = 32;
constexpr int kArenaText = 426;
constexpr int kArenaMapType = 3;
constexpr int kArenaSound = 38;
// Where the nearby entities start in a warp's arrival: after the kind, and
// for another map after its id and the arrival effect too.
constexpr std::size_t kSameMapEntities = 2;
constexpr std::size_t kOtherMapEntities = 5;

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

ChatController* Chat() { return Panels() != nullptr ? Panels()->chat : nullptr; }

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void CenterViewOnOwnPlayer() {
    AnimationController* flow = MainForm->AnimationController;
    if (flow != nullptr && flow->game != nullptr) flow->game->CenterViewOnPlayer(OwnId());
}

std::string_view From(const AnsiString& payload, std::size_t position) {
    const std::string_view bytes = payload.view();
    return position - 1 < bytes.size() ? bytes.substr(position - 1) : std::string_view();
}

// Mended: these handlers empty the world before they add what the packet
// lists; a packet cut before its list would leave the map without anyone on
// it. Such a packet is read first and dropped whole, the world as it was.
NearbyEntities ReadWhole(std::string_view entities) {
    NearbyEntities read = NearbyEntities::Read(entities);
    if (!read.hasCount) throw std::out_of_range("nearby entities without their count");
    return read;
}

void ClearPlayersAndNpcs() {
    if (MainForm->Players != nullptr) MainForm->Players->Clear();
    if (MainForm->Npcs != nullptr) MainForm->Npcs->Clear();
}

void CloseTradingWindows() {
    AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr) return;
    // Only the flags: the windows' close operations would send requests the
    // server does not expect during a warp.
    if (flow->trade != nullptr) flow->trade->open = 0;
    if (flow->chest != nullptr) flow->chest->open = 0;
    if (flow->guild != nullptr) flow->guild->open = 0;
    if (flow->crafter != nullptr) flow->crafter->open = 0;
    if (flow->shop != nullptr) flow->shop->open = 0;
    if (flow->bank != nullptr) flow->bank->open = 0;
}

// Another map: the world of the old one goes, the new one is loaded and
// announced.
void ArriveOnOtherMap(const AnsiString& payload, MapController& map) {
    morvane::net::PayloadReader fields(payload.view());
    const int previousMapId = map.GetMapId();
    const int mapId = fields.NumberAt(2, 2);
    const int arrival = fields.NumberAt(4, 1);
    const NearbyEntities entities = ReadWhole(From(payload, kOtherMapEntities));
    ClearPlayersAndNpcs();
    if (MainForm->Effects != nullptr) MainForm->Effects->Clear();
    if (MainForm->MapItems != nullptr) MainForm->MapItems->ClearAll();
    if (MainForm->AnimationController != nullptr && MainForm->AnimationController->bossBars != nullptr) {
        MainForm->AnimationController->bossBars->HideAll();
    }
    entities.Apply();
    CenterViewOnOwnPlayer();
    map.LoadMap(mapId);
    WarpReplies::SwitchOffForbiddenMinimap();
    if (arrival == kArrivalSign && MainForm->Players != nullptr) {
        MainForm->Players->StartEffect(OwnId(), kArrivalSpellEffect);
    }
    ChatController* chat = Chat();
    if (chat != nullptr && !map.GetName().empty() && mapId != previousMapId) {
        chat->AddSystemMessage(3, 0, Text(kEnteredText) + " " + AnsiString(map.GetName()), false);
    }
    if (map.GetMapType() == kArenaMapType) {
        if (chat != nullptr) chat->AddSystemMessage(3, 0, Text(kArenaText), false);
        PlaySound(kArenaSound);
    }
}

}  // namespace

void WarpReplies::WarpRequest(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    CloseTradingWindows();
    if (InterfaceController* panels = Panels(); panels != nullptr && panels->spells != nullptr)
        panels->spells->CancelCast();
    if (MainForm->Players != nullptr) MainForm->Players->HideTextLabel(OwnId());
    map->pendingData = std::string(payload.view());
    map->StartWarpTimeout();
    map->pathFinder.CancelPath();
    processor.warpWatch.Progress();
    if (map->IsScrolling() || map->IsWarpDelayed()) return;
    map->AcceptPendingWarp();
}

void WarpReplies::WarpDone(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    // The kind is a number like every other field: 02 is the same map, 03
    // another one. A payload without it is of no kind and only ends the warp.
    const int kind = morvane::net::PayloadReader(payload.view()).NumberAt(1, 1);
    if (kind == kSameMap) {
        const NearbyEntities entities = ReadWhole(From(payload, kSameMapEntities));
        ClearPlayersAndNpcs();
        entities.Apply();
        CenterViewOnOwnPlayer();
    } else if (kind == kOtherMap) {
        ArriveOnOtherMap(payload, *map);
    }
    map->StopWarpTimeout();
    // The map view returns at the next animation step.
    map->arrivalCountdown = 1;
    map->UnfreezePlayer();
    processor.warpWatch.watching = false;
}

void WarpReplies::Refresh(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const NearbyEntities entities = ReadWhole(payload.view());
    ClearPlayersAndNpcs();
    // The protected drops stay: their protection outlives a refresh.
    if (MainForm->MapItems != nullptr) MainForm->MapItems->ClearKeepingProtection();
    entities.Apply();
    CenterViewOnOwnPlayer();
}

void WarpReplies::SwitchOffForbiddenMinimap() {
    const MapController* map = MainForm->MapController;
    if (map == nullptr || !map->IsMinimapDisabled() || MainForm->GfxController == nullptr) return;
    if (InterfaceGraphics* hud = MainForm->GfxController->interfaceGraphics) hud->overlayMode = 0;
}

void WarpReplies::NearbyRefresh(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    processor.ParseNearbyEntities(payload);
}
