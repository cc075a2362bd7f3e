// A busy world frame: the synthetic town with 100 characters and 50 NPCs in
// view, each with a speech balloon, a text label or a bar over it, a few
// ground items and spell effects among them, everything loaded and composed.
// It is timed against a memcpy of one 640 x 480 32-bit frame in the same
// run: each round times both alternately and the medians and their ratio
// are reported, so that a busy machine slows both alike. The goal is a
// frame of at most 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/TempFolder.h"
#include "tools/datagen/SyntheticWorld.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;

// One player stands on each cell, since 100 is kBlock times kBlock. Raising kPlayers alone would
// push rows past the block that kBlock describes.
constexpr int kPlayers = 100;
constexpr int kNpcs = 50;
constexpr int kItems = 20;
constexpr int kEffects = 6;
constexpr int kBlock = 10;  // players stand on a 10 x 10 block of cells round the centre

// The synthetic folder written into the form's own scratch folder, before
// the members that read it are made.
std::unique_ptr<HeadlessForm> MakeForm() {
    auto form = std::make_unique<HeadlessForm>();
    const std::string command = std::string("'") + MORVANE_DATAGEN + "' '" + form->Folder().Path() + "' >/dev/null";
    // A generator that exits with anything but 0 gives a null form, which the constructor, the
    // destructor and Ready() of BusyTown all allow for.
    if (std::system(command.c_str()) != 0) return nullptr;
    form->WithSurfaces().With<Config>().With<MapController>().With<ExtBlts>().With<Players>().With<Npcs>();
    form->With<MapItems>().With<Effects>().With<Client>().With<GfxVault>().With<GfxTransfers>().With<GfxController>();
    return form;
}

// Owns the form together with the item and NPC tables the form points at. The constructor does all
// the building, so a caller checks Ready() before Form(), which dereferences form_ even when it is
// null.
class BusyTown {
public:
    BusyTown() : form_(MakeForm()) {
        if (!form_) return;
        TMainForm& form = Form();
        items_ = std::make_unique<ItemValues>("./pub/", 0);
        npcData_ = std::make_unique<NpcValues>("./pub/", 0);
        items_->Load(nullptr);
        npcData_->Load(nullptr);
        // The form gets bare pointers and ownership stays with this class, so the destructor has
        // to take them back.
        form.ItemValues = items_.get();
        form.NpcValues = npcData_.get();
        GfxController& gfx = *form.GfxController;
        gfx.CreateGameGraphics();
        gfx.LoadGameGraphics();
        gfx.LoadSpriteGraphics();
        MapController& map = *form.MapController;
        map.LoadMap(SyntheticWorld::kTownMap);
        const int cx = SyntheticWorld::kTownStart.x, cy = SyntheticWorld::kTownStart.y;
        map.centerX = cx;
        map.centerY = cy;
        // The offsets follow from the centre cell and must be worked out again if it changes. One
        // cell along x moves them by -32 and -16, one along y by +32 and -16. A centre of (10, 12)
        // gives 64 and -352.
        map.scrollOffsetX = 32 * (cy - cx);
        map.scrollOffsetY = -16 * (cx + cy);
        Populate(cx - kBlock / 2, cy - kBlock / 2);
        ready_ = LoadEverything();
    }
    // Members are destroyed in reverse order, so both tables go before the form does. Setting the
    // form's pointers to null first keeps it from holding dangling ones while it is torn down.
    ~BusyTown() {
        if (!form_) return;
        Form().Players->Clear();
        Form().GfxController->FreeGameGraphics();
        Form().ItemValues = nullptr;
        Form().NpcValues = nullptr;
    }
    bool Ready() const { return ready_; }
    TMainForm& Form() { return form_->Form(); }

private:
    // Everything is derived from the loop index, with no random choice, so each run draws the same
    // town and timings can be compared.
    void Populate(int x0, int y0) {
        TMainForm& form = Form();
        Players& players = *form.Players;
        for (int i = 0; i < kPlayers; ++i) {
            const int id = 100 + i;
            // Fills the block row by row: player 37 gets id 137 and stands at column 7, row 3.
            const int x = x0 + i % kBlock, y = y0 + i / kBlock;
            players.AddPlayer(id, ("walker" + std::to_string(i)).c_str(), "", 0, x, y, i % 4, 0, "", 0, i % 2,
                              i % 7 + 1, 0, i % 4, 0, 0, 0, 0, 1 + i % 4, 0, 0, 0, 1 + i % 4, 0, 1 + i % 4, 1 + i % 2,
                              1 + i % 2, 0, 0, 0);
            // Splits the crowd into 34 balloons, 33 damage labels and 33 mana bars. Player 37 has
            // remainder 1 and shows a damage of 47.
            switch (i % 3) {
                case 0:
                    players.ShowBalloon(id, "Fine weather in Brindle today!", 0);
                    break;
                case 1:
                    players.ShowDamage(id, 10 + i, 1);
                    break;
                default:
                    players.ShowManaBar(id, i, 12);
                    break;
            }
        }
        players.SortByPosition();
        Npcs& npcs = *form.Npcs;
        for (int i = 0; i < kNpcs; ++i) {
            // Five NPCs to a row on every second column, with odd rows shifted by one, which makes
            // a checkerboard inside the block. For i = 7 the column is 4 + 1 = 5 and the row is 1.
            // Each NPC shares its cell with a player.
            const int x = x0 + (2 * i) % kBlock + (i / 5) % 2, y = y0 + (2 * i) / kBlock;
            npcs.AddNpc(i + 1, 1 + i % 2, 1, "", x, y, i % 4);
            if (i % 2 == 0)
                npcs.ShowBalloon(i + 1, "Wares, fine wares!");
            else
                npcs.ShowHealthBar(i + 1, 20 + i, 12);
        }
        npcs.SortByPosition();
        for (int i = 0; i < kItems; ++i)
            form.MapItems->AddItem(i + 1, 1 + i % 5, x0 + (3 * i) % kBlock, y0 + i / 2, 1 + 97 * i);
        form.MapItems->SortByPosition();
        // The effects run diagonally, two columns and one row at a time. The last one, at column
        // 10 and row 6, lies one cell to the right of the block.
        for (int i = 0; i < kEffects; ++i) form.Effects->AddEffect(x0 + 2 * i, y0 + 1 + i, i);
    }

    // Frames and loading steps until the frame asks for nothing more.
    bool LoadEverything() {
        TMainForm& form = Form();
        GfxController& g = *form.GfxController;
        // The cap turns a town that never settles into a false result, and so into a skipped
        // benchmark, instead of an endless loop.
        for (int pass = 0; pass < 2000; ++pass) {
            form.Players->LoadPendingGraphics();
            form.RenderGame_ViewPort_Frame();
            // A frame that leaves viewportRedraw set still waits for something. The pass check
            // asks for at least four frames, so an early frame that leaves the flag clear can't
            // end the loading too soon.
            if (!form.viewportRedraw && pass > 2) return true;
            g.tileGraphics.LoadPendingGraphic();
            g.objectGraphics.LoadPendingGraphic();
            g.maskGraphics.LoadPendingGraphic();
            g.wallGraphics.LoadPendingGraphic();
            g.topGraphics.LoadPendingGraphic();
            g.blendGraphics.LoadPendingGraphic();
            g.npcGraphics.LoadPendingGraphic();
            g.itemGraphics.LoadPendingGraphics();
            g.effectGraphics.LoadPendingGraphic();
        }
        return false;
    }

    std::unique_ptr<HeadlessForm> form_;
    std::unique_ptr<ItemValues> items_;
    std::unique_ptr<NpcValues> npcData_;
    bool ready_ = false;
};

// Takes a copy, so sorting leaves the caller's samples in order. An even count yields the upper of
// the two middle values, 3 for {1, 2, 3, 4}, and an empty list yields 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_BusyFrameVsFrameCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BusyTown town;
    // Must come before Form() is called, because a failed generator leaves no form behind it.
    if (!town.Ready()) {
        state.SkipWithError("the busy town did not load");
        return;
    }
    TMainForm& form = town.Form();
    std::vector<std::uint32_t> from(640 * 480, 0x123456), to(640 * 480);
    std::vector<double> frames, copies;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        form.RenderGame_ViewPort_Frame();
        // Makes the compiler treat memory as read and written at this point, so the stores before
        // it can't be dropped or moved past the clock reading.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        // The library's own time for an iteration covers the frame, the copy and this bookkeeping
        // together. Only these samples tell the frame and the copy apart.
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        copies.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double frame = Median(frames), copy = Median(copies);
    state.counters["frame_us"] = frame;
    state.counters["memcpy_us"] = copy;
    state.counters["frame/memcpy"] = copy > 0 ? frame / copy : 0;
}
BENCHMARK(BM_BusyFrameVsFrameCopy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
