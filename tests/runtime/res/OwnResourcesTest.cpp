/*
 * Checks the lookup of resources in a table of pointers that is installed for the whole process.
 * Install swaps the table and returns the previous one, so the test can put it back when done.
 */
#include "runtime/res/OwnResources.h"

#include <gtest/gtest.h>

namespace morvane::res {
namespace {

const unsigned char kFont[] = "MVFN-ish";
const unsigned char kBank[] = {'R', 'I', 'F', 'F'};

TEST(OwnResources, FindsByTypeAndIdInTheInstalledTable) {
    // The end pointer is one past the last byte: kFont + 8 leaves out the literal's closing zero.
    static const OwnResource table[] = {
        {200, 1, kFont, kFont + 8}, {201, 1, kBank, kBank + 4}, {200, 2, kFont, kFont},  // empty
        {200, 3, nullptr, nullptr},                                                      // no bytes at all
        {200, 1, kBank, kBank + 4},  // a second row of the same key is never seen
    };
    const std::span<const OwnResource> before = OwnResources::Install(table);
    EXPECT_EQ(OwnResources::Find(200, 1).data, kFont);
    EXPECT_EQ(OwnResources::Find(200, 1).size, 8u);
    EXPECT_EQ(OwnResources::Find(201, 1).data, kBank);
    EXPECT_EQ(OwnResources::Find(201, 1).size, 4u);
    EXPECT_EQ(OwnResources::Find(200, 2).size, 0u);
    EXPECT_EQ(OwnResources::Find(200, 3).data, nullptr);
    EXPECT_EQ(OwnResources::Find(201, 2).data, nullptr);
    // Type and id are swapped here, which must not match.
    EXPECT_EQ(OwnResources::Find(1, 200).data, nullptr);
    // Putting the old table back returns the test's own, with its five rows.
    EXPECT_EQ(OwnResources::Install(before).size(), 5u);
    EXPECT_EQ(OwnResources::Find(201, 1).data, nullptr);
}

}  // namespace
}  // namespace morvane::res
