/*
 * Loads NPC graphics in stages spread over many calls, so that no single call loads a whole sheet
 * set. An entry's loadStage says what comes next: 0 creates the sheets, 1 loads the standing
 * frames, 2 the walk frames and 3 the attack frames, after which it is marked loaded. A failed
 * stage is counted on the entry and tried again later until the entry is given up. A graphic
 * wanted at once can have its standing frames loaded directly, and the staged loading then carries
 * on from there.
 */
#include "world/NpcGraphics.h"

#include "app/TMainForm.h"
#include "world/Npcs.h"

namespace {

bool AnimatedIdle(int g) {
    return MainForm != nullptr && MainForm->Npcs != nullptr && MainForm->Npcs->GetPlacement(g).animated_idle;
}

}  // namespace

void NpcGraphics::LoadPendingGraphic() {
    if (PendingCount() <= 0) return;
    fileHandle = OpenGraphicsFile(kGraphicsFile);
    int taken = 0;
    for (NpcWrapper& entry : Entries()) {
        if (taken == kTakenPerStep) return;
        if (entry.loaded || IsGivenUp(entry)) continue;
        // Giving up or passing over does no loading work, so it takes no
        // place: counted, two missing graphics would block every later NPC
        // until logout.
        if (IsDueToGiveUp(entry)) {
            GiveUp(entry);
            continue;
        }
        ++taken;
        // A stage that succeeds ends the call, so a further entry gets its turn only after a
        // failure.
        if (RunStage(entry) == Outcome::EndsStep) return;
    }
}

NpcGraphics::Outcome NpcGraphics::RunStage(NpcWrapper& entry) {
    switch (entry.loadStage) {
        case 0:
            if (CreateSheets(entry) == Outcome::Failed) return Outcome::Failed;
            // New sheets are still empty, so the standing frames follow in the same step.
            [[fallthrough]];
        case 1:
            if (!LoadStandingFrames(entry)) {
                ++entry.failedAttempts;
                return Outcome::Failed;
            }
            entry.loadStage = 2;
            return Outcome::EndsStep;
        case 2:
            LoadWalkFrames(entry);
            entry.loadStage = 3;
            return Outcome::EndsStep;
        case 3:
            // On failure the stage stays at 3, so only the attack frames are tried again, not the
            // earlier ones.
            if (!LoadAttackFrames(entry)) {
                ++entry.failedAttempts;
                return Outcome::Failed;
            }
            [[fallthrough]];
        default:
            entry.loadStage = kLoadedStage;
            MarkLoaded(entry);
            return Outcome::EndsStep;
    }
}

NpcGraphics::Outcome NpcGraphics::CreateSheets(NpcWrapper& entry) {
    entry.CreateResource();
    if (entry.resource->CreateSheets(fileHandle, FirstBitmap(entry.graphic)) < 0) {
        // The stage is still 0, so the next attempt starts with a new resource.
        entry.FreeResource();
        ++entry.failedAttempts;
        return Outcome::Failed;
    }
    entry.loadStage = 1;
    return Outcome::Advanced;
}

bool NpcGraphics::LoadFramePair(NpcWrapper& entry, int frame, int frontId, int backId) {
    NpcResource& sheets = *entry.resource;
    // Both sides are loaded before the results are joined, so a missing front does not keep the
    // back from loading.
    const bool front = sheets.LoadFrontFrame(frame, fileHandle, frontId);
    const bool back = sheets.LoadBackFrame(frame, fileHandle, backId);
    return front && back;
}

bool NpcGraphics::LoadStandingFrames(NpcWrapper& entry) {
    entry.CreateResource();
    const int b = FirstBitmap(entry.graphic);
    if (!LoadFramePair(entry, 0, b, b + 2)) return false;
    entry.resource->MirrorFrame(0);
    if (!AnimatedIdle(entry.graphic)) return true;
    // Only graphics with an animated idle need the second standing frame; for others its absence
    // is no failure.
    if (!LoadFramePair(entry, 1, b + 1, b + 3)) return false;
    entry.resource->MirrorFrame(1);
    return true;
}

void NpcGraphics::LoadWalkFrames(NpcWrapper& entry) {
    const int b = FirstBitmap(entry.graphic);
    for (int k = 0; k < 4; ++k) {
        // With k = 1, frame 3 takes front bitmap b + 5 and back bitmap b + 9. A missing pair is
        // counted and left unmirrored, but does not hold up the later stages.
        if (LoadFramePair(entry, 2 + k, b + 4 + k, b + 8 + k))
            entry.resource->MirrorFrame(2 + k);
        else
            ++entry.failedAttempts;
    }
}

bool NpcGraphics::LoadAttackFrames(NpcWrapper& entry) {
    const int b = FirstBitmap(entry.graphic);
    NpcResource& sheets = *entry.resource;
    if (!LoadFramePair(entry, 6, b + 12, b + 14) || !LoadFramePair(entry, 7, b + 13, b + 15)) return false;
    // Frame 8 is drawn by no animation; without its own bitmaps it repeats
    // the wind-up.
    if (!sheets.LoadFrontFrame(8, fileHandle, b + 16)) sheets.LoadFrontFrame(8, fileHandle, b + 12);
    if (!sheets.LoadBackFrame(8, fileHandle, b + 17)) sheets.LoadBackFrame(8, fileHandle, b + 14);
    // Mirrored last, so that frame 8's copies include any substitute picture.
    for (int frame = 6; frame <= 8; ++frame) sheets.MirrorFrame(frame);
    return true;
}

bool NpcGraphics::LoadGraphicNow(int, int g) {
    if (RequestGraphic(g)) return true;
    fileHandle = OpenGraphicsFile(kGraphicsFile);
    for (NpcWrapper& entry : Entries()) {
        if (entry.loaded || !Matches(entry, g) || IsGivenUp(entry)) continue;
        if (entry.loadStage == 0) {
            entry.CreateResource();
            entry.resource->CreateSheets(fileHandle, FirstBitmap(g));
            entry.loadStage = 1;
        }
        if (entry.loadStage != 1) continue;
        if (LoadStandingFrames(entry)) {
            // Standing frames are enough to return true; the entry is not marked loaded, so the
            // staged loading adds the walk and attack frames.
            entry.loadStage = 2;
            return true;
        }
        ++entry.failedAttempts;
    }
    return false;
}
