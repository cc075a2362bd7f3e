// The lines of an item or a spell in a tooltip: a name, a type line and short
// stat lines in the game's own abbreviations, written here rather than taken
// from the text data.

#include <array>
#include <string_view>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "interface/Tooltip.h"
#include "net/Client.h"

namespace {

using System::AnsiString;

// Type texts of the type line and the slot an equipment type goes on.
struct ItemTypeRow {
    const char* text;
    const char* slot;
};
// Indexed by item type, so the order of the rows matters; AddItemTypeLine writes "unknown" for
// types past the end. It also compares the text with "wearable" to decide where "cursed" may take
// its place, so rewording a row changes that test.
constexpr std::array<ItemTypeRow, 31> kItemTypes = {{
    {"general item", ""},        // 0
    {"general item", ""},        // 1
    {"currency", ""},            // 2
    {"potion", ""},              // 3, with what it restores
    {"teleport", ""},            // 4
    {"transformation", ""},      // 5
    {"exp reward", ""},          // 6, with the reward
    {"skill book", ""},          // 7
    {"visual document", ""},     // 8
    {"key", ""},                 // 9
    {"wearable", " weapon"},     // 10
    {"wearable", " shield"},     // 11
    {"", " clothing"},           // 12, by gender
    {"wearable", " hat"},        // 13
    {"wearable", " boots"},      // 14
    {"wearable", " gloves"},     // 15
    {"wearable", " accessory"},  // 16
    {"wearable", " belt"},       // 17
    {"wearable", " necklace"},   // 18
    {"wearable", " ring"},       // 19
    {"wearable", " bracelet"},   // 20
    {"wearable", " bracer"},     // 21
    {"beverage", ""},            // 22
    {"effect", ""},              // 23
    {"hairdye", ""},             // 24
    {"medicine", ""},            // 25
    {"buff*", ""},               // 26
    {"debuff*", ""},             // 27
    {"title certificate", ""},   // 28
    {"hairtool", ""},            // 29
    {"wearable", " badge"},      // 30
}};
constexpr int kCurrency = 2, kPotion = 3, kTransformation = 5, kExpReward = 6, kSkillBook = 7, kClothing = 12;
constexpr int kBadge = 30;
constexpr int kCursedSpecial = 5;
constexpr int kCursedStyle = 8;
constexpr unsigned char kTypeStyle = 5, kBuffStyle = 7;

constexpr std::array<const char*, 7> kElementNames = {"", " light", " dark", " earth", " air", " water", " fire"};
constexpr std::array<const char*, 6> kAreaSuffixes = {"", "", " (3x3)", " (5x5)", " (7x7)", " (9x9)"};
constexpr std::array<const char*, 6> kStatLetters = {"s", "i", "w", "a", "c", "ch"};
constexpr std::array<const char*, 6> kResistanceLetters = {"l", "d", "e", "a", "w", "f"};

AnsiString ElementName(int element) {
    return element >= 1 && element <= 6 ? AnsiString(kElementNames[static_cast<size_t>(element)]) : AnsiString();
}
AnsiString AreaSuffix(int area) {
    return area >= 2 && area <= 5 ? AnsiString(kAreaSuffixes[static_cast<size_t>(area)]) : AnsiString();
}
// Area 1 counts as an area spell yet has no size suffix: damage 5 to 10 reads "aoe: 5-10", and
// with area 3 "aoe: 5-10 (5x5)".
bool IsAreaSpell(int area) { return area >= 1 && area <= 5; }

// " 3hit", " 2eva" ...: a value and its unit, when the value is set.
void AddPiece(AnsiString& line, int value, const char* unit) {
    if (value != 0) line += AnsiString(" ") + AnsiString(value) + AnsiString(unit);
}

// Six values by their letters; the last `capped` of them only while fewer
// than `room` pieces are on the line.
AnsiString Letters(const std::array<int, 6>& values, const std::array<const char*, 6>& letters, int capped, int room) {
    AnsiString line;
    int pieces = 0;
    for (int i = 0; i < 6; ++i) {
        if (values[static_cast<size_t>(i)] == 0) continue;
        // This keeps the line short. With capped 2 and room 4, six set values show only the first
        // four. If just the first is 0, three pieces stand before index 4, so that value still
        // fits and index 5 is dropped.
        if (i >= 6 - capped && pieces >= room) continue;
        AddPiece(line, values[static_cast<size_t>(i)], letters[static_cast<size_t>(i)]);
        ++pieces;
    }
    return line;
}

// hit, evade, armour and return damage under the prefix the first set one
// picks.
AnsiString CombatLine(int hit, int evade, int armour, int rd, const char* hitPrefix, const char* defencePrefix) {
    AnsiString line;
    AddPiece(line, hit, "hit");
    AddPiece(line, evade, "eva");
    AddPiece(line, armour, "ar");
    AddPiece(line, rd, "rd");
    if (line.IsEmpty()) return line;
    // Hit outranks defence, and defence outranks return damage. With the equipment prefixes, hit 3
    // and armour 5 read "plus+ 3hit 5ar", armour alone "def+ 5ar", and return damage 4 alone
    // "r.dam+ 4rd".
    const char* prefix = hit != 0 ? hitPrefix : (evade != 0 || armour != 0) ? defencePrefix : "r.dam+";
    return AnsiString(prefix) + line;
}

}  // namespace

// Adds the lines in a fixed order: name, type, buff text, equipment values, then the book's skill
// or the preview rows. An id below 1 empties the box, while an id above the item count, or missing
// item data, leaves the present content standing.
void Tooltip::ShowItemCount(int itemId, int amount) {
    if (itemId < 1) {
        Clear();
        return;
    }
    ::ItemValues* items = MainForm != nullptr ? MainForm->ItemValues : nullptr;
    if (items == nullptr || itemId > items->Count()) return;
    const unsigned revision = MainForm->Client != nullptr ? MainForm->Client->itemBuffRevision : 0;
    // Repeated calls for unchanged content stop here, which keeps the scroll offset. Amount and
    // buff revision are compared as well as the id, since both can change the lines.
    if (lineCount > 0 && contentKind == kItem && shownId == itemId && shownAmount == amount && buffRevision == revision)
        return;
    buffRevision = revision;
    shownId = itemId;
    shownAmount = amount;
    contentKind = kItem;
    Clear();
    const ItemValue& item = *items->FindById(itemId);
    itemType = item.type;
    itemSpecValue = item.specValue;

    const AnsiString name = item.name.IsEmpty() ? AnsiString("NoName-") + AnsiString(itemId) : item.name;
    // Currency leads with its amount, even when that is 1; other items get a suffix such as " x5"
    // after the name, and only from 2 up.
    if (item.type == kCurrency)
        AddLine(AnsiString(amount) + AnsiString(" ") + name, 0);
    else
        AddLine(amount < 2 ? name : name + AnsiString(" x") + AnsiString(amount), 0);
    const bool elemental = MainForm->Config != nullptr && MainForm->Config->GetElementalIcons();
    elementIcon = elemental ? item.element : 0;
    const bool cursed = showCursed != 0 && item.special == kCursedSpecial;
    styles[0] = cursed ? kCursedStyle : item.special <= 5 ? item.special : 0;

    // Buff text belongs to the short form too: adding it sets forcedFull, so Measure then takes in
    // all the lines. Without it just the name is measured.
    if (!Extended()) {
        AddBuffDetails(itemId);
        Measure();
        return;
    }
    AddItemTypeLine(item);
    AddBuffDetails(itemId);
    // The worn types run from 10 to 21, clothing included; the badge sits apart at 30 and needs
    // its own test.
    if ((item.type >= 10 && item.type <= 21) || item.type == kBadge) AddEquipmentLines(item);
    if (item.type == kSkillBook && MainForm->SkillValues != nullptr) {
        // Special value 1 asks GetSkill for 0, the same shift by one that ShowSpell applies to its
        // spell id.
        const AnsiString book = MainForm->SkillValues->GetSkill(item.specValue - 1)->name;
        if (!book.IsEmpty()) AddLine(AnsiString("'") + book + AnsiString("'"), 6);
    }
    if (item.type == kTransformation) {
        // Room for the preview of the head before and after.
        AddLine(AnsiString(), 6);
        AddLine(AnsiString(), 6);
    }
    Measure();
}

void Tooltip::AddItemTypeLine(const ItemValue& item) {
    AnsiString line;
    if (item.type >= kItemTypes.size()) {
        line = "unknown";
    } else {
        const ItemTypeRow& row = kItemTypes[item.type];
        const bool wearable = std::string_view(row.text) == "wearable";
        // Clothing is settled first, so a cursed piece still reads "male clothing" or "female
        // clothing", while a cursed hat reads "cursed hat".
        if (item.type == kClothing)
            line = item.gender == 1 ? "male" : "female";
        else if (wearable && showCursed != 0 && item.special == kCursedSpecial)
            line = "cursed";
        else
            line = row.text;
        if (item.type == kPotion) {
            if (item.hp != 0) line += AnsiString(" + ") + AnsiString(item.hp) + AnsiString("hp");
            if (item.tp != 0) line += AnsiString(" + ") + AnsiString(item.tp) + AnsiString("tp");
        }
        if (item.type == kExpReward && item.specValue >= 1) line += AnsiString(" + ") + AnsiString(item.specValue);
        line += row.slot;
    }
    AddLine(line, kTypeStyle);
}

// Call between Clear and Measure: Clear would drop the forcedFull set at the end, and Measure
// needs it to count these lines. An item without buff text adds nothing and leaves the flag alone.
void Tooltip::AddBuffDetails(int itemId) {
    if (MainForm == nullptr || MainForm->Client == nullptr) return;
    const auto found = MainForm->Client->itemBuffs.find(itemId);
    if (found == MainForm->Client->itemBuffs.end() || found->second.text.IsEmpty()) return;
    const std::string_view text = found->second.text.view();
    size_t start = 0;
    // A newline at the very end adds no empty line, but two in a row inside the text do. Text that
    // does not fit the line store is cut off.
    while (start < text.size() && lineCount < kMaxLines) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        AddLine(AnsiString(text.substr(start, stop - start)), kBuffStyle);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    forcedFull = 1;
}

void Tooltip::AddEquipmentLines(const ItemValue& item) {
    // Empty text adds no row, so the result of CombatLine can be passed on without a test.
    auto add = [&](const AnsiString& line) {
        if (!line.IsEmpty()) AddLine(line, 6);
    };
    if (item.minDamage != 0 || item.maxDamage != 0)
        add(AnsiString(IsAreaSpell(item.area) ? "aoe: " : "damage: ") + AnsiString(item.minDamage) + AnsiString("-") +
            AnsiString(item.maxDamage) + AreaSuffix(item.area));
    if (item.element != 0) add(AnsiString("damage: ") + AnsiString(item.elementDamage) + ElementName(item.element));
    if (item.hp != 0 || item.tp != 0) {
        AnsiString line("add+");
        AddPiece(line, item.hp, "hp");
        AddPiece(line, item.tp, "tp");
        add(line);
    }
    add(CombatLine(item.accuracy, item.evade, item.armor, item.returnDamage, "plus+", "def+"));

    std::array<int, 6> stats{}, resistances{}, needs{};
    for (size_t i = 0; i < 6; ++i) {
        stats[i] = item.stats[i];
        resistances[i] = item.resistances[i];
        needs[i] = item.statRequirements[i];
    }
    if (const AnsiString line = Letters(stats, kStatLetters, 2, 4); !line.IsEmpty()) add(AnsiString("stat+") + line);
    if (const AnsiString line = Letters(resistances, kResistanceLetters, 2, 4); !line.IsEmpty())
        add(AnsiString("res+") + line);

    AnsiString need;
    // A class requirement replaces the stat requirements rather than joining them, and level 20
    // then follows the class name as "(20LVL)". Without a class, level 20 and strength 30 read
    // "req: 20LVL 30s", with at most three stats listed.
    if (item.classRequirement != 0) {
        // An empty class data set gives an empty name rather than a record
        // read from before the list.
        AnsiString className;
        if (MainForm->ClassValues != nullptr && MainForm->ClassValues->Count() > 0)
            className = MainForm->ClassValues->GetRecord(item.classRequirement - 1)->name;
        need = AnsiString(" ") + className;
        if (item.levelRequirement != 0)
            need += AnsiString(" (") + AnsiString(item.levelRequirement) + AnsiString("LVL)");
    } else {
        if (item.levelRequirement != 0) need += AnsiString(" ") + AnsiString(item.levelRequirement) + AnsiString("LVL");
        need += Letters(needs, kStatLetters, 3, 3);
    }
    if (!need.IsEmpty()) add(AnsiString("req:") + need);
}

void Tooltip::ShowSpell(int spellId) {
    if (spellId < 0) {
        Clear();
        return;
    }
    // For a spell the id alone decides, as neither an amount nor buff text goes into its lines.
    if (lineCount > 0 && contentKind == kSpell && shownId == spellId) return;
    shownId = spellId;
    contentKind = kSpell;
    Clear();
    // Used when there is no skill data, so the code below still has a record to read. It is
    // declared out here because the reference bound to it must last until the method ends.
    SkillValue blank;
    const SkillValue& spell =
        MainForm != nullptr && MainForm->SkillValues != nullptr ? *MainForm->SkillValues->GetSkill(spellId - 1) : blank;
    AddLine(spell.name, 0);
    // Without this an icon left from the last item would follow the name.
    elementIcon = 0;
    // Clear has reset forcedFull, so getting past this test means that MainForm and its Config
    // exist; the lines below use MainForm without a check because of that.
    if (!Extended()) {
        Measure();
        return;
    }
    const bool elemental = MainForm->Config != nullptr && MainForm->Config->GetElementalIcons();
    elementIcon = elemental ? spell.element : 0;
    AddSpellLines(spell);
    Measure();
}

void Tooltip::AddSpellLines(const SkillValue& spell) {
    AnsiString type;
    unsigned char style = 6;
    switch (spell.kind) {
        case SkillValue::kHealKind:
            style = kBuffStyle;
            if (spell.healTarget == 0) type = AnsiString("heal +") + AnsiString(spell.heal);
            if (spell.healTarget == 1) type = AnsiString("self heal +") + AnsiString(spell.heal);
            if (spell.healTarget == 3) type = AnsiString("group heal +") + AnsiString(spell.heal);
            break;
        case SkillValue::kAttackKind:
            type = "attack";
            break;
        case SkillValue::kBardKind:
            type = "bard";
            style = 9;
            break;
        case SkillValue::kDiscoverKind:
            type = "discover";
            style = 9;
            break;
        default:
            break;
    }
    // The word goes in front and the size behind: an attack with area 3 becomes "aoe attack
    // (5x5)", and with area 1 just "aoe attack".
    if (IsAreaSpell(spell.area)) type = AnsiString("aoe ") + type + AreaSuffix(spell.area);
    AddLine(AnsiString("type : ") + type, style);
    if (spell.kind == SkillValue::kAttackKind) {
        // The two values before the hit bonus hold the damage range.
        AddLine(AnsiString("damage: ") + AnsiString(spell.keptValues[0]) + AnsiString("-") +
                    AnsiString(spell.keptValues[1]),
                6);
        if (spell.element != 0)
            AddLine(AnsiString("damage: ") + AnsiString(spell.elementDamage) + ElementName(spell.element), 6);
    }
    // The builder is shared with equipment and only the prefixes differ: hit 5 reads "amp+ 5hit",
    // and armour 5 alone "aid+ 5ar".
    if (const AnsiString line = CombatLine(spell.hit, spell.evade, spell.armor, spell.returnDamage, "amp+", "aid+");
        !line.IsEmpty())
        AddLine(line, 6);
    // A spell without either cost gets no line; 12 tp and 3 sp read "use: 12tp 3sp".
    if (spell.tpCost != 0 || spell.spCost != 0) {
        AnsiString line("use:");
        AddPiece(line, spell.tpCost, "tp");
        AddPiece(line, spell.spCost, "sp");
        AddLine(line, 6);
    }
}
