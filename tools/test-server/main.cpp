// morvane-test-server: the game protocol from the server's side, on
// loopback, for tests and for trying the client without a real server.
//
//   morvane-test-server [--port N] [--script FILE] [--world FOLDER] [--fixed-code CODE]
//                       [--game-files FOLDER] [--warp-after-ms N] [--demo-step-ms N] [--log FILE] [--once]
//                       [--client-receive-multiple N] [--client-send-multiple N]
//                       [--hostile SECONDS [--seed N]]
//
// Port 0 takes a free port; the first log line names the one in use. With
// --world the accounts and characters of FOLDER answer the menus' requests;
// the codes a player would get by mail are written to the log, and with
// --fixed-code every such code is CODE (seven digits), for scripted runs.
// The world's maps and data files are served from the maps/ and pub/ of the
// --game-files folder (a data folder such as the synthetic one); N ms after
// entering the game the character is warped to the wood (0, the default:
// never). The
// players and NPCs around it take a step of their script every
// --demo-step-ms (0: they stand still).
//
// With --hostile (and a world), once the character is in the game the
// server sends, for SECONDS, 50 packets a second of every pair the client
// handles with random payloads drawn from --seed (0 to 4294967295; without
// one a random seed, which the log's "hostile start" line names), then a
// ping: "hostile ping-answered" in the log says the client still replies.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "ServerScript.h"
#include "ServerWorld.h"
#include "TestServer.h"
#include "runtime/ProjectValues.h"

namespace {

// sig_atomic_t is int here, which the server's loop reads.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

int Usage(const char* problem) {
    std::fprintf(stderr, "morvane-test-server: %s\n", problem);
    std::fprintf(stderr,
                 "usage: morvane-test-server [--port N] [--script FILE] [--world FOLDER] [--fixed-code CODE]\n"
                 "                           [--game-files FOLDER] [--warp-after-ms N] [--demo-step-ms N]\n"
                 "                           [--log FILE] [--once]\n"
                 "                           [--client-receive-multiple N] [--client-send-multiple N]\n"
                 "                           [--hostile SECONDS [--seed N]]\n");
    return 2;
}

bool ReadNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

bool ReadSeed(const char* text, std::uint32_t& seed) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || text[0] == '-' || v > 0xFFFFFFFFull) return false;
    seed = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    testserver::ServerOptions options;
    options.port = morvane::values::kGamePort;
    std::string scriptPath;
    std::string worldPath;
    std::string fixedCode;
    std::string logPath;
    std::string gameFilesPath;
    int warpAfterMs = testserver::ServerWorld::kDefaultWarpAfterMs;
    int demoStepMs = testserver::ServerWorld::kDefaultDemoStepMs;
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--once") {
            options.once = true;
        } else if (next == nullptr) {
            return Usage(("unknown option or missing value: " + arg).c_str());
        } else if (arg == "--port") {
            if (!ReadNumber(next, 0, 65535, options.port)) return Usage("the port must be 0 to 65535");
            ++i;
        } else if (arg == "--script") {
            scriptPath = next;
            ++i;
        } else if (arg == "--world") {
            worldPath = next;
            ++i;
        } else if (arg == "--fixed-code") {
            fixedCode = next;
            const bool digits = fixedCode.size() == testserver::ServerWorld::kSignupCodeLength &&
                                fixedCode.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) return Usage("a fixed code is seven digits");
            ++i;
        } else if (arg == "--game-files") {
            gameFilesPath = next;
            ++i;
        } else if (arg == "--warp-after-ms") {
            if (!ReadNumber(next, 0, 3600000, warpAfterMs)) return Usage("the warp time is 0 to 3600000 ms");
            ++i;
        } else if (arg == "--demo-step-ms") {
            if (!ReadNumber(next, 0, 3600000, demoStepMs)) return Usage("the demo step is 0 to 3600000 ms");
            ++i;
        } else if (arg == "--log") {
            logPath = next;
            ++i;
        } else if (arg == "--client-receive-multiple") {
            if (!ReadNumber(next, 1, 255, options.clientReceiveMultiple)) return Usage("a multiple must be 1 to 255");
            ++i;
        } else if (arg == "--client-send-multiple") {
            if (!ReadNumber(next, 1, 255, options.clientSendMultiple)) return Usage("a multiple must be 1 to 255");
            ++i;
        } else if (arg == "--hostile") {
            if (!ReadNumber(next, 1, 86400, options.hostileSeconds)) return Usage("the hostile time is 1 to 86400 s");
            ++i;
        } else if (arg == "--seed") {
            if (!ReadSeed(next, options.hostileSeed)) return Usage("a seed is 0 to 4294967295");
            seedGiven = true;
            ++i;
        } else {
            return Usage(("unknown option: " + arg).c_str());
        }
    }

    if (options.hostileSeconds > 0 && worldPath.empty()) return Usage("--hostile needs a --world to enter");
    if (!seedGiven) options.hostileSeed = std::random_device()();

    testserver::ServerScript script = testserver::ServerScript::Default();
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return Usage(("cannot read the script " + scriptPath).c_str());
        std::stringstream text;
        text << in.rdbuf();
        script = testserver::ServerScript();
        std::string error;
        if (!script.Parse(text.str(), error)) return Usage(error.c_str());
    }

    std::unique_ptr<testserver::WorldStore> store;
    std::unique_ptr<testserver::ServerWorld> world;
    if (!worldPath.empty()) {
        store = std::make_unique<testserver::WorldStore>(worldPath);
        std::string error;
        if (!store->Load(error)) return Usage(error.c_str());
        world = std::make_unique<testserver::ServerWorld>(*store);
        world->SetFixedCode(fixedCode);
        world->SetGameFiles(testserver::GameFiles(gameFilesPath));
        world->SetPlayerId(options.playerId);
        world->SetWarpAfterMs(warpAfterMs);
        world->SetDemoStepMs(demoStepMs);
    }

    std::FILE* log = stdout;
    if (!logPath.empty()) {
        log = std::fopen(logPath.c_str(), "w");
        if (log == nullptr) return Usage(("cannot write the log " + logPath).c_str());
    }

    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    testserver::TestServer server(options, std::move(script), log);
    server.SetWorld(world.get());
    std::string error;
    if (!server.Listen(error)) {
        std::fprintf(stderr, "morvane-test-server: %s\n", error.c_str());
        return 1;
    }
    const int result = server.Run(gStop);
    if (log != stdout) std::fclose(log);
    return result;
}
