/*
 * Takes in the data sets and maps the server sends, both in the menus and during the game.
 * BeginPubDownload decides whether the set at hand will do and otherwise prepares its download
 * record. DataFilePart then sends each part one of two ways: SaveMenuPart checks it against that
 * record and writes it to disk, while ReceiveLivePart gathers parts in memory and swaps the whole
 * set. After a swap the refresh functions renew what was made from the old records. Maps arrive
 * whole and go through SaveReceivedMap, whichever packet brings them.
 */
#include "dispatch/FileDownloads.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/NumberCodec.h"
#include "data/StringContainer.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/PartLayout.h"
#include "data/pub/SkillValues.h"
#include "dispatch/DownloadWatch.h"
#include "dispatch/PacketProcessor.h"
#include "interface/BossBars.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/PlayerlistController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "windows/BookController.h"
#include "windows/CrafterController.h"
#include "windows/LockerController.h"
#include "windows/ShopController.h"
#include "windows/TradeController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

constexpr std::string_view kMapMagic = "MMF";

MenuController* Menu() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->menu : nullptr;
}

ChatController* Chat() {
    const AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->chat : nullptr;
}

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

bool InGame() {
    return MainForm->AnimationController != nullptr &&
           MainForm->AnimationController->GetScreenMode() == AnimationController::kGame;
}

// A header's 2-byte number at a 0-based offset, read as the set read it
// when it loaded.
int HeaderNumber(std::string_view header, std::size_t offset) {
    return morvane::pub::NumberCodec::DecodeField(header, offset, 2);
}

bool HeaderMatches(std::string_view header, const morvane::pub::Format& format, int identity1, int identity2,
                   int recordCount) {
    // The length is tested first, so the reads that follow are not tried on a header that is too
    // short. Both identities and the record count must agree; one difference is enough to make the
    // set count as another.
    return header.size() >= morvane::pub::kHeaderSize && header.substr(0, format.magic.size()) == format.magic &&
           HeaderNumber(header, morvane::pub::kIdentity1Offset) == identity1 &&
           HeaderNumber(header, morvane::pub::kIdentity2Offset) == identity2 &&
           HeaderNumber(header, morvane::pub::kRecordCountOffset) == recordCount;
}

// Writes the pending map data under that id, unless it is no map file: an
// empty or garbled payload would replace a good map with one that never
// loads. Either way the download goes on as for a received file, so the
// next version check asks for the map again.
void SaveReceivedMap(PacketProcessor& processor, const AnsiString& payload, int mapId) {
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    if (!FileDownloads::IsMapFile(payload)) {
        processor.ReportDropped("refused map file for map " + std::to_string(mapId) + " (" +
                                std::to_string(payload.Length()) + " bytes)");
        return;
    }
    // SaveMapFile takes no data of its own, so the payload has to be in pendingData before the
    // call. A refused payload returns above and leaves pendingData as it was.
    map->pendingData = payload.str();
    if (!map->SaveMapFile(mapId)) {
        std::fprintf(stderr, "Morvane: could not save map file for map %d\n", mapId);
    }
}

// --- 5/241 to 5/244 --------------------------------------------------------

struct PartKind {
    // One row for each kind of set. The last member is the menu's setter for whether that file is
    // still needed; SaveMenuPart calls it with 1 while records are missing and with 0 after the
    // last part.
    int action;
    const morvane::pub::Format* format;
    int receiver;  // index into PacketProcessor::receivers
    void (MenuController::*mark)(char);
};

// DataFilePart picks these rows by fixed index, 0 to 3, so their order must stay in step with its
// cases.
constexpr PartKind kPartKinds[] = {
    {241, &morvane::pub::Items, 0, &MenuController::SetItemFileNeeded},
    {242, &morvane::pub::Npcs, 1, &MenuController::SetNpcFileNeeded},
    {243, &morvane::pub::Skills, 2, &MenuController::SetSkillFileNeeded},
    {244, &morvane::pub::Classes, 3, &MenuController::SetClassFileNeeded},
};

// The menus' path: the part is checked whole and saved as the set's next
// part file. A part that fails any check changes nothing at all.
template <class Set>
void SaveMenuPart(Set& set, const PartKind& kind, const AnsiString& payload) {
    auto& download = set.download;
    if (payload.IsEmpty() || download.expectedPart > morvane::pub::kMaxParts) return;
    // The first byte is the part number plus one, so part 1 arrives as 2. A repeated or skipped
    // part does not match and is dropped.
    if (static_cast<unsigned char>(payload.view()[0]) != download.expectedPart + 1) return;
    // SubString counts from 1, so starting at 2 drops the number byte. The views below point into
    // this string, which must outlive them.
    const AnsiString part = payload.SubString(2, payload.Length() - 1);
    const std::string_view bytes = part.view();
    const int count = morvane::pub::CountRecords(bytes, *kind.format);
    if (count < 0 || count > download.remainingRecords) return;
    // A part without records is taken only when none are left to come, as for an empty set;
    // otherwise it would use up a part number and bring nothing.
    if (count == 0 && download.remainingRecords != 0) return;
    const std::string_view header = bytes.substr(0, morvane::pub::kHeaderSize);
    // Before the first part, remainingRecords is still the whole count, and the header must state
    // the same. Later parts must repeat the first part's header byte for byte. Say 900 records are
    // due and part 1 brings 500: its header must say 900, and 400 remain. If part 2 brings those
    // 400, nothing remains and needed turns false.
    if (download.expectedPart == 1) {
        if (morvane::pub::HeaderRecordCount(header) != download.remainingRecords) return;
    } else if (header != download.referenceHeader.view()) {
        return;
    }
    // The file is written before the record moves on, so after a failed write the same part is
    // still the one expected.
    if (!set.SaveFilePart(download.expectedPart, part)) return;
    download.referenceHeader = AnsiString(header);
    ++download.expectedPart;
    download.remainingRecords -= count;
    download.needed = download.remainingRecords > 0;
    if (MenuController* menu = Menu()) {
        (menu->*kind.mark)(download.needed ? 1 : 0);
        menu->StartRequestDelay();
    }
    // Reached only by a part that was saved; a refused one does not restart the stall clock.
    if (MainForm->Client != nullptr) MainForm->Client->dispatcher->downloadWatch.Progress();
}

AnimationController* Flow() { return MainForm->AnimationController; }

InterfaceController* Panels() { return Flow() != nullptr ? Flow()->panelOwner : nullptr; }

// The paperdoll keeps its texts in the order Open takes them; the class name
// is the fifth.
constexpr std::size_t kPaperdollClassText = 4;

// The crafting window names its slots from the item set it opened with.
void RenameCrafterSlots(CrafterController& crafter) {
    if (crafter.open == 0 || MainForm->ItemValues == nullptr) return;
    crafter.title = MainForm->ItemValues->GetName(crafter.resultId);
    for (CraftIngredient& slot : crafter.slots) slot.name = MainForm->ItemValues->GetName(slot.itemId);
    // The hover and the tooltip may still belong to the old names, so both are dropped.
    crafter.ClearHover();
    crafter.tooltip.Hide();
}

// Whatever holds a record of the old set, or a picture or text made from
// one, takes it again from the new set before the next pass draws it.
void RefreshAfterItems() {
    if (Players* players = MainForm->Players) {
        for (int i = 0; i < players->GetCount(); ++i) players->ReloadGraphics(players->GetPlayer(i).id);
    }
    // New sizes may no longer fit the cells the stacks lie on.
    if (InterfaceController* panels = Panels(); panels != nullptr && panels->inventory != nullptr)
        panels->inventory->RefreshItemLayout();
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    if (flow->paperdoll != nullptr) flow->paperdoll->RefreshItemGraphics();
    // Tooltips hold text made from the old records. Hiding them is enough here, as they are not
    // rebuilt in place.
    if (flow->hotkeys != nullptr) flow->hotkeys->slotTooltip.Hide();
    if (flow->shop != nullptr) flow->shop->tooltip.Hide();
    if (flow->locker != nullptr) flow->locker->tooltip.Hide();
    if (flow->trade != nullptr) flow->trade->tooltip.Hide();
    if (flow->crafter != nullptr) RenameCrafterSlots(*flow->crafter);
}

void RefreshAfterSpells() {
    InterfaceController* panels = Panels();
    if (panels != nullptr && panels->spells != nullptr) {
        panels->spells->MarkDirty();
        panels->spells->tooltip.Hide();
    }
    // A hotkey's tooltip may describe a spell as well as an item, so it is hidden for both sets.
    if (Flow() != nullptr && Flow()->hotkeys != nullptr) Flow()->hotkeys->slotTooltip.Hide();
}

void RefreshAfterClasses() {
    if (InterfaceController* panels = Panels()) {
        if (panels->status != nullptr) panels->status->MarkDirty();
        if (panels->playerlist != nullptr) panels->playerlist->MarkListDirty();
    }
    AnimationController* flow = Flow();
    if (flow == nullptr) return;
    // The open windows keep their class names as text: they are named again.
    if (PaperdollController* doll = flow->paperdoll; doll != nullptr && doll->open != 0) {
        // A closed paperdoll needs nothing, since ParsePaperdoll looks the name up whenever it
        // opens one.
        doll->texts[kPaperdollClassText] = FileDownloads::CurrentClassName(doll->classId);
    }
    if (BookController* book = flow->book; book != nullptr && book->open != 0) {
        book->className = FileDownloads::CurrentClassName(book->classId);
    }
}

// slot is a reference to the form's own pointer, so the swap in ReceiveLivePub is seen by
// everything that reads the set through MainForm. While parts are missing, or when the new set
// does not load, the call gives false and nothing is refreshed.
template <class Set>
void ReceiveLivePart(Set*& slot, const PartKind& kind, PacketProcessor& processor, const AnsiString& payload) {
    if (slot == nullptr) return;
    if (!FileDownloads::ReceiveLivePub(slot, *kind.format, payload,
                                       processor.receivers[static_cast<std::size_t>(kind.receiver)],
                                       slot->KeepParts())) {
        return;
    }
    switch (kind.action) {
        case 241:
            RefreshAfterItems();
            break;
        case 242:
            FileDownloads::RefreshNpcPub();
            break;
        case 243:
            RefreshAfterSpells();
            break;
        case 244:
            RefreshAfterClasses();
            break;
        default:
            break;
    }
    if (InterfaceController* panels = Panels()) panels->RequestFullRedraw(3);
}

template <class Set>
void DataFilePartOf(Set*& slot, const PartKind& kind, PacketProcessor& processor, const AnsiString& payload) {
    // In game a part is taken whether or not the menus' record asks for one. Elsewhere it is taken
    // only while the set is marked as needed.
    if (InGame()) {
        ReceiveLivePart(slot, kind, processor, payload);
    } else if (slot != nullptr && slot->download.needed) {
        SaveMenuPart(*slot, kind, payload);
    }
}

}  // namespace

bool FileDownloads::IsMapFile(const AnsiString& payload) {
    return payload.view().substr(0, kMapMagic.size()) == kMapMagic;
}

// Gives true when the set must be fetched. The set in memory is tried first, by its header; then
// the files on disk, whose identities and count must match and whose parts must be complete. Only
// when both fail are the files deleted and the download record reset.
template <class Set>
bool FileDownloads::BeginPubDownload(Set& set, const morvane::pub::Format& format, int identity1, int identity2,
                                     int recordCount, int diskRecordCount) {
    auto& download = set.download;
    if (set.IsLoaded() && HeaderMatches(set.LoadedHeader().view(), format, identity1, identity2, recordCount)) {
        download.needed = false;
        return false;
    }
    set.ForgetLoaded();
    if (set.HeaderIdentity1() == identity1 && set.HeaderIdentity2() == identity2 && diskRecordCount == recordCount) {
        if (morvane::pub::IsComplete(set.FilePrefix(), format, recordCount)) {
            download.needed = false;
            return false;
        }
    }
    download.needed = true;
    // SaveMenuPart counts on these values: parts start at 1, and the whole count is still to come.
    // With a count of 0 the set still waits for one part, which then has to hold no records.
    download.expectedPart = 1;
    download.referenceHeader = AnsiString();
    download.remainingRecords = recordCount;
    // Old part files must go before new ones arrive, or parts of two different sets could lie side
    // by side under one prefix.
    set.DeleteFiles();
    set.Clear();
    return true;
}

// Gathers the parts of one set in the receiver and replaces the set in slot once the receiver
// reports them complete. Gives true only after a replacement.
template <class Set>
bool FileDownloads::ReceiveLivePub(Set*& slot, const morvane::pub::Format& format, const AnsiString& payload,
                                   morvane::pub::Receiver& receiver, char keepParts) {
    // An empty payload throws away the parts gathered so far, so the next download starts from
    // nothing.
    if (payload.IsEmpty()) {
        receiver.Clear();
        return false;
    }
    // The same numbering as in SaveMenuPart: byte 2 is part 1.
    const int part = static_cast<unsigned char>(payload.view()[0]) - 1;
    if (!receiver.Receive(part, payload.SubString(2, payload.Length() - 1), format)) return false;
    // The new set is built beside the old one, which stays in use until loading has worked. The
    // unique_ptr frees the new set on the early return below.
    auto fresh = std::make_unique<Set>(AnsiString(), keepParts);
    fresh->SetFilePrefix(slot->FilePrefix());
    fresh->Load(&receiver.parts);
    // Cleared whether or not the load worked, so parts of this file cannot mix with the next one.
    receiver.Clear();
    // A whole file that does not load leaves the set in use as it was.
    if (!fresh->IsLoaded()) return false;
    // From here on pointers to the old set's records are dead. Callers must renew what was taken
    // from them before it is used again, as ReceiveLivePart does.
    delete slot;
    slot = fresh.release();
    return true;
}

// The templates are defined in this source file, so each set type used elsewhere needs its
// instantiation here. A new kind of set needs a line for both functions.
template bool FileDownloads::BeginPubDownload(ItemValues&, const morvane::pub::Format&, int, int, int, int);
template bool FileDownloads::BeginPubDownload(NpcValues&, const morvane::pub::Format&, int, int, int, int);
template bool FileDownloads::BeginPubDownload(SkillValues&, const morvane::pub::Format&, int, int, int, int);
template bool FileDownloads::BeginPubDownload(ClassValues&, const morvane::pub::Format&, int, int, int, int);
template bool FileDownloads::ReceiveLivePub(ItemValues*&, const morvane::pub::Format&, const AnsiString&,
                                            morvane::pub::Receiver&, char);
template bool FileDownloads::ReceiveLivePub(NpcValues*&, const morvane::pub::Format&, const AnsiString&,
                                            morvane::pub::Receiver&, char);
template bool FileDownloads::ReceiveLivePub(SkillValues*&, const morvane::pub::Format&, const AnsiString&,
                                            morvane::pub::Receiver&, char);
template bool FileDownloads::ReceiveLivePub(ClassValues*&, const morvane::pub::Format&, const AnsiString&,
                                            morvane::pub::Receiver&, char);

void FileDownloads::MapFile(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    // The payload is the map file from its first byte, so the id to save it under has to come from
    // targetMapId.
    if (MapController* map = MainForm->MapController) SaveReceivedMap(processor, payload, map->targetMapId);
    if (MenuController* menu = Menu()) {
        menu->SetMapNeeded(0);
        menu->StartRequestDelay();
    }
    // A refused map counts as progress too, since the server did answer.
    processor.downloadWatch.Progress();
}

void FileDownloads::DataFilePart(PacketProcessor& processor, PacketPair pair, const AnsiString& payload) {
    TMainForm& form = *MainForm;
    // Each set has its own type, so the case picks the template's instance together with the
    // form's pointer. Other actions are ignored.
    switch (pair.action) {
        case 241:
            DataFilePartOf(form.ItemValues, kPartKinds[0], processor, payload);
            break;
        case 242:
            DataFilePartOf(form.NpcValues, kPartKinds[1], processor, payload);
            break;
        case 243:
            DataFilePartOf(form.SkillValues, kPartKinds[2], processor, payload);
            break;
        case 244:
            DataFilePartOf(form.ClassValues, kPartKinds[3], processor, payload);
            break;
        default:
            break;
    }
}

void FileDownloads::RefreshNpcPub() {
    Npcs* npcs = MainForm->Npcs;
    if (npcs == nullptr) return;
    const NpcValues* set = MainForm->NpcValues;
    for (Npcs::Npc& npc : npcs->list) {
        // Npc ids count from 1 and records from 0, so id 1 reads record 0. An id of 0, or a
        // missing set or record, leaves the npc with an empty name and graphic 0 instead of its
        // old ones.
        const NpcValue* record = npc.npcId > 0 && set != nullptr ? set->GetNpc(npc.npcId - 1) : nullptr;
        npc.name = record != nullptr ? record->name : AnsiString();
        npc.graphic = record != nullptr ? record->graphic : 0;
        // The label may still show the old name.
        npc.hoverLabelShown = false;
        npc.redraw = 1;
    }
}

// Class ids count from 1: with five classes, id 5 reads record 4, while 0 and 6 give an empty
// text.
AnsiString FileDownloads::CurrentClassName(int classId) {
    ClassValues* classes = MainForm->ClassValues;
    if (classes == nullptr || classId <= 0 || classId > classes->Count()) return AnsiString();
    return Client::Capitalize(classes->GetRecord(classId - 1)->name);
}

void FileDownloads::WarpMapFile(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    SaveReceivedMap(processor, payload, map->targetMapId);
    if (Client* client = MainForm->Client) {
        // The answer carries the map's id and the warp request's id, two encoded bytes each. It
        // goes out even when the file was refused or could not be saved.
        client->SendPacket(2, 19,
                           PacketProcessor::EncodeNumber(static_cast<unsigned>(map->targetMapId), 2) +
                               PacketProcessor::EncodeNumber(static_cast<unsigned>(map->warpRequestId), 2));
    }
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 1;
    // This ends the wait that DownloadWatch::Check polls. The warp timeout covers what follows,
    // and its action is set before it starts.
    map->mapDownloading = 0;
    map->SetWarpTimeoutAction(2);
    map->StartWarpTimeout();
    processor.downloadWatch.Progress();
}

// Replaces the map the player stands on. The new file is saved, what belonged to the old map is
// cleared, the map is loaded again under the same id, and the view is centred on the player.
void FileDownloads::MapChangedInPlace(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    MapController* map = MainForm->MapController;
    if (map == nullptr) return;
    // Mended: saving under the target map id and reading the loaded map's
    // file back would write one map and show another, stale one, whenever
    // the two ids differ; the loaded map's id names both.
    const int mapId = map->GetMapId();
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(6);
    if (ChatController* chat = Chat()) {
        chat->AddLocalMessage(6, 2, Text(119), Text(120), false);
        chat->AddSystemMessage(6, 2, Text(120), false);
    }
    SaveReceivedMap(processor, payload, mapId);
    // Items, npcs and boss bars belong to the map as it was, so they go before the new one is
    // loaded.
    if (MainForm->MapItems != nullptr) MainForm->MapItems->ClearAll();
    if (MainForm->Npcs != nullptr) MainForm->Npcs->Clear();
    if (AnimationController* flow = Flow(); flow != nullptr && flow->bossBars != nullptr) flow->bossBars->HideAll();
    // The load must follow the save to read the new file. If the payload was refused, the file
    // already on disk is read again.
    map->LoadMap(mapId);
    if (AnimationController* flow = MainForm->AnimationController; flow != nullptr && MainForm->Client != nullptr) {
        flow->game->CenterViewOnPlayer(MainForm->Client->GetPlayerId());
    }
}
