// The own stats, points, reset, area damage and own loss cut short: each block
// of the payload is applied only when all its bytes came, so a cut one leaves the
// values as they were rather than writing zeros.

#include <gtest/gtest.h>

#include <string>

#include "tests/dispatch/OwnPlayerForm.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;
using morvane::test::OwnPlayerForm;

// What the character holds before each packet.
constexpr int kOld = 7;

struct CutForm : OwnPlayerForm {
    CutForm() {
        StatusController& s = Status();
        s.statPoints = s.skillPoints = s.classId = kOld;
        for (int& stat : s.stats) stat = kOld;
        s.health = s.mana = s.stamina = kOld;
        s.maxHealth = s.maxMana = s.maxStamina = s.maxWeight = kOld;
        s.rangeLow = s.rangeHigh = s.middleRow4 = s.middleRow5 = s.middleRow6 = kOld;
    }
};

// Every field of the packet 2 bytes wide, numbered from 100 on.
std::string Fields(int count) {
    std::string payload;
    for (int i = 0; i < count; ++i) payload += N2(100 + i);
    return payload;
}

// The values a row looks at; kOld where the packet must leave them alone.
struct Seen {
    int statPoints, skillPoints, classId, strength, charisma, health, maxHealth, maxStamina, maxWeight, rangeLow,
        middleRow5;
};

Seen Look(const StatusController& s) {
    return {s.statPoints, s.skillPoints, s.classId,   s.stats[0], s.stats[5],  s.health,
            s.maxHealth,  s.maxStamina,  s.maxWeight, s.rangeLow, s.middleRow5};
}

bool operator==(const Seen& a, const Seen& b) {
    return a.statPoints == b.statPoints && a.skillPoints == b.skillPoints && a.classId == b.classId &&
           a.strength == b.strength && a.charisma == b.charisma && a.health == b.health && a.maxHealth == b.maxHealth &&
           a.maxStamina == b.maxStamina && a.maxWeight == b.maxWeight && a.rangeLow == b.rangeLow &&
           a.middleRow5 == b.middleRow5;
}

void PrintTo(const Seen& v, std::ostream* os) {
    *os << "{points " << v.statPoints << "/" << v.skillPoints << ", class " << v.classId << ", stats " << v.strength
        << ".." << v.charisma << ", health " << v.health << "/" << v.maxHealth << ", stamina max " << v.maxStamina
        << ", weight max " << v.maxWeight << ", panel " << v.rangeLow << ".." << v.middleRow5 << "}";
}

TEST(CutBlocks, ABlockIsAppliedOnlyWhenAllItsBytesCame) {
    constexpr int O = kOld;
    const struct {
        const char* name;
        int family, action;
        int bytes;  // of the whole payload of 2-byte fields
        Seen expected;
    } rows[] = {
        // 42/18: class and stats 14, maxima 6, weight 2, panel values 10.
        {"own stats whole", 42, 18, 32, {O, O, 100, 101, 106, O, 107, 109, 110, 111, 115}},
        {"own stats cut in the panel values", 42, 18, 30, {O, O, 100, 101, 106, O, 107, 109, 110, O, O}},
        {"own stats cut after the maxima", 42, 18, 20, {O, O, 100, 101, 106, O, 107, 109, O, O, O}},
        {"own stats cut in the maxima", 42, 18, 18, {O, O, 100, 101, 106, O, O, O, O, O, O}},
        {"own stats cut in the stats", 42, 18, 13, {O, O, O, O, O, O, O, O, O, O, O}},
        // 42/33: both points 4, maxima 6.
        {"points whole", 42, 33, 10, {100, 101, O, O, O, O, 102, 104, O, O, O}},
        {"points cut in the maxima", 42, 33, 9, {100, 101, O, O, O, O, O, O, O, O, O}},
        {"points cut in the skill points", 42, 33, 3, {O, O, O, O, O, O, O, O, O, O, O}},
        // 16/8: stat points 2, stats 12, maxima 6, weight 2, panel values 10.
        {"stat point whole", 16, 8, 32, {100, O, O, 101, 106, O, 107, 109, 110, 111, 115}},
        {"stat point cut in the weight", 16, 8, 21, {100, O, O, 101, 106, O, 107, 109, O, O, O}},
        {"stat point cut in the stats", 16, 8, 12, {100, O, O, O, O, O, O, O, O, O, O}},
        {"stat point cut in the points", 16, 8, 1, {O, O, O, O, O, O, O, O, O, O, O}},
        // 16/25: both points 4, vitals 10, stats 12, panel values 10.
        {"reset whole", 16, 25, 36, {100, 101, O, 107, 112, 102, 103, 106, O, 113, 117}},
        {"reset cut in the panel values", 16, 25, 35, {100, 101, O, 107, 112, 102, 103, 106, O, O, O}},
        {"reset cut in the stats", 16, 25, 25, {100, 101, O, O, O, 102, 103, 106, O, O, O}},
        {"reset cut in the vitals", 16, 25, 13, {100, 101, O, O, O, O, O, O, O, O, O}},
        // 31/31: a head of damage, health and maximum health, 6 bytes.
        {"area damage head whole", 31, 31, 6, {O, O, O, O, O, 101, 102, O, O, O, O}},
        {"area damage head cut", 31, 31, 5, {O, O, O, O, O, O, O, O, O, O, O}},
    };
    for (const auto& r : rows) {
        CutForm f;
        f.Send(r.family, r.action, Fields(18).substr(0, static_cast<std::size_t>(r.bytes)));
        EXPECT_EQ(Look(f.Status()), r.expected) << r.name;
    }
}

TEST(CutBlocks, ACutAreaHeadShowsNoOwnHitButStillFlashes) {
    CutForm f;
    f.Send(31, 31, N2(30) + N2(60));
    EXPECT_EQ(f.Own().damageAmount, 0);
    EXPECT_EQ(f.Status().flashColour, 0xAA0000);
}

TEST(CutBlocks, AnOwnLossCutBeforeItsValuesNeitherSetsThemNorKills) {
    const struct {
        const char* what;
        std::string payload;
        int health, maxHealth;
        bool dead;
    } rows[] = {
        {"whole", N1(2) + N2(3) + N2(0) + N2(50), 0, 50, true},
        {"cut in the maximum", N1(2) + N2(3) + N2(0) + N1(5), kOld, kOld, false},
        {"only the kind and the amount", N1(2) + N2(3), kOld, kOld, false},
    };
    for (const auto& r : rows) {
        CutForm f;
        f.Send(31, 16, r.payload);
        EXPECT_EQ(f.Status().health, r.health) << r.what;
        EXPECT_EQ(f.Status().maxHealth, r.maxHealth) << r.what;
        EXPECT_EQ(f.Own().dead, r.dead) << r.what;
    }
}

}  // namespace
