/*
 * Builds a client on a scripted link, lets a test issue calls through requests(), and decodes what
 * reached the link. Wire fills the request context with lambdas over the harness's own fields: a
 * test sets the answers beforehand and reads the recorded effects afterwards. Frames undoes the
 * encoding of each string in link.sent, using the same multiple the client was given. The local
 * clock is shared by the whole process, so the destructor clears whatever function SetTimeOfDay
 * installed.
 */
#pragma once
// A protocol client wired to a scripted transport, with every request's
// surroundings recorded, and a reader that takes the frames it wrote apart
// again: length, bit flip, scrambler, action, family, sequence and payload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ByteScrambler.h"
#include "data/Config.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "runtime/system/DateTime.h"
#include "tests/support/ScriptedTransport.h"

namespace morvane::test {

// Each number becomes one char, so zero bytes and values up to 255 can stand in a row.
inline std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// The number code written out once more, so that rows read as the tables do.
inline std::string N(unsigned int v, int width) {
    // Base 253 digits, lowest first, each stored one higher, then FE up to the width. 5 at width 2
    // gives 06 FE, and 253 gives 01 02. The width is a minimum: a larger value yields more bytes
    // and is not cut.
    std::string s;
    do {
        s += static_cast<char>(v % 253 + 1);
        v /= 253;
    } while (v != 0);
    while (static_cast<int>(s.size()) < width) s += '\xFE';
    return s;
}
inline std::string N1(unsigned int v) { return N(v, 1); }
inline std::string N2(unsigned int v) { return N(v, 2); }
inline std::string N3(unsigned int v) { return N(v, 3); }
inline std::string N4(unsigned int v) { return N(v, 4); }
inline const std::string FF = "\xFF";

// Sets the local clock to a time of day in centiseconds on a fixed date.
inline void SetTimeOfDay(int centiseconds) {
    Sysutils::SetLocalClock([centiseconds](int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) {
        y = 2026;
        mo = 12;
        d = 18;
        // Works in milliseconds from here. Centiseconds(1, 2, 3, 4) is 372304, so t is 3723040,
        // which splits into 1 h, 2 min, 3 s and 40 ms.
        int t = centiseconds * 10;
        h = t / 3600000;
        mi = t / 60000 % 60;
        s = t / 1000 % 60;
        ms = t % 1000;
    });
}
inline constexpr int Centiseconds(int h, int m, int s, int cs) { return ((h * 60 + m) * 60 + s) * 100 + cs; }

struct Frame {
    int action = 0;
    int family = 0;
    int sequence = 0;
    std::string payload;
};

class RequestHarness {
public:
    // Used both for the client's sending and for Read's unscrambling; the two must agree or the
    // decoded frames are garbage.
    static constexpr int kMultiple = 3;
    static constexpr int kSessionId = 9;

    RequestHarness() : config(""), socket(nullptr, new ScriptedTransport(link)) {
        socket.SetActive(true);
        // Set after SetActive because ScriptedTransport::Connect lowers the flag, and while it is
        // down Send takes nothing and no frame is recorded.
        link.connected = true;
        client.AttachSocket(&socket);
        client.AttachConfig(&config);
        client.sendMultiple = kMultiple;
        client.SetSessionId(kSessionId);
        Wire();
    }
    ~RequestHarness() { Sysutils::SetLocalClock({}); }

    // Every frame written so far, taken apart.
    std::vector<Frame> Frames() const {
        std::vector<Frame> frames;
        for (const std::string& wire : link.sent) frames.push_back(Read(wire));
        return frames;
    }

    // Needs two length bytes plus action, family and sequence. A shorter string fails the
    // expectation and returns a default Frame, since EXPECT_GE does not stop the function and the
    // indexing below would run past the end.
    static Frame Read(const std::string& wire) {
        Frame f;
        EXPECT_GE(wire.size(), 5u);
        if (wire.size() < 5) return f;
        const auto b0 = static_cast<unsigned char>(wire[0]);
        const auto b1 = static_cast<unsigned char>(wire[1]);
        // The length counts what follows these two bytes. 06 FE means 5, FE standing for an absent
        // high digit; 06 02 means 5 + 253 = 258. A mismatch is reported, but decoding goes on.
        const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
        EXPECT_EQ(length, wire.size() - 2) << "frame length";
        std::string body = wire.substr(2);
        // The bit flip comes off before the scrambling. A byte of 80 is left alone, as flipping it
        // would give zero.
        for (char& c : body)
            if (static_cast<unsigned char>(c) != 0x80) c = static_cast<char>(c ^ 0x80);
        body = ByteScrambler::Unscramble(kMultiple, body);
        f.action = static_cast<unsigned char>(body[0]);
        f.family = static_cast<unsigned char>(body[1]);
        f.sequence = static_cast<unsigned char>(body[2]) - 1;
        f.payload = body.substr(3);
        return f;
    }

    PacketOperator& requests() { return client.Requests(); }

    // What the surroundings were asked to do.
    std::string keptLoginName;
    int reloads = 0;
    // The number of frames already sent when the reload was asked for, which shows the order of
    // the two; -1 means no reload yet, 0 a reload ahead of the first frame.
    int framesAtReload = -1;
    std::vector<int> sounds;
    std::vector<std::string> gameMessages;
    std::vector<std::string> statusMessages;
    int guildNpc = -1;
    int questRefreshes = 0;
    int framesAtRefresh = -1;
    // What the surroundings answer.
    bool mapNeeded = false, itemsNeeded = false, npcsNeeded = false, spellsNeeded = false, classesNeeded = false;
    bool goldWarning = false;
    int level = 0;
    bool pickupReserved = true;

    // The order of these members matters: the socket's transport keeps a reference to link, and
    // the client is given pointers to the socket and the config. Members are destroyed in reverse,
    // so the client goes first and link outlasts the socket.
    Config config;
    ScriptedLink link;
    Scktcomp::TClientSocket socket;
    Client client;

private:
    // The lambdas hold a pointer to this harness, so it must stay where it was built. Those that
    // read fields do so when called, so a test may change an answer between two requests.
    void Wire() {
        RequestContext& c = client.Requests().Context();
        c.keepLoginName = [this](const System::AnsiString& name) { keptLoginName = name.str(); };
        c.confirmedCharacterId = [] { return 77; };
        c.selectReplyNumber = [] { return 300; };
        c.isMapNeeded = [this] { return mapNeeded; };
        c.isItemFileNeeded = [this] { return itemsNeeded; };
        c.isNpcFileNeeded = [this] { return npcsNeeded; };
        c.isSkillFileNeeded = [this] { return spellsNeeded; };
        c.isClassFileNeeded = [this] { return classesNeeded; };
        c.mapNumber = [] { return 5; };
        c.partCounter = [](int kind) { return kind * 10; };
        c.reloadDataSets = [this] {
            ++reloads;
            framesAtReload = static_cast<int>(link.sent.size());
        };
        c.goldDropWarning = [this] { return goldWarning; };
        c.clearGoldDropWarning = [this] { goldWarning = false; };
        c.characterLevel = [this] { return level; };
        c.playSound = [this](int sound) { sounds.push_back(sound); };
        c.dialogText = [](int dialog, bool body) {
            return System::AnsiString((body ? "body " : "title ") + std::to_string(dialog));
        };
        c.showGameMessage = [this](int type, int action, const System::AnsiString& title,
                                   const System::AnsiString& text) {
            // Flattened for easy comparison: type 1, action 2 and the texts of dialog 5 give
            // "1,2:title 5/body 5".
            gameMessages.push_back(std::to_string(type) + "," + std::to_string(action) + ":" + title.str() + "/" +
                                   text.str());
        };
        c.groundItemId = [](int index) { return index + 100; };
        // Succeeds only if the item matches what groundItemId gives for the index, such as 103 for
        // index 3, so a request that mixes up the pair is refused.
        c.reserveGroundPickup = [this](int index, int item) { return pickupReserved && item == index + 100; };
        c.interfaceText = [](int n) { return System::AnsiString("text " + std::to_string(n)); };
        c.showStatusMessage = [this](int kind, const System::AnsiString& text) {
            statusMessages.push_back(std::to_string(kind) + ":" + text.str());
        };
        c.refreshQuestMarkers = [this] {
            ++questRefreshes;
            framesAtRefresh = static_cast<int>(link.sent.size());
        };
        c.setGuildNpc = [this](int npc) { guildNpc = npc; };
    }
};

}  // namespace morvane::test
