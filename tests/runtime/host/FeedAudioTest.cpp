#include "runtime/host/FeedAudio.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane::host {
namespace {

// The sizes of the pulls since the last Reset; every sample it hands out is
// 0x0101, so its bytes show where the source's sound landed.
struct Recorder {
    static inline std::vector<size_t> pulls;
    static void Pull(std::span<int16_t> samples) {
        pulls.push_back(samples.size());
        for (int16_t& s : samples) {
            EXPECT_EQ(s, 0) << "the source is handed a dirty buffer";
            s = 0x0101;
        }
    }
};

// The device plays the whole buffer it hands over, so no byte of it may be
// left as it was, whatever the size.
TEST(FeedAudio, WritesEveryByteOfTheRequest) {
    static const int sizes[] = {4096, 4096 * 3 + 8, 4100, 6, 3, 1, 0, 2 * 4096 + 2};
    for (const int size : sizes) {
        std::vector<uint8_t> buffer(static_cast<size_t>(size) + 16, 0xAA);
        FeedAudio(buffer.data(), size, nullptr);
        for (int i = 0; i < size; ++i) ASSERT_EQ(buffer[static_cast<size_t>(i)], 0) << size << " bytes, at " << i;
        for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xAA) << size << " bytes: wrote past the end at " << i;
    }
}

// The source fills whole frames in chunks of at most 1024; the odd tail is
// silence it never sees.
TEST(FeedAudio, PullsTheSourceInChunksOfWholeFrames) {
    struct Case {
        const char* name;
        int bytes;
        std::vector<size_t> pulls;  // samples per pull
    };
    const Case cases[] = {
        {"one_full_chunk", 4096, {2048}},
        {"chunks_then_a_short_one", 4096 * 2 + 40, {2048, 2048, 20}},
        {"tail_of_three_bytes", 4096 + 3, {2048}},
        {"less_than_a_frame", 3, {}},
    };
    for (const Case& c : cases) {
        Recorder::pulls.clear();
        std::vector<uint8_t> buffer(static_cast<size_t>(c.bytes), 0xAA);
        FeedAudio(buffer.data(), c.bytes, Recorder::Pull);
        EXPECT_EQ(Recorder::pulls, c.pulls) << c.name;
        const int sounding = c.bytes / 4 * 4;
        for (int i = 0; i < c.bytes; ++i)
            ASSERT_EQ(buffer[static_cast<size_t>(i)], i < sounding ? 0x01 : 0x00) << c.name << " at " << i;
    }
}

}  // namespace
}  // namespace morvane::host
