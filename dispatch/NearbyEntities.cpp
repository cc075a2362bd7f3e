/*
 * Reads the server's list of nearby players, NPCs and items into plain values, then adds them to
 * the world's lists. Read only parses and touches no game state; Apply does the changing, so a
 * payload can be examined before it takes effect. The payload is a run of separated texts: first
 * the count, then a name and a record for each player, then one text with all NPC records and one
 * with all item records.
 */
#include "dispatch/NearbyEntities.h"

#include "app/TMainForm.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "net/PayloadReader.h"
#include "world/MapItems.h"
#include "world/MorvanePrefetchMapGraphics.h"
#include "world/Npcs.h"
#include "world/Players.h"

using morvane::net::PayloadReader;

namespace {

// Positions count from 1 as in NumberAt, so the substr call takes one off.
constexpr std::size_t kGuildTagAt = 11;
constexpr std::size_t kGuildTagBytes = 3;

// The record must already have passed the length check in Read: substr throws when the record ends
// before the guild tag's place, while missing numbers at the end just read as 0.
NearbyEntities::Player ReadPlayer(std::string_view name, std::string_view record) {
    PayloadReader fields(record);
    NearbyEntities::Player p;
    p.id = fields.NumberAt(1, 2);
    p.name = System::AnsiString(name);
    p.positionExtra = fields.NumberAt(3, 2);
    p.x = fields.NumberAt(5, 2);
    p.y = fields.NumberAt(7, 2);
    p.direction = fields.NumberAt(9, 1);
    p.kept10 = fields.NumberAt(10, 1);
    p.guildTag = System::AnsiString(record.substr(kGuildTagAt - 1, kGuildTagBytes));
    p.unused14 = fields.NumberAt(14, 1);
    p.gender = fields.NumberAt(15, 1);
    p.hairStyle = fields.NumberAt(16, 1);
    p.hairColour = fields.NumberAt(17, 1);
    p.skin = fields.NumberAt(18, 1);
    p.kept19 = fields.NumberAt(19, 2);
    p.kept21 = fields.NumberAt(21, 2);
    p.kept23 = fields.NumberAt(23, 2);
    p.kept25 = fields.NumberAt(25, 2);
    p.boots = fields.NumberAt(27, 2);
    p.kept29 = fields.NumberAt(29, 2);
    p.kept31 = fields.NumberAt(31, 2);
    p.kept33 = fields.NumberAt(33, 2);
    p.armour = fields.NumberAt(35, 2);
    p.kept37 = fields.NumberAt(37, 2);
    p.hat = fields.NumberAt(39, 2);
    p.shield = fields.NumberAt(41, 2);
    // A record of 42 to 46 bytes reads the fields it lacks as 0.
    p.weapon = fields.NumberAt(43, 2);
    p.sitState = fields.NumberAt(45, 1);
    p.hidden = fields.NumberAt(46, 1);
    p.arrivalEffect = fields.NumberAt(47, 1);
    return p;
}

}  // namespace

NearbyEntities NearbyEntities::Read(std::string_view payload) {
    NearbyEntities read;
    PayloadReader texts(payload);
    // True as soon as a byte came, so a count of 0 can be told from an empty payload.
    read.hasCount = !payload.empty();
    const int count = texts.NumberAt(1, 1);
    texts.Text();  // the count and whatever precedes the first separator
    for (int i = 0; i < count; ++i) {
        const std::string_view name = texts.Text();
        const std::string_view record = texts.Text();
        // Name and record are both taken before this test, so a short record costs only its own
        // player and the next name is still read from the right place.
        if (record.size() < kShortestPlayerRecord) continue;
        read.players.push_back(ReadPlayer(name, record));
    }
    const std::string_view npcText = texts.Text();
    // The bound asks for a whole record, so leftover bytes at the end are ignored instead of
    // becoming an NPC with zeros in it.
    for (std::size_t at = 0; at + kNpcRecordBytes <= npcText.size(); at += kNpcRecordBytes) {
        PayloadReader fields(npcText.substr(at, kNpcRecordBytes));
        read.npcs.push_back({fields.NumberAt(1, 1), fields.NumberAt(2, 2), fields.NumberAt(4, 1), fields.NumberAt(5, 1),
                             fields.NumberAt(6, 1)});
    }
    const std::string_view itemText = texts.Text();
    // Set by the text being there, not by a whole record in it, so Apply may sort even when it
    // adds no item.
    read.sortItems = !itemText.empty();
    for (std::size_t at = 0; at + kItemRecordBytes <= itemText.size(); at += kItemRecordBytes) {
        PayloadReader fields(itemText.substr(at, kItemRecordBytes));
        read.items.push_back({fields.NumberAt(1, 2), fields.NumberAt(3, 2), fields.NumberAt(5, 1),
                              fields.NumberAt(6, 1), fields.NumberAt(7, 3)});
    }
    return read;
}

void NearbyEntities::Apply() const {
    if (MainForm == nullptr) return;
    if (::Players* list = MainForm->Players) {
        for (const Player& p : players) {
            // Nearly all of these are plain ints, so two swapped arguments would still compile;
            // keep them in AddPlayer's order when a field is added or moved.
            list->AddPlayer(p.id, p.name, System::AnsiString(), p.positionExtra, p.x, p.y, p.direction, p.kept10,
                            p.guildTag, p.unused14, p.gender, p.hairStyle, p.hairColour, p.skin, p.kept19, p.kept21,
                            p.kept23, p.kept25, p.boots, p.kept29, p.kept31, p.kept33, p.armour, p.kept37, p.hat,
                            p.shield, p.weapon, p.sitState, p.hidden, p.arrivalEffect);
        }
    }
    ::Npcs* npcList = MainForm->Npcs;
    const ::NpcValues* npcData = MainForm->NpcValues;
    if (npcList != nullptr && npcData != nullptr) {
        for (const Npc& n : npcs) {
            // Id 0 would read the first record: an NPC without a record of
            // its own is left out instead.
            if (n.npcId < 1) continue;
            // NPC ids count from 1 and the records from 0: id 5 asks for index 4. Graphic and name
            // come from this record, since the packet carries only the id.
            const NpcValue* record = npcData->GetNpc(n.npcId - 1);
            if (record == nullptr) continue;
            npcList->AddNpc(n.index, n.npcId, record->graphic, record->name, n.x, n.y, n.direction);
        }
    }
    if (::MapItems* ground = MainForm->MapItems) {
        for (const Item& i : items) ground->AddItem(i.uid, i.itemId, i.x, i.y, i.amount);
        // One sort after all the adds, instead of one for each item.
        if (sortItems) ground->SortByPosition();
    }
    // Comes last, when the new entities are in their lists, and runs even if some of those lists
    // were missing.
    MorvanePrefetchMapGraphics();
}
