// A tooltip with a long description: an item whose buff details run to the
// whole line store, rebuilt (lines, measuring) and drawn (the translucent
// back, the icon, the arrows and six rows of text) as when new details come
// in while it is shown. It is timed against a memcpy of one 640 x 480 32-bit
// frame in the same run, alternately, so that a busy machine slows both
// alike; the medians and their ratio are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "data/pub/ItemValues.h"
#include "fontgen/FontDir.h"
#include "interface/InterfaceGraphics.h"
#include "interface/Tooltip.h"
#include "net/Client.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_LongTooltipVsFrameCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR);
    HeadlessForm form;
    form.WithSurfaces().With<Config>().With<ExtBlts>().With<Client>().With<GfxController>();
    form.Settings().SetExtendedTooltip(true);
    Fonts fonts(1);
    form->Fonts = &fonts;
    InterfaceGraphics hud;
    hud.ClearChatPanel();
    form->GfxController->interfaceGraphics = &hud;
    const PubFileWriter w = PubFileWriter::Items();
    using F = ItemValue;
    const std::vector<System::AnsiString> parts = {
        System::AnsiString(w.Part(1, 1, 1,
                                  {w.Record({"Blade of the Long Winter Evenings"}, {{F::kType, 10},
                                                                                    {F::kMinDamage, 30},
                                                                                    {F::kMaxDamage, 70},
                                                                                    {F::kElement, 6},
                                                                                    {F::kElementDamage, 5},
                                                                                    {F::kAccuracy, 12},
                                                                                    {F::kStrength, 3},
                                                                                    {F::kAgility, 2},
                                                                                    {F::kLevelRequirement, 40}})}))};
    ItemValues items("./", 0);
    items.Load(&parts);
    form->ItemValues = &items;
    std::string details;
    for (int i = 0; i < 60; ++i) details += "a blessing of the northern shrine, line " + std::to_string(i) + "\n";
    form->Client->itemBuffs[1].text = details.c_str();

    Tooltip tip(145, 342, 2);
    tip.SetFlipEdge(549, 36);
    tip.SetBottomLimit(446, 10);
    tip.SetAnchorX(200);
    tip.ShowItem(1);
    std::vector<std::uint32_t> from(640 * 480, 0x123456), to(640 * 480);
    std::vector<double> draws, copies;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ++form->Client->itemBuffRevision;  // new details: rebuilt on drawing
        tip.DrawFrame();
        fonts.BeginOffscreenIf(1);
        tip.DrawString();
        fonts.End();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        draws.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        copies.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    if (tip.lineCount != Tooltip::kMaxLines) state.SkipWithError("the description did not fill the tooltip");
    const double draw = Median(draws), copy = Median(copies);
    state.counters["tooltip_us"] = draw;
    state.counters["memcpy_us"] = copy;
    state.counters["tooltip/memcpy"] = copy > 0 ? draw / copy : 0;
    form->GfxController->interfaceGraphics = nullptr;
    form->ItemValues = nullptr;
    form->Fonts = nullptr;
}
BENCHMARK(BM_LongTooltipVsFrameCopy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
