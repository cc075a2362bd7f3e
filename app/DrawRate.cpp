/*
 * Works out part-way positions for drawing passes that fall between two game steps. BeforeIdle
 * stores how far the step has run as alpha; the walk and scroll functions apply it and note that
 * something was drawn part-way. MorvaneDrawExtra relies on that note to start an extra frame,
 * saving flags and swapping in a copied random state, and AfterIdle undoes both. They share one
 * static DrawRateState, and positions are smoothed only between BeforeIdle and AfterIdle.
 */
#include "app/DrawRate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/Config.h"
#include "interface/Edits.h"
#include "runtime/compat/RandomState.h"
#include "runtime/host/Host.h"
#include "runtime/legacy/Hooks.h"
#include "runtime/legacy/Scheduler.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

// 20 ticks of 6 ms make one game step of 120 ms; alpha is measured against both values.
constexpr int kTicksPerStep = 20;
constexpr double kTickMs = 6.0;
// Per axis: a scroll change of 16 still glides, one of 17 is drawn at once.
constexpr int kLargestSmoothScroll = 16;

// What is put back after an extra frame, so that drawing it does not use up flags meant for the
// next regular one. The two vectors hold redraw flags by list index.
struct SavedFlags {
    unsigned char viewportRedraw = 0;
    unsigned char cursorMoved = 0;
    unsigned char textChanged = 0;
    int amountValue = 0;
    std::vector<unsigned char> players;
    std::vector<unsigned char> npcs;
};

struct DrawRateState {
    unsigned char smoothing = 0;
    unsigned char inPass = 0;
    unsigned char interpolated = 0;
    double alpha = 0;
    uint64_t stepStamp = 0;
    uint64_t agedStamp = 0;
    unsigned char scrollKnown = 0;
    int scrollPrevious[2] = {0, 0};
    int scrollCurrent[2] = {0, 0};
    unsigned char extraFrame = 0;
    // randomCopy stays as the last regular frame began; extraRandom is the working copy an extra
    // frame draws from, renewed each time.
    compat::borland::RandomState randomCopy;
    compat::borland::RandomState extraRandom;
    SavedFlags saved;
};

DrawRateState& State() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static DrawRateState state;
    return state;
}

// Halves go away from zero.
int Nearest(double v) { return static_cast<int>(std::lround(v)); }

bool Smoothing() { return State().smoothing != 0 && State().inPass != 0; }

// Uses MainForm without a test, so the caller must have checked it, as MorvaneDrawExtra does.
bool MapLoading() {
    const TMainForm* form = MainForm;
    if (form->MapController != nullptr && form->MapController->IsLoading()) return true;
    const AnimationController* flow = form->AnimationController;
    return flow != nullptr && flow->panelOwner->loadingScreen != 0;
}

void SaveFlags(TMainForm& form) {
    SavedFlags& saved = State().saved;
    saved.viewportRedraw = form.viewportRedraw;
    saved.cursorMoved = form.MapController != nullptr ? form.MapController->cursorMoved : 0;
    saved.textChanged = form.Edits != nullptr ? form.Edits->textChanged : 0;
    saved.amountValue = form.AnimationController != nullptr ? form.AnimationController->game->amountValue : 0;
    saved.players.clear();
    if (form.Players != nullptr)
        for (const auto& p : form.Players->list) saved.players.push_back(p.redraw);
    saved.npcs.clear();
    if (form.Npcs != nullptr)
        for (const auto& n : form.Npcs->list) saved.npcs.push_back(n.redraw);
}

void RestoreFlags(TMainForm& form) {
    const SavedFlags& saved = State().saved;
    // A value of 1 is a redraw still waiting to be done and must survive; anything else gives way
    // to the saved value.
    if (form.viewportRedraw != 1) form.viewportRedraw = saved.viewportRedraw;
    if (form.MapController != nullptr) form.MapController->cursorMoved = saved.cursorMoved;
    if (form.Edits != nullptr) form.Edits->textChanged = saved.textChanged;
    if (form.AnimationController != nullptr) form.AnimationController->game->amountValue = saved.amountValue;
    // An entry added since the save keeps its own flag.
    if (form.Players != nullptr)
        for (size_t i = 0; i < saved.players.size() && i < form.Players->list.size(); ++i)
            form.Players->list[i].redraw = saved.players[i];
    if (form.Npcs != nullptr)
        for (size_t i = 0; i < saved.npcs.size() && i < form.Npcs->list.size(); ++i)
            form.Npcs->list[i].redraw = saved.npcs[i];
}

// The constant exists for its initialiser, which installs the hooks at program start.
const bool kInstalled = [] {
    morvane::legacy::Hooks::Instance().AddIdleHooks(morvane::drawrate::BeforeIdle, morvane::drawrate::AfterIdle);
    return true;
}();

}  // namespace

namespace morvane::drawrate {

void BeforeIdle() {
    DrawRateState& s = State();
    const TMainForm* form = MainForm;
    s.smoothing = form != nullptr && form->Config != nullptr && form->Config->GetSmoothWalking() ? 1 : 0;
    s.inPass = 1;
    const int a = form != nullptr ? form->tickCount % kTicksPerStep : 0;
    // Subtracting the ticks already spent gives every pass of a step the same stamp: 1047 with 7
    // spent and 1048 with 8 spent both give 1040.
    s.stepStamp = legacy::MultimediaTicks() - static_cast<uint64_t>(a);
    const double sinceTick = static_cast<double>(host::Current().NowMs()) - legacy::LastMultimediaTickMs();
    const double f = std::clamp(sinceTick / kTickMs, 0.0, 1.0);
    // With 7 ticks spent and half of the next one gone, alpha is 7.5 / 20 = 0.375. The clamps keep
    // a late tick from pushing figures past their goal.
    s.alpha = std::clamp((a + f) / kTicksPerStep, 0.0, 1.0);
}

void AfterIdle() {
    DrawRateState& s = State();
    s.inPass = 0;
    // After an ordinary pass there is nothing to undo.
    if (!s.extraFrame) return;
    s.extraFrame = 0;
    compat::borland::SetThreadState(nullptr);
    if (MainForm != nullptr) RestoreFlags(*MainForm);
}

double Alpha() { return State().alpha; }

void Reset() {
    // The thread may still point at extraRandom, so it is detached before the assignment below
    // overwrites that object.
    if (State().extraFrame) compat::borland::SetThreadState(nullptr);
    State() = DrawRateState();
}

}  // namespace morvane::drawrate

MorvaneDrawPass::MorvaneDrawPass() { morvane::legacy::Hooks::Run(morvane::legacy::Hooks::Instance().BeforeIdle()); }

MorvaneDrawPass::~MorvaneDrawPass() { morvane::legacy::Hooks::Run(morvane::legacy::Hooks::Instance().AfterIdle()); }

int MorvaneWalkFrame::Times(int n) const {
    if (!smooth || !Smoothing()) return n * frames;
    State().interpolated = 1;
    // The last frame counts only in part: n 8, frames 3 and alpha 0.375 give 16 + 3 = 19 instead
    // of 24, and alpha 1 gives the full 24.
    return n * (frames - 1) + Nearest(n * State().alpha);
}

void MorvaneScrollPassed(int x, int y) {
    DrawRateState& s = State();
    if (s.scrollKnown) {
        s.scrollPrevious[0] = s.scrollCurrent[0];
        s.scrollPrevious[1] = s.scrollCurrent[1];
    } else {
        // The first position serves as its own predecessor, so there is nothing to glide from yet.
        s.scrollPrevious[0] = x;
        s.scrollPrevious[1] = y;
    }
    s.scrollCurrent[0] = x;
    s.scrollCurrent[1] = y;
    s.scrollKnown = 1;
}

int MorvaneDrawnScroll(int value, int axis) {
    DrawRateState& s = State();
    const int i = axis == 0 ? 0 : 1;
    // The recorded pair describes only the latest position; any other value is returned unchanged.
    if (!Smoothing() || !s.scrollKnown || value != s.scrollCurrent[i]) return value;
    const int previous = s.scrollPrevious[i];
    // A jump (a warp, a new map) is drawn at once.
    if (value == previous || std::abs(int64_t{value} - previous) > kLargestSmoothScroll) return value;
    s.interpolated = 1;
    // From 100 to 116 at alpha 0.25 this draws 100 + 4 = 104.
    return previous + Nearest(s.alpha * (value - previous));
}

void MorvaneBeginViewportFrame() {
    DrawRateState& s = State();
    // Cleared for each frame, so it tells whether the latest one drew anything part-way; a world
    // at rest gets no extra frames.
    s.interpolated = 0;
    // An extra frame must not renew the copy, since it is meant to repeat the choices of the
    // regular one.
    if (!s.extraFrame) s.randomCopy = *compat::borland::ThreadState();
}

bool MorvaneAgeThisFrame() {
    DrawRateState& s = State();
    if (!s.smoothing) return true;
    // An equal stamp means this game step has already had its ageing.
    if (s.stepStamp == s.agedStamp) return false;
    s.agedStamp = s.stepStamp;
    return true;
}

bool MorvaneDrawExtra() {
    DrawRateState& s = State();
    TMainForm* form = MainForm;
    if (!s.smoothing || form == nullptr || !s.interpolated) return false;
    if (form->AnimationController == nullptr ||
        form->AnimationController->GetScreenMode() != AnimationController::kGame)
        return false;
    if (MapLoading()) return false;
    // Has to come before viewportRedraw is forced to 1 below, or the save would hold the forced
    // value.
    SaveFlags(*form);
    // Random choices made while drawing repeat those of the last real frame,
    // so the extra frame does not flicker.
    s.extraRandom = s.randomCopy;
    compat::borland::SetThreadState(&s.extraRandom);
    s.extraFrame = 1;
    form->viewportRedraw = 1;
    return true;
}
