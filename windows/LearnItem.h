#pragma once
// One skill a skill master offers, with what the player must have to learn it.

struct LearnItem {
    int skill = 0;  // the skill's number in the skill data, from 1
    int level = 0;
    int classId = 0;  // 0: any class
    int cost = 0;
    int requiredSkills[4] = {};  // 0: none
    int strength = 0;
    int wisdom = 0;
    int intelligence = 0;
    int agility = 0;
    int constitution = 0;
    int charisma = 0;
};
