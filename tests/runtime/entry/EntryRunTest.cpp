// Runs the real executable as a user would, unattended: the version line,
// start-up failures, steps-file errors, and whole runs under SDL's dummy
// driver and in a real window under Xvfb, checked by exit code, standard
// error and the pixels of the shots.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/entry/StandInForm.h"
#include "tests/support/TempFolder.h"

namespace {

using morvane::entry::StandInForm;
using morvane::test::TempFolder;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct Setting {
    std::string name;
    std::optional<std::string> value;  // none: unset
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs program with args in folder, with the unattended-mode variables of
// this process cleared and then the given settings applied.
Outcome RunProgram(const std::vector<std::string>& command, const std::vector<Setting>& settings,
                   const std::string& folder, int timeoutSeconds = 20) {
    TempFolder capture;
    const std::string outPath = capture.PathOf("out"), errPath = capture.PathOf("err");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        for (const char* name : {"MORVANE_STEPS", "MORVANE_SHOTS", "MORVANE_SCREENSHOT", "MORVANE_EXIT_AFTER_MS",
                                 "MORVANE_TIMING", "MORVANE_ASSETS", "MORVANE_RUNTIME_ASSETS", "MORVANE_STANDIN_THROW",
                                 "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "DISPLAY"})
            unsetenv(name);
        for (const Setting& s : settings) {
            if (s.value)
                setenv(s.name.c_str(), s.value->c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end in " << timeoutSeconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.out = ReadAll(outPath);
    outcome.err = ReadAll(errPath);
    return outcome;
}

const std::string kProgram = MORVANE_EXECUTABLE;
// The same program with the pattern-drawing form, for runs that check what
// the host shows, records and shuts down.
const std::string kStandIn = MORVANE_STANDIN_EXECUTABLE;
const std::vector<Setting> kDummy = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};

std::vector<Setting> Dummy(std::vector<Setting> more) {
    more.insert(more.begin(), kDummy.begin(), kDummy.end());
    return more;
}

std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A shot as written through SDL: a 640 by 480, 24-bit bottom-up BMP.
class Shot {
public:
    explicit Shot(const std::string& path) : bytes_(ReadAll(path)) {}
    bool Valid() const {
        return bytes_.size() == 921654 && bytes_.compare(0, 2, "BM") == 0 && Word(18) == 640 && Word(22) == 480 &&
               (static_cast<uint8_t>(bytes_[28]) | static_cast<uint8_t>(bytes_[29]) << 8) == 24;
    }
    uint32_t Pixel(int x, int y) const {
        const size_t at = Word(10) + static_cast<size_t>(479 - y) * 1920 + static_cast<size_t>(x) * 3;
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at + i])); };
        return b(2) << 16 | b(1) << 8 | b(0);
    }

private:
    uint32_t Word(size_t at) const {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at + i])) << (8 * i);
        return v;
    }
    std::string bytes_;
};

// The stand-in's pattern after `keys` counted key presses and `presses`
// mouse presses, the last at (markX, markY).
void ExpectPattern(const Shot& shot, int keys, int presses, int markX, int markY) {
    ASSERT_TRUE(shot.Valid());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shot.Pixel(i * 80 + 40, 300), StandInForm::kBarColours[i]) << "bar " << i;
    for (int i = 0; i <= keys; ++i)
        EXPECT_EQ(shot.Pixel(12 + i * 10, 420), i < keys ? StandInForm::kKeyCell : StandInForm::kBackground)
            << "key cell " << i;
    for (int i = 0; i <= presses; ++i)
        EXPECT_EQ(shot.Pixel(12 + i * 10, 450), i < presses ? StandInForm::kMouseCell : StandInForm::kBackground)
            << "mouse cell " << i;
    if (presses > 0) {
        EXPECT_EQ(shot.Pixel(markX, markY), StandInForm::kMark);
    }
}

const std::regex kTimingLine(
    R"(Morvane: timing \d+\.\d s: [\d.]+ passes/s, [\d.]+ ticks/s, [\d.]+ window ticks/s, [\d.]+ frames/s, )"
    R"(tick lateness mean [\d.]+ ms max [\d.]+ ms\n)");
const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames)");

TEST(EntryRun, VersionNeedsNoDisplay) {
    TempFolder here;
    const Outcome o = RunProgram({kProgram, "--version"}, {}, here.Path());
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "Morvane client 0.3.35\n");
    EXPECT_EQ(o.err, "");
    EXPECT_FALSE(here.Exists("Morvane.exe"));
}

TEST(EntryRun, StartUpFailures) {
    TempFolder here;
    here.MakeFolder("elsewhere");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::vector<Setting> settings;
        std::string wantErr;  // a regular expression for the whole of standard error
    };
    const std::string programFolder = std::filesystem::path(kProgram).parent_path().string();
    const Row rows[] = {
        {"--version with another argument names a folder",
         {"--version", "x"},
         kDummy,
         "Morvane: cannot open the asset folder --version: No such file or directory\n"},
        {"an empty first argument takes the default folder, not MORVANE_ASSETS",
         {""},
         Dummy({{"MORVANE_ASSETS", here.Path()}}),
         "Morvane: cannot open the asset folder " + programFolder + "/data-0.0.28: No such file or directory\n"},
        {"a file is no folder", {"Tests.txt"}, kDummy, "Morvane: cannot open the asset folder Tests.txt: .*\n"},
        {"unreadable steps",
         {"."},
         Dummy({{"MORVANE_STEPS", "/nonexistent"}}),
         "Morvane: cannot read MORVANE_STEPS /nonexistent\n"},
        {"a folder as the steps file",
         {"."},
         Dummy({{"MORVANE_STEPS", "elsewhere"}}),
         "Morvane: cannot read MORVANE_STEPS elsewhere\n"},
        {"an unknown video driver",
         {"."},
         {{"SDL_VIDEODRIVER", "nonexistent"}, {"SDL_AUDIODRIVER", "dummy"}},
         "(Morvane: no fonts in [^\n]*\n)?Morvane: [^\n]+\n"},
    };
    here.Write("Tests.txt", "not a folder");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> command{kProgram};
        command.insert(command.end(), r.args.begin(), r.args.end());
        const Outcome o = RunProgram(command, r.settings, here.Path());
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(std::regex_match(o.err, std::regex(r.wantErr))) << o.err;
        EXPECT_EQ(o.err.find("exit 0"), std::string::npos);
    }
}

TEST(EntryRun, EachStepsErrorStopsBeforeAnyWindow) {
    TempFolder here;
    static const char* const kLines[][2] = {
        {"Close", "MORVANE_STEPS: not a step: Close"},
        {"wait:1000000000", "MORVANE_STEPS: not a number in: wait:1000000000"},
        {"type:\"", "MORVANE_STEPS: a character no key types: type:\""},
        {"key:enter", "MORVANE_STEPS: an unknown key: key:enter"},
        {"click:10;20", "MORVANE_STEPS: click needs X,Y: click:10;20"},
        {"shot:a.b", "MORVANE_STEPS: a shot is named with letters, digits, - and _: shot:a.b"},
    };
    for (const auto& line : kLines) {
        SCOPED_TRACE(line[0]);
        // The error line comes after good ones; a relative path is read
        // from the start folder.
        here.Write("steps.txt", std::string("# test\r\nwait:10\r\n") + line[0] + "\r\nclose\r\n");
        const Outcome o = RunProgram({kProgram, "."}, {{"MORVANE_STEPS", "steps.txt"}}, here.Path());
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err, std::string("Morvane: ") + line[1] + "\n");
        EXPECT_FALSE(here.Exists("Morvane.exe"));
    }
}

TEST(EntryRun, UnattendedRunUnderTheDummyDriver) {
    TempFolder start;
    start.MakeFolder("data");
    start.MakeFolder("shots");
    start.Write("steps.txt",
                "shot:early\n"
                "wait:200\n"
                "type:aB\n"
                "key:Enter\n"
                "click:100,50\n"
                "wait:150\n"
                "shot:menu\n"
                "click:3,470\n"
                "wait:200\n"
                "close\n");
    const Outcome o = RunProgram({kStandIn, "data"},
                                 Dummy({{"MORVANE_STEPS", "steps.txt"},
                                        {"MORVANE_SHOTS", "shots"},
                                        {"MORVANE_SCREENSHOT", "final.bmp"},
                                        {"MORVANE_TIMING", "1"},
                                        {"MORVANE_RUNTIME_ASSETS", start.PathOf("none")}}),
                                 start.Path());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find("morvane: steps: could not save early.bmp\n"), std::string::npos) << o.err;
    std::smatch timing;
    EXPECT_TRUE(std::regex_search(o.err, timing, kTimingLine)) << o.err;
    // The exit line comes before the host goes, the timing line with it.
    const size_t exitAt = o.err.find("Morvane: exit 0 after ");
    ASSERT_NE(exitAt, std::string::npos) << o.err;
    EXPECT_LT(exitAt, static_cast<size_t>(timing.position(0)));
    EXPECT_TRUE(std::regex_match(LastLine(o.err.substr(0, static_cast<size_t>(timing.position(0)))), kExitLine))
        << o.err;
    EXPECT_EQ(timing.suffix().str().find("Morvane: "), std::string::npos) << "one timing line ends the run\n" << o.err;

    EXPECT_FALSE(start.Exists("shots/early.bmp"));
    // Four key presses counted (a, the Shift of B, B and Enter) and
    // one click by the time of the shot; the activation is what lets them
    // count under the dummy driver.
    ExpectPattern(Shot(start.PathOf("shots/menu.bmp")), 4, 1, 100, 50);
    ExpectPattern(Shot(start.PathOf("final.bmp")), 4, 2, 3, 470);
    EXPECT_TRUE(start.Exists("data/Morvane.exe"));
    EXPECT_FALSE(start.Exists("data/final.bmp"));
}

TEST(EntryRun, TimedExitAndAnExistingMorvaneExeFolder) {
    TempFolder data;
    data.MakeFolder("Morvane.exe");
    const auto began = std::chrono::steady_clock::now();
    const Outcome o =
        RunProgram({kStandIn}, Dummy({{"MORVANE_ASSETS", data.Path()}, {"MORVANE_EXIT_AFTER_MS", "300"}}), data.Path());
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_match(LastLine(o.err), kExitLine)) << o.err;
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_TRUE(std::filesystem::is_directory(data.PathOf("Morvane.exe")));
}

// A plain standard exception escaping the game used to abort the process:
// no timing report, no screenshot, SDL left as it was.
TEST(EntryRun, AnEscapingExceptionEndsTheRunInOrder) {
    TempFolder start;
    const Outcome o =
        RunProgram({kStandIn, "."},
                   Dummy({{"MORVANE_STANDIN_THROW", "1"}, {"MORVANE_TIMING", "1"}, {"MORVANE_SCREENSHOT", "last.bmp"}}),
                   start.Path());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("Morvane: stand-in form: failing as asked\n"), std::string::npos) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kTimingLine)) << o.err;
    EXPECT_TRUE(Shot(start.PathOf("last.bmp")).Valid());
}

// The X screen as ImageMagick's import writes it: a binary PPM.
class Screen {
public:
    explicit Screen(const std::string& path) {
        const std::string bytes = ReadAll(path);
        int maxValue = 0, consumed = 0;
        if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &width_, &height_, &maxValue, &consumed) != 3 ||
            maxValue != 255)
            return;
        pixels_ = bytes.substr(static_cast<size_t>(consumed) + 1);
        if (pixels_.size() < static_cast<size_t>(width_) * height_ * 3) pixels_.clear();
    }
    bool Valid() const { return !pixels_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t Pixel(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(pixels_[at + i])); };
        return b(0) << 16 | b(1) << 8 | b(2);
    }

private:
    int width_ = 0, height_ = 0;
    std::string pixels_;
};

TEST(EntryRun, RealWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or ImageMagick is not installed";
    TempFolder start;
    start.MakeFolder("shots");
    start.Write("steps.txt", "wait:400\ntype:ab\nclick:320,240\nwait:300\nshot:window\nwait:1000\nclose\n");
    // Once the shot is written the window shows the same frame: grab the
    // whole X screen then, while the program still runs.
    const std::string grab =
        "\"$0\" . & program=$!; "
        "while [ ! -s shots/window.bmp ] && kill -0 $program 2>/dev/null; do sleep 0.05; done; "
        "sleep 0.3; import -window root -depth 8 screen.ppm; wait $program";
    // SDL loads X libraries of its own and unloads them at shutdown, so a
    // sanitised build cannot tell their allocations from leaks; the dummy
    // driver runs above keep the leak check on the program itself.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
    // A screen large enough for a doubled window, so the picture is stretched.
    const Outcome o = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1400x1100x24", "sh", "-c", grab, kStandIn},
                                 {{"ASAN_OPTIONS", noLeakCheck},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"MORVANE_STEPS", "steps.txt"},
                                  {"MORVANE_SHOTS", "shots"},
                                  {"MORVANE_EXIT_AFTER_MS", "8000"}},
                                 start.Path(), 30);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << o.err;
    // Keys count here too: the window is active from the start.
    ExpectPattern(Shot(start.PathOf("shots/window.bmp")), 2, 1, 320, 240);

    // The window is twice the game screen, the picture stretched over all of
    // it: find its top-left corner by the white bar, then sample each part
    // at twice its game position.
    const Screen screen(start.PathOf("screen.ppm"));
    ASSERT_TRUE(screen.Valid());
    int left = -1, top = -1;
    for (int y = 0; y < screen.Height() && top < 0; ++y)
        for (int x = 0; x < screen.Width(); ++x)
            if (screen.Pixel(x, y) == 0xFFFFFF) {
                left = x;
                top = y;
                break;
            }
    ASSERT_GE(left, 0) << "no picture on the screen";
    ASSERT_LE(left + 1280, screen.Width());
    ASSERT_LE(top + 960, screen.Height());
    auto at = [&](int gameX, int gameY) { return screen.Pixel(left + 2 * gameX, top + 2 * gameY); };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(at(i * 80 + 1, 300), StandInForm::kBarColours[i]) << "bar " << i;
        EXPECT_EQ(at(i * 80 + 78, 399), StandInForm::kBarColours[i]) << "bar " << i;
    }
    EXPECT_EQ(at(12, 420), StandInForm::kKeyCell);
    EXPECT_EQ(at(22, 420), StandInForm::kKeyCell);
    EXPECT_EQ(at(32, 420), StandInForm::kBackground);
    EXPECT_EQ(at(12, 450), StandInForm::kMouseCell);
    EXPECT_EQ(at(320, 240), StandInForm::kMark);
    // Nearest-pixel scaling: the colours change sharply between two screen
    // pixels, with no blend at the seam.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(screen.Pixel(left + 160 * i + 159, top + 600), StandInForm::kBarColours[i]) << "seam " << i;
        EXPECT_EQ(screen.Pixel(left + 160 * i + 160, top + 600), StandInForm::kBarColours[i + 1]) << "seam " << i;
    }
    EXPECT_EQ(screen.Pixel(left + 1279, top + 959), StandInForm::kBackground);
    EXPECT_EQ(screen.Pixel(left + 1279, top + 799), StandInForm::kBarColours[7]);
    EXPECT_EQ(screen.Pixel(left + 1279, top + 800), StandInForm::kBackground);
}

}  // namespace
