/*
 * Checks the reader that finds resources by type and id inside a Windows PE image. PeWriter builds
 * a small valid image and can report where its headers and tables lie, so that tests can overwrite
 * single fields. Parsing happens in the constructor and leaves a code in Error, after which Ids
 * lists and Find fetches. Damage to the headers or the directory tree fails the whole image, while
 * a bad data range makes just that resource empty.
 */
#include "runtime/res/PeResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/support/DibWriter.h"
#include "tests/support/PeWriter.h"

namespace morvane::res {
namespace {

using test::PeLayout;
using test::PeWriter;

std::vector<std::uint8_t> Blob(std::initializer_list<std::uint8_t> bytes) { return bytes; }

void Poke32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Poke16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Reads the value low byte first. The tests use it to follow the offsets inside the resource tree.
std::uint32_t Peek32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

class PeResourcesMagic : public ::testing::TestWithParam<std::uint16_t> {};

// The ids go in as 30, 4, 65535 and must be listed in rising order, up to the largest 16-bit
// value. Id 30 exists under type 2 alone, so asking for it under type 200 finds nothing.
TEST_P(PeResourcesMagic, ListsAndFindsResourcesOfEitherImageKind) {
    PeWriter w;
    w.AddBitmap(30, Blob({1, 2, 3}))
        .AddBitmap(4, Blob({9}))
        .AddResource(200, 1, Blob({7, 7}))
        .AddBitmap(65535, Blob({5, 6}));
    const PeResources pe(w.Write(GetParam()));
    ASSERT_EQ(pe.Error(), PeError::Ok);
    EXPECT_EQ(pe.Ids(2), (std::vector<std::uint16_t>{4, 30, 65535}));
    EXPECT_EQ(pe.Ids(200), (std::vector<std::uint16_t>{1}));
    EXPECT_TRUE(pe.Ids(3).empty());

    const ResourceView v = pe.Find(2, 30);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(std::vector<std::uint8_t>(v.data, v.data + v.size), Blob({1, 2, 3}));
    EXPECT_TRUE(pe.Find(2, 31).empty());
    EXPECT_TRUE(pe.Find(200, 30).empty());
}

INSTANTIATE_TEST_SUITE_P(Magic, PeResourcesMagic, ::testing::Values(PeWriter::kPe32, PeWriter::kPe32Plus));

// Both entries with id 3 stay in the list, and Find returns the bytes of the one added first.
TEST(PeResources, DuplicateIdsAreKeptAndFindTakesTheFirst) {
    PeWriter w;
    w.AddBitmap(3, Blob({1})).AddBitmap(3, Blob({2})).AddBitmap(1, Blob({0}));
    const PeResources pe(w.Write());
    ASSERT_EQ(pe.Error(), PeError::Ok);
    EXPECT_EQ(pe.Ids(2), (std::vector<std::uint16_t>{1, 3, 3}));
    EXPECT_EQ(pe.Find(2, 3).data[0], 1);
}

TEST(PeResources, NamedEntriesAreSkipped) {
    PeWriter w;
    w.AddNamedResource(2, "SEVEN", Blob({1})).AddBitmap(8, Blob({2}));
    const PeResources pe(w.Write());
    ASSERT_EQ(pe.Error(), PeError::Ok);
    EXPECT_EQ(pe.Ids(2), (std::vector<std::uint16_t>{8}));
    // A skipped name must not turn up as id 0 either.
    EXPECT_TRUE(pe.Find(2, 0).empty());
}

// Each row damages a valid one-bitmap image and names the result.
struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, const PeLayout&)> apply;
    PeError expected;
};

// The fixed offsets fit a PE32 image, whose resource entry takes bytes 112 to 119 of the optional
// header. A header size of 119 is thus one byte short of it. A PE offset 23 bytes before the end
// leaves one byte too few for signature and file header. In the resource tree a directory is 16
// bytes followed by 8-byte entries, and the top bit of an entry's offset marks a subdirectory. The
// value 0x80000000 therefore leads from the root back to itself.
const Damage kDamages[] = {
    {"Intact", [](auto&, const auto&) {}, PeError::Ok},
    {"SixtyThreeBytes", [](auto& b, const auto&) { b.resize(63); }, PeError::TooSmall},
    {"ZmSignature",
     [](auto& b, const auto&) {
         b[0] = 'Z';
         b[1] = 'M';
     },
     PeError::NoMzHeader},
    {"PeOffsetPastEnd", [](auto& b, const auto&) { Poke32(b, 60, 0xFFFFFFF0u); }, PeError::NoPeHeader},
    {"PeOffsetNearEnd", [](auto& b, const auto&) { Poke32(b, 60, static_cast<std::uint32_t>(b.size() - 23)); },
     PeError::NoPeHeader},
    {"WrongPeSignature", [](auto& b, const auto& l) { b[l.peHeader + 1] = 'X'; }, PeError::NoPeHeader},
    {"OptionalHeaderOfOneByte", [](auto& b, const auto& l) { Poke16(b, l.peHeader + 20, 1); },
     PeError::UnsupportedOptionalHeader},
    {"RomMagic", [](auto& b, const auto& l) { Poke16(b, l.optionalHeader, 0x107); },
     PeError::UnsupportedOptionalHeader},
    {"OptionalHeaderPastEnd", [](auto& b, const auto& l) { b.resize(l.optionalHeader + 100); },
     PeError::UnsupportedOptionalHeader},
    {"OptionalHeaderWithoutResourceEntry", [](auto& b, const auto& l) { Poke16(b, l.peHeader + 20, 119); },
     PeError::NoResourceDirectory},
    {"TooManySections", [](auto& b, const auto& l) { Poke16(b, l.peHeader + 6, 0xFFFF); }, PeError::NoPeHeader},
    {"ResourceSizeZero", [](auto& b, const auto& l) { Poke32(b, l.optionalHeader + 116, 0); },
     PeError::NoResourceDirectory},
    {"ResourceAddressZero", [](auto& b, const auto& l) { Poke32(b, l.optionalHeader + 112, 0); },
     PeError::NoResourceDirectory},
    {"ResourceAddressUnmapped", [](auto& b, const auto& l) { Poke32(b, l.optionalHeader + 112, 0x900000); },
     PeError::NoResourceDirectory},
    {"SectionRawOffsetPastEnd", [](auto& b, const auto& l) { Poke32(b, l.sectionTable + 20, 0xFFFFFF00u); },
     PeError::NoResourceDirectory},
    {"TypeEntryPointsAtData", [](auto& b, const auto& l) { b[l.resourceDirectory + 16 + 7] &= 0x7F; },
     PeError::CorruptResourceDirectory},
    {"TypeEntryPastDirectory", [](auto& b, const auto& l) { Poke32(b, l.resourceDirectory + 20, 0x80FFFFF0u); },
     PeError::CorruptResourceDirectory},
    {"TypeEntryPointsAtRoot", [](auto& b, const auto& l) { Poke32(b, l.resourceDirectory + 20, 0x80000000u); },
     PeError::CorruptResourceDirectory},
    {"TooManyRootEntries", [](auto& b, const auto& l) { Poke16(b, l.resourceDirectory + 14, 0xFFFF); },
     PeError::CorruptResourceDirectory},
    {"DirectoryCutShort", [](auto& b, const auto& l) { Poke32(b, l.optionalHeader + 116, 20); },
     PeError::CorruptResourceDirectory},
    {"LanguageEntryIsSubdirectory",
     [](auto& b, const auto& l) {
         // The way down is type, id, language. The first entry's offset is at 16 + 4 = 20 in each
         // directory, counted from the start of the resource directory once the top bit is masked
         // off.
         const std::size_t typeDir = l.resourceDirectory + (Peek32(b, l.resourceDirectory + 20) & 0x7FFFFFFF);
         const std::size_t langDir = l.resourceDirectory + (Peek32(b, typeDir + 20) & 0x7FFFFFFF);
         // Byte 23 is the high byte of that offset. Setting its top bit claims a fourth level
         // where the data entry belongs.
         b[langDir + 23] |= 0x80;
     },
     PeError::CorruptResourceDirectory},
    {"DataEntryPastDirectory",
     [](auto& b, const auto& l) {
         const std::size_t typeDir = l.resourceDirectory + (Peek32(b, l.resourceDirectory + 20) & 0x7FFFFFFF);
         const std::size_t langDir = l.resourceDirectory + (Peek32(b, typeDir + 20) & 0x7FFFFFFF);
         // The top bit is clear, so this still reads as a data entry, but one far beyond the
         // directory.
         Poke32(b, langDir + 20, 0x7FFFFFF8u);
     },
     PeError::CorruptResourceDirectory},
};

class PeResourcesDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PeResourcesDamage, GivesItsError) {
    PeWriter w;
    w.AddBitmap(1, test::DibWriter(2, 2, 24).Packed());
    PeLayout layout;
    // Must stay PE32, because the damage rows use that kind's offsets.
    std::vector<std::uint8_t> bytes = w.Write(PeWriter::kPe32, &layout);
    GetParam().apply(bytes, layout);
    const PeResources pe(std::move(bytes));
    EXPECT_EQ(pe.Error(), GetParam().expected) << DescribePeError(pe.Error());
}

INSTANTIATE_TEST_SUITE_P(Rows, PeResourcesDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The directory tree stays intact here, so the image loads and both ids are listed. The bad ranges
// show up only when Find is asked for the bytes.
TEST(PeResources, FindRefusesDataOutsideTheImage) {
    PeWriter w;
    w.AddBitmap(1, Blob({1, 2, 3, 4})).AddBitmap(2, Blob({5}));
    PeLayout l;
    std::vector<std::uint8_t> b = w.Write(PeWriter::kPe32, &l);
    const std::size_t typeDir = l.resourceDirectory + (Peek32(b, l.resourceDirectory + 20) & 0x7FFFFFFF);
    // Gives the file offset of the data entry of the bitmap at position i. Entries of the id
    // directory are 8 bytes apart, and a data entry holds the address first and the size 4 bytes
    // later.
    const auto dataEntry = [&](int i) {
        const std::size_t langDir = l.resourceDirectory + (Peek32(b, typeDir + 20 + 8 * i) & 0x7FFFFFFF);
        return l.resourceDirectory + Peek32(b, langDir + 20);
    };
    Poke32(b, dataEntry(0) + 4, 0xFFFFFFFFu);  // size runs past the end
    Poke32(b, dataEntry(1), 0x00800000u);      // address no section maps
    const PeResources pe(std::move(b));
    ASSERT_EQ(pe.Error(), PeError::Ok);
    EXPECT_EQ(pe.Ids(2), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_TRUE(pe.Find(2, 1).empty());
    EXPECT_TRUE(pe.Find(2, 2).empty());
}

TEST(PeResources, ASharedSubdirectoryIsCorrupt) {
    // Two id entries naming one language directory: a damaged tree that
    // could otherwise list the same resource without end.
    PeWriter w;
    w.AddBitmap(1, Blob({1})).AddBitmap(2, Blob({2}));
    PeLayout l;
    std::vector<std::uint8_t> b = w.Write(PeWriter::kPe32, &l);
    const std::size_t typeDir = l.resourceDirectory + (Peek32(b, l.resourceDirectory + 20) & 0x7FFFFFFF);
    // The offset of the second id entry is at 16 + 8 + 4 = 28. It receives the first entry's
    // offset, so both lead to the same directory.
    Poke32(b, typeDir + 28, Peek32(b, typeDir + 20));
    EXPECT_EQ(PeResources(std::move(b)).Error(), PeError::CorruptResourceDirectory);
}

TEST(PeResources, DescribesEveryError) {
    // The numbers are the enumerators' values, so a new PeError needs its row here. Values on
    // either side of the range, 7 and -1, must give the fallback text.
    const std::pair<int, const char*> rows[] = {
        {0, "ok"},
        {1, "file too small for a PE image"},
        {2, "no MZ header"},
        {3, "no PE header"},
        {4, "unsupported optional header"},
        {5, "no resource directory"},
        {6, "corrupt resource directory"},
        {7, "unknown error"},
        {-1, "unknown error"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_STREQ(DescribePeError(static_cast<PeError>(value)), text) << value;
    }
}

}  // namespace
}  // namespace morvane::res
