#pragma once
// One recipe a shop offers: pair k is ingredient k with amount k; a pair
// with an id or amount of 0 or less is empty.

struct CraftItem {
    static constexpr int kPairs = 4;
    int resultId = 0;
    int ingredients[kPairs] = {};
    int amounts[kPairs] = {};

    bool PairUsed(int k) const { return ingredients[k] >= 1 && amounts[k] > 0; }
    int CountIngredients() const {
        int n = 0;
        for (int k = 0; k < kPairs; ++k) n += PairUsed(k) ? 1 : 0;
        return n;
    }
};
