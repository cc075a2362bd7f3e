#pragma once
// One run of the real client against the local test server: a copy of the
// synthetic data folder in a scratch folder (settings changed as a test
// needs), the server started there with a world or a script on the port the
// client dials, the client run with a steps file under the dummy drivers
// (or under a wrapper such as xvfb-run), and afterwards the server's log,
// the client's standard error and its shots for the test to check.
//
// The client dials a fixed port for its server setting, so runs that start a
// server hold the game port's lock (ctest RESOURCE_LOCK) and never overlap.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TestServerProcess.h"

namespace morvane::test {

// A shot, readable pixel by pixel.
class Shot {
public:
    explicit Shot(const std::string& path);
    bool Ok() const { return ok_; }
    const std::string& Problem() const { return problem_; }
    int Width() const { return static_cast<int>(width_); }
    int Height() const { return static_cast<int>(height_); }
    // 0xRRGGBB; 0 outside the picture.
    std::uint32_t Pixel(int x, int y) const;
    // How many pixels of the rectangle differ from the other shot's.
    int Differences(const Shot& other, int x, int y, int width, int height) const;

private:
    bool ok_ = false;
    std::string problem_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t bytesPerPixel_ = 0;
    std::uint32_t stride_ = 0;
    std::vector<std::uint8_t> pixels_;
};

class EndToEndRun {
public:
    struct Outcome {
        int exitCode = -1;
        bool timedOut = false;
        std::string err;
    };
    using Environment = std::vector<std::pair<std::string, std::string>>;
    // Looks at the running client every 100 ms or so, given its process id;
    // once it answers false the client is asked to close (a SIGTERM, which
    // the display layer turns into the window's close), as the timed exit
    // would close it.
    using Watch = std::function<bool(int pid)>;

    EndToEndRun(std::string executable, const std::string& syntheticData, std::string serverProgram);
    ~EndToEndRun();
    EndToEndRun(const EndToEndRun&) = delete;
    EndToEndRun& operator=(const EndToEndRun&) = delete;

    // Sets a line of the copy's config/setup.ini, replacing one of the same
    // key whatever its case.
    void SetSetting(const std::string& key, const std::string& value);
    // The port the client dials for the copy's server setting.
    int ClientPort() const;

    // The server with a world folder of the run's own (made empty when new)
    // and any further options; false when it does not listen in time.
    bool StartWorldServer(const std::vector<std::string>& options = {});
    // The server with a script of rules (ServerScript's format).
    bool StartScriptServer(const std::string& rules);
    // A world folder filled before the server starts, by the test.
    std::string WorldFolder() const { return scratch_.PathOf("world"); }
    std::string ServerLog() const;
    bool WaitForServerLog(const std::string& text, int timeoutMs) const;
    void StopServer();

    // Runs the client on the copy with the steps and the timed exit as a
    // net; `wrapper` goes before the client's command line.
    Outcome Run(const std::string& steps, int exitAfterMs, const Environment& extra = {},
                const std::vector<std::string>& wrapper = {}, const Watch& watch = {});
    Shot ShotOf(const std::string& name) const;
    std::string DataFolder() const { return scratch_.PathOf("data"); }
    const TempFolder& Scratch() const { return scratch_; }

    // Runs a program with the display and sound drivers that need no device
    // (the variables of scripted runs cleared first, then `environment` set),
    // standard output dropped and standard error kept; killed after the time.
    static Outcome RunProgram(const std::vector<std::string>& argv, const Environment& environment, int timeoutMs,
                              const std::string& folder = "", const Watch& watch = {});

private:
    bool StartServer(const std::vector<std::string>& args);

    std::string executable_;
    std::string serverProgram_;
    TempFolder scratch_;
    std::unique_ptr<TestServerProcess> server_;
};

}  // namespace morvane::test
