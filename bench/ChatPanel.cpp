// The chat panel against a memcpy of one 640 x 480 32-bit frame in the same
// run: wrapping a 1000-character message (the goal is at most 0.2 ms), and
// a full local tab of 300 lines taking one more message and being drawn
// whole (back, icons, tab bar, labels, seven lines and the arrows). The
// medians of alternating rounds and their ratios are reported, so that a
// busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "fontgen/FontDir.h"
#include "interface/ChatController.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/HeadlessForm.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Words of mixed length, as players type them.
System::AnsiString Message(std::size_t length) {
    static const char* kWords[] = {"the", "market", "opens", "at", "noon", "bring", "your", "coins", "and", "bread"};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) text += std::string(kWords[i % 10]) + " ";
    text.resize(length);
    return System::AnsiString(text);
}

class Panel {
public:
    Panel() {
        morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR);
        form_.WithSurfaces().With<Config>().With<GfxController>();
        form_->GfxController->CreateGameGraphics();
        form_->Fonts = &fonts_;
        for (int i = 0; i < 300; ++i) chat.AddLocalMessage(i % 12, i % 5, "walker", Message(40 + i % 90), true);
    }
    ~Panel() {
        form_->Fonts = nullptr;
        form_->GfxController->FreeGameGraphics();
    }
    void Draw() {
        InterfaceGraphics& hud = *form_->GfxController->interfaceGraphics;
        hud.DrawChatPanel(chat);
        if (fonts_.BeginOffscreen()) {
            hud.DrawChatText(chat);
            fonts_.End();
        }
        hud.DrawChatScrollButtons(chat);
    }
    Fonts& TheFonts() { return fonts_; }

    ChatController chat;

private:
    morvane::test::HeadlessForm form_;
    Fonts fonts_{1};
};

template <typename Work>
void VersusFrameCopy(benchmark::State& state, const char* name, Work work) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::uint32_t> from(640 * 480, 0x123456), to(640 * 480);
    std::vector<double> ours, copies;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        copies.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double mine = Median(ours), copy = Median(copies);
    state.counters[std::string(name) + "_us"] = mine;
    state.counters["memcpy_us"] = copy;
    state.counters[std::string(name) + "/memcpy"] = copy > 0 ? mine / copy : 0;
}

void BM_WrapLongMessageVsFrameCopy(benchmark::State& state) {
    Panel panel;
    const System::AnsiString text = Message(1000);
    Fonts& fonts = panel.TheFonts();
    if (!fonts.BeginOffscreen()) state.SkipWithError("no fonts to measure with");
    fonts.face = 1;
    fonts.size = 8;
    std::size_t lines = 0;
    VersusFrameCopy(state, "wrap", [&] { lines = ChatController::WrapChatLines(fonts, text, 40, 100).size(); });
    fonts.End();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_WrapLongMessageVsFrameCopy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_FullPanelAddAndDrawVsFrameCopy(benchmark::State& state) {
    Panel panel;
    const System::AnsiString text = Message(200);
    VersusFrameCopy(state, "panel", [&] {
        panel.chat.AddLocalMessage(3, 1, "walker", text, true);
        panel.Draw();
    });
}
BENCHMARK(BM_FullPanelAddAndDrawVsFrameCopy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The drawing alone, to tell it from the adding.
void BM_FullPanelDrawVsFrameCopy(benchmark::State& state) {
    Panel panel;
    VersusFrameCopy(state, "draw", [&] { panel.Draw(); });
}
BENCHMARK(BM_FullPanelDrawVsFrameCopy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
