#include "windows/LearnController.h"

#include <algorithm>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"

void LearnController::Tick() {}

void LearnController::Close() { open = 0; }

void LearnController::Open(System::AnsiString name, int dialog) {
    title = name;
    dialogId = dialog;
    entries.clear();
    open = 1;
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void LearnController::AddSkill(int kind, int skill, int level, int classId, int price, int skill1, int skill2,
                               int skill3, int skill4, int strength, int wisdom, int intelligence, int agility,
                               int constitution, int charisma) {
    if (kind != 1) return;
    if (std::any_of(entries.begin(), entries.end(), [skill](const Entry& e) { return e.skill == skill; })) return;
    const InterfaceController* panels = MainForm != nullptr && MainForm->AnimationController != nullptr
                                            ? MainForm->AnimationController->panelOwner
                                            : nullptr;
    if (panels != nullptr && ((panels->skills != nullptr && panels->skills->HasSkill(skill)) ||
                              (panels->spells != nullptr && panels->spells->HasSpell(skill))))
        return;
    entries.push_back({skill,
                       level,
                       classId,
                       price,
                       {skill1, skill2, skill3, skill4},
                       strength,
                       wisdom,
                       intelligence,
                       agility,
                       constitution,
                       charisma});
}

void LearnController::RemoveSkill(int skill) {
    std::erase_if(entries, [skill](const Entry& e) { return e.skill == skill; });
}
