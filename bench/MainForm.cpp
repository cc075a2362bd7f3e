// The main form's two timers on a form built by the real start-up (in a
// scratch folder, on the fake host): one whole 200-tick cycle of the logic
// tick, and one menu drawing pass, which copies the 640 x 480 off-screen
// surface to the primary. Baselines in the same run: an empty iteration and
// a memcpy of one 640 x 480 32-bit frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/TMainForm.h"
#include "runtime/forms/TApplication.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FakeHost.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/TempFolder.h"

namespace {

// Start-up with the data-folder check answered Ignore.
class BuiltForm {
public:
    BuiltForm() {
        morvane::legacy::Scheduler::Instance().Reset();
        morvane::test::SettingsWriter()
            .Line("[Morvane]")
            .Set("SkipIntro", "on")
            .Set("Sound", "0")
            .Set("Music", "0")
            .Write(folder_.Path());
        here_ = std::make_unique<morvane::test::CurrentFolder>(folder_.Path());
        host_.AnswerWith(1);
        CreateFormOf(Forms::Application, &MainForm);
        form_ = MainForm;
    }
    ~BuiltForm() {
        Forms::TApplication& app = Forms::Application;
        app.MainForm = nullptr;
        if (form_->OnDestroy) form_->OnDestroy(form_);
        delete form_;
        app.OnMinimize = app.OnRestore = app.OnActivate = app.OnDeactivate = nullptr;
        morvane::legacy::Scheduler::Instance().Reset();
        morvane::legacy::Display::Instance().ClearPrimary();
    }
    TMainForm& Form() { return *form_; }

private:
    morvane::test::FakeHost host_;
    morvane::test::TempFolder folder_;
    std::unique_ptr<morvane::test::CurrentFolder> here_;
    TMainForm* form_ = nullptr;
};

void LogicCycle(benchmark::State& state) {
    BuiltForm built;
    TMainForm& form = built.Form();
    for (auto _ : state)
        for (int t = 0; t < 200; ++t) form.HandleMMTimerEvent();
    state.counters["per tick ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * 200,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LogicCycle);

void MenuDrawingPass(benchmark::State& state) {
    BuiltForm built;
    TMainForm& form = built.Form();
    for (auto _ : state) form.Timer1Timer(&form);
}
BENCHMARK(MenuDrawingPass);

void EmptyIteration(benchmark::State& state) {
    for (auto _ : state) benchmark::ClobberMemory();
}
BENCHMARK(EmptyIteration);

void FrameMemcpy(benchmark::State& state) {
    std::vector<unsigned char> from(640 * 480 * 4, 1), to(640 * 480 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(FrameMemcpy);

}  // namespace

BENCHMARK_MAIN();
