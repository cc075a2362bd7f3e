/*
 * A placeholder test showing that the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(Skeleton, Runs) { EXPECT_EQ(1, 1); }
