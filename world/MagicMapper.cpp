/*
 * Spreads the listed effects over a full table at compile time, so that a query is one index and
 * no search. The frame, loop and layer queries go through Row, which also answers for ids outside
 * the table; the vertical offsets stand apart in a switch.
 */
#include "world/MagicMapper.h"

#include <array>

namespace {

struct EffectRow {
    int effect;
    int frames;
    int loops;
    bool layer1;
    bool layer2;
    bool layer3;
};

// clang-format off
constexpr EffectRow kEffectRows[] = {
    // effect, frames, loops, layers 1 2 3
    { 0,  4, 2, true,  true,  true },
    { 1,  4, 4, false, false, true },
    { 2,  8, 1, false, true,  true },
    { 3,  8, 1, false, false, true },
    { 4,  7, 2, false, false, true },
    { 5,  5, 1, false, true,  true },
    { 6,  4, 4, true,  false, false },
    { 7,  4, 4, true,  false, false },
    { 8,  6, 1, true,  false, false },
    { 9,  5, 1, false, true,  true },
    {10,  4, 2, false, false, true },
    {11,  4, 8, false, false, true },
    {12,  4, 3, true,  true,  false },
    {13,  6, 1, true,  true,  false },
    {14,  6, 1, false, true,  true },
    {15,  4, 3, true,  false, true },
    {16,  7, 1, false, true,  true },
    {17,  7, 1, false, false, true },
    {18,  4, 2, true,  true,  true },
    {19,  5, 3, false, true,  false },
    {20,  7, 1, false, false, true },
    {21,  5, 4, true,  true,  false },
    {22,  6, 1, true,  true,  false },
    {23,  5, 4, true,  true,  false },
    {24,  4, 2, false, false, true },
    {25,  5, 2, true,  true,  false },
    {26,  5, 2, true,  true,  false },
    {27,  4, 1, false, false, true },
    {28,  5, 2, false, false, true },
    {29,  6, 2, true,  false, true },
    {30, 15, 1, true,  false, true },
    {31,  6, 2, true,  true,  false },
    {32,  4, 4, true,  true,  false },
    {33,  5, 1, true,  true,  false },
    {37,  8, 1, true,  false, true },
    {38,  7, 1, false, false, true },
    {39,  8, 1, false, false, true },
    {40,  8, 1, true,  true,  true },
    {41,  8, 1, true,  true,  true },
};
// clang-format on

constexpr EffectRow kUnlisted{0, 4, 2, false, false, false};

// Puts the unlisted row under each id first and lays the listed rows over it, so a gap such as 34
// to 36 keeps its defaults. A listed id has to lie in 0 to 239, as an index past the end does not
// compile in a constant. Of two rows with the same id, the later would win.
constexpr std::array<EffectRow, MagicMapper::kEffects> MakeTable() {
    std::array<EffectRow, MagicMapper::kEffects> table{};
    for (int e = 0; e < MagicMapper::kEffects; ++e) {
        table[e] = kUnlisted;
        table[e].effect = e;
    }
    for (const EffectRow& row : kEffectRows) table[row.effect] = row;
    return table;
}

constexpr std::array<EffectRow, MagicMapper::kEffects> kTable = MakeTable();

// Checks the range before indexing, so -1 or 240 gets the unlisted row.
const EffectRow& Row(int effect) {
    static constexpr EffectRow outside = kUnlisted;
    return effect >= 0 && effect < MagicMapper::kEffects ? kTable[effect] : outside;
}

}  // namespace

int MagicMapper::GetFrameCount(int effect) { return Row(effect).frames; }

int MagicMapper::GetLoopCount(int effect) { return Row(effect).loops; }

int MagicMapper::GetVerticalOffset(int effect) {
    switch (effect) {
        case 39:
            return -32;
        case 40:
            return -1;
        case 41:
            return -3;
        default:
            return 0;
    }
}

// Layers count from 0 but the fields from 1: layer 0 reads layer1. For effect 3, only layer 2
// answers true.
bool MagicMapper::HasLayer(int effect, int layer) {
    const EffectRow& row = Row(effect);
    switch (layer) {
        case 0:
            return row.layer1;
        case 1:
            return row.layer2;
        case 2:
            return row.layer3;
        default:
            return false;
    }
}
