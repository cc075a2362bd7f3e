#include "tests/support/InProcessGame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "input/MenuPointer.h"
#include "runtime/ProjectValues.h"
#include "runtime/forms/TApplication.h"
#include "runtime/host/KeyCodes.h"
#include "runtime/host/ParseSteps.h"
#include "runtime/legacy/RuntimeAssets.h"
#include "runtime/legacy/Scheduler.h"
#include "runtime/res/OwnResource.h"
#include "runtime/res/OwnResources.h"
#include "tests/support/HeadlessForm.h"
#include "world/MapController.h"

namespace morvane::test {

namespace {

namespace fs = std::filesystem;

using host::Event;
using host::EventType;

// As the steps file spaces them, so that the 6 ms keyboard poll sees each
// change and a press counts as a press.
constexpr int kKeyStepMs = 40;
constexpr int kPressAfterMoveMs = 60;
constexpr int kReleaseAfterPressMs = 40;
// The game step, on which the game takes the pointer, comes every 20 ticks.
constexpr uint64_t kTicksPerGameStep = 20;

// Where the menus are played: the main menu's login, the login screen's
// OK, the first character slot's play.
constexpr int kLoginX = 120, kLoginY = 340;
constexpr int kLoginOkX = 405, kLoginOkY = 410;
constexpr int kPlayX = 535, kPlayY = 106;

// The scancodes of the modifiers a shifted key is pressed with.
struct Modifier {
    int bit;
    int scancode;
};
constexpr Modifier kModifiers[] = {
    {host::kShiftBit, 225},
    {host::kCtrlBit, 224},
    {host::kAltBit, 226},
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string KeyOf(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) return "";
    std::string key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    return Upper(key);
}

Event KeyEvent(EventType type, int scancode, int shift) {
    Event e;
    e.type = type;
    e.virtualKey = host::VirtualKeyFromScancode(scancode);
    e.dik = host::DikFromScancode(scancode);
    e.shift = shift;
    return e;
}

Event MouseEvent(EventType type, int x, int y, int button, int shift) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift;
    return e;
}

int ButtonBit(int button) { return button == host::kRightButton ? host::kRightButtonBit : host::kLeftButtonBit; }

}  // namespace

InProcessGame::InProcessGame(const std::string& syntheticData, std::string serverProgram)
    : syntheticData_(syntheticData), serverProgram_(std::move(serverProgram)) {
    // A copy, since the client writes into its data folder.
    fs::copy(syntheticData, DataFolder(), fs::copy_options::recursive);
    scratch_.MakeFolder("world");
}

InProcessGame::~InProcessGame() {
    // The end of the main loop destroys the form, its socket with it; the
    // server goes after, so that the client's leaving is in its log.
    if (loop_) loop_->Finish();
    loop_.reset();
    if (server_) server_->Stop();
    HeadlessForm::ResetProcessState();
    here_.reset();
}

void InProcessGame::SetSetting(const std::string& key, const std::string& value) {
    const std::string path = DataFolder() + "/config/setup.ini";
    std::istringstream in(ReadAll(path));
    std::string out;
    bool replaced = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (KeyOf(line) == Upper(key)) {
            line = key + "=" + value;
            replaced = true;
        }
        out += line + "\r\n";
    }
    if (!replaced) out += key + "=" + value + "\r\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

int InProcessGame::ClientPort() const {
    // SERVER=1 dials the port after the game port, every other setting the
    // game port.
    std::istringstream in(ReadAll(DataFolder() + "/config/setup.ini"));
    int setting = 0;
    for (std::string line; std::getline(in, line);) {
        if (KeyOf(line) == "SERVER") setting = std::atoi(line.c_str() + line.find('=') + 1);
    }
    return setting == 1 ? values::kGamePort + 1 : values::kGamePort;
}

bool InProcessGame::StartWorldServer(const std::vector<std::string>& options) {
    if (server_) server_->Stop();
    std::vector<std::string> args{"--port", std::to_string(ClientPort()), "--world", WorldFolder()};
    args.insert(args.end(), options.begin(), options.end());
    server_ = std::make_unique<TestServerProcess>(serverProgram_, scratch_.PathOf("server.log"), args);
    return server_->Started() && server_->ListeningPort(5000) == ClientPort();
}

std::string InProcessGame::ServerLog() const { return server_ ? server_->Log() : ""; }

bool InProcessGame::WaitForServerLog(const std::string& text, int timeoutMs) const {
    return server_ && server_->WaitFor(text, timeoutMs);
}

bool InProcessGame::Start() {
    if (loop_) return true;
    HeadlessForm::ResetProcessState();
    // The program's own fonts, as the entry loads them; kept for the process.
    res::OwnResources::Install(
        std::span<const res::OwnResource>(morvane_own_resources, static_cast<size_t>(morvane_own_resource_count)));
    if (legacy::LoadEmbeddedRuntimeFonts() == 0) std::fputs("Morvane: the test game has no fonts\n", stderr);
    here_ = std::make_unique<CurrentFolder>(DataFolder());
    host_.UseRealClock();
    Forms::TApplication& application = Forms::Application;
    application.Initialize();
    application.Title = "Tavrin";
    CreateFormOf(application, &MainForm);
    if (TMainForm::StartUpAborted() || application.MainForm == nullptr || application.Terminated) return false;
    loop_ = std::make_unique<Forms::MainLoop>(application);
    // As the window host tells a window that has the focus on its first poll:
    // without it the game reads no key.
    Event activate;
    activate.type = EventType::Activate;
    Send(activate);
    loop_->Start();
    return true;
}

bool InProcessGame::EnterWorld(const std::string& account, const std::string& password) {
    return PlayFirstCharacter(account, password) && WaitForWorld();
}

bool InProcessGame::PlayFirstCharacter(const std::string& account, const std::string& password) {
    if (!Start()) return false;
    auto subState = [this] {
        const AnimationController* flow = Form().AnimationController;
        return flow != nullptr ? flow->GetSubState() : 0;
    };
    // The main menu, then the login screen once the server took the client.
    if (!RunUntil([&] { return subState() == MenuPointer::kMainMenu; }, 10000)) return false;
    Run(700);
    Click(kLoginX, kLoginY);
    if (!RunUntil([&] { return subState() == MenuPointer::kTypedLogin; }, 10000)) return false;
    // The screen's boxes come in with it.
    Run(900);
    Steps("type:" + account + "\nkey:Tab\ntype:" + password + "\nwait:100\n");
    Click(kLoginOkX, kLoginOkY);
    if (!RunUntilLog("world login account=", 10000)) return false;
    if (!RunUntil([&] { return subState() == MenuPointer::kCharacterSelect; }, 10000)) return false;
    // The character select screen takes its time to come in.
    Run(2000);
    Click(kPlayX, kPlayY);
    return true;
}

bool InProcessGame::WaitForWorld() {
    if (!RunUntilLog("world enter-game character=", 20000)) return false;
    const bool shown = RunUntil(
        [this] {
            TMainForm& form = Form();
            return form.AnimationController != nullptr &&
                   form.AnimationController->GetScreenMode() == AnimationController::kGame &&
                   form.MapController != nullptr && !form.MapController->IsLoading();
        },
        20000);
    // A few frames of the world before the test plays on.
    Run(1000);
    return shown;
}

void InProcessGame::Send(Event event) { host_.Push(event); }

void InProcessGame::MoveTo(int x, int y) {
    Send(MouseEvent(EventType::MouseMove, x, y, 0, 0));
    Run(kPressAfterMoveMs);
}

void InProcessGame::Hover(int x, int y) {
    Send(MouseEvent(EventType::MouseMove, x, y, 0, 0));
    Rest();
}

void InProcessGame::Rest() {
    Run(kHoverRestMs);
    // On a loaded machine the ticks fall behind the clock: the rest lasts
    // until two game steps have run as well.
    const uint64_t from = legacy::Scheduler::Instance().Ticks();
    RunUntil([&] { return legacy::Scheduler::Instance().Ticks() >= from + 2 * kTicksPerGameStep; }, 5000);
}

void InProcessGame::Press(int x, int y, int button) {
    Send(MouseEvent(EventType::MouseDown, x, y, button, ButtonBit(button)));
    Run(kReleaseAfterPressMs);
}

void InProcessGame::Release(int x, int y, int button) {
    Send(MouseEvent(EventType::MouseUp, x, y, button, 0));
    Run(kReleaseAfterPressMs);
}

void InProcessGame::Click(int x, int y, int button) {
    MoveTo(x, y);
    Press(x, y, button);
    Release(x, y, button);
}

void InProcessGame::Drag(int fromX, int fromY, int toX, int toY, int button, int steps) {
    MoveTo(fromX, fromY);
    Press(fromX, fromY, button);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const int x = fromX + (toX - fromX) * i / steps;
        const int y = fromY + (toY - fromY) * i / steps;
        Send(MouseEvent(EventType::MouseMove, x, y, 0, ButtonBit(button)));
        Run(kKeyStepMs);
    }
    // The game takes the pointer on its game step: the drag rests at its end
    // until it has, as a hand does.
    Rest();
    Release(toX, toY, button);
}

void InProcessGame::Wheel(int x, int y, int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
        Event e = MouseEvent(EventType::Wheel, x, y, 0, 0);
        e.wheel = notches > 0 ? host::kWheelAway : host::kWheelTowards;
        Send(e);
        Run(kKeyStepMs);
    }
}

void InProcessGame::Key(int scancode, int shift) {
    for (const Modifier& m : kModifiers) {
        if ((shift & m.bit) == 0) continue;
        Send(KeyEvent(EventType::KeyDown, m.scancode, shift));
        Run(kKeyStepMs);
    }
    Send(KeyEvent(EventType::KeyDown, scancode, shift));
    Run(kKeyStepMs);
    Send(KeyEvent(EventType::KeyUp, scancode, shift));
    Run(kKeyStepMs);
    for (const Modifier& m : kModifiers) {
        if ((shift & m.bit) == 0) continue;
        Send(KeyEvent(EventType::KeyUp, m.scancode, 0));
        Run(kKeyStepMs);
    }
}

void InProcessGame::Steps(const std::string& steps) {
    const uint64_t start = host_.NowMs();
    uint64_t end = start;
    for (const host::ScriptedInput& item : host::ParseSteps(steps)) {
        end = std::max(end, start + item.atMs);
        // A shot of a steps file has no file here; Shot() gives the frame.
        if (item.kind != host::ScriptedInput::kEvent) continue;
        Event e = item.event;
        e.timeMs = start + item.atMs;
        host_.Script(e);
    }
    // The last item's time, and the same again for what it set going.
    RunUntilTime(end + kKeyStepMs);
}

void InProcessGame::Run(int ms) { RunUntilTime(host_.NowMs() + static_cast<uint64_t>(std::max(ms, 0))); }

void InProcessGame::RunUntilTime(uint64_t atMs) {
    if (!loop_) return;
    while (host_.NowMs() < atMs && !Forms::Application.Terminated) loop_->RunPass();
}

bool InProcessGame::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const uint64_t until = host_.NowMs() + static_cast<uint64_t>(std::max(timeoutMs, 0));
    if (!loop_) return false;
    while (!done()) {
        if (host_.NowMs() >= until || Forms::Application.Terminated) return done();
        loop_->RunPass();
    }
    return true;
}

bool InProcessGame::RunUntilLog(const std::string& text, int timeoutMs) {
    // Reading the log every pass would crowd out the loop it waits on.
    uint64_t nextLook = 0;
    bool seen = false;
    return RunUntil(
        [&] {
            const uint64_t now = host_.NowMs();
            if (!seen && now >= nextLook) {
                seen = ServerLog().find(text) != std::string::npos;
                nextLook = now + 20;
            }
            return seen;
        },
        timeoutMs);
}

gfx::PixelBuffer InProcessGame::Shot() const {
    const auto& frame = host_.LastFrame();
    return frame ? *frame : gfx::PixelBuffer();
}

uint32_t InProcessGame::Pixel(const gfx::PixelBuffer& shot, int x, int y) { return shot.Get(x, y) & 0xFFFFFFu; }

std::optional<std::pair<int, int>> InProcessGame::MiddleOfViewPoints(const std::function<bool(int, int)>& takes) {
    long sumX = 0, sumY = 0, n = 0;
    for (int py = 8; py < 308; py += 2)
        for (int px = 9; px < 629; px += 2)
            if (takes(px, py)) {
                sumX += px;
                sumY += py;
                ++n;
            }
    if (n == 0) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(sumX / n), static_cast<int>(sumY / n)};
}

int InProcessGame::Differences(const gfx::PixelBuffer& a, const gfx::PixelBuffer& b, int x, int y, int width,
                               int height) {
    int count = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (Pixel(a, column, row) != Pixel(b, column, row)) ++count;
    return count;
}

TMainForm& InProcessGame::Form() { return *MainForm; }

}  // namespace morvane::test
