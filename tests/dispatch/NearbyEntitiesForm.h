#pragma once
// Nearby-entities payloads written from rows, and a dispatch form with the
// world collections and a small NPC data set for the handlers that fill them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/pub/NpcValues.h"
#include "dispatch/PacketProcessor.h"
#include "tests/dispatch/DispatchForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace morvane::test {

// A player's 47-byte record; `cut` leaves that many bytes off the end.
struct PlayerRow {
    unsigned id = 1, extra = 0, x = 10, y = 10, direction = 0;
    std::string guild = "ABC";
    unsigned gender = 0, hairStyle = 1, hairColour = 0, skin = 0;
    unsigned boots = 0, armour = 0, hat = 0, shield = 0, weapon = 0;
    unsigned sit = 0, hidden = 0, arrival = 0;
    std::size_t cut = 0;

    std::string Record() const {
        std::string r = N2(id) + N2(extra) + N2(x) + N2(y) + N1(direction) + N1(7) + guild + N1(9) + N1(gender) +
                        N1(hairStyle) + N1(hairColour) + N1(skin) + N2(1) + N2(2) + N2(3) + N2(4) + N2(boots) + N2(5) +
                        N2(6) + N2(7) + N2(armour) + N2(8) + N2(hat) + N2(shield) + N2(weapon) + N1(sit) + N1(hidden) +
                        N1(arrival);
        EXPECT_EQ(r.size(), 47u);
        return r.substr(0, r.size() - cut);
    }
};

inline std::string NpcRecord(unsigned index, unsigned npcId, unsigned x, unsigned y, unsigned direction) {
    return N1(index) + N2(npcId) + N1(x) + N1(y) + N1(direction);
}

inline std::string ItemRecord(unsigned uid, unsigned itemId, unsigned x, unsigned y, unsigned amount) {
    return N2(uid) + N2(itemId) + N1(x) + N1(y) + N3(amount);
}

// Count, then a name and a record per player, then the NPC and item texts.
inline std::string Nearby(unsigned count, const std::vector<std::pair<std::string, std::string>>& players,
                          const std::string& npcs, const std::string& items) {
    std::string p = N1(count) + FF;
    for (const auto& [name, record] : players) p += name + FF + record + FF;
    return p + npcs + FF + items;
}

// A dispatch form with the world collections and an NPC data set of three
// records: "Rat" on graphic 3, "Bat" on graphic 4 and "Ghost" on graphic
// 1700, which there is none of.
struct WorldForm : DispatchForm {
    WorldForm() {
        form.With<Npcs>().With<MapItems>();
        const PubFileWriter writer = PubFileWriter::Npcs();
        const std::vector<System::AnsiString> parts = {System::AnsiString(writer.Part(
            1, 1, 3,
            {writer.Record({"Rat"}, {{NpcValue::kGraphic, 3}}), writer.Record({"Bat"}, {{NpcValue::kGraphic, 4}}),
             writer.Record({"Ghost"}, {{NpcValue::kGraphic, 1700}})}))};
        npcData = std::make_unique<NpcValues>(System::AnsiString("./"), 0);
        npcData->Load(&parts);
        form->NpcValues = npcData.get();
    }
    ~WorldForm() { form->NpcValues = nullptr; }

    void Parse(const std::string& payload) {
        form->Client->dispatcher->ParseNearbyEntities(System::AnsiString(payload));
    }
    Players& World() { return *form->Players; }
    Npcs& NpcList() { return *form->Npcs; }
    MapItems& Ground() { return *form->MapItems; }

    std::unique_ptr<NpcValues> npcData;
};

}  // namespace morvane::test
