#include "interface/StatusController.h"

#include "app/TMainForm.h"
#include "net/Client.h"

void StatusController::Tick() {}

namespace {

bool ExtendedProgression() {
    return MainForm != nullptr && MainForm->Client != nullptr && MainForm->Client->progressionFlag != 0;
}

}  // namespace

void StatusController::SetLevel(int value) {
    if (!ExtendedProgression()) level = value;
}

void StatusController::SetExperience(int value) {
    if (!ExtendedProgression()) experience = value;
}

void StatusController::SetMaxStamina(int value) {
    maxStamina = value;
    if (stamina > value) stamina = value;
}

void StatusController::SetProgression(int newLevel, int newExperience, int nextLevel, int gain) {
    level = newLevel;
    experience = newExperience;
    nextLevelExperience = nextLevel;
    lastGain = gain;
}

void StatusController::RecordExperienceSource(int source, int amount) {
    lastExperienceSource = source;
    lastExperienceAmount = amount;
}
