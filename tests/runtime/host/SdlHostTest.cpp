// The host under SDL's dummy video and audio drivers: event translation
// (real SDL events pushed into its queue), scripted playback, the timed
// exit, presentation and shots.

#include "runtime/host/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "runtime/host/ParseSteps.h"
#include "tests/support/TempFolder.h"

namespace morvane::host {
namespace {

// Every test builds its own SdlHost after SetUp, since SDL picks its drivers from the environment
// when it starts. The helpers are static and keep nothing between tests.
class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A value inherited from the shell or left by the timing test would make the host write a
        // timing line to standard error.
        unsetenv("MORVANE_TIMING");
    }

    static SdlHost::Options WithSteps(const std::string& steps) {
        SdlHost::Options o;
        o.title = "Test";
        // ParseSteps throws on a bad line, so a mistyped script fails the test before any host
        // exists.
        o.steps = ParseSteps(steps);
        return o;
    }

    // Polls until the host's clock reaches ms, collecting every event.
    static std::vector<Event> PollUntil(SdlHost& host, uint64_t ms) {
        std::vector<Event> all;
        while (true) {
            for (const Event& e : host.PollEvents()) all.push_back(e);
            if (host.NowMs() > ms) break;
            host.Sleep(2);
        }
        // The clock was read after the last poll, so a step may have come due in between. If a
        // poll runs at 299 and the clock then reads 301, a step due at 300 is picked up only here.
        for (const Event& e : host.PollEvents()) all.push_back(e);
        return all;
    }

    static std::vector<EventType> Types(const std::vector<Event>& events) {
        std::vector<EventType> types;
        for (const Event& e : events) types.push_back(e.type);
        return types;
    }
};

TEST_F(SdlHostTest, FirstPollActivatesUnderTheDummyDriver) {
    SdlHost host(SdlHost::Options{});
    ASSERT_TRUE(host.Ok()) << host.Error();
    const std::vector<Event> first = host.PollEvents();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().type, EventType::Activate);
    // Other events may still arrive on the second poll, but the activation must not come twice.
    for (const Event& e : host.PollEvents()) EXPECT_NE(e.type, EventType::Activate);
}

TEST_F(SdlHostTest, TranslatesSdlEvents) {
    SdlHost host(SdlHost::Options{});
    ASSERT_TRUE(host.Ok()) << host.Error();
    // Takes the activation and any window events off the queue, so the poll below returns only
    // what is pushed here.
    host.PollEvents();

    // SDL_PushEvent copies the event, so one variable can be filled again and again. It returns 1
    // when queued and 0 when filtered out. The assertion leaves only the lambda, not the test.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    // SDL_Event is a union, so fields of different kinds share storage. Assigning {} before the
    // next kind stops old values from being read as its fields.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    // One left and one right modifier, to show that either side sets the same bit.
    e.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
    e.key.repeat = 1;
    push(e);
    e.key.keysym.scancode = SDL_SCANCODE_F13;  // no code of either kind: dropped
    push(e);
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_KP_1;  // a DirectInput code only
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 639;
    e.motion.y = 479;
    e.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    push(e);
    // The picture spans 0 to 639 across, so 640 is the first column outside it. Movement there is
    // dropped, whereas the button press below is pulled to the nearest edge.
    e.motion.x = 640;  // outside the picture: dropped
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 900;  // clamped
    e.button.y = -4;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_X1;
    e.button.x = 5;
    e.button.y = 6;
    push(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = 3;  // horizontal only: dropped
    push(e);
    e.wheel.x = 0;
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    e.wheel.mouseX = 12;
    e.wheel.mouseY = 34;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    SDL_SetModState(KMOD_LALT);  // read at the poll by the events that carry no state of their own
    const std::vector<Event> events = host.PollEvents();
    // The modifier state belongs to SDL and not to this host, so it is put back before anything
    // else can read it.
    SDL_SetModState(KMOD_NONE);
    // Fatal on a mismatch, because the checks below index the list. Ten events were pushed and
    // three are dropped, which leaves seven.
    ASSERT_EQ(Types(events),
              (std::vector<EventType>{EventType::KeyDown, EventType::KeyUp, EventType::MouseMove, EventType::MouseDown,
                                      EventType::MouseUp, EventType::Wheel, EventType::Close}));
    EXPECT_EQ(events[0].virtualKey, 65);
    EXPECT_EQ(events[0].dik, 30);
    // An exact match: the key event brings its own modifiers, so the Alt set before the poll must
    // not appear.
    EXPECT_EQ(events[0].shift, kShiftBit | kCtrlBit);
    EXPECT_TRUE(events[0].repeat);
    EXPECT_EQ(events[1].virtualKey, 0);
    EXPECT_EQ(events[1].dik, 79);
    EXPECT_EQ(events[2].x, 639);
    EXPECT_EQ(events[2].y, 479);
    // Masked to the button bits, since a motion event has no modifier field and may carry the Alt
    // read at the poll.
    EXPECT_EQ(events[2].shift & (kLeftButtonBit | kRightButtonBit), kLeftButtonBit | kRightButtonBit);
    // The right button is numbered 1, and X1 below arrives as 0.
    EXPECT_EQ(events[3].button, 1);
    EXPECT_EQ(events[3].x, 639);
    EXPECT_EQ(events[3].y, 0);
    EXPECT_EQ(events[4].button, 0);
    EXPECT_EQ(events[4].x, 5);
    // Two notches arrive as -1: the amount is not passed on as it came.
    EXPECT_EQ(events[5].wheel, -1);
    EXPECT_EQ(events[5].x, 12);
    EXPECT_EQ(events[5].y, 34);
    EXPECT_EQ(events[6].shift & kAltBit, kAltBit);
    for (const Event& ev : events) EXPECT_LE(ev.timeMs, host.NowMs());
}

TEST_F(SdlHostTest, MousePositionsFollowTheWindowSize) {
    SdlHost host(SdlHost::Options{});
    ASSERT_TRUE(host.Ok()) << host.Error();
    // SDL numbers windows from 1 once video starts, so this finds the host's window as long as it
    // is the first one made.
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, 720);  // wider than 4:3: x and y scale apart
    // Clears the activation and the events of the resize before the mouse events are pushed.
    host.PollEvents();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.x = 1279;
    e.button.y = 719;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 641;
    e.motion.y = 361;
    SDL_PushEvent(&e);
    e.motion.x = 1280;  // past the right edge: dropped
    SDL_PushEvent(&e);
    const std::vector<Event> events = host.PollEvents();
    ASSERT_EQ(Types(events), (std::vector<EventType>{EventType::MouseDown, EventType::MouseMove}));
    // The last window pixel maps to the last picture pixel: 1279 * 640 / 1280 is 639.5 and 719 *
    // 480 / 720 is 479.3, both cut down to 639 and 479.
    EXPECT_EQ(events[0].x, 639);
    EXPECT_EQ(events[0].y, 479);
    EXPECT_EQ(events[1].x, 320);  // 641 / 2, truncated
    EXPECT_EQ(events[1].y, 240);  // 361 * 480 / 720
}

TEST_F(SdlHostTest, PlaysStepsStampedWithThePollTime) {
    SdlHost host(WithSteps("key:Enter\nwait:30\nclick:3,4\nclose\n"));
    ASSERT_TRUE(host.Ok()) << host.Error();
    const std::vector<Event> first = host.PollEvents();
    // The activation, then the key press due at 0.
    ASSERT_EQ(Types(first), (std::vector<EventType>{EventType::Activate, EventType::KeyDown}));
    EXPECT_EQ(first[1].virtualKey, 13);
    // The press was due at 0 but carries the time of the poll that delivered it, which
    // InputKnownMs still reports.
    EXPECT_EQ(first[1].timeMs, host.InputKnownMs());

    const std::vector<Event> rest = PollUntil(host, 300);
    EXPECT_EQ(Types(rest), (std::vector<EventType>{EventType::KeyUp, EventType::MouseMove, EventType::MouseDown,
                                                   EventType::MouseUp, EventType::Close}));
    uint64_t last = 0;
    for (const Event& e : rest) {
        EXPECT_GE(e.timeMs, last);
        last = e.timeMs;
    }
    // A lower bound only: 40 ms until the key is released, 30 of waiting and 60 between the move
    // and the press. Events may come later than planned, never earlier.
    EXPECT_GE(rest[2].timeMs, 40u + 30u + 60u);
    EXPECT_EQ(rest[2].shift, kLeftButtonBit);
}

TEST_F(SdlHostTest, TimedExitSendsOneCloseAndNotAfterAScriptedOne) {
    {
        SdlHost::Options o;
        o.exitAfterMs = 1;
        SdlHost host(o);
        ASSERT_TRUE(host.Ok()) << host.Error();
        // Lets the 1 ms limit pass before the first poll. The polls up to 30 ms then show that the
        // close is not sent again each time.
        host.Sleep(2);
        const std::vector<EventType> types = Types(PollUntil(host, 30));
        EXPECT_EQ(std::count(types.begin(), types.end(), EventType::Close), 1);
    }
    {
        SdlHost::Options o = WithSteps("close");
        // The scripted close is due at 0, ahead of the limit at 5. Polling on to 40 gives the
        // timed exit the chance to add a second close, which it must not take.
        o.exitAfterMs = 5;
        SdlHost host(o);
        ASSERT_TRUE(host.Ok()) << host.Error();
        const std::vector<EventType> types = Types(PollUntil(host, 40));
        EXPECT_EQ(std::count(types.begin(), types.end(), EventType::Close), 1);
    }
}

TEST_F(SdlHostTest, ShotsSaveTheLastPresentedFrame) {
    test::TempFolder folder;
    // A shot takes no time on the script's clock, so "later" and "again" are both due at 20 and
    // must save the same frame.
    SdlHost::Options o = WithSteps("shot:early\nwait:20\nshot:later\nshot:again\n");
    o.shotsFolder = folder.Path();
    SdlHost host(o);
    ASSERT_TRUE(host.Ok()) << host.Error();

    testing::internal::CaptureStderr();
    // The first shot is due at once, before anything was presented, so it has no frame to save.
    // The host reports that and carries on with the script.
    host.PollEvents();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvane: steps: could not save early.bmp\n");
    EXPECT_FALSE(folder.Exists("early.bmp"));

    // A 16-bit buffer is converted; only the rectangle (0, 20)-(640, 500)
    // is shown, as the game presents its 640 by 500 primary surface.
    gfx::PixelBuffer screen(640, 500, gfx::kFormatRgb565);
    // White rows above the shown rectangle: if they reached the frame, the pixel checks below
    // would find them.
    screen.Fill(0, 0, 640, 20, 0xFFFF);
    screen.Fill(0, 20, 640, 500, 0x001F);  // blue
    screen.Set(7, 20, 0xF800);             // red at (7, 0) of the frame
    host.Present(screen, gfx::Rect{0, 20, 640, 500});
    EXPECT_EQ(host.FramesPresented(), 1u);
    PollUntil(host, 25);

    for (const char* name : {"later.bmp", "again.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(folder.Exists(name));
        // A 24-bit bitmap: 640 * 480 * 3 = 921600 bytes of pixels plus 54 bytes of headers. Rows
        // of 1920 bytes divide by four and need no padding.
        EXPECT_EQ(std::filesystem::file_size(folder.PathOf(name)), 921654u);
        SDL_Surface* loaded = SDL_LoadBMP(folder.PathOf(name).c_str());
        ASSERT_NE(loaded, nullptr) << SDL_GetError();
        // Brings the file to one known 32-bit layout, so the checks do not depend on how the
        // bitmap stores its channels.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        ASSERT_NE(rgb, nullptr);
        auto pixel = [rgb](int x, int y) {
            // The pitch is in bytes, so it is divided by 4 to step in pixels. The mask removes the
            // unused top byte.
            return static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF;
        };
        EXPECT_EQ(rgb->w, 640);
        EXPECT_EQ(rgb->h, 480);
        // The five red bits of 0xF800 are all set and must widen to the full 0xFF, not to 0xF8.
        EXPECT_EQ(pixel(7, 0), 0xFF0000u);
        EXPECT_EQ(pixel(0, 0), 0x0000FFu);
        EXPECT_EQ(pixel(639, 479), 0x0000FFu);
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(loaded);
    }
}

// SDL's event stamps have 32 bits and wrap after about 49.7 days, so EventTimeMs takes the full
// 64-bit clock as well to place them. It is static and needs no running host, hence no fixture.
TEST(SdlHostEventTime, StampsStayRightPastEachWrapOfTheClocks) {
    // The ull suffix keeps the arithmetic in 64 bits; a year in milliseconds, 31536000000, would
    // not fit in 32.
    constexpr uint64_t kDay = 24ull * 3600 * 1000;
    constexpr uint64_t k2to31 = uint64_t{1} << 31, k2to32 = uint64_t{1} << 32;
    const struct {
        const char* name;
        // All on the same clock. The cast in the loop cuts stamped to its low 32 bits: 2^32 + 50
        // becomes 50, and with a start of 2^32 - 100 the answer must still be 150. A stamp before
        // the start gives 0, and one 2 ms after now must not be taken for one from the previous
        // wrap.
        uint64_t start, stamped, now, want;
    } cases[] = {
        {"soon_after_start", 1000, 1500, 1510, 500},
        {"before_the_start", 1000, 900, 1010, 0},
        {"past_24_8_days_of_running", 1000, 1000 + k2to31 + 40, 1000 + k2to31 + 50, k2to31 + 40},
        {"sdl_count_wraps_after_the_start", k2to32 - 100, k2to32 + 50, k2to32 + 60, 150},
        {"a_year_in", 5, 5 + 365 * kDay, 5 + 365 * kDay + 3, 365 * kDay},
        {"stamped_just_after_now_was_read", 1000, 2002, 2000, 1002},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SdlHost::EventTimeMs(static_cast<uint32_t>(c.stamped), c.now, c.start), c.want) << c.name;
}

TEST_F(SdlHostTest, PartialRectangleLeavesTheRestBlack) {
    SdlHost host(SdlHost::Options{});
    ASSERT_TRUE(host.Ok()) << host.Error();
    gfx::PixelBuffer white(640, 480, gfx::kFormatXrgb32);
    white.Fill(0, 0, 640, 480, 0xFFFFFF);
    // Fills the whole frame with white first, so anything the second, smaller frame fails to clear
    // would show.
    host.Present(white, gfx::Rect{0, 0, 640, 480});
    gfx::PixelBuffer small(100, 50, gfx::kFormatXrgb32);
    small.Fill(0, 0, 100, 50, 0x123456);
    // The last two numbers are the right and bottom edges, not a size: 90 by 40 pixels are shown,
    // placed at the top left. The last one is (89, 39), and column 90 and row 40 are already
    // black.
    host.Present(small, gfx::Rect{10, 10, 100, 50});
    test::TempFolder folder;
    ASSERT_TRUE(host.SaveFrame(folder.PathOf("f.bmp")));
    SDL_Surface* loaded = SDL_LoadBMP(folder.PathOf("f.bmp").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    auto pixel = [rgb](int x, int y) {
        return static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(0, 0), 0x123456u);
    EXPECT_EQ(pixel(89, 39), 0x123456u);
    EXPECT_EQ(pixel(90, 0), 0u);
    EXPECT_EQ(pixel(0, 40), 0u);
    EXPECT_EQ(pixel(639, 479), 0u);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    // A folder that does not exist is not created; the save just returns false.
    EXPECT_FALSE(host.SaveFrame(folder.PathOf("no/such/folder/f.bmp")));
}

// A timed run ends with the one timing line and nothing after it; a run
// that never presented still writes it, with no frames.
TEST_F(SdlHostTest, ATimedRunEndsWithItsOneTimingLine) {
    setenv("MORVANE_TIMING", "1", 1);
    // The two raw strings join into one pattern, whose only group is the frame rate. regex_match
    // must cover the whole text, so any other output fails it.
    const std::regex line(
        R"(Morvane: timing \d+\.\d s: [\d.]+ passes/s, [\d.]+ ticks/s, [\d.]+ window ticks/s, ([\d.]+) frames/s, )"
        R"(tick lateness mean [\d.]+ ms max [\d.]+ ms\n)");
    const gfx::PixelBuffer frame(640, 480, gfx::kFormatXrgb32);
    for (int frames : {3, 0}) {
        SCOPED_TRACE(frames);
        testing::internal::CaptureStderr();
        {
            SdlHost host(SdlHost::Options{});
            ASSERT_TRUE(host.Ok()) << host.Error();
            for (int i = 0; i < frames; ++i) host.Present(frame, gfx::Bounds(frame));
            // Gives the run a measurable length, so that three frames yield a rate above zero.
            host.Sleep(20);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(err, m, line)) << err;
        EXPECT_EQ(std::stod(m[1].str()) > 0, frames > 0) << err;
    }
    unsetenv("MORVANE_TIMING");
}

TEST_F(SdlHostTest, BoxesUnderTheDummyDriverOnlyWriteToStandardError) {
    SdlHost host(SdlHost::Options{});
    ASSERT_TRUE(host.Ok()) << host.Error();
    testing::internal::CaptureStderr();
    host.ShowMessage("Title", "caf\xE9");
    // With nobody to press a button, the fourth argument comes back as the answer. The next call
    // has no buttons at all and still gets its 2.
    EXPECT_EQ(host.AskMessage("Q", "Sure?", {"Yes", "No"}, 1, 0), 1);
    EXPECT_EQ(host.AskMessage("E", "none", {}, 2, 0), 2);
    // The byte E9 comes out as it went in, without conversion to UTF-8.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Title] caf\xE9\n[Q] Sure?\n[E] none\n");
}

TEST_F(SdlHostTest, FailedStartCarriesSdlsError) {
    // Overrides what SetUp chose; the next fixture test sets the dummy driver again. The
    // constructor does not throw, so callers have to ask Ok().
    setenv("SDL_VIDEODRIVER", "nonexistent", 1);
    SdlHost host(SdlHost::Options{});
    EXPECT_FALSE(host.Ok());
    EXPECT_FALSE(host.Error().empty());
}

TEST_F(SdlHostTest, DefaultDataFolderBesideTheProgram) {
    char* base = SDL_GetBasePath();
    // SDL_GetBasePath may return null, which a std::string must not be built from. The text is
    // copied before SDL_free releases it, and it ends in a separator, so names are appended
    // directly.
    const std::string folder = base != nullptr ? base : "";
    SDL_free(base);
    // A real data folder in that place could change the answer, so the test steps aside.
    if (std::filesystem::exists(std::filesystem::path(folder) / "config" / "setup.ini"))
        GTEST_SKIP() << "a data folder sits beside the test program";
    EXPECT_EQ(SdlHost::DefaultDataFolder("/x/morvane"), folder + "data-0.0.28");
    // What follows "morvane-" in the program's name picks the folder; a name without it, or an
    // empty one, falls back to data-0.0.28.
    EXPECT_EQ(SdlHost::DefaultDataFolder("/x/morvane-0.3.29k"), folder + "data-0.3.29k");
    EXPECT_EQ(SdlHost::DefaultDataFolder(""), folder + "data-0.0.28");
}

TEST(HostCurrent, AnswersTheSetHostAndDiesWithoutOne) {
    SdlHost* none = nullptr;
    SetCurrent(none);
    // The call runs in a child process, so its death leaves this test running. The text is matched
    // against what the child wrote to standard error.
    EXPECT_DEATH(Current(), "no host is running");
    // This test has no fixture, so it must choose the dummy driver itself.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlHost host(SdlHost::Options{});
    SetCurrent(&host);
    EXPECT_EQ(&Current(), &host);
    // Cleared while the host still lives, so that no pointer to a destroyed host stays behind.
    SetCurrent(nullptr);
}

}  // namespace
}  // namespace morvane::host
