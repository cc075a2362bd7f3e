/*
 * Checks how packets become bytes on the connection and how bytes become packets again. A frame is
 * a two-digit length followed by a body; normal bodies are scrambled with a multiple and have
 * their high bits flipped, while raw ones start with FF FF. The acceptance reply supplies the
 * multiples, so before it normal requests wait and normal incoming frames are dropped. Most tests
 * connect through the harness, feed it bytes, and compare the sent stream or the packets handed
 * on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/ByteScrambler.h"
#include "net/Client.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/HexBytes.h"

namespace {

using morvane::test::ClientHarness;
using Packet = ClientHarness::Packet;

std::string B(const char* hex) { return morvane::test::HexBytes(hex); }

// The plain bodies of the frames in a sent stream, read back with the
// send multiple.
std::vector<std::string> PlainBodies(const std::string& stream, int multiple) {
    std::vector<std::string> bodies;
    std::size_t at = 0;
    while (at + 2 <= stream.size()) {
        const int length = Client::DecodeLength(System::AnsiString(stream.substr(at, 2)));
        const std::string wire = stream.substr(at + 2, static_cast<std::size_t>(length));
        const System::AnsiString flipped = Client::FlipHighBits(System::AnsiString(wire));
        bodies.push_back(ByteScrambler::Unscramble(multiple, flipped.view()));
        at += 2 + static_cast<std::size_t>(length);
    }
    return bodies;
}

// Acceptance with start 0, client receive multiple 5, send multiple 2,
// player 1000 and answer 4242.
const std::string kAcceptance = B("0D FE FF FF 02 00 00 05 02 F2 04 C3 11 FE");

class FramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection has to be open before anything is sent. Taking the init request out
        // leaves only what the test itself causes in the next TakeSent.
        h.Connect();
        h.client.SendInitRequest();
        h.TakeSent();
    }
    ClientHarness h;
};

TEST_F(FramingTest, TheAcceptanceReplyIsTheWorkedFrame) {
    h.Receive(kAcceptance);
    // The plain body is 02 01 02 03 FE 06 FE F2 04: action 2, family 1, counter 1, then the send
    // multiple 2, the receive multiple 5 and player 1000 sent back as numbers.
    EXPECT_EQ(h.TakeSent(), B("0A FE 82 7E 81 86 82 7E 83 72 84"));
    EXPECT_TRUE(h.packets.empty());
    EXPECT_EQ(h.client.playerId, 1000);
    EXPECT_EQ(h.client.challengeAnswer, 4242);
    EXPECT_EQ(h.client.accepted, 1);
}

TEST_F(FramingTest, TheCounterRunsOneToNineThenZero) {
    h.client.SetConnectionKeys(0, 5, 2);
    for (int i = 0; i < 11; ++i) h.client.SendPacket(1, 3, "x");
    const auto bodies = PlainBodies(h.TakeSent(), 2);
    ASSERT_EQ(bodies.size(), 11u);
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The third byte is the counter plus the start value 0, stored plus one, so it runs from
        // 02 to 0A, drops to 01 and begins again at 02.
        EXPECT_EQ(bodies[i], std::string("\x01\x03", 2) + static_cast<char>(expected[i] + 1) + "x") << i;
    }
}

TEST_F(FramingTest, DroppedRequestsSendNothingAndKeepTheCounter) {
    h.client.SetConnectionKeys(0, 5, 2);
    // Family 256 counts as zero because only its low byte goes into the frame, where a zero would
    // cut the body short.
    static const struct {
        const char* name;
        int action;
        int family;
    } cases[] = {{"family_zero", 1, 0}, {"action_zero", 0, 1}, {"family_low_byte_zero", 1, 256}};
    for (const auto& c : cases) {
        h.client.SendPacket(c.action, c.family, "x");
        EXPECT_TRUE(h.TakeSent().empty()) << c.name;
    }
    h.socket.SetActive(false);
    h.client.SendPacket(1, 1, "x");
    EXPECT_TRUE(h.TakeSent().empty()) << "inactive_socket";
    h.socket.SetActive(true);
    h.client.SendPacket(1, 1, "x");
    const auto bodies = PlainBodies(h.TakeSent(), 2);
    ASSERT_EQ(bodies.size(), 1u);
    // Counter 1 shows that none of the four dropped requests used up a number, which keeps both
    // ends in step.
    EXPECT_EQ(bodies[0][2], '\x02');  // counter 1
}

TEST(EncryptPacketTest, CutsAtZeroScramblesAndFlipsAllBut0x80) {
    // For the first row the run FE 06 FE F2 04, all multiples of 2, is reversed; then the front
    // half fills the even places and the rest fills the odd places from the back, giving 02 FE 01
    // 06 02 FE 03 F2 04 before the flip. 0x80 is left alone because flipping it would make a zero
    // byte.
    static const struct {
        const char* name;
        int multiple;
        std::string plain;
        std::string wire;
    } cases[] = {
        {"worked_body", 2, B("02 01 02 03 FE 06 FE F2 04"), B("82 7E 81 86 82 7E 83 72 84")},
        {"byte_0x80_stays", 255, B("01 02 03 80"), B("81 80 82 83")},
        {"cut_at_first_zero", 255, B("01 02 00 03"), B("81 82")},
        {"empty", 3, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Client::EncryptPacket(c.multiple, System::AnsiString(c.plain)).str(), c.wire) << c.name;
    }
}

TEST_F(FramingTest, APayloadIsSentCutAtItsZeroByte) {
    h.client.SetConnectionKeys(0, 5, 2);
    // The explicit size keeps the zero and "cd" in the input. The length 06 FE then says 5:
    // action, family, counter, "a" and "b".
    h.client.SendPacket(7, 8, System::AnsiString(std::string("ab\0cd", 5)));
    const std::string sent = h.TakeSent();
    EXPECT_EQ(sent.substr(0, 2), B("06 FE"));
    EXPECT_EQ(PlainBodies(sent, 2).at(0), std::string("\x07\x08\x02", 3) + "ab");
}

TEST_F(FramingTest, ABodyTooLongForTwoLengthDigitsIsRefused) {
    h.client.SetConnectionKeys(0, 5, 251);
    // Two digits reach 252 + 252 * 253 = 64008. With action, family and counter in front, 64006
    // characters make 64009 and are refused, while 64005 just fit.
    h.client.SendPacket(1, 1, System::AnsiString(std::string(64006, 'a')));
    EXPECT_TRUE(h.TakeSent().empty());
    h.client.SendPacket(1, 1, System::AnsiString(std::string(64005, 'a')));
    const std::string sent = h.TakeSent();
    ASSERT_EQ(sent.size(), 64010u);
    EXPECT_EQ(sent.substr(0, 2), B("FD FD"));
    EXPECT_EQ(PlainBodies(sent, 251).at(0).substr(0, 3), B("01 01 02"));  // counter 1: the refusal kept it
}

TEST_F(FramingTest, RequestsWithoutAMultipleWaitForTheAcceptance) {
    h.client.SendPacket(9, 5, "w");
    EXPECT_TRUE(h.TakeSent().empty());
    h.Receive(kAcceptance);
    const auto bodies = PlainBodies(h.TakeSent(), 2);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].substr(0, 3), B("02 01 02"));  // the reply first, counter 1
    // The request was made first but carries counter 2, so the number is given out when a request
    // is sent and not when it starts waiting.
    EXPECT_EQ(bodies[1], B("09 05 03") + "w");
}

TEST_F(FramingTest, WaitingRequestsDoNotOutliveTheConnection) {
    h.client.SendPacket(9, 5, "w");
    h.client.HandleDisconnect();
    // The disconnect closed the socket, so it has to be opened again before the second handshake.
    h.socket.SetActive(true);
    h.client.SendInitRequest();
    h.TakeSent();
    h.Receive(kAcceptance);
    EXPECT_EQ(PlainBodies(h.TakeSent(), 2).size(), 1u);
}

struct ReceiveCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<Packet> packets;
    int left;  // bytes buffered after the last read
};

TEST_F(FramingTest, TheReceivePathSplitsUnscramblesAndHandsOn) {
    // Length 5, then the flipped body 08 04 01 FE 0B. Taking the even places forwards and the odd
    // ones backwards gives 08 01 0B FE 04: action 8, family 1 and the payload, with no counter in
    // this direction.
    const std::string ping = B("06 FE 88 84 81 7E 8B");
    const Packet pingPacket{8, 1, B("0B FE 04")};
    // A frame is taken only once all its bytes are there and at least three are buffered, so a
    // lone empty frame stays while one followed by a ping is consumed.
    const ReceiveCase cases[] = {
        {"worked_ping", {ping}, {pingPacket}, 0},
        {"two_frames_in_one_read", {ping + ping}, {pingPacket, pingPacket}, 0},
        {"frame_split_over_reads", {ping.substr(0, 4), ping.substr(4)}, {pingPacket}, 0},
        {"partial_frame_waits", {ping.substr(0, 5)}, {}, 5},
        {"raw_frame_is_not_a_packet", {B("04 FE FF FF 63") + ping}, {pingPacket}, 0},
        {"one_byte_body_is_dropped", {B("02 FE 81") + ping}, {pingPacket}, 0},
        {"length_00_xx_reads_zero", {B("00 05") + ping}, {pingPacket}, 0},
        {"empty_body_waits_for_a_third_byte", {B("01 FE")}, {}, 2},
    };
    for (const auto& c : cases) {
        ClientHarness fresh;
        fresh.Connect();
        fresh.client.SetConnectionKeys(0, 5, 2);
        int left = -1;
        for (const auto& r : c.reads) left = fresh.Receive(r);
        EXPECT_EQ(fresh.packets, c.packets) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(static_cast<int>(fresh.client.ReceiveBuffer().size()), c.left) << c.name;
    }
}

TEST_F(FramingTest, NormalFramesBeforeAMultipleAreDropped) {
    const std::string ping = B("06 FE 88 84 81 7E 8B");
    // The result 0 shows that the frames were consumed and not kept for later, unlike waiting
    // requests.
    EXPECT_EQ(h.Receive(ping + ping), 0);
    EXPECT_TRUE(h.packets.empty());
}

TEST_F(FramingTest, FourHundredThousandBufferedBytesKeepTheConnection) {
    // Raw frames of the longest body, which the path takes and ignores.
    std::string frame = B("FD FD FF FF 63") + std::string(64005, '\x01');
    std::string stream;
    while (stream.size() < 400001) stream += frame;
    // Six whole frames of 64010 bytes fit in here and would leave 15940, so the limit counts what
    // is buffered before frames are taken out.
    h.Receive(stream.substr(0, 400000));
    EXPECT_TRUE(h.socket.GetActive());

    ClientHarness over;
    over.Connect();
    over.Receive(stream.substr(0, 400001));
    EXPECT_FALSE(over.socket.GetActive());
    EXPECT_TRUE(over.client.ReceiveBuffer().empty());
}

TEST_F(FramingTest, AFrameWhoseHandlerThrowsIsNotHandedOnAgain) {
    h.client.SetConnectionKeys(0, 5, 2);
    const std::string ping = B("06 FE 88 84 81 7E 8B");
    int calls = 0;
    h.client.PacketHandOff = [&](int, int, const System::AnsiString&) {
        if (++calls == 1) throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(h.Receive(ping + ping), std::runtime_error);
    EXPECT_EQ(calls, 1);
    // No new bytes are needed: the second ping was still buffered, and the failed one had left the
    // buffer before its handler ran.
    h.Receive("");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(h.client.ReceiveBuffer().empty());
}

TEST_F(FramingTest, AHandlerThatEndsTheConnectionStopsTheLoop) {
    h.client.SetConnectionKeys(0, 5, 2);
    const std::string ping = B("06 FE 88 84 81 7E 8B");
    int calls = 0;
    h.client.PacketHandOff = [&](int, int, const System::AnsiString&) {
        ++calls;
        // This empties the buffer while the receive loop is still running, so the loop has to look
        // at it again after each hand-off.
        h.client.HandleDisconnect();
    };
    h.Receive(ping + ping + ping);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.client.ReceiveBuffer().empty());
}

TEST_F(FramingTest, ANewConnectionStartsWithAnEmptyBuffer) {
    h.Receive(B("06 FE 88"));
    ASSERT_FALSE(h.client.ReceiveBuffer().empty());
    // The three old bytes would otherwise be read as the start of the new connection's first
    // frame.
    h.client.SendInitRequest();
    EXPECT_TRUE(h.client.ReceiveBuffer().empty());
}

}  // namespace
