#pragma once
// The real client inside the test process: the main form built as the
// program's entry builds it, on a copy of the synthetic data folder, with the
// fake host in real-clock mode under it, against the local test server over
// loopback. The test plays it by events the fake host hands to the real main
// loop, pass by pass, and looks at the server's log, the presented frame and
// the form's own objects.
//
//   InProcessGame game(MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM);
//   ... fill game.WorldFolder() with a testserver::WorldStore ...
//   ASSERT_TRUE(game.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA}));
//   ASSERT_TRUE(game.EnterWorld("walker", "Secret12")) << game.ServerLog();
//   game.Hover(300, 200);                    // past the hover step
//   game.Click(352, 160, kRight);            // a right press and release
//   ASSERT_TRUE(game.RunUntilLog("world walk", 3000));
//
// Time is real (the server is a real process): every input call runs the
// loop for the time its events take, Run and the RunUntil calls for as long
// as they are asked. The client dials the fixed game port, so a test on this
// holds the port's lock (ctest RESOURCE_LOCK), as EndToEndRun's do, and runs
// as a ctest test of its own: the form's process-wide state is put back when
// the object goes, but one such game a process is what is tried. A test
// program using it links morvane_resources, the program's own fonts (the
// app tests do).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/forms/MainLoop.h"
#include "runtime/gfx/PixelBuffer.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServerProcess.h"

class TMainForm;

namespace morvane::test {

class InProcessGame {
public:
    // Buttons, as the host numbers them.
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    // Longer than the 120 ms the pointer must rest for a hover to show.
    static constexpr int kHoverRestMs = 300;

    InProcessGame(const std::string& syntheticData, std::string serverProgram);
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // Before Start: a line of the copy's config/setup.ini, replacing one of
    // the same key whatever its case.
    void SetSetting(const std::string& key, const std::string& value);
    std::string DataFolder() const { return scratch_.PathOf("data"); }
    // The synthetic folder the copy was made from, which the server serves.
    const std::string& SyntheticData() const { return syntheticData_; }
    // Filled by the test (testserver::WorldStore) before the server starts.
    std::string WorldFolder() const { return scratch_.PathOf("world"); }

    // The server on the port the client dials, with the world folder and
    // the options; false when it does not listen in time.
    bool StartWorldServer(const std::vector<std::string>& options = {});
    std::string ServerLog() const;
    bool WaitForServerLog(const std::string& text, int timeoutMs) const;

    // Builds the main form as the entry does (in the data copy, which becomes
    // the current folder) and shows it; false when start-up did not make it.
    bool Start();
    // Start, then the menus: login, account and password, OK, the first
    // character slot's play; true once the world is entered and shown.
    bool EnterWorld(const std::string& account, const std::string& password);
    // Its two halves: up to the press on the first slot's play, which opens
    // the loading box; then the wait until the world is shown.
    bool PlayFirstCharacter(const std::string& account, const std::string& password);
    bool WaitForWorld();

    // Input. Each call hands its events to the loop at the current time and
    // runs the loop until they have been taken in.
    void MoveTo(int x, int y);
    // Moves there and rests past the hover step (and two game steps).
    void Hover(int x, int y);
    void Press(int x, int y, int button = kLeft);
    void Release(int x, int y, int button = kLeft);
    void Click(int x, int y, int button = kLeft);
    // Press at the start, moves in `steps` even steps, a rest past the hover
    // step at the end (the game takes the pointer on its game step), release.
    void Drag(int fromX, int fromY, int toX, int toY, int button = kLeft, int steps = 4);
    // Positive notches turn away from the player, negative towards.
    void Wheel(int x, int y, int notches);
    // A press and release of the key with this SDL scancode, any key at all
    // (71 Scroll Lock, 70 Print Screen, ...); `shift` holds the host's bits.
    void Key(int scancode, int shift = 0);
    // Items of a steps file (keys, typing, clicks, waits), from now on.
    void Steps(const std::string& steps);
    // Any event, stamped with the current time.
    void Send(host::Event event);

    // Runs the loop for the time.
    void Run(int ms);
    // Runs the loop until `done` holds (checked after each pass); false after
    // the time.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs);
    bool RunUntilLog(const std::string& text, int timeoutMs);

    // The last presented frame, XRGB 640 by 480; empty before the first.
    gfx::PixelBuffer Shot() const;
    // 0xRRGGBB of the last presented frame; 0 outside it.
    static uint32_t Pixel(const gfx::PixelBuffer& shot, int x, int y);
    // The middle of the map view's points (every second one) that `takes`
    // accepts, such as those a map lookup names a world object's cell for;
    // none when it accepts none.
    static std::optional<std::pair<int, int>> MiddleOfViewPoints(const std::function<bool(int, int)>& takes);
    // How many pixels of the rectangle differ between two shots.
    static int Differences(const gfx::PixelBuffer& a, const gfx::PixelBuffer& b, int x, int y, int width, int height);

    TMainForm& Form();
    FakeHost& Host() { return host_; }
    const TempFolder& Scratch() const { return scratch_; }

private:
    int ClientPort() const;
    // Past the hover step, and at least two game steps.
    void Rest();
    void RunUntilTime(uint64_t atMs);

    FakeHost host_;
    TempFolder scratch_;
    std::string syntheticData_;
    std::string serverProgram_;
    std::unique_ptr<TestServerProcess> server_;
    std::unique_ptr<CurrentFolder> here_;
    std::unique_ptr<Forms::MainLoop> loop_;
};

}  // namespace morvane::test
