// The number codec and percent text the handlers share, the drop of a packet
// whose handler reads past its end, and the gates that read state when a
// packet arrives.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/pub/ItemValues.h"
#include "dispatch/HandledPairs.h"
#include "dispatch/PacketProcessor.h"
#include "dispatch/PacketTable.h"
#include "runtime/ProjectValues.h"
#include "tests/dispatch/DispatchForm.h"
#include "windows/BookController.h"

namespace {

using morvane::test::Bytes;
using morvane::test::DispatchForm;
using System::AnsiString;

// Each byte less one is a digit in base 253, lowest first, so {1, 2} is 0 + 1 * 253. Byte 254 ends
// the number and bytes after the fourth are ignored. Four digits of 252 make 4097152080, which
// does not fit a signed 32-bit int and comes out as -197815216.
TEST(DispatchChain, DecodeNumberReadsDigitsUpToPadAndFourPlaces) {
    const struct {
        const char* name;
        std::string field;
        int expected;
    } cases[] = {
        {"empty", "", 0},
        {"pad_alone", Bytes({254}), 0},
        {"pad_ends_the_number", Bytes({2, 254, 5}), 1},
        {"second_place", Bytes({1, 2}), 253},
        {"largest_wraps_negative", Bytes({253, 253, 253, 253}), -197815216},
        {"fifth_place_adds_nothing", Bytes({2, 1, 1, 1, 9}), 1},
        {"zero_byte_is_minus_one", Bytes({0}), -1},
        {"separator_byte_is_254", Bytes({255}), 254},
    };
    for (const auto& c : cases) EXPECT_EQ(PacketProcessor::DecodeNumber(AnsiString(c.field)), c.expected) << c.name;
}

// Width is a minimum, filled up with byte 254. 300 is 47 + 1 * 253, giving bytes 48 and 2 and then
// two pads, while 253 asked for in one byte still takes two. The pad ends decoding, so padded
// numbers read back unchanged.
TEST(DispatchChain, EncodeNumberPadsToWidthAndNeverCuts) {
    const struct {
        unsigned int value;
        int width;
        std::string expected;
    } cases[] = {
        {0, 2, Bytes({1, 254})},
        {253, 1, Bytes({1, 2})},
        {64008, 2, Bytes({253, 253})},
        {300, 4, Bytes({48, 2, 254, 254})},
        {5, 0, Bytes({6})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PacketProcessor::EncodeNumber(c.value, c.width).str(), c.expected) << c.value << "/" << c.width;
        EXPECT_EQ(PacketProcessor::DecodeNumber(PacketProcessor::EncodeNumber(c.value, c.width)),
                  static_cast<int>(c.value));
    }
}

// The value is in hundredths of a percent. Only zeros at the end of the fraction go: 1230 gives
// 12.3, 1205 keeps its inner zero and 10000 keeps those before the point.
TEST(DispatchChain, FormatPercentDropsTrailingZeros) {
    const struct {
        int value;
        const char* expected;
    } cases[] = {
        {0, "0%"},        {5, "0.05%"},    {50, "0.5%"},     {1200, "12%"},
        {1234, "12.34%"}, {1230, "12.3%"}, {1205, "12.05%"}, {10000, "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(PacketProcessor::FormatPercent(c.value).str(), c.expected) << c.value;
}

// --- a handler that reads past the end ------------------------------------

std::vector<std::string>& Reached() {
    // Handlers are plain functions with no object to write to, so they share this list. It
    // outlives a test, which is why its users clear it first.
    static std::vector<std::string> reached;
    return reached;
}

// The string counts from 1, so index 5 is the fifth byte: "ab" stops the handler at the read and
// "abcde" lets it finish.
void ReadsFifthByte(PacketProcessor&, morvane::net::PacketPair, const AnsiString& payload) {
    Reached().push_back("before");
    (void)payload[5];
    Reached().push_back("after");
}
// Fails for a reason other than a short payload, to show that such an exception is dropped in the
// same way.
void Throws(PacketProcessor&, morvane::net::PacketPair, const AnsiString&) { throw std::runtime_error("x"); }
void Records(PacketProcessor&, morvane::net::PacketPair, const AnsiString& payload) {
    Reached().push_back("next " + payload.str());
}

// Rows give family and then action, while DispatchPacket takes the action first, so
// DispatchPacket(1, 9, ...) reaches row {9, 1}.
const HandledPair kCutRows[] = {
    {{9, 1}, "ReadsFifthByte", &ReadsFifthByte},
    {{9, 2}, "Records", &Records},
    {{9, 3}, "Throws", &Throws},
};

TEST(DispatchChain, ACutPacketIsDroppedWithOneLineAndTheNextIsHandled) {
    morvane::test::HeadlessForm form;
    const PacketTable table(kCutRows);
    PacketProcessor processor(table);
    Reached().clear();
    testing::internal::CaptureStderr();
    processor.DispatchPacket(1, 9, AnsiString("ab"));
    processor.DispatchPacket(1, 9, AnsiString("abc"));
    processor.DispatchPacket(3, 9, AnsiString(""));
    processor.DispatchPacket(2, 9, AnsiString("ok"));
    const std::string err = testing::internal::GetCapturedStderr();
    // Effects made before the cut stay; nothing after it runs, and each
    // packet reaches its handler once.
    EXPECT_EQ(Reached(), (std::vector<std::string>{"before", "before", "next ok"}));
    // Three drops inside the rate limit's interval make one line.
    EXPECT_EQ(err, "Morvane: dropped malformed packet 9/1 (2 bytes)\n");
    // The counters tell the drops apart: the first was written and the two that followed within
    // the interval were only counted.
    EXPECT_EQ(processor.MalformedLines(), 1);
    EXPECT_EQ(processor.MalformedSilenced(), 2);
    // Once the interval has passed the next drop has its line again.
    testing::internal::CaptureStderr();
    // One millisecond short of the interval the drop of "x" stays silent. The next millisecond
    // completes it, and "xy" gets the line, so a silenced drop does not start the interval again.
    // The byte count in the text tells which of the two was written.
    form.Host().Advance(morvane::values::kMalformedPacketLineMs - 1);
    processor.DispatchPacket(3, 9, AnsiString("x"));
    form.Host().Advance(1);
    processor.DispatchPacket(3, 9, AnsiString("xy"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Morvane: dropped malformed packet 9/3 (2 bytes)\n");
    processor.DispatchPacket(1, 9, AnsiString("abcde"));
    EXPECT_EQ(Reached().back(), "after");
}

// --- gates ----------------------------------------------------------------

void Gated(PacketProcessor&, morvane::net::PacketPair pair, const AnsiString&) { Reached().push_back(pair.Text()); }

// These rows all lead to one recording handler, so whether a packet arrives depends on the gate
// before it and not on what a real handler would do.
const HandledPair kGatedRows[] = {
    {{5, 3}, "WorldEntry", &Gated}, {{5, 240}, "Map", &Gated}, {{5, 241}, "Items", &Gated},
    {{5, 244}, "Classes", &Gated},  {{51, 3}, "Book", &Gated}, {{53, 3}, "Progression", &Gated},
    {{53, 220}, "Switch", &Gated},
};

// The cases run in order on one form and each inherits the state left by those before it, so an
// empty set function means "as it was". Moving a row changes what it tests.
TEST(DispatchChain, GatesReadTheStateWhenThePacketArrives) {
    DispatchForm f;
    ItemValues items("./pub/", 0);
    f.form->ItemValues = &items;
    const PacketTable table(kGatedRows);
    PacketProcessor processor(table);
    // Clears the list first, so anything in it afterwards came from this one packet.
    const auto reaches = [&](int family, int action) {
        Reached().clear();
        processor.DispatchPacket(action, family, AnsiString("\x02"));
        return !Reached().empty();
    };
    const auto mode = [&](int m) { f.Flow().SetScreenMode(m); };
    const struct {
        const char* name;
        std::function<void()> set;
        int family, action;
        bool reached;
    } cases[] = {
        {"entry_reply_in_menus", [&] { mode(AnimationController::kMenus); }, 5, 3, true},
        {"map_in_menus", [] {}, 5, 240, true},
        {"item_part_in_menus_not_waiting", [] {}, 5, 241, false},
        {"item_part_in_menus_waiting", [&] { items.download.needed = true; }, 5, 241, true},
        {"class_part_with_only_items_waiting", [] {}, 5, 244, false},
        {"item_part_in_game",
         [&] {
             items.download.needed = false;
             mode(AnimationController::kGame);
         },
         5, 241, true},
        {"book_closed", [] {}, 51, 3, true},
        {"book_open", [&] { f.Flow().book->open = 1; }, 51, 3, false},
        {"book_closed_again", [&] { f.Flow().book->open = 0; }, 51, 3, true},
        {"progression_before_switch", [] {}, 53, 3, false},
        {"switch_itself", [] {}, 53, 220, true},
        {"progression_switched_on", [&] { f.Connection().progressionFlag = 1; }, 53, 3, true},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_EQ(reaches(c.family, c.action), c.reached) << c.name;
    }
    // The item set is a local that is destroyed before the form, so the form's pointer must be
    // cleared while both still exist.
    f.form->ItemValues = nullptr;
}

// The rows share one form and their order matters: the first opens the family, zero closes it
// again, and the last two start closed and must leave it so.
TEST(DispatchChain, TheProgressionSwitchOpensFamily53OnlyForTheNumberOne) {
    DispatchForm f;
    const std::string progression(24, '\x02');
    const struct {
        const char* name;
        std::string switchPayload;
        bool applied;
    } cases[] = {
        {"number_one", Bytes({2}), true},
        {"number_zero", Bytes({1}), false},
        {"two_bytes", Bytes({2, 2}), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // A marker that the payload of 2-bytes cannot produce, put back each round so that an
        // earlier success is not mistaken for a new one.
        f.Panels().status->level = -5;
        f.Send(53, 220, c.switchPayload);
        f.Send(53, 3, progression);
        EXPECT_EQ(f.Panels().status->level != -5, c.applied) << c.name;
    }
}

// Looks at the raw bytes written and not at parsed frames, so even an incomplete frame would be
// noticed.
TEST(DispatchChain, UnlistedPairsChangeNothingAndSendNothing) {
    DispatchForm f;
    const int pairs[][2] = {{0, 1}, {10, 1}, {201, 0}, {250, 3}, {1, 7}};
    for (const auto& p : pairs) f.Send(p[0], p[1], Bytes({2, 2, 2}));
    EXPECT_TRUE(f.form.Link().sent.empty());
    EXPECT_EQ(f.Menu().messageBoxOpen, 0);
}

}  // namespace
