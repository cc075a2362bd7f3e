/*
 * Checks how a connection begins and ends. The client sends a raw init request, and the raw reply
 * either accepts it, which sets the keys and triggers an answer, or refuses it, which sets flags
 * and may show a text. Some raw replies carry data that is handed on as ordinary packets. When the
 * connection ends, HandleDisconnect turns the flags set along the way into the screens the player
 * sees and then clears the state, so the flags must be in place before it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ByteScrambler.h"
#include "data/ScreenModes.h"
#include "net/Client.h"
#include "runtime/ProjectValues.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/HexBytes.h"

namespace {

using morvane::test::ClientHarness;
using Packet = ClientHarness::Packet;

std::string B(const char* hex) { return morvane::test::HexBytes(hex); }

// Raw bodies are neither scrambled nor flipped, so the two length digits in front are all that a
// frame needs.
std::string RawFrame(const std::string& body) {
    return Client::EncodeNumber(static_cast<unsigned>(body.size()), 2).str() + body;
}

TEST(HandshakeTest, TheInitRequestIsRawWithTheChallengeVersionsAndMachineId) {
    ClientHarness h;
    h.Connect();
    // Any value but zero will do; the request has to set it back so that the first normal packet
    // of the connection counts from 1.
    h.client.sequenceCounter = 6;
    h.client.SendInitRequest();
    const std::string sent = h.TakeSent();
    // 14 FE means 19 bytes follow: the marker FF FF, three challenge digits, three version
    // numbers, one more byte, the digit 0A for a length of 9, and the nine characters of the id.
    ASSERT_EQ(sent.size(), 21u);
    EXPECT_EQ(sent.substr(0, 4), B("14 FE FF FF"));
    EXPECT_EQ(Client::DecodeNumber(System::AnsiString(sent.substr(4, 3))), h.client.challenge);
    EXPECT_GE(h.client.challenge, 0);
    EXPECT_LT(h.client.challenge, 1000000);
    EXPECT_EQ(sent.substr(7), B("01 04 1E 71 0A") + "205152023");
    EXPECT_EQ(h.client.sequenceCounter, 0);
}

// One raw body, with its marker but without the length, and the state expected afterwards.
// banLength is 1 wherever the reply gives no length.
struct RawCase {
    const char* name;
    std::string body;
    unsigned char refused, banned, permanent, incompatible;
    int banLength;
    std::vector<std::string> screens;
    std::vector<Packet> packets;
};

TEST(HandshakeTest, RawRepliesSetFlagsShowRefusalsAndHandOnData) {
    const std::string latest = "menu title11|This server requires the latest Tavrin client. Please update your client.";
    // Code 01 alone is a refusal, and with three numbers a version demand: 01 04 1E reads as
    // 0.3.29, while three zeros ask for the latest client. Two numbers are too few and change
    // nothing. The ban length 1E is taken as the plain byte, 30, but the protocol number 05 is
    // decoded to 4. Codes 04, 05 and 0C hand the rest on as a packet. The last row is one byte
    // short of a full acceptance and has no effect.
    const RawCase cases[] = {
        {"refused_at_connect", B("FF FF 01"), 1, 0, 0, 0, 1, {}, {}},
        {"version_all_zero", B("FF FF 01 01 01 01"), 0, 0, 0, 1, 1, {latest}, {}},
        {"version_numbers", B("FF FF 01 01 04 1E"), 0, 0, 0, 1, 1, {"menu title11|body11 0.3.29."}, {}},
        {"version_too_short", B("FF FF 01 01 04"), 0, 0, 0, 0, 1, {}, {}},
        {"permanent_ban", B("FF FF 03 02"), 0, 1, 1, 0, 1, {}, {}},
        {"ban_with_length", B("FF FF 03 01 1E"), 0, 1, 0, 0, 30, {}, {}},
        {"protocol",
         B("FF FF 14 05"),
         0,
         0,
         0,
         1,
         1,
         {"menu title11|Incompatible server protocol ( 4 ) Use the latest client to connect this server."},
         {}},
        {"data_part", B("FF FF 05 AA BB"), 0, 0, 0, 0, 1, {}, {{240, 5, B("AA BB")}}},
        {"data_code_empty_payload", B("FF FF 04"), 0, 0, 0, 0, 1, {}, {{8, 19, ""}}},
        {"data_code_12", B("FF FF 0C 01"), 0, 0, 0, 0, 1, {}, {{244, 5, B("01")}}},
        {"unknown_code", B("FF FF 63 01"), 0, 0, 0, 0, 1, {}, {}},
        {"marker_only", B("FF FF"), 0, 0, 0, 0, 1, {}, {}},
        {"short_acceptance", B("FF FF 02 00 00 05 02 F2 04 C3 11"), 0, 0, 0, 0, 1, {}, {}},
    };
    for (const auto& c : cases) {
        ClientHarness h;
        h.Connect();
        // True means only that the body had the raw marker, so even unknown codes and short
        // replies count as handled.
        EXPECT_TRUE(h.client.HandleRawPacket(System::AnsiString(c.body))) << c.name;
        EXPECT_EQ(h.client.refusedAtConnect, c.refused) << c.name;
        EXPECT_EQ(h.client.banned, c.banned) << c.name;
        EXPECT_EQ(h.client.permanentBan, c.permanent) << c.name;
        EXPECT_EQ(h.client.incompatible, c.incompatible) << c.name;
        EXPECT_EQ(h.client.banLength, c.banLength) << c.name;
        EXPECT_EQ(h.client.accepted, 0) << c.name;
        EXPECT_EQ(h.screens, c.screens) << c.name;
        EXPECT_EQ(h.packets, c.packets) << c.name;
        EXPECT_TRUE(h.TakeSent().empty()) << c.name;
    }
    ClientHarness h;
    // A single FF or a different second byte is not a raw packet, and false lets the caller treat
    // the body as a normal one.
    EXPECT_FALSE(h.client.HandleRawPacket(System::AnsiString(B("FF"))));
    EXPECT_FALSE(h.client.HandleRawPacket(System::AnsiString(B("FF FE 01"))));
}

TEST(HandshakeTest, TheCapabilityTextFollowsOnlyTheExactToken) {
    // A full acceptance with the sequence bytes 03 and 01, receive multiple 5 and send multiple 2.
    // The token, if any, follows directly after these twelve bytes.
    const std::string accept = B("FF FF 02 03 01 05 02 F2 04 C3 11 FE");
    const std::string capability =
        std::string(morvane::values::kCapabilityServerDomain) + "/og-game-client ExtendedProgressionV1";
    static const struct {
        const char* name;
        const char* token;
        bool capable;
    } cases[] = {
        {"no_token", "", false},
        {"exact_token", "Tavrin-Progression/1", true},
        {"changed_token", "Tavrin-Progression/2", false},
        {"longer_token", "Tavrin-Progression/1 ", false},
    };
    for (const auto& c : cases) {
        ClientHarness h;
        h.Connect();
        h.client.SendInitRequest();
        h.TakeSent();
        h.Receive(RawFrame(accept + c.token));
        EXPECT_EQ(h.client.sequenceStart, morvane::values::AcceptanceSequenceStart(3, 1)) << c.name;
        EXPECT_EQ(h.client.receiveMultiple, 5) << c.name;
        EXPECT_EQ(h.client.sendMultiple, 2) << c.name;
        const std::string sent = h.TakeSent();
        // Skips the two length bytes; the rest is the only frame sent, scrambled with the send
        // multiple just received.
        const System::AnsiString flipped = Client::FlipHighBits(System::AnsiString(sent.substr(2)));
        const std::string plain = ByteScrambler::Unscramble(2, flipped.view());
        std::string payload = B("03 FE 06 FE F2 04");
        if (c.capable) payload += capability;
        // The first three bytes are action, family and counter. The payload after them returns
        // both multiples and the player number, and the capability text comes last.
        EXPECT_EQ(plain.substr(3), payload) << c.name;
        EXPECT_EQ(h.screens, std::vector<std::string>{"pending screen"}) << c.name;
    }
}

TEST(HandshakeTest, AcceptanceClearsTheServerSetsAndAskedForScreensOnlyInTheMenus) {
    ClientHarness h;
    h.mode = ScreenModes::kGame;
    h.Connect();
    // These three stand for what an earlier server left behind. Acceptance has to drop them so
    // that they do not apply to the new one.
    h.client.progressionFlag = 1;
    h.client.idSet = std::set<int>{4};
    h.client.characterOverrides[1] = 2;
    h.Receive(RawFrame(B("FF FF 02 03 01 05 02 F2 04 C3 11 FE")));
    EXPECT_EQ(h.client.progressionFlag, 0);
    // The set goes back to having no value at all, which is not the same as an empty set.
    EXPECT_FALSE(h.client.idSet.has_value());
    EXPECT_TRUE(h.client.characterOverrides.empty());
    EXPECT_TRUE(h.screens.empty());
}

// The flags as they stand when the connection ends, and the screens, boxes and sounds expected in
// exactly this order. Mode 2 is the menus and 3 the game.
struct DisconnectCase {
    const char* name;
    int mode;
    unsigned char accepted, refused, banned, permanent;
    int refusal;  // 1..4, 0 for none
    std::vector<std::string> screens;
};

TEST(HandshakeTest, TheDisconnectTellsWhyTheConnectionEnded) {
    // After an acceptance one reason is shown: a ban or a refusal at connect, otherwise the login
    // refusal, otherwise the plain loss. In the third row both refusals are set and only title109
    // appears. Without an acceptance a refusal and a ban are both shown, and the ban also plays a
    // sound. In the game a lost connection leaves the main menu out and shows a game box, and one
    // that was never accepted shows nothing.
    const DisconnectCase cases[] = {
        {"lost_in_menus", 2, 1, 0, 0, 0, 0, {"main menu", "menu title15|body15"}},
        {"banned_after_acceptance", 2, 1, 0, 1, 0, 0, {"main menu", "menu title12|body12"}},
        {"refused_after_acceptance", 2, 1, 1, 0, 0, 1, {"main menu", "menu title109|body109"}},
        {"login_refusal_1", 2, 1, 0, 0, 0, 1, {"main menu", "menu title13|body13"}},
        {"login_refusal_2", 2, 1, 0, 0, 0, 2, {"main menu", "remember login", "menu title14|body14"}},
        {"login_refusal_3",
         2,
         1,
         0,
         0,
         0,
         3,
         {"main menu",
          "menu Login Refused|Too many account lookups from this connection. Try again in a few minutes."}},
        {"login_refusal_4",
         2,
         1,
         0,
         0,
         0,
         4,
         {"main menu", "menu Server Busy|The server is very busy at this moment. Please try again shortly."}},
        {"lost_in_game", 3, 1, 0, 0, 0, 0, {"game title35|body35"}},
        {"ended_before_acceptance", 2, 0, 0, 0, 0, 0, {"main menu", "menu title18|body18"}},
        {"temporary_ban", 2, 0, 0, 1, 0, 0, {"main menu", "sound 7", "menu title17|body17 30 hours."}},
        {"permanent_ban", 2, 0, 0, 1, 1, 0, {"main menu", "sound 7", "menu title16|body16"}},
        {"refused_and_banned",
         2,
         0,
         1,
         1,
         0,
         0,
         {"main menu", "menu title109|body109", "sound 7", "menu title17|body17 30 hours."}},
        {"not_accepted_in_game", 3, 0, 0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        ClientHarness h;
        h.mode = c.mode;
        h.Connect();
        h.client.accepted = c.accepted;
        h.client.refusedAtConnect = c.refused;
        h.client.banned = c.banned;
        h.client.permanentBan = c.permanent;
        // Set for every row, though it shows only in the text of a temporary ban.
        h.client.banLength = 30;
        // At most one of the four flags is set, and with refusal 0 none is.
        h.client.loginRefusal1 = c.refusal == 1;
        h.client.loginRefusal2 = c.refusal == 2;
        h.client.loginRefusal3 = c.refusal == 3;
        h.client.loginRefusal4 = c.refusal == 4;
        h.client.HandleDisconnect();
        EXPECT_EQ(h.screens, c.screens) << c.name;
        EXPECT_EQ(h.client.accepted, 0) << c.name;
        // The flags are cleared once shown, or the next connection to end would repeat an old
        // reason.
        EXPECT_EQ(h.client.banned, 0) << c.name;
        EXPECT_EQ(h.client.disconnectCount, 1) << c.name;
        EXPECT_FALSE(h.socket.GetActive()) << c.name;
    }
}

TEST(HandshakeTest, AnIncompatibleServerOrAResumeShowsNothingAtTheEnd) {
    ClientHarness incompatible;
    incompatible.Connect();
    // The text for this case appears when the raw reply arrives, so the disconnect adds no second
    // one. The flag is cleared all the same and the socket closed.
    incompatible.client.incompatible = 1;
    incompatible.client.HandleDisconnect();
    EXPECT_TRUE(incompatible.screens.empty());
    EXPECT_EQ(incompatible.client.incompatible, 0);
    EXPECT_FALSE(incompatible.socket.GetActive());

    ClientHarness resumed;
    resumed.Connect();
    // When this returns true the resume takes over: no screen appears and the socket stays open,
    // unlike in an ordinary disconnect.
    resumed.client.Screens().reconnectInstead = [] { return true; };
    resumed.client.HandleDisconnect();
    EXPECT_TRUE(resumed.screens.empty());
    EXPECT_TRUE(resumed.socket.GetActive());
}

}  // namespace
