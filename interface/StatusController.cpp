#include "interface/StatusController.h"

#include "app/TMainForm.h"
#include "net/Client.h"

// The blink runs 11 steps; the panel is redrawn where the buttons change.
void StatusController::Tick() {
    if (blinkPhase >= 10) {
        blinkPhase = 0;
        dirty = 1;
    } else if (++blinkPhase == 6) {
        dirty = 1;
    }
}

void StatusController::ResetExperienceRecords() {
    lastGain = 0;
    lastExperienceSource = 0;
    lastExperienceAmount = 0;
    dirty = 1;
}

namespace {

bool ExtendedProgression() {
    return MainForm != nullptr && MainForm->Client != nullptr && MainForm->Client->progressionFlag != 0;
}

}  // namespace

void StatusController::SetLevel(int value) {
    if (!ExtendedProgression()) level = value;
    dirty = 1;
}

void StatusController::SetExperience(int value) {
    if (!ExtendedProgression()) experience = value;
    dirty = 1;
}

void StatusController::SetMaxStamina(int value) {
    maxStamina = value;
    if (stamina > value) stamina = value;
    dirty = 1;
}

void StatusController::SetProgression(int newLevel, int newExperience, int nextLevel, int gain) {
    level = newLevel;
    experience = newExperience;
    nextLevelExperience = nextLevel;
    lastGain = gain;
    dirty = 1;
}

void StatusController::RecordExperienceSource(int source, int amount) {
    lastExperienceSource = source;
    lastExperienceAmount = amount;
}
