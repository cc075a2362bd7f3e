/*
 * Holds the item records and answers lookups by id, by specValue and by name. While the base class
 * loads, it hands each finished record to Indexed, which files weapons and shields under their
 * specValue. The maps and the pointers given out only borrow records that records_ owns, so none
 * of them may be used after Clear or LoadFrom.
 */
#include "data/pub/ItemValues.h"

#include "data/pub/NameMatch.h"

template class morvane::pub::DataSet<ItemValues, ItemValue>;

// A width changed without its format stops the build here, instead of shifting the fields that
// follow it in every record.
static_assert(morvane::pub::BlockBytes(ItemValue::kWidths) == morvane::pub::Items.dataBytes);

namespace {

// Paperdoll graphics drawn on the back when no shield is indexed for them.
constexpr int kBackGraphics[] = {10, 11, 14, 15, 16, 18, 19};
constexpr int kBackShieldGraphic = 11;

}  // namespace

ItemValues::ItemValues(const System::AnsiString& folder, char keepParts)
    : DataSet(morvane::pub::Items, "dat", folder, keepParts) {}

// The base's Clear calls this right after dropping the records, since the maps would otherwise
// keep dangling pointers.
void ItemValues::ClearIndexes() {
    weapons_.clear();
    shields_.clear();
}

void ItemValues::Indexed(ItemValue* item) {
    // The first item under a specValue keeps it.
    if (item->type == ItemValue::kWeapon) {
        weapons_.emplace(item->specValue, item);
    } else if (item->type == ItemValue::kShield) {
        shields_.emplace(item->specValue, item);
    }
}

// An id outside 1..Count() gives -1, which no stored graphic can equal because the member is
// unsigned.
int ItemValues::GetGraphic(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->graphic : -1;
}

int ItemValues::GetType(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->type : -1;
}

int ItemValues::GetSubType(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->subType : -1;
}

int ItemValues::GetSpecial(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->special : -1;
}

int ItemValues::GetSpecValue(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->specValue : -1;
}

int ItemValues::GetGender(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->gender : -1;
}

int ItemValues::GetClassRequirement(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->classRequirement : -1;
}

int ItemValues::GetSize(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->size : -1;
}

// Unlike the other numeric getters, an unknown id gives 0, the same answer as for a weightless
// item.
int ItemValues::GetWeight(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->weight : 0;
}

System::AnsiString ItemValues::GetName(int id) const {
    const ItemValue* item = ById(id);
    return item ? item->name : System::AnsiString();
}

// Keys have no index, so this scans in id order and the first match wins.
System::AnsiString ItemValues::GetKeyName(int number) const {
    for (const auto& item : records_) {
        if (item->type == ItemValue::kKey && item->specValue == number) return item->name;
    }
    return System::AnsiString();
}

ItemValue* ItemValues::EquippedWeapon(int graphic) const {
    // Weapons with specValue 0 are indexed too, so without this test an empty slot would find one.
    if (graphic == 0) return nullptr;
    const auto found = weapons_.find(graphic);
    return found == weapons_.end() ? nullptr : found->second;
}

bool ItemValues::IsBackShield(int graphic) const {
    const auto found = shields_.find(graphic);
    if (found != shields_.end()) {
        // An indexed shield decides by its subtype, even against the list below: graphic 10 is
        // false if its shield has subtype 1. Graphic 11 is true either way.
        return found->second->IsBackItem() || graphic == kBackShieldGraphic;
    }
    for (int g : kBackGraphics) {
        if (g == graphic) return true;
    }
    return false;
}

ItemValue* ItemValues::FindByName(const System::AnsiString& text) const {
    return morvane::pub::FindRecordByName(records_, text);
}

int ItemValues::GetMatchScore(const System::AnsiString& name, const System::AnsiString& query) {
    return morvane::pub::GetMatchScore(name.view(), query.view());
}
