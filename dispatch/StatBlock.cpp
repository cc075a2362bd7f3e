/*
 * Copies thirteen two-byte numbers from a reply into the status panel and marks it for redrawing;
 * nothing is written before the length check has passed.
 */
#include "dispatch/StatBlock.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/StatusController.h"
#include "net/PayloadReader.h"

namespace {

constexpr int kFields = 13;
constexpr int kStats = 6;

}  // namespace

bool StatBlock::Apply(std::string_view payload, std::size_t start) {
    // A start of 3 needs at least 28 bytes, because the last field then takes bytes 27 and 28.
    if (start == 0 || payload.size() < start + kBytes - 1) return false;
    morvane::net::PayloadReader fields(payload);
    int values[kFields];
    for (int k = 0; k < kFields; ++k) values[k] = fields.NumberAt(start + 2 * static_cast<std::size_t>(k), 2);
    AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    StatusController* status =
        flow != nullptr && flow->panelOwner != nullptr ? flow->panelOwner->status : nullptr;
    // The result speaks for the payload alone, so a whole block gives true even without a status
    // panel.
    if (status == nullptr) return true;
    status->SetMaxHealth(values[0]);
    status->SetMaxMana(values[1]);
    // Strength, Intelligence, Wisdom, Agility, Constitution, Charisma: the
    // status values' own order.
    for (int s = 0; s < kStats; ++s) status->stats[s] = values[2 + s];
    status->rangeLow = values[8];
    status->rangeHigh = values[9];
    status->middleRow4 = values[10];
    status->middleRow6 = values[11];
    status->middleRow5 = values[12];
    status->MarkDirty();
    return true;
}
