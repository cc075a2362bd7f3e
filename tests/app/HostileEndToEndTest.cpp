// The real client against the test server's hostile mode: once the
// character is in the town, every pair the client handles, with random
// payloads, 50 a second, then a ping. The client stays up, answers the
// ping, closes cleanly with no sanitizer report, and (on the plain build,
// where the sanitizer's own quarantine does not blur it) its resident
// memory at the end is within 1.5 times that after entry.
//
// A long run of its own: it skips unless MORVANE_HOSTILE_SECONDS is set;
// MORVANE_HOSTILE_SEED repeats a run, and MORVANE_HOSTILE_LOGS names a
// folder to keep the server's log and the client's standard error in.
// scripts/test runs it on both builds side by side, and each prints one
// line of figures with its seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <string_view>

#include "tests/support/EndToEndRun.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::test::EndToEndRun;

constexpr char kAccount[] = "tester";
constexpr char kPassword[] = "Secret12";
constexpr char kCharacter[] = "Vesper";

// Room for the login, the entry and, at the end, the ping's answer on a
// loaded machine; the timed exit is only a net, the watch closes the client.
constexpr int kEntryAllowanceMs = 40000;
constexpr int kPingAllowanceMs = 40000;
constexpr double kMostMemoryGrowth = 1.5;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitised = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitised = true;
#else
constexpr bool kSanitised = false;
#endif
#else
constexpr bool kSanitised = false;
#endif

const std::regex kExitLine(R"(Morvane: exit 0 after [1-9]\d* frames\n)");

std::string LogInAndPlay() {
    return std::string("wait:700\nclick:120,340\nwait:1500\ntype:") + kAccount + "\nkey:Tab\ntype:" + kPassword +
           "\nwait:100\nclick:405,410\nwait:2000\nclick:535,106\n";
}

// The process's resident memory in kB, 0 once it is gone.
long ResidentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The client's own lines on standard error: those about packets and files
// it dropped or refused, and the others but the exit line (what the map
// reader says of a map file that loads cut, for one).
struct ClientLines {
    int dropped = 0;
    int other = 0;
};

ClientLines CountLines(const std::string& err) {
    ClientLines lines;
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = std::min(err.find('\n', at), err.size());
        const std::string_view line(err.data() + at, end - at);
        at = end + 1;
        if (!line.starts_with("Morvane: ") || line.starts_with("Morvane: exit ")) continue;
        const bool dropped =
            line.find("dropped") != std::string_view::npos || line.find("refused") != std::string_view::npos;
        ++(dropped ? lines.dropped : lines.other);
    }
    return lines;
}

// The end of a long text, for a failure's message.
std::string Tail(const std::string& text) { return text.substr(text.size() > 4000 ? text.size() - 4000 : 0); }

// The value of `key=` on the log's last line that holds `line`.
std::string Field(const std::string& log, const std::string& line, const std::string& key) {
    const std::size_t at = log.rfind(line);
    if (at == std::string::npos) return "?";
    const std::size_t end = log.find('\n', at);
    const std::string text = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t value = text.find(" " + key + "=");
    if (value == std::string::npos) return "?";
    const std::size_t from = value + key.size() + 2;
    return text.substr(from, text.find(' ', from) - from);
}

TEST(HostileEndToEnd, TheClientOutlastsEveryPairWithRandomPayloadsAndAnswersTheLastPing) {
    const char* secondsText = std::getenv("MORVANE_HOSTILE_SECONDS");
    if (secondsText == nullptr) GTEST_SKIP() << "a long run: MORVANE_HOSTILE_SECONDS sets its length";
    const int seconds = std::atoi(secondsText);
    ASSERT_GT(seconds, 0) << secondsText;
    const char* seedText = std::getenv("MORVANE_HOSTILE_SEED");
    const unsigned long seed = seedText != nullptr ? std::strtoul(seedText, nullptr, 10) : std::random_device()();
    const char* build = kSanitised ? "sanitised" : "plain";
    std::printf("hostile: %s client, seed %lu, %d s\n", build, seed, seconds);
    std::fflush(stdout);

    EndToEndRun run{MORVANE_EXECUTABLE, MORVANE_SYNTHETIC_DATA, MORVANE_TEST_SERVER_PROGRAM};
    {
        testserver::WorldStore store(run.WorldFolder());
        testserver::WorldAccount& account = store.AddAccount(kAccount, kPassword, "tester@example.org");
        store.AddCharacter(account, {0, kCharacter, 1, 2, 3, 0});
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }
    ASSERT_TRUE(run.StartWorldServer({"--game-files", MORVANE_SYNTHETIC_DATA, "--warp-after-ms", "0", "--hostile",
                                      std::to_string(seconds), "--seed", std::to_string(seed)}))
        << run.ServerLog();

    long entryKb = 0, endKb = 0;
    bool answered = false;
    int look = 0;
    const EndToEndRun::Watch watch = [&](int pid) {
        // The log grows by a line a packet: read it twice a second.
        if (++look % 5 != 0) return true;
        const std::string log = run.ServerLog();
        if (entryKb == 0 && log.find("server hostile start") != std::string::npos) entryKb = ResidentKb(pid);
        if (log.find("server hostile ping-answered") == std::string::npos) return true;
        endKb = ResidentKb(pid);
        answered = true;
        return false;
    };
    const EndToEndRun::Outcome o =
        run.Run(LogInAndPlay(), kEntryAllowanceMs + 1000 * seconds + kPingAllowanceMs, {}, {}, watch);
    const std::string log = run.ServerLog();
    if (const char* keep = std::getenv("MORVANE_HOSTILE_LOGS")) {
        const std::string stem = std::string(keep) + "/hostile-" + build + "-" + std::to_string(seed);
        std::ofstream(stem + "-server.log", std::ios::binary) << log;
        std::ofstream(stem + "-client.err", std::ios::binary) << o.err;
    }
    const ClientLines lines = CountLines(o.err);
    const bool reported =
        o.err.find("runtime error:") != std::string::npos || o.err.find("Sanitizer") != std::string::npos;
    std::printf(
        "hostile: %s client, seed %lu: packets=%s pairs=%s dropped-lines=%d other-lines=%d rss-entry-kb=%ld "
        "rss-end-kb=%ld answered=%s exit=%d\n",
        build, seed, Field(log, "server hostile end", "packets").c_str(),
        Field(log, "server hostile end", "pairs").c_str(), lines.dropped, lines.other, entryKb, endKb,
        answered ? "yes" : "no", o.exitCode);
    std::fflush(stdout);

    ASSERT_NE(log.find("world enter-game character=Vesper"), std::string::npos) << log.substr(0, 4000) << o.err;
    EXPECT_TRUE(answered) << "the client did not answer the ping after the flood\n" << Tail(log) << Tail(o.err);
    EXPECT_FALSE(reported) << o.err;
    EXPECT_FALSE(o.timedOut) << Tail(o.err);
    EXPECT_EQ(o.exitCode, 0) << Tail(o.err);
    EXPECT_TRUE(std::regex_search(o.err, kExitLine)) << Tail(o.err);
    // At most one line a second about what is dropped, over the flood and
    // the few seconds around it.
    EXPECT_LE(lines.dropped, seconds + 5) << Tail(o.err);
    if (!kSanitised) {
        ASSERT_GT(entryKb, 0);
        EXPECT_LE(static_cast<double>(endKb), kMostMemoryGrowth * static_cast<double>(entryKb))
            << "resident " << entryKb << " kB after entry, " << endKb << " kB at the end";
    }
}

}  // namespace
