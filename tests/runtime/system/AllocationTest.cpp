#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// Sanitizers stop the program on an impossible request instead of letting
// the C allocator return null, so the exhaustion paths run in plain builds only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Members the constructor leaves unset: game classes rely on reading zero.
struct Unset {
    Unset() {}
    int number;
    char text[64];
    void* pointer;
};

struct alignas(64) Aligned {
    Aligned() {}
    unsigned char bytes[192];
};

template <typename T>
bool AllZero(const T& value) {
    unsigned char zero[sizeof(T)] = {};
    return std::memcmp(&value, zero, sizeof(T)) == 0;
}

TEST(Allocation, EveryFormZeroFills) {
    // Dirty the heap first so a zero can only come from the operator.
    for (int i = 0; i < 64; ++i) {
        auto* junk = new unsigned char[sizeof(Unset)];
        std::memset(junk, 0xA5, sizeof(Unset));
        delete[] junk;
        auto* junkAligned = new Aligned;
        std::memset(junkAligned->bytes, 0xA5, sizeof junkAligned->bytes);
        delete junkAligned;
    }
    auto* one = new Unset;
    EXPECT_TRUE(AllZero(*one));
    delete one;

    auto* many = new Unset[4];
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AllZero(many[i]));
    delete[] many;

    auto* quiet = new (std::nothrow) Unset;
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(AllZero(*quiet));
    delete quiet;

    auto* aligned = new Aligned;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    EXPECT_TRUE(AllZero(*aligned));
    delete aligned;

    auto* alignedMany = new (std::nothrow) Aligned[3];
    ASSERT_NE(alignedMany, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(AllZero(alignedMany[i]));
    delete[] alignedMany;
}

TEST(Allocation, ZeroBytesStillGivesABlock) {
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    ::operator delete(a);
    ::operator delete(b);
}

TEST(Allocation, ExhaustionReportsAndThrows) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator aborts instead";
    testing::internal::CaptureStderr();
    // Far beyond any address space, so the C allocator refuses at once.
    const std::size_t huge = static_cast<std::size_t>(1) << 62;
    EXPECT_THROW((void)::operator new(huge), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("morvane: allocation of 4611686018427387904 bytes failed\n"), std::string::npos) << err;
}

TEST(Allocation, NewHandlerIsCalledUntilItGivesUp) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator aborts instead";
    static int calls = 0;
    calls = 0;
    std::set_new_handler([] {
        if (++calls == 3) std::set_new_handler(nullptr);
    });
    testing::internal::CaptureStderr();
    EXPECT_THROW((void)::operator new(static_cast<std::size_t>(1) << 62), std::bad_alloc);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 3);
}

}  // namespace
