// The logic tick in a busy town: the main form built by the real start-up
// (on the fake host), in game mode on the synthetic town with a hundred
// characters and fifty NPCs walking up and down, ground items and spell
// effects that end and start again. Each round times one whole 200-tick
// cycle of the 6 ms multimedia tick; the counters give the mean tick, the
// slowest tick of a cycle (a game step, where the world moves) and both as
// a share of the 6 ms the tick has. The goal is a mean tick under 20 us and
// a game-step tick under 200 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/ScreenModes.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tools/datagen/SyntheticWorld.h"
#include "world/Effects.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;

constexpr int kTicksPerCycle = 200;
constexpr double kTickMs = 6.0;
constexpr int kPlayers = 100;
constexpr int kNpcs = 50;
constexpr int kItems = 20;
constexpr int kEffects = 6;
constexpr int kBlock = 10;  // the crowd stands on a 10 x 10 block of cells round the centre
constexpr int kOwnId = 1;

class BusyTown {
public:
    BusyTown() {
        form_ = std::make_unique<HeadlessForm>(morvane::test::Settings{}, HeadlessForm::StartUp{});
        // The synthetic folder, written where the started form reads its maps.
        const std::string command =
            std::string("'") + MORVANE_DATAGEN + "' '" + form_->Folder().Path() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) return;
        TMainForm& form = Form();
        MapController& map = *form.MapController;
        map.LoadMap(SyntheticWorld::kTownMap);
        cx_ = SyntheticWorld::kTownStart.x;
        cy_ = SyntheticWorld::kTownStart.y;
        map.centerX = cx_;
        map.centerY = cy_;
        form.Client->SetPlayerId(kOwnId);
        form.AnimationController->SetScreenMode(ScreenModes::kGame);
        Populate();
        // A character walks only once its sheets are loaded, which the frames
        // drawn between the ticks see to; the logic tick alone is timed here.
        for (Players::Player& p : form.Players->list)
            for (bool& ready : p.partReady) ready = true;
        ready_ = true;
    }
    ~BusyTown() {
        if (!form_) return;
        Form().Players->Clear();
        Form().Npcs->Clear();
        Form().Effects->Clear();
    }
    bool Ready() const { return ready_; }
    TMainForm& Form() { return form_->Form(); }

    // Sets going again whatever has come to rest: the crowd walks one cell
    // down and back, the effects start anew. Outside the timed ticks.
    void KeepBusy() {
        TMainForm& form = Form();
        Players& players = *form.Players;
        for (int i = 0; i < kPlayers; ++i) {
            const int id = 100 + i;
            if (players.IsWalking(id)) continue;
            const int x = players.GetX(id), y = players.GetY(id);
            const bool down = y == y0() + i / kBlock;
            players.StartWalk(id, x, down ? y + 1 : y - 1, down ? 0 : 2);
        }
        Npcs& npcs = *form.Npcs;
        for (int i = 0; i < kNpcs; ++i) {
            const int x = x0() + (2 * i) % kBlock, y = y0() + (2 * i) / kBlock;
            npcs.StartWalk(i + 1, (step_ % 2) ? x : x + 1, y, (step_ % 2) ? 1 : 3);
        }
        if (form.Effects->list.size() < static_cast<size_t>(kEffects))
            for (int i = 0; i < kEffects; ++i) form.Effects->AddEffect(x0() + 2 * i, y0() + 1 + i, i);
        ++step_;
    }

    // The rows the crowd stands on, to tell who moved.
    std::vector<int> Rows() {
        std::vector<int> rows;
        for (int i = 0; i < kPlayers; ++i) rows.push_back(Form().Players->GetY(100 + i));
        return rows;
    }

private:
    int x0() const { return cx_ - kBlock / 2; }
    int y0() const { return cy_ - kBlock / 2; }

    void Populate() {
        TMainForm& form = Form();
        Players& players = *form.Players;
        players.AddPlayer(kOwnId, "Strider", "", 0, cx_, cy_, 0, 0, "", 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1,
                          1, 1, 0, 0, 0);
        for (int i = 0; i < kPlayers; ++i) {
            const int id = 100 + i;
            players.AddPlayer(id, ("walker" + std::to_string(i)).c_str(), "", 0, x0() + i % kBlock, y0() + i / kBlock,
                              i % 4, 0, "", 0, i % 2, i % 7 + 1, 0, i % 4, 0, 0, 0, 0, 1 + i % 4, 0, 0, 0, 1 + i % 4, 0,
                              1 + i % 4, 1 + i % 2, 1 + i % 2, 0, 0, 0);
            if (i % 3 == 0) players.ShowBalloon(id, "Fine weather in Brindle today!", 0);
            if (i % 3 == 1) players.ShowHealthBar(id, i, 1000);
        }
        players.SortByPosition();
        Npcs& npcs = *form.Npcs;
        for (int i = 0; i < kNpcs; ++i)
            npcs.AddNpc(i + 1, 1 + i % 2, 1, "", x0() + (2 * i) % kBlock, y0() + (2 * i) / kBlock, i % 4);
        npcs.SortByPosition();
        for (int i = 0; i < kItems; ++i)
            form.MapItems->AddItem(i + 1, 1 + i % 5, x0() + (3 * i) % kBlock, y0() + i / 2, 1 + 97 * i);
        form.MapItems->SortByPosition();
    }

    std::unique_ptr<HeadlessForm> form_;
    int cx_ = 0, cy_ = 0;
    int step_ = 0;
    bool ready_ = false;
};

void BM_LogicTickInABusyTown(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BusyTown town;
    if (!town.Ready()) {
        state.SkipWithError("the busy town did not load");
        return;
    }
    TMainForm& form = town.Form();
    std::vector<double> means, slowest;
    int walkers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        town.KeepBusy();
        const std::vector<int> before = town.Rows();
        state.ResumeTiming();
        double total = 0, worst = 0;
        for (int t = 0; t < kTicksPerCycle; ++t) {
            const auto t0 = Clock::now();
            form.HandleMMTimerEvent();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            total += us;
            worst = std::max(worst, us);
        }
        state.PauseTiming();
        const std::vector<int> after = town.Rows();
        walkers = 0;
        for (size_t i = 0; i < after.size(); ++i) walkers += after[i] != before[i] ? 1 : 0;
        state.ResumeTiming();
        means.push_back(total / kTicksPerCycle);
        slowest.push_back(worst);
    }
    std::sort(means.begin(), means.end());
    std::sort(slowest.begin(), slowest.end());
    const double mean = means[means.size() / 2], worst = slowest[slowest.size() / 2];
    state.counters["tick_us"] = mean;
    state.counters["step_tick_us"] = worst;
    state.counters["tick/6ms"] = mean / (kTickMs * 1000);
    state.counters["step_tick/6ms"] = worst / (kTickMs * 1000);
    // How many of the crowd stepped to another cell in the last cycle.
    state.counters["walkers"] = walkers;
}
BENCHMARK(BM_LogicTickInABusyTown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
