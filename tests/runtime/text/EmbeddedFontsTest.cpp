/*
 * Checks how the runtime font loader walks the program's own resources, using a made-up resource
 * table. The tests build faces in memory, install rows that point at them, run the loader and look
 * in the shared font library. That library outlives a test, so the tests use different face names.
 */
#include "runtime/text/EmbeddedFonts.h"

#include <gtest/gtest.h>

#include "runtime/res/OwnResources.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/FontWriter.h"

namespace morvane::legacy {
namespace {

std::vector<std::uint8_t> Face(const std::string& name) {
    test::FontWriter font(name, 9, false);
    font.Metrics(4, 3, 3, 1, 0);
    return font.Bytes();
}

// The row holds pointers into bytes, so the vector must outlive the load.
res::OwnResource Row(int type, int id, const std::vector<std::uint8_t>& bytes) {
    return {type, id, bytes.data(), bytes.data() + bytes.size()};
}

class EmbeddedFonts : public ::testing::Test {
protected:
    void TearDown() override { res::OwnResources::Install(before_); }
    // Call it once per test: a second call would overwrite before_ with this fixture's own table,
    // and TearDown could not restore the first.
    void Install(const std::vector<res::OwnResource>& rows) {
        rows_ = rows;
        before_ = res::OwnResources::Install(rows_);
    }
    std::vector<res::OwnResource> rows_;
    std::span<const res::OwnResource> before_;
};

TEST_F(EmbeddedFonts, WalksIdsUntilTheFirstMissingOneAndSkipsRejectedFaces) {
    const auto one = Face("Walk One"), three = Face("Walk Three"), five = Face("Walk Five"), other = Face("Walk Other");
    const std::vector<std::uint8_t> broken = {'M', 'V', 'F', 'N', 9};
    // Id 4 exists only under type 201, so the walk over type 200 stops there: 1 and 3 load, 2 is
    // refused, 5 is not reached.
    Install({Row(200, 3, three), Row(201, 4, other), Row(200, 1, one), Row(200, 2, broken), Row(200, 5, five)});
    EXPECT_EQ(LoadEmbeddedRuntimeFonts(), 2);
    const auto& library = text::FontLibrary::Instance();
    EXPECT_NE(library.Find("Walk One", 9, false), nullptr);
    EXPECT_NE(library.Find("Walk Three", 9, false), nullptr);
    EXPECT_EQ(library.Find("Walk Five", 9, false), nullptr);
    EXPECT_EQ(library.Find("Walk Other", 9, false), nullptr);
}

TEST_F(EmbeddedFonts, AnEmptyResourceEndsTheWalk) {
    const auto one = Face("Empty One"), three = Face("Empty Three");
    const std::vector<std::uint8_t> none;
    // Row 2 starts and ends at the same pointer; zero size stops the walk, where a rejected face
    // would not.
    Install({Row(200, 1, one), {200, 2, one.data(), one.data()}, Row(200, 3, three)});
    EXPECT_EQ(LoadEmbeddedRuntimeFonts(), 1);
    EXPECT_EQ(text::FontLibrary::Instance().Find("Empty Three", 9, false), nullptr);
}

TEST_F(EmbeddedFonts, NoResourcesLoadNothing) {
    Install({});
    EXPECT_EQ(LoadEmbeddedRuntimeFonts(), 0);
}

}  // namespace
}  // namespace morvane::legacy
