/*
 * Applies the server's answers about skills, spells and stat points to the panels, the learn
 * window and the message box. Each handler decodes its payload front to back or by position and
 * writes straight into controllers reached through MainForm, so nothing is kept here between
 * packets. The status, spell and skill panels hang on the animation controller's panelOwner; a
 * lookup that finds none gives null and its step is skipped. Status values are stored before that
 * panel is marked dirty. Text input is shared state: ShowBox turns it off and SkillLearned turns
 * it on.
 */
#include "dispatch/SkillReplies.h"

#include <cstddef>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "dispatch/LockerReplies.h"
#include "interface/Edits.h"
#include "interface/InventoryController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/PayloadReader.h"
#include "windows/LearnController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kTrainedSound = 20;
constexpr int kLearnedSound = 6;
constexpr int kGoldItem = 1;
// 16/9 carries the gold held only from this length on.
constexpr int kGoldBytes = 5;
// One offer as AddOffer reads it: skill 2, level 1, class 1, price 4, four required skills 8 and
// six stats 12, together 28 bytes. SkillMasterOpen steps through the list by this width, so it has
// to change along with those reads.
constexpr std::size_t kOfferBytes = 28;
// The widths of the status blocks.
constexpr std::size_t kStatPointsBytes = 2;
constexpr std::size_t kBothPointsBytes = 4;
// Six stats of two bytes. Each block width must equal what its reader takes, since Whole is asked
// once per block and the reader does not check again.
constexpr std::size_t kStatsBytes = 12;
constexpr std::size_t kMaximaBytes = 6;
constexpr std::size_t kWeightBytes = 2;
constexpr std::size_t kPanelValuesBytes = 10;
// Health, maximum health, mana, maximum mana and maximum stamina, two bytes each; the current
// stamina is not among them.
constexpr std::size_t kVitalsBytes = 10;

constexpr int kMasterRefused = 1;
constexpr int kClassChanged = 2;
constexpr int kRefusedBox = 133;
constexpr int kClassChangedBox = 136;
constexpr int kForgottenBox = 129;
constexpr int kResetBox = 134;

// Null as long as the animation controller or its panel owner is missing. The three lookups below
// pass that null on, so a caller tests one result and not the whole chain.
InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

StatusController* Status() { return Panels() != nullptr ? Panels()->status : nullptr; }
SpellController* Spells() { return Panels() != nullptr ? Panels()->spells : nullptr; }
SkillController* Skills() { return Panels() != nullptr ? Panels()->skills : nullptr; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

void PlayEffectSound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlayEffectSound(n);
}

void SetInputEnabled(bool on) {
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = on ? 1 : 0;
}

// A one-button box; clicks and typing then go to it, not to a text box.
void ShowBox(int n) {
    AnimationController* flow = MainForm->AnimationController;
    if (flow != nullptr && flow->game != nullptr && MainForm->StringContainer != nullptr) {
        // The same number fetches both texts: the flag false gives the title, true the body.
        flow->game->ShowMessageBox(1, 0, MainForm->StringContainer->GetDialogText(n, false),
                                   MainForm->StringContainer->GetDialogText(n, true));
    }
    SetInputEnabled(false);
}

void MarkPanelsDirty() {
    if (SpellController* spells = Spells()) spells->MarkDirty();
    if (SkillController* skills = Skills()) skills->MarkDirty();
}

// The six stats in the status panel's order, then the five values of its
// middle column in the order the packets give them.
void ReadStats(PayloadReader& fields, StatusController& status) {
    for (int& stat : status.stats) stat = fields.Number(2);
}

// The packet gives row 6 before row 5, so these assignments must not be sorted by row number.
void ReadPanelValues(PayloadReader& fields, StatusController& status) {
    status.rangeLow = fields.Number(2);
    status.rangeHigh = fields.Number(2);
    status.middleRow4 = fields.Number(2);
    status.middleRow6 = fields.Number(2);
    status.middleRow5 = fields.Number(2);
}

// The blocks of 16/8 and 16/25 in the order they come. Each is applied only
// when all its bytes came, and the first cut one ends the packet: zeros read
// past the end would wipe the points, stats or maxima the server did not send.
bool Whole(const PayloadReader& fields, std::size_t bytes) { return fields.Remaining() >= bytes; }

void ReadMaxima(PayloadReader& fields, StatusController& status) {
    status.SetMaxHealth(fields.Number(2));
    status.SetMaxMana(fields.Number(2));
    status.SetMaxStamina(fields.Number(2));
}

// A full packet is 2 + 12 + 6 + 2 + 10 = 32 bytes. One of 16 bytes sets the points and the six
// stats, finds 2 bytes where the maxima need 6, and leaves the maxima, weight and middle column as
// they were.
void ReadStatBlocks(PayloadReader& fields, StatusController& status) {
    if (!Whole(fields, kStatPointsBytes)) return;
    status.statPoints = fields.Number(2);
    if (!Whole(fields, kStatsBytes)) return;
    ReadStats(fields, status);
    if (!Whole(fields, kMaximaBytes)) return;
    ReadMaxima(fields, status);
    if (!Whole(fields, kWeightBytes)) return;
    status.maxWeight = fields.Number(2);
    if (Whole(fields, kPanelValuesBytes)) ReadPanelValues(fields, status);
}

// Differs from ReadStatBlocks in order and content: both kinds of points come first, then the
// vitals, then the stats, and there is no weight. A full packet is 4 + 10 + 12 + 10 = 36 bytes.
void ReadResetBlocks(PayloadReader& fields, StatusController& status) {
    if (!Whole(fields, kBothPointsBytes)) return;
    status.statPoints = fields.Number(2);
    status.skillPoints = fields.Number(2);
    if (!Whole(fields, kVitalsBytes)) return;
    status.SetHealth(fields.Number(2), 0);
    status.SetMaxHealth(fields.Number(2));
    status.SetMana(fields.Number(2), 0);
    status.SetMaxMana(fields.Number(2));
    status.SetMaxStamina(fields.Number(2));
    if (!Whole(fields, kStatsBytes)) return;
    ReadStats(fields, status);
    if (Whole(fields, kPanelValuesBytes)) ReadPanelValues(fields, status);
}

// Takes exactly one offer of kOfferBytes. Each field is read in a statement of its own because C++
// leaves the order of evaluating call arguments open; reads placed inside the AddSkill call could
// take the bytes in the wrong order.
void AddOffer(LearnController& master, std::string_view bytes) {
    PayloadReader r(bytes);
    const int skill = r.Number(2);
    const int level = r.Number(1);
    const int classId = r.Number(1);
    const int price = LockerReplies::ReadAmount(r, 4);
    int required[4];
    for (int& s : required) s = r.Number(2);
    const int strength = r.Number(2);
    const int wisdom = r.Number(2);
    const int intelligence = r.Number(2);
    const int agility = r.Number(2);
    const int constitution = r.Number(2);
    const int charisma = r.Number(2);
    master.AddSkill(1, skill, level, classId, price, required[0], required[1], required[2], required[3], strength,
                    wisdom, intelligence, agility, constitution, charisma);
}

}  // namespace

// The id goes to both the skill and the spell panel, as nothing read from the packet tells which
// of them holds it. The skill points are the new total, not a difference.
void SkillReplies::SkillLevel(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int points = fields.Number(2);
    const int skill = fields.Number(2);
    const int level = fields.Number(2);
    StatusController* status = Status();
    if (status != nullptr) status->skillPoints = points;
    if (SkillController* skills = Skills()) skills->SetSkillLevel(skill, level);
    if (SpellController* spells = Spells()) spells->SetSpellLevel(skill, level);
    PlaySound(kTrainedSound);
    if (status != nullptr) status->MarkDirty();
}

// Codes other than the two handled here change nothing and show no box.
void SkillReplies::SkillMasterResult(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int code = fields.NumberAt(1, 2);
    if (code == kMasterRefused) {
        ShowBox(kRefusedBox);
    } else if (code == kClassChanged) {
        ShowBox(kClassChangedBox);
        if (StatusController* status = Status()) {
            // The class id is the third byte, right behind the two-byte code; it is read only for
            // a class change.
            status->classId = fields.NumberAt(3, 1);
            status->MarkDirty();
        }
    }
}

// The id is taken out of both panels before they are marked dirty, so the next drawing no longer
// finds it.
void SkillReplies::SkillForgotten(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int skill = fields.NumberAt(1, 2);
    if (SpellController* spells = Spells()) spells->RemoveSpell(skill);
    if (SkillController* skills = Skills()) skills->RemoveSkill(skill);
    MarkPanelsDirty();
    MainForm->viewportRedraw = 1;
    ShowBox(kForgottenBox);
}

// Without a status panel the payload is not decoded, but the sound still plays.
void SkillReplies::StatPointSpent(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status != nullptr) {
        PayloadReader fields(payload.view());
        ReadStatBlocks(fields, *status);
    }
    PlaySound(kTrainedSound);
    if (status != nullptr) status->MarkDirty();
}

// The new entry starts at level 0. The gold is optional, while the learn window, sound and input
// steps at the end run with or without it.
void SkillReplies::SkillLearned(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int skill = fields.Number(2);
    if (SpellController* spells = Spells()) spells->AddSpell(skill, 0);
    MarkPanelsDirty();
    if (payload.Length() >= kGoldBytes) {
        // The field is five bytes wide, but a number holds four digits: the
        // fifth adds nothing.
        const int gold = LockerReplies::ReadAmount(fields, 4);
        InterfaceController* panels = Panels();
        if (panels != nullptr && panels->inventory != nullptr) {
            // The gold is held twice, as the amount of item 1 in the inventory and as a field of
            // the status panel; both are set from the same number so that they agree.
            panels->inventory->SetItemAmount(kGoldItem, gold);
            panels->inventory->MarkItemsDirty();
        }
        if (StatusController* status = Status()) {
            status->gold = gold;
            status->MarkDirty();
        }
    }
    AnimationController* flow = MainForm->AnimationController;
    // Takes the learned skill off the master's list, so it is no longer offered.
    if (flow != nullptr && flow->learn != nullptr) flow->learn->RemoveSkill(skill);
    PlayEffectSound(kLearnedSound);
    SetInputEnabled(true);
    MainForm->viewportRedraw = 1;
}

// The payload is two texts: the master's, and the offers packed end to end.
void SkillReplies::SkillMasterOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr || flow->learn == nullptr) return;
    PayloadReader texts(payload.view());
    const std::string_view master = texts.Text();
    const std::string_view offers = texts.Text();
    PayloadReader head(master);
    // The first two bytes of the master's text are the dialog number; what is left of it is handed
    // to Open as text.
    const int dialog = head.Number(2);
    flow->learn->Open(AnsiString(head.Rest()), dialog);
    // An incomplete offer at the end is dropped: 60 bytes give offers at 0 and 28, and 56 + 28 is
    // past the end. Adding to the position, not subtracting from the size, keeps a text shorter
    // than one offer from wrapping the unsigned number.
    for (std::size_t at = 0; at + kOfferBytes <= offers.size(); at += kOfferBytes)
        AddOffer(*flow->learn, offers.substr(at, kOfferBytes));
}

// The new points and stats are stored first, then the spell and skill panels are emptied through
// their own Reset, and the box comes last.
void SkillReplies::SkillsReset(PacketProcessor&, PacketPair, const AnsiString& payload) {
    StatusController* status = Status();
    if (status != nullptr) {
        PayloadReader fields(payload.view());
        ReadResetBlocks(fields, *status);
    }
    PlayEffectSound(kLearnedSound);
    if (status != nullptr) status->MarkDirty();
    if (SpellController* spells = Spells()) spells->Reset();
    if (SkillController* skills = Skills()) skills->Reset();
    ShowBox(kResetBox);
}
