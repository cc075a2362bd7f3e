/*
 * Assigns three bars to bosses and feeds them health from two sources: a scan of the map's NPC
 * list on each Update, and the percents passed to ShowHealth. Both look for the bar by map index
 * and claim one through Show when none holds it. RenderNames has to run between a claim and Draw,
 * because a fresh bar draws nothing until its name is rendered.
 */
#include "interface/BossBars.h"

#include <algorithm>

#include "app/TMainForm.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "interface/BossBar.h"
#include "runtime/forms/MorvaneLegacyClock.h"
#include "world/Npcs.h"

namespace {

uint32_t Now() { return static_cast<uint32_t>(MorvaneLegacyClock()); }

}  // namespace

BossBars::BossBars(int x, int y) : x(x), y(y) {
    // Every slot is filled here, and the other methods dereference them unchecked.
    for (auto& bar : bars) bar = std::make_unique<BossBar>();
}

// Defined here because the header only forward-declares BossBar, and unique_ptr needs the full
// type to delete it.
BossBars::~BossBars() = default;

void BossBars::Update() {
    // Scanning first refreshes lastUpdate, so a living boss with a bar is not timed out by the
    // loop below.
    ScanNpcs();
    for (auto& bar : bars) bar->Update();
}

void BossBars::RenderNames() {
    for (auto& bar : bars) bar->RenderName();
}

int BossBars::FindBar(int index) const {
    for (int i = 0; i < kBars; ++i)
        if (bars[static_cast<size_t>(i)]->npcIndex == index) return i;
    return -1;
}

int BossBars::FindFreeBar() const {
    if (bars[0]->npcIndex == -1) return 0;
    if (bars[1]->npcIndex == -1) return 1;
    return 2;
}

void BossBars::ScanNpcs() {
    if (MainForm == nullptr || MainForm->Npcs == nullptr || MainForm->NpcValues == nullptr) return;
    const Npcs& npcs = *MainForm->Npcs;
    for (const Npcs::Npc& npc : npcs.list) {
        if (npc.npcId < 1 || npc.npcId > MainForm->NpcValues->Count()) continue;
        const NpcValue* record = MainForm->NpcValues->GetNpc(npc.npcId - 1);
        if (record == nullptr || record->id < 0 || record->boss == 0) continue;
        const int held = FindBar(npc.index);
        if (held < 0) {
            bars[static_cast<size_t>(FindFreeBar())]->Show(npc.index, npc.npcId - 1);
            continue;
        }
        BossBar& bar = *bars[static_cast<size_t>(held)];
        // A dying bar gets no more refreshes from the scan, so it can time out while the NPC is
        // still listed.
        if (bar.dying != 0 || bar.recordIndex != npc.npcId - 1) continue;
        // A length of 0 leaves an already known health untouched.
        const int length = npc.barFill[0];
        if (length != 0) {
            // Length 5 gives 140 / 10 = 14, length 36 gives 1008 / 10 = 100.
            bar.health = std::min(length * BossBar::kPercentTenthsPerLength / 10, 100);
            bar.healthKnown = 1;
        } else if (bar.healthKnown == 0) {
            bar.health = 0;
        }
        if (npc.killedByHit != 0) {
            bar.dying = 1;
            bar.blinkCounter = 0;
            bar.health = 0;
        }
        bar.lastUpdate = Now();
    }
}

void BossBars::ApplyHealth(BossBar& bar, int percent, bool killed) {
    bar.health = percent;
    if (killed) {
        bar.dying = 1;
        bar.blinkCounter = 0;
        bar.health = 0;
    }
    bar.lastUpdate = Now();
}

void BossBars::ShowHealth(int npcIndex, int npcId, int percent, char killed) {
    percent = std::clamp(percent, 0, 100);
    if (const int held = FindBar(npcIndex); held >= 0) {
        BossBar& bar = *bars[static_cast<size_t>(held)];
        ApplyHealth(bar, percent, killed != 0);
        bar.healthKnown = 1;
        return;
    }
    BossBar& bar = *bars[static_cast<size_t>(FindFreeBar())];
    // Show resets health and dying, so it has to come before ApplyHealth.
    bar.Show(npcIndex, npcId - 1);
    ApplyHealth(bar, percent, killed != 0);
}

void BossBars::HideAll() {
    for (auto& bar : bars) bar->Hide();
}

bool BossBars::IsAnyVisible() const {
    return std::any_of(bars.begin(), bars.end(), [](const auto& bar) { return bar->visible != 0; });
}

void BossBars::Draw() {
    int dy = 0;
    for (auto& bar : bars) {
        if (bar->visible != 1 || bar->npcIndex < 0) continue;
        bar->Draw(x, y, dy);
        // Only a shown bar uses up a row: with bars 0 and 2 visible, they are drawn at dy 0 and
        // 25.
        dy += kRowStep;
    }
}
