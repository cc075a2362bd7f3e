#pragma once
// The item data set: every item of the game by id, with the lookups that
// inventory, paperdoll, tooltips, shops and the chat commands use.

#include <unordered_map>

#include "data/pub/DataSet.h"
#include "data/pub/ItemValue.h"

class ItemValues : public morvane::pub::DataSet<ItemValues, ItemValue> {
public:
    ItemValues(const System::AnsiString& folder, char keepParts);

    // The record at a 0-based index (callers pass id - 1), clamped to the
    // records held; a zeroed record when the set is empty.
    ItemValue* GetItem(int index) { return ClampedRecord(index); }
    // The record with that id, or null.
    ItemValue* FindById(int id) const { return ById(id); }

    int GetGraphic(int id) const;
    int GetType(int id) const;
    int GetSubType(int id) const;
    int GetSpecial(int id) const;
    int GetSpecValue(int id) const;
    int GetGender(int id) const;
    int GetClassRequirement(int id) const;
    int GetSize(int id) const;
    int GetWeight(int id) const;
    System::AnsiString GetName(int id) const;
    System::AnsiString GetKeyName(int number) const;

    // The weapon drawn for a paperdoll graphic, or null.
    ItemValue* EquippedWeapon(int graphic) const;
    bool IsBackShield(int graphic) const;

    // An item by number ("00012") or by name, exact, contained or close.
    ItemValue* FindByName(const System::AnsiString& text) const;
    static int GetMatchScore(const System::AnsiString& name, const System::AnsiString& query);

private:
    friend class morvane::pub::DataSet<ItemValues, ItemValue>;
    void ClearIndexes();
    void Indexed(ItemValue* item);

    // specValue to the first weapon and the first shield that carry it.
    std::unordered_map<int, ItemValue*> weapons_;
    std::unordered_map<int, ItemValue*> shields_;
};

extern template class morvane::pub::DataSet<ItemValues, ItemValue>;
