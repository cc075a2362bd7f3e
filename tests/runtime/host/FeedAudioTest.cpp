#include "runtime/host/FeedAudio.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane::host {
namespace {

// The device plays the whole buffer it hands over, so no byte of it may be
// left as it was, whatever the size.
TEST(FeedAudio, WritesEveryByteOfTheRequest) {
    static const int sizes[] = {4096, 4096 * 3 + 8, 4100, 6, 3, 1, 0, 2 * 4096 + 2};
    for (const int size : sizes) {
        std::vector<uint8_t> buffer(static_cast<size_t>(size) + 16, 0xAA);
        FeedAudio(buffer.data(), size);
        for (int i = 0; i < size; ++i) ASSERT_EQ(buffer[static_cast<size_t>(i)], 0) << size << " bytes, at " << i;
        for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xAA) << size << " bytes: wrote past the end at " << i;
    }
}

}  // namespace
}  // namespace morvane::host
