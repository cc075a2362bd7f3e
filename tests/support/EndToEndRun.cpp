/*
 * Drives a client process and a test server from one scratch folder and collects what they leave
 * behind. Settings are edited in the copied setup file, and both the client and ClientPort read
 * them there, so a change to the server setting belongs before the server is started. Run writes
 * the steps, builds the environment and command line and hands them to RunProgram, which forks,
 * watches and reaps the process. Shots are then read back from the scratch folder as BMP files.
 */
#include "tests/support/EndToEndRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "runtime/ProjectValues.h"
#include "runtime/res/DibReader.h"

namespace morvane::test {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Upper(std::string text) {
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 may
    // be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The key of a setup line, upper-cased; empty for comments and sections.
std::string KeyOf(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) return "";
    // Blanks before the equals sign are dropped, so "Server = 1" yields "SERVER"; blanks at the
    // start of the line stay in the key.
    std::string key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    return Upper(key);
}

// Variables a scripted run reads; a run sets only those it wants.
constexpr const char* kRunVariables[] = {
    "MORVANE_STEPS",         "MORVANE_SHOTS",  "MORVANE_SCREENSHOT",     "MORVANE_TIMING",
    "MORVANE_EXIT_AFTER_MS", "MORVANE_ASSETS", "MORVANE_RUNTIME_ASSETS", "DISPLAY"};

}  // namespace

// Each failure returns before ok_ is set, leaving the size at 0 and the reason in problem_.
Shot::Shot(const std::string& path) {
    const std::string bytes = ReadAll(path);
    if (bytes.empty()) {
        problem_ = "no shot at " + path;
        return;
    }
    res::DibImage frame;
    const res::DibError error =
        res::ParseBmpFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), frame);
    // Pixel reads three colour bytes per pixel, so palette and 16-bit pictures are turned away
    // here.
    if (error != res::DibError::Ok || frame.bitsPerPixel < 24) {
        problem_ = "the shot " + path + " does not read as a 24- or 32-bit BMP";
        return;
    }
    width_ = frame.width;
    height_ = frame.height;
    bytesPerPixel_ = frame.bitsPerPixel / 8;
    stride_ = frame.stride;
    pixels_ = std::move(frame.pixels);
    ok_ = true;
}

std::uint32_t Shot::Pixel(int x, int y) const {
    if (!ok_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    const std::uint8_t* p =
        pixels_.data() + static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * bytesPerPixel_;
    // The bytes lie blue, green, red, so the first becomes the lowest; a fourth byte at 32 bits is
    // ignored.
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

// Points outside a picture, and all points of a shot that failed to load, compare as 0. Two failed
// shots therefore show no differences, so check Ok() before trusting a count.
int Shot::Differences(const Shot& other, int x, int y, int width, int height) const {
    int count = 0;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            if (Pixel(column, row) != other.Pixel(column, row)) ++count;
        }
    }
    return count;
}

EndToEndRun::EndToEndRun(std::string executable, const std::string& syntheticData, std::string serverProgram)
    : executable_(std::move(executable)), serverProgram_(std::move(serverProgram)) {
    // A copy, since the client writes into its data folder.
    fs::copy(syntheticData, DataFolder(), fs::copy_options::recursive);
    scratch_.MakeFolder("shots");
}

EndToEndRun::~EndToEndRun() { StopServer(); }

// Rewrites the whole file with CRLF line ends. If the key occurs more than once, each of its lines
// gets the new value.
void EndToEndRun::SetSetting(const std::string& key, const std::string& value) {
    const std::string path = DataFolder() + "/config/setup.ini";
    std::istringstream in(ReadAll(path));
    std::string out;
    bool replaced = false;
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CRLF file on the line; kept, it would be doubled
        // when the line is written back.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (KeyOf(line) == Upper(key)) {
            line = key + "=" + value;
            replaced = true;
        }
        out += line + "\r\n";
    }
    if (!replaced) out += key + "=" + value + "\r\n";
    // The temporary stream closes at the end of the statement, so the new text is on disk before a
    // client is started.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

int EndToEndRun::ClientPort() const {
    // As the client's settings choose it: SERVER=1 dials the port after the
    // game port, every other setting the game port.
    std::istringstream in(ReadAll(DataFolder() + "/config/setup.ini"));
    int setting = 0;
    for (std::string line; std::getline(in, line);) {
        // A later SERVER line overrides an earlier one. KeyOf returned a name, so the line does
        // contain an equals sign; a value that is no number counts as 0 and gives the game port.
        if (KeyOf(line) == "SERVER") setting = std::atoi(line.c_str() + line.find('=') + 1);
    }
    return setting == 1 ? values::kGamePort + 1 : values::kGamePort;
}

bool EndToEndRun::StartServer(const std::vector<std::string>& args) {
    // An earlier server has to let go of the port before the new one can listen on it.
    StopServer();
    std::vector<std::string> all{"--port", std::to_string(ClientPort())};
    all.insert(all.end(), args.begin(), args.end());
    server_ = std::make_unique<TestServerProcess>(serverProgram_, scratch_.PathOf("server.log"), all);
    // Listening is not enough: the port must be the one the client will dial.
    return server_->Started() && server_->ListeningPort(5000) == ClientPort();
}

bool EndToEndRun::StartWorldServer(const std::vector<std::string>& options) {
    scratch_.MakeFolder("world");
    std::vector<std::string> args{"--world", WorldFolder()};
    args.insert(args.end(), options.begin(), options.end());
    return StartServer(args);
}

bool EndToEndRun::StartScriptServer(const std::string& rules) {
    return StartServer({"--script", scratch_.Write("script.txt", rules)});
}

std::string EndToEndRun::ServerLog() const { return server_ ? server_->Log() : ""; }

bool EndToEndRun::WaitForServerLog(const std::string& text, int timeoutMs) const {
    return server_ && server_->WaitFor(text, timeoutMs);
}

void EndToEndRun::StopServer() {
    // The process object is kept after the stop, so ServerLog can still be asked; the next
    // StartServer replaces it.
    if (server_) server_->Stop();
}

EndToEndRun::Outcome EndToEndRun::Run(const std::string& steps, int exitAfterMs, const Environment& extra,
                                      const std::vector<std::string>& wrapper, const Watch& watch) {
    Environment environment{{"MORVANE_STEPS", scratch_.Write("steps.txt", steps)},
                            {"MORVANE_SHOTS", scratch_.PathOf("shots")},
                            {"MORVANE_EXIT_AFTER_MS", std::to_string(exitAfterMs)}};
    // Added last so that an extra entry wins over one of the same name above, as RunProgram sets
    // them in order.
    environment.insert(environment.end(), extra.begin(), extra.end());
    // The wrapper's words lead, giving for example: xvfb-run, the client, the data folder.
    std::vector<std::string> argv = wrapper;
    argv.push_back(executable_);
    argv.push_back(DataFolder());
    // The timed exit ends the run; the rest is for a slow start under load.
    return RunProgram(argv, environment, exitAfterMs + 20000, scratch_.Path(), watch);
}

Shot EndToEndRun::ShotOf(const std::string& name) const { return Shot(scratch_.PathOf("shots/" + name + ".bmp")); }

EndToEndRun::Outcome EndToEndRun::RunProgram(const std::vector<std::string>& argv, const Environment& environment,
                                             int timeoutMs, const std::string& folder, const Watch& watch) {
    TempFolder capture;
    const std::string errPath = capture.PathOf("err");
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    // execvp takes writable pointers ended by a null. They point into `args`, which must not
    // change or go away before the call.
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Clears what the calling shell may have set, then applies the dummy drivers, then the
        // caller's values. In that order `environment` can bring back DISPLAY or choose another
        // video driver.
        for (const char* name : kRunVariables) unsetenv(name);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_WRONLY);
        dup2(none, 1);
        dup2(err, 2);
        // The exit codes tell the two failures apart: 126 for a folder that cannot be entered, 127
        // for a program that cannot be started. _exit leaves without running the parent's exit
        // handlers in the child.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        execvp(pointers[0], pointers.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto nextLook = std::chrono::steady_clock::now();
    bool closeAsked = false;
    // With WNOHANG the call returns 0 while the child still runs, so the loop can look, check the
    // deadline and sleep 10 ms between tries.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (watch && !closeAsked && std::chrono::steady_clock::now() >= nextLook) {
            nextLook += std::chrono::milliseconds(100);
            if (!watch(static_cast<int>(pid))) {
                kill(pid, SIGTERM);
                // The signal is sent once and the watch is not asked again; the loop goes on
                // waiting for the exit, still bound by the deadline.
                closeAsked = true;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A blocking wait after the kill, so that the child is reaped and leaves no zombie.
            waitpid(pid, &status, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A process ended by a signal has no exit code, so a run killed at the deadline reports -1
    // together with timedOut.
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.err = ReadAll(errPath);
    return outcome;
}

}  // namespace morvane::test
