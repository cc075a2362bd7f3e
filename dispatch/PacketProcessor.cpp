/*
 * Finds the table row for each packet, checks its gate, runs its handler and turns anything the
 * handler throws into one dropped packet. Some of the Parse methods only pass their text on to
 * other classes. The character list, welcome block, inventory and spells are unpacked here and
 * written straight into the players and controllers reached through MainForm, each of which may be
 * absent. Nothing is rolled back: what a handler changed before it threw stays changed, so the
 * order of reads and writes inside a handler matters.
 */
#include "dispatch/PacketProcessor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/NumberCodec.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "dispatch/NearbyEntities.h"
#include "dispatch/OnlineLists.h"
#include "dispatch/PartyReplies.h"
#include "dispatch/PlayerCombat.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/ProjectValues.h"
#include "runtime/host/Host.h"
#include "runtime/system/DateTime.h"
#include "windows/BookController.h"
#include "windows/LockerController.h"
#include "world/Players.h"

namespace {

const PacketTable& GameTable() {
    // Built at the first call and shared by every processor made with the default constructor.
    // Those processors keep only a pointer to it, so it has to be static.
    static const PacketTable table(kHandledPairs);
    return table;
}

constexpr int kDataPartFamily = 5;
constexpr int kFirstDataPart = 241;  // items, then NPCs, skills, classes
constexpr int kLastDataPart = 244;
constexpr int kBookFamily = 51;
constexpr int kBookContents = 3;
constexpr int kProgressionFamily = 53;
constexpr int kProgressionSwitch = 220;

// In the menus a data-file part is wanted only while its set waits for it.
bool DataPartWanted(int action) {
    // The caller, GateOpen, has already returned when MainForm is null, so the pointer is used
    // unchecked. A data set that does not exist wants no part.
    const TMainForm* form = MainForm;
    switch (action) {
        case 241:
            return form->ItemValues != nullptr && form->ItemValues->download.needed;
        case 242:
            return form->NpcValues != nullptr && form->NpcValues->download.needed;
        case 243:
            return form->SkillValues != nullptr && form->SkillValues->download.needed;
        case 244:
            return form->ClassValues != nullptr && form->ClassValues->download.needed;
        default:
            return false;
    }
}

}  // namespace

PacketProcessor::PacketProcessor() : table_(&GameTable()) {}

// A pair passes unless one of the three conditions below names it. The checks run before the
// handler, so a pair held back changes nothing and is not counted as malformed.
bool PacketProcessor::GateOpen(morvane::net::PacketPair pair) const {
    if (MainForm == nullptr) return true;
    const TMainForm& form = *MainForm;
    if (pair.family == kDataPartFamily && pair.action >= kFirstDataPart && pair.action <= kLastDataPart) {
        // During play all four data parts pass. On the other screens 5/242, for example, passes
        // only while the NPC set's download is marked as needed.
        const bool inGame = form.AnimationController != nullptr &&
                            form.AnimationController->GetScreenMode() == AnimationController::kGame;
        return inGame || DataPartWanted(pair.action);
    }
    // Book contents are refused only while a book window is open; with no animation controller or
    // no book controller the packet goes through.
    if (pair.family == kBookFamily && pair.action == kBookContents) {
        const AnimationController* flow = form.AnimationController;
        return flow == nullptr || flow->book == nullptr || flow->book->open == 0;
    }
    // Action 220 passes whatever the flag holds, while the rest of the family waits for a nonzero
    // flag: with the flag at 0, 53/220 is handled and 53/1 is not.
    if (pair.family == kProgressionFamily && pair.action != kProgressionSwitch) {
        return form.Client != nullptr && form.Client->progressionFlag != 0;
    }
    return true;
}

// The action comes before the family here, the reverse of PacketPair. Both are ints, so swapped
// arguments would compile and find the wrong row. The payload is held by value for the whole call,
// which keeps views into it valid while the handler runs.
void PacketProcessor::DispatchPacket(int action, int family, System::AnsiString payload) {
    const morvane::net::PacketPair pair{family, action};
    const HandledPair* row = table_->Find(pair);
    if (row == nullptr || row->handler == nullptr) return;
    if (!GateOpen(pair)) return;
    // A read past the end of the payload ends the handler where it stands.
    // Mended: letting the error out of the socket's read event would leave
    // the rest of the received bytes to whatever catches it, or end the
    // process; the packet is dropped here and the next one is handled.
    try {
        row->handler(*this, pair, payload);
    } catch (const std::exception&) {
        ReportMalformed(pair, static_cast<std::size_t>(payload.Length()));
    } catch (...) {
        ReportMalformed(pair, static_cast<std::size_t>(payload.Length()));
    }
}

void PacketProcessor::ReportMalformed(morvane::net::PacketPair pair, std::size_t length) {
    ReportDropped("dropped malformed packet " + pair.Text() + " (" + std::to_string(length) + " bytes)");
}

void PacketProcessor::ReportDropped(const std::string& line) {
    const uint64_t now = morvane::host::Current().NowMs();
    // The first line is written whatever the clock says. A silenced line leaves the stored time
    // alone, so a steady stream of bad packets still gets one line per interval instead of
    // postponing it for ever.
    if (malformedLines_ > 0 && now - lastMalformedLineMs_ < morvane::values::kMalformedPacketLineMs) {
        ++malformedSilenced_;
        return;
    }
    lastMalformedLineMs_ = now;
    ++malformedLines_;
    std::fprintf(stderr, "Morvane: %s\n", line.c_str());
}

int PacketProcessor::DecodeNumber(System::AnsiString field) {
    return morvane::pub::NumberCodec::DecodeNumber(field.view());
}

System::AnsiString PacketProcessor::EncodeNumber(unsigned int value, int width) {
    return System::AnsiString(morvane::pub::NumberCodec::EncodeNumber(value, width));
}

int PacketProcessor::Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The cast reads the same 32 bits as unsigned: a decoded -1 becomes 4294967295 and is kept as
// 2147483647, while 500 stays 500.
int PacketProcessor::UnsignedField(int decoded) { return Saturated(static_cast<uint32_t>(decoded)); }

System::AnsiString PacketProcessor::FormatPercent(int value) {
    const int whole = value / 100;
    const int rest = value % 100;
    System::AnsiString text(whole);
    if (rest != 0) {
        text += ".";
        // Tenths and hundredths are added one digit at a time so that a zero between them and the
        // point survives: 1205 gives whole 12 and rest 5, hence "12.05%", and 1230 gives "12.3%".
        text += System::AnsiString(rest / 10);
        if (rest % 10 != 0) text += System::AnsiString(rest % 10);
    }
    return text + "%";
}

// Apply runs only once Read has returned, so an error thrown while reading skips it.
void PacketProcessor::ParseNearbyEntities(System::AnsiString payload) { NearbyEntities::Read(payload.view()).Apply(); }

void PacketProcessor::ParseOnlinePlayers(System::AnsiString payload) { OnlineLists::ReadOnlinePlayers(payload); }

void PacketProcessor::ParseOnlineNames(System::AnsiString payload) { OnlineLists::ReadOnlineNames(payload); }

void PacketProcessor::ParsePartyMembers(System::AnsiString list) { PartyReplies::ReadPartyMembers(list); }

void PacketProcessor::ApplyAppearanceChange(System::AnsiString payload) { PlayerCombat::ApplyAppearanceChange(payload); }

namespace {

// The three slots are the players 999991 to 999993.
constexpr int kFirstSlotPlayer = 999991;
constexpr int kSlotCount = 3;
// Shorter records lack the looks the slot is drawn with.
constexpr int kShortestCharacterRecord = 9;

// The previews draw their equipment from the item data set; load it from
// disk when the parts there make a whole file.
void LoadItemsForPreviews() {
    // The header has to be read first, because the completeness check needs its record count. A
    // set already loaded is left alone, and one with a missing header or missing parts stays
    // unloaded.
    ItemValues* items = MainForm->ItemValues;
    if (items == nullptr || items->IsLoaded()) return;
    items->ReadHeader();
    if (items->IsHeaderMissing()) return;
    if (!morvane::pub::IsComplete(items->FilePrefix(), items->GetFormat(), items->HeaderRecordCount())) return;
    items->Load(nullptr);
}

// Mended: a name is shown, and later becomes part of the layout settings'
// key in the registry file; a tab or line break in it would split that
// file's lines, so the bytes below 32 and 127 never get that far.
System::AnsiString WithoutControlBytes(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (const char c : name) {
        // As a signed char a byte of 128 or more would be negative and fall below 32; made
        // unsigned, it is kept.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b != 127) kept.push_back(c);
    }
    return System::AnsiString(std::move(kept));
}

void FillSlot(Players& players, int slot, std::string_view name, std::string_view record) {
    // Positions count from 1 within the record: the id takes bytes 1 to 4, the single-byte looks 5
    // to 10, and the five pieces of equipment two bytes each from 11 to 20.
    morvane::net::PayloadReader fields(record);
    players.SetDrawGroup(slot, 0);
    players.SetName(slot, Client::Capitalize(WithoutControlBytes(name)));
    const int characterId = fields.NumberAt(1, 4);
    players.SetCharacterId(slot, characterId);
    int displayNumber = fields.NumberAt(5, 1);
    // A number stored in the client for this character id takes the place of the one the server
    // sent.
    if (const Client* client = MainForm->Client) {
        const auto shown = client->characterOverrides.find(characterId);
        if (shown != client->characterOverrides.end()) displayNumber = shown->second;
    }
    players.SetDisplayNumber(slot, displayNumber);
    players.SetGender(slot, fields.NumberAt(6, 1));
    players.SetHairStyle(slot, fields.NumberAt(7, 1));
    players.SetHairColor(slot, fields.NumberAt(8, 1));
    players.SetSkin(slot, fields.NumberAt(9, 1));
    players.SetBadgeLevel(slot, fields.NumberAt(10, 1));
    players.SetBoots(slot, fields.NumberAt(11, 2));
    players.SetArmor(slot, fields.NumberAt(13, 2));
    players.SetHat(slot, fields.NumberAt(15, 2));
    players.SetShield(slot, fields.NumberAt(17, 2));
    players.SetWeapon(slot, fields.NumberAt(19, 2));
    // Comes after all the setters so that the reload finds the new looks in place.
    players.ReloadGraphics(slot);
}

}  // namespace

void PacketProcessor::ParseCharacterList(System::AnsiString list) {
    if (MainForm == nullptr) return;
    LoadItemsForPreviews();
    Players* players = MainForm->Players;
    if (players == nullptr) return;
    // Every slot starts in group 2 and FillSlot moves it to 0, so a slot without a usable record
    // does not go on showing the character of an earlier list.
    for (int i = 0; i < kSlotCount; ++i) players->SetDrawGroup(kFirstSlotPlayer + i, 2);
    morvane::net::PayloadReader reader(list.view());
    const int count = reader.NumberAt(1, 1);
    // Steps over the text that holds the count, so that the next text is the first name.
    reader.Text();
    // Records past the third name no player; reading them changes nothing.
    for (int i = 0; i < count && i < kSlotCount; ++i) {
        const std::string_view name = reader.Text();
        const std::string_view record = reader.Text();
        // Both texts of a short record are already consumed, so the next pass still starts at a
        // name. The slot is left in group 2 and the later characters keep their own slots.
        if (record.size() < static_cast<std::size_t>(kShortestCharacterRecord)) continue;
        FillSlot(*players, kFirstSlotPlayer + i, name, record);
    }
}

// --- the welcome payload, inventory and spells ------------------------------

namespace {

// Where the welcome payload's equipment goes, in the order of its fields.
struct EquipmentField {
    // Counted from 1 in the welcome block. Each field is two bytes wide, so the table runs from 53
    // to 82 and ends just before the guild rank number at 83.
    int position;
    PaperdollController::OwnSlot slot;
};

constexpr EquipmentField kEquipmentFields[] = {
    {53, PaperdollController::kBoots},
    {55, PaperdollController::kGloves},
    {57, PaperdollController::kAccessory},
    {59, PaperdollController::kArmor},
    {61, PaperdollController::kBelt},
    {63, PaperdollController::kNecklace},
    {65, PaperdollController::kHead},
    {67, PaperdollController::kShield},
    {69, PaperdollController::kWeapon},
    {71, PaperdollController::kRing1},
    {73, PaperdollController::kRing2},
    {75, PaperdollController::kArmlet1},
    {77, PaperdollController::kArmlet2},
    {79, PaperdollController::kBracer1},
    {81, PaperdollController::kBracer2},
};

// Positions of the stats 1 to 6 (Strength, Intelligence, Wisdom, Agility,
// Constitution, Charisma): the payload sends Wisdom before Intelligence.
constexpr int kStatPositions[6] = {41, 45, 43, 47, 49, 51};

// The command delay's position by admin level 0 to 4.
constexpr int kCommandDelayPositions[5] = {90, 90, 92, 94, 96};

// The server sends karma raised by this amount so that negative values fit an unsigned field: 1000
// means 0 and 750 means -250.
constexpr int kKarmaOffset = 1000;
constexpr int kLockerStackLimit = 200;
constexpr int kGold = 1;
// An item id of two bytes and an amount of four. A spell record is two numbers of two bytes each.
constexpr std::size_t kInventoryRecord = 6;
constexpr std::size_t kSpellRecord = 4;

InterfaceController* Panels() {
    // Reads MainForm unchecked; the callers test it first.
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->panelOwner : nullptr;
}

}  // namespace

void PacketProcessor::ParseWelcomeCharacter(System::AnsiString payload) {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return;
    AnimationController& flow = *MainForm->AnimationController;
    InterfaceController* panels = flow.panelOwner;
    if (flow.locker != nullptr) flow.locker->stackLimit = kLockerStackLimit;
    // The five texts are read in sequence, so their order is fixed. The fifth is the block of
    // numbers, which is read by position and can be taken in whatever order suits.
    morvane::net::PayloadReader texts(payload.view());
    const std::string_view name = texts.Text();
    const std::string_view title = texts.Text();
    const std::string_view guild = texts.Text();
    const std::string_view rank = texts.Text();
    const std::string_view block = texts.Text();
    morvane::net::PayloadReader fields(block);
    const auto at = [&fields](int position, int width) {
        return fields.NumberAt(static_cast<std::size_t>(position), width);
    };
    // Kept in a local because it also picks the command delay field at the end: level 3 reads
    // position 94, and levels 0 and 1 share 90.
    const int adminLevel = at(5, 1);
    if (MainForm->Client != nullptr) MainForm->Client->SetAdminLevel(adminLevel);
    if (panels != nullptr && panels->status != nullptr) {
        StatusController& status = *panels->status;
        status.name = WithoutControlBytes(name);
        status.title = System::AnsiString(title);
        status.guildName = System::AnsiString(guild);
        status.guildRankName = System::AnsiString(rank);
        status.classId = at(1, 1);
        // The tag is bytes 2 to 4, right after the class. substr throws when its start lies past
        // the end, so an empty block starts at 0 and gives an empty tag.
        status.guildTag = System::AnsiString(block.substr(block.size() < 1 ? 0 : 1, 3));
        status.SetLevel(at(6, 1));
        status.SetExperience(UnsignedField(at(7, 4)));
        status.minutesPlayedBefore = at(11, 4);
        status.playStart = Sysutils::Now();
        status.SetHealth(at(15, 2), 0);
        status.SetMaxHealth(at(17, 2));
        status.SetMana(at(19, 2), 0);
        status.SetMaxMana(at(21, 2));
        // One field fills both the current and the largest stamina, so the character enters the
        // world with it full.
        status.SetStamina(at(23, 2), 0);
        status.SetMaxStamina(at(23, 2));
        status.statPoints = at(25, 2);
        status.skillPoints = at(27, 2);
        status.karma = at(29, 2) - kKarmaOffset;
        status.rangeLow = at(31, 2);
        status.rangeHigh = at(33, 2);
        status.middleRow4 = at(35, 2);
        status.middleRow6 = at(37, 2);
        status.middleRow5 = at(39, 2);
        // The table undoes the payload's order: stats[1] is read from 45 and stats[2] from 43.
        for (int stat = 0; stat < 6; ++stat) status.stats[stat] = at(kStatPositions[stat], 2);
        status.guildRankNumber = at(83, 1);
    }
    if (PaperdollController* paperdoll = flow.paperdoll) {
        for (const EquipmentField& field : kEquipmentFields) {
            paperdoll->ownEquipment[field.slot] = at(field.position, 2);
        }
        // No field in the table fills the badge, so it is cleared by hand; otherwise one from an
        // earlier character would remain.
        paperdoll->ownEquipment[PaperdollController::kBadge] = 0;
        paperdoll->badgeWorn = 0;
    }
    if (flow.game != nullptr) flow.game->restrictedMapId = at(84, 2);
    // Admin levels past 4 keep the delay they had.
    if (adminLevel >= 0 && adminLevel <= 4) flow.SetCommandDelay(at(kCommandDelayPositions[adminLevel], 2));
    if (panels != nullptr && at(98, 1) >= 2) panels->welcomeNotice = 1;
}

void PacketProcessor::ParseInventory(System::AnsiString text) {
    InterfaceController* panels = MainForm != nullptr ? Panels() : nullptr;
    if (panels == nullptr || panels->status == nullptr || panels->inventory == nullptr) return;
    StatusController& status = *panels->status;
    InventoryController& inventory = *panels->inventory;
    morvane::net::PayloadReader reader(text.view());
    status.weight = reader.NumberAt(1, 1);
    status.maxWeight = reader.NumberAt(2, 1);
    // The payload is the whole inventory, so the old list goes before the new one is read.
    inventory.loaded.clear();
    bool goldSeen = false;
    // Only whole records are read. Records start at 3, after the two weights: 14 bytes hold
    // records at 3 and 9, while with 13 bytes the second is cut and ignored.
    for (std::size_t at = 3; at + kInventoryRecord - 1 <= reader.Size(); at += kInventoryRecord) {
        const int item = reader.NumberAt(at, 2);
        const int amount = UnsignedField(reader.NumberAt(at + 2, 4));
        if (item == kGold) {
            // Gold is held twice, here for the status and below as an ordinary list entry, and the
            // two must agree.
            status.gold = amount;
            goldSeen = true;
        }
        inventory.AddLoadedItem(item, amount);
    }
    // Gold always has its place, even at 0.
    if (!goldSeen) {
        status.gold = 0;
        inventory.AddLoadedItem(kGold, 0);
    }
}

void PacketProcessor::ParseSpellList(System::AnsiString text) {
    InterfaceController* panels = MainForm != nullptr ? Panels() : nullptr;
    if (panels == nullptr || panels->spells == nullptr) return;
    SpellController& spells = *panels->spells;
    // As with the inventory, the list is replaced and not added to, and a missing panel leaves the
    // old one untouched.
    spells.knownSpells.clear();
    morvane::net::PayloadReader reader(text.view());
    // A cut record at the end is ignored: 10 bytes give spells at 1 and 5, since the one at 9
    // would need 12.
    for (std::size_t at = 1; at + kSpellRecord - 1 <= reader.Size(); at += kSpellRecord) {
        spells.AddKnownSpell(reader.NumberAt(at, 2), reader.NumberAt(at + 2, 2));
    }
}
