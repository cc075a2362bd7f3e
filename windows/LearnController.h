#pragma once
// The skill-master window. So far only what the screen flow calls of it: its open flag, closing
// and its timer step.

#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class LearnController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    void Close();

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}

    // Until the skill-master window lands whole, it keeps
    // the list the window shows, without drawing it.
    struct Entry {
        int skill, level, classId, price;
        int requiredSkills[4];
        int strength, wisdom, intelligence, agility, constitution, charisma;
    };
    void Open(System::AnsiString name, int dialog);
    // Kind 1 only; a skill listed already, or one the player has as a skill
    // or a spell, is left out.
    void AddSkill(int kind, int skill, int level, int classId, int price, int skill1, int skill2, int skill3,
                  int skill4, int strength, int wisdom, int intelligence, int agility, int constitution,
                  int charisma);
    void RemoveSkill(int skill);
    System::AnsiString title;
    int dialogId = 0;
    std::vector<Entry> entries;
};
