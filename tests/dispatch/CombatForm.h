/*
 * Sets up one small fight on top of WorldForm so that a combat test need only send its packet and
 * read the result. The constructor fills the collections and writes the spell records through the
 * same file format the game loads, and the accessors then look players, NPCs and requests up by
 * id. The spell set belongs to this form while the game form holds a plain pointer to it, which
 * the destructor has to clear.
 */
#pragma once
// A world in game for the combat packets: the own player 7 at (10, 10),
// player 8 at (11, 10), NPCs 1 and 2, and a spell set of a heal and an
// attack spell with their graphics, costs and second names.

#include <memory>
#include <vector>

#include "data/pub/SkillValues.h"
#include "interface/ChatController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/NearbyEntitiesForm.h"
#include "world/MapController.h"

namespace morvane::test {

struct CombatForm : WorldForm {
    static constexpr int kOwnId = 7;
    static constexpr int kOtherId = 8;
    // Spell 1 heals: effect 4, stamina 7, cast time 3. Spell 2 attacks:
    // effect 8, stamina 20.
    static constexpr int kHeal = 1;
    // The effect numbers are one below the graphics written in the constructor: 5 gives effect 4
    // and 9 gives effect 8.
    static constexpr int kBolt = 2;

    // Without spells the set is still created and attached, but holds no loaded records, so
    // lookups meet an empty set and not a null pointer.
    explicit CombatForm(bool withSpells = true) {
        form.With<MapController>();
        Flow().SetScreenMode(AnimationController::kGame);
        Connection().SetPlayerId(kOwnId);
        World().list.emplace_back(kOwnId, "Me", 10, 10, 0, 0, 0, 0);
        World().list.emplace_back(kOtherId, "Other", 11, 10, 0, 0, 0, 0);
        NpcList().AddNpc(1, 1, 3, "Rat", 12, 12, 0);
        NpcList().AddNpc(2, 2, 4, "Bat", 13, 12, 0);
        Status().health = 100;
        Status().mana = 50;
        // Enough for one attack spell at 20 and then a heal at 7, with 3 left, but not for two
        // attack spells.
        Status().stamina = 30;
        const PubFileWriter writer = PubFileWriter::Skills();
        std::vector<System::AnsiString> parts;
        if (withSpells)
            parts.emplace_back(
                writer.Part(1, 1, 2,
                            {writer.Record({"Heal", "Mend"}, {{SkillValue::kGraphic, 5},
                                                              {SkillValue::kSpCost, 7},
                                                              {SkillValue::kCastTime, 3},
                                                              {SkillValue::kKind, SkillValue::kHealKind}}),
                             writer.Record({"Bolt", "Zap"}, {{SkillValue::kGraphic, 9},
                                                             {SkillValue::kSpCost, 20},
                                                             {SkillValue::kKind, SkillValue::kAttackKind}})}));
        spells = std::make_unique<SkillValues>(System::AnsiString("./"), 0);
        if (withSpells) spells->Load(&parts);
        form->SkillValues = spells.get();
    }
    // Runs before the members and the base are destroyed, so the game form no longer points at the
    // set when spells frees it.
    ~CombatForm() { form->SkillValues = nullptr; }

    StatusController& Status() { return *Panels().status; }
    ChatController& Chat() { return *Panels().chat; }
    Players::Player Player(int id) { return World().GetPlayerById(id); }
    // The reference points into the list, so look the NPC up again after a packet that may change
    // it. An unknown index records a failure and yields an empty NPC, which lets the test run on.
    const Npcs::Npc& Npc(int index) {
        for (const Npcs::Npc& n : NpcList().list)
            if (n.index == index) return n;
        static const Npcs::Npc none;
        ADD_FAILURE() << "no NPC " << index;
        return none;
    }
    // The values are narrowed to 16 bits, so a negative coordinate would wrap, -1 becoming 65535.
    void Tile(int x, int y, int kind) {
        form->MapController->tileObjects.emplace_back(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                                                      static_cast<std::uint16_t>(kind));
    }
    // The players asked for, as the ids the requests carry.
    std::vector<std::string> PlayerRequests() {
        // Covers all frames since the form was built, in sending order and with repeats kept. The
        // ids stay encoded, so compare them with encoded numbers.
        std::vector<std::string> asked;
        for (const Frame& frame : Sent())
            if (frame.family == 27 && frame.action == 1) asked.push_back(frame.payload);
        return asked;
    }

    std::unique_ptr<SkillValues> spells;
};

}  // namespace morvane::test
