// Server packets from the world entry on, one after another over one form:
// the form waits in the menus with its character chosen, as the client does
// once it has asked to enter, with item, NPC, skill and class data and the
// map the entry names. Every seed starts with the two entry replies that
// take it into the game with its character, inventory, spells and the
// players, NPCs and items around it, so that each later packet meets the
// values the earlier ones left: experience, levels, counts, positions and
// lists.
//
// Input: frames of an action byte, a family byte, a length byte and that
// many payload bytes (fewer at the end of the input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Config.h"
#include "data/WinRegister.h"
#include "data/pub/ClassValue.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValue.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValue.h"
#include "data/pub/SkillValues.h"
#include "fuzz/DispatchFrames.h"
#include "fuzz/EntryFrames.h"
#include "tests/support/MapFileWriter.h"
#include "tests/support/PubFileWriter.h"

namespace {

using morvane::test::MapFileWriter;
using morvane::test::PubFileWriter;
namespace fuzz = morvane::fuzz;

std::vector<System::AnsiString> OnePart(const PubFileWriter& writer, std::vector<std::string> records) {
    return {System::AnsiString(writer.Part(1, 1, static_cast<int>(records.size()), records))};
}

// The four data sets' parts, made once; each run loads them into sets of
// its own, since handlers may reload or replace them.
struct Records {
    Records() {
        const PubFileWriter i = PubFileWriter::Items(), n = PubFileWriter::Npcs();
        const PubFileWriter s = PubFileWriter::Skills(), c = PubFileWriter::Classes();
        std::vector<std::string> itemRecords, npcRecords, skillRecords, classRecords;
        for (int r = 0; r < fuzz::kDataRecords; ++r) {
            const std::string name = "thing " + std::to_string(r);
            itemRecords.push_back(i.Record({name}, {{ItemValue::kGraphic, 1 + r},
                                                    {ItemValue::kType, r % 12},
                                                    {ItemValue::kSubType, r % 7},
                                                    {ItemValue::kSpecValue, r},
                                                    {ItemValue::kWeight, r % 5}}));
            npcRecords.push_back(n.Record({name}, {{NpcValue::kGraphic, 1 + r % 6},
                                                   {NpcValue::kBoss, r % 5 == 0 ? 1 : 0},
                                                   {NpcValue::kBehaviour, r % 3},
                                                   {NpcValue::kHp, 30 + r},
                                                   {NpcValue::kLevel, r},
                                                   {NpcValue::kExperience, 10 * r}}));
            skillRecords.push_back(s.Record({name, "cast"}, {{SkillValue::kIcon, r}, {SkillValue::kKind, r % 4}}));
            classRecords.push_back(c.Record({name}, {{ClassValue::kParent, r / 2}}));
        }
        items = OnePart(i, itemRecords);
        npcs = OnePart(n, npcRecords);
        skills = OnePart(s, skillRecords);
        classes = OnePart(c, classRecords);
        // A small town: walls round the entry, a door, a chest, a warp and a
        // sign, and the ground.
        MapFileWriter map;
        map.name = "Fuzz town";
        map.width = map.height = 20;
        map.fillTile = 3;
        map.doorKeys = {{9, 7, 1}};
        map.chestKeys = {{4, 4, 0}};
        map.specs = {{3, 3, 1}, {3, 4, 1}, {9, 7, 10}, {4, 4, 11}};
        map.warps = {{12, 12, 2, 5, 5, 0, 0}};
        map.layers[0] = {{6, 7, 2}, {7, 7, 2}};
        map.signs = {{5, 5, "a sign"}};
        mapBytes = map.Bytes();
    }
    std::vector<System::AnsiString> items, npcs, skills, classes;
    std::string mapBytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Records records;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    morvane::test::HeadlessForm form;
    form.With<Config>().With<WinRegister>().With<Client>().With<AnimationController>().With<Edits>();
    form.With<Players>().With<Effects>().With<StringContainer>().With<SfxController>().With<MapController>();
    form.With<Npcs>().With<MapItems>();
    form.Folder().Write(MapController::MapFileName(fuzz::kEntryMap), records.mapBytes);
    form.Folder().MakeFolder("pub");
    ItemValues items("./pub/", 0);
    NpcValues npcData("./pub/", 0);
    SkillValues skills("./pub/", 0);
    ClassValues classes("./pub/", 0);
    items.Load(&records.items);
    npcData.Load(&records.npcs);
    skills.Load(&records.skills);
    classes.Load(&records.classes);
    form->ItemValues = &items;
    form->NpcValues = &npcData;
    form->SkillValues = &skills;
    form->ClassValues = &classes;
    // Connected and accepted, the character chosen: what the acceptance and
    // the character list left.
    form->client->SetActive(true);
    form->Client->sendMultiple = 3;
    form->Client->receiveMultiple = 3;
    form->Client->SetPlayerId(fuzz::kOwnPlayer);
    form->AnimationController->SetScreenMode(AnimationController::kMenus);

    fuzz::DispatchInput(form.Form(), input);
    form->ItemValues = nullptr;
    form->NpcValues = nullptr;
    form->SkillValues = nullptr;
    form->ClassValues = nullptr;
    return 0;
}
