// The spell-effect table at its edges: listed rows, the gap between them,
// the ids past the end and the vertical offsets.

#include "world/MagicMapper.h"

#include <gtest/gtest.h>

namespace {

// Ids 34, 36, 42, 239, 240 and -1 expect one and the same answer: 4 frames, 2 loops, no layer and
// offset 0. An id without data of its own, even a negative one, must therefore still give a
// playable frame and loop count.
TEST(MagicMapper, FramesLoopsLayersAndOffsetsByEffect) {
    struct Row {
        int effect;
        int frames, loops;
        // These three are read through HasLayer with the indices 0 to 2.
        bool layer1, layer2, layer3;
        int offset;
    };
    const Row rows[] = {
        {0, 4, 2, true, true, true, 0},      {11, 4, 8, false, false, true, 0},   {30, 15, 1, true, false, true, 0},
        {33, 5, 1, true, true, false, 0},    {34, 4, 2, false, false, false, 0},  {36, 4, 2, false, false, false, 0},
        {37, 8, 1, true, false, true, 0},    {39, 8, 1, false, false, true, -32}, {40, 8, 1, true, true, true, -1},
        {41, 8, 1, true, true, true, -3},    {42, 4, 2, false, false, false, 0},  {239, 4, 2, false, false, false, 0},
        {240, 4, 2, false, false, false, 0}, {-1, 4, 2, false, false, false, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MagicMapper::GetFrameCount(row.effect), row.frames) << row.effect;
        EXPECT_EQ(MagicMapper::GetLoopCount(row.effect), row.loops) << row.effect;
        EXPECT_EQ(MagicMapper::HasLayer(row.effect, 0), row.layer1) << row.effect;
        EXPECT_EQ(MagicMapper::HasLayer(row.effect, 1), row.layer2) << row.effect;
        EXPECT_EQ(MagicMapper::HasLayer(row.effect, 2), row.layer3) << row.effect;
        EXPECT_EQ(MagicMapper::GetVerticalOffset(row.effect), row.offset) << row.effect;
    }
    // Effect 0 has all three layers, so false for index 3 can only come from the index lying past
    // the last layer.
    EXPECT_FALSE(MagicMapper::HasLayer(0, 3));
}

}  // namespace
