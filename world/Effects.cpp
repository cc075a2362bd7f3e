/*
 * Keeps the running spell effects sorted for drawing and steps them through their sound, frames
 * and loops. AddEffect inserts an entry, each Animate call moves it one step, and finished entries
 * stay listed but skipped until RemoveFinished erases them.
 */
#include "world/Effects.h"

#include <algorithm>
#include <cstdint>

#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "world/MagicMapper.h"
#include "world/Saturated.h"
#include "world/SoundMapper.h"

void Effects::AddEffect(int x, int y, int effect) {
    if (effect < 0 || effect >= MagicMapper::kEffects) return;
    MapEffect e;
    e.starting = true;
    e.x = x;
    e.y = y;
    e.effect = effect;
    // With 6 frames this is 4: frames 0 to 4 step on, and frame 5, being above it, wraps to 0.
    e.effectLastFrame = MagicMapper::GetFrameCount(effect) - 2;
    e.effectLoopsLeft = MagicMapper::GetLoopCount(effect);
    for (int layer = 0; layer < MagicMapper::kLayers; ++layer)
        e.effectLayers[layer] = MagicMapper::HasLayer(effect, layer);
    list.push_back(e);
    // The stable sort keeps effects on the same cell in the order they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const MapEffect& a, const MapEffect& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
}

void Effects::Animate() {
    if (!list.empty() && MainForm != nullptr) MainForm->viewportRedraw = 1;
    for (MapEffect& e : list) {
        if (e.finished) continue;
        if (e.starting) {
            if (MainForm != nullptr && MainForm->SfxController != nullptr) {
                const int volume = MainForm->SfxController->GetDistanceVolume(Saturated::To<int16_t>(e.x),
                                                                              Saturated::To<int16_t>(e.y));
                SoundMapper::PlayEffectSound(e.effect, volume);
            }
            // Cleared even without a sound controller, so the sound is not played late.
            e.starting = false;
        }
        // Frame 0 shows until the first step; a loop ends on the frame after
        // the last one and starts again from 0.
        if (e.effectFrame > e.effectLastFrame) {
            e.effectFrame = 0;
            // A loop count of 2 finishes at the second wrap; a count of 0 still runs one pass.
            if (--e.effectLoopsLeft < 1) e.finished = true;
        } else {
            ++e.effectFrame;
        }
    }
}

void Effects::RemoveFinished() {
    list.erase(std::remove_if(list.begin(), list.end(), [](const MapEffect& e) { return e.finished; }), list.end());
}
