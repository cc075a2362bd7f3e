/*
 * Builds small sound banks in memory, loads them and checks what the loader makes of whole,
 * damaged and cut-off input. LayeredBank is the common starting point: some tests read its regions
 * directly, while the table of broken banks overwrites single fields in its bytes or writes a
 * faulty bank from scratch. A damaged bank is either refused as a whole, giving null, or loaded
 * without the zones that cannot be played. The last test loads a real bank and is skipped where
 * that is not installed.
 */
#include "audio/synth/SoundFontBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/SoundFontWriter.h"

namespace morvane::audio::synth {
namespace {

using morvane::test::SfAmount;
using morvane::test::SfGen;
using morvane::test::SfRange;
using morvane::test::SoundFontWriter;
using Bytes = std::vector<uint8_t>;

// Frame i holds i * 100, so a value read back tells which frame it came from. The values fit 16
// bits up to frame 327 (32700), which bounds n at 328.
SoundFontWriter::Sample Ramp(std::size_t n) {
    SoundFontWriter::Sample s;
    for (std::size_t i = 0; i < n; ++i) s.data.push_back(static_cast<int16_t>(i * 100));
    return s;
}

// An instrument with a global zone and two zones in reverse key order, under
// a preset with a global zone and a local zone of its own.
Bytes LayeredBank() {
    SoundFontWriter w;
    // Samples are numbered in the order they are added: a is 0 with 100 frames, b is 1 with 200.
    // The tests tell the two apart by number and length.
    int a = w.AddSample(Ramp(100));
    int b = w.AddSample(Ramp(200));
    int inst = w.AddInstrument({
        {SfAmount(kInitialAttenuation, 100)},  // global
        {SfRange(kKeyRange, 60, 127), SfAmount(kPan, 200), {kSampleId, uint16_t(b)}},
        {SfRange(kKeyRange, 0, 59), {kSampleId, uint16_t(a)}},
    });
    w.AddPreset(0, 5,
                {
                    {SfAmount(kCoarseTune, 2)},  // global
                    {SfRange(kKeyRange, 50, 70),
                     SfAmount(kInitialAttenuation, 50),
                     SfAmount(kSampleModes, 1),
                     {kInstrument, uint16_t(inst)}},
                });
    return w.Bytes();
}

TEST(SoundFontBankTest, RegionsKeepZoneOrderAndAddPresetAmounts) {
    auto bank = SoundFontBank::Load(LayeredBank());
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->presets.size(), 1u);
    const SoundFontPreset& p = bank->presets[0];
    EXPECT_EQ(p.program, 5);
    ASSERT_EQ(p.regions.size(), 2u);
    // File order, not key order: the high zone comes first.
    EXPECT_EQ(p.regions[0].sample, 1u);
    EXPECT_EQ(p.regions[0].loKey, 60);
    EXPECT_EQ(p.regions[0].hiKey, 70);  // intersected with the preset zone's range
    // The low zone covers 0 to 59 and the preset zone 50 to 70, so the overlap is 50 to 59. The
    // high zone's 60 to 127 is cut to 60 to 70 in the same way.
    EXPECT_EQ(p.regions[1].loKey, 50);
    EXPECT_EQ(p.regions[1].hiKey, 59);
    for (const SoundFontRegion& r : p.regions) {
        // 100 from the instrument's global zone plus 50 from the preset's local zone. Preset
        // amounts add to the instrument's rather than replace them.
        EXPECT_EQ(r.gen[kInitialAttenuation], 150);  // instrument global + preset local
        EXPECT_EQ(r.gen[kCoarseTune], 2);            // preset global
        EXPECT_EQ(r.gen[kSampleModes], 0);           // instrument-only: the preset's is ignored
        EXPECT_EQ(r.gen[kInitialFilterFc], 13500);   // default
        EXPECT_EQ(r.gen[kDecayVolEnv], -12000);
    }
    EXPECT_EQ(p.regions[0].gen[kPan], 200);
    EXPECT_EQ(bank->samples[1].end - bank->samples[1].start, 200u);
    // Frame 3 of the ramp is 3 * 100. A start that was off by one frame would read 200 or 400
    // here.
    EXPECT_EQ(bank->Data()[bank->samples[0].start + 3], 300);
}

// Offsets into the writer's output, found by chunk name.
std::size_t Find(const Bytes& b, const char* tag) {
    // Writing the bound as i + 4 <= size keeps it right for buffers shorter than a tag, where size
    // - 4 would wrap round. The first match wins, and SIZE_MAX means the tag is absent; the
    // callers add offsets without checking, so the tag must be in the bank.
    for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(i))) return i;
    }
    return SIZE_MAX;
}

// Writes the lowest byte first, as RIFF stores its numbers, over four bytes that must already
// exist. The length of the bank stays the same, so only the patched field is wrong.
void Put32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The bank is kept as a function, so it is built when its case runs and not while the table is
// being set up.
struct BrokenCase {
    const char* name;
    std::function<Bytes()> bank;
    int presets;  // -1: refused
    int regions;  // of the first preset
};

const BrokenCase kBroken[] = {
    {"Whole", [] { return LayeredBank(); }, 1, 2},
    {"NotRiff",
     [] {
         Bytes b = LayeredBank();
         b[0] = 'X';
         return b;
     },
     -1, 0},
    {"CompressedVersionThree",
     [] {
         SoundFontWriter w;
         w.versionMajor = 3;
         w.AddSimplePreset(0, 0, w.AddSample(Ramp(10)));
         return w.Bytes();
     },
     -1, 0},
    {"ChunkSizePastTheEnd",
     [] {
         Bytes b = LayeredBank();
         // A chunk is a four-byte tag followed by a four-byte size, so tag + 4 is the size field.
         Put32(b, Find(b, "pgen") + 4, 100000);
         return b;
     },
     -1, 0},
    {"ListSizePastTheEnd",
     [] {
         Bytes b = LayeredBank();
         // Here the tag is the type of a LIST chunk, which stands after the list's size, so the
         // size lies four bytes before it.
         Put32(b, Find(b, "pdta") - 4, 0x7FFFFFF0);
         return b;
     },
     -1, 0},
    {"OddRecordSize",
     [] {
         Bytes b = LayeredBank();
         // A preset header record takes 38 bytes, so 39 is not a whole number of records.
         Put32(b, Find(b, "phdr") + 4, 39);
         return b;
     },
     -1, 0},
    {"BagIndexRunsBackwards",
     [] {
         Bytes b = LayeredBank();
         // Skipping tag and size leads to the first record. Records take four bytes, so + 4 is the
         // low byte of the second zone's first generator index. The global zone has one generator
         // and the second zone three, so the third zone starts at 4, before the 9 written here.
         std::size_t ibag = Find(b, "ibag") + 8;
         b[ibag + 4] = 9;  // second zone starts after the third
         return b;
     },
     -1, 0},
    {"SampleIdOutOfRangeSkipsTheZone",
     [] {
         SoundFontWriter w;
         int s = w.AddSample(Ramp(10));
         // The bank holds one sample, so id 7 names nothing. That zone goes and its neighbour
         // stays, which leaves one region.
         int inst = w.AddInstrument({{{kSampleId, 7}}, {{kSampleId, uint16_t(s)}}});
         w.AddPreset(0, 0, {{{kInstrument, uint16_t(inst)}}});
         return w.Bytes();
     },
     1, 1},
    {"InstrumentOutOfRangeSkipsTheZone",
     [] {
         SoundFontWriter w;
         w.AddSimplePreset(0, 0, w.AddSample(Ramp(10)));
         // The preset is still listed although its one zone is dropped, hence two presets. The
         // region count is that of the first, which is intact.
         w.AddPreset(0, 1, {{{kInstrument, 40}}});
         return w.Bytes();
     },
     2, 1},
    {"SamplePastTheDataSkipsTheZone",
     [] {
         SoundFontWriter w;
         w.AddSimplePreset(0, 0, w.AddSample(Ramp(10)));
         Bytes b = w.Bytes();
         // Past the eight-byte chunk header, a sample record opens with a 20-byte name and a
         // four-byte start, which puts the end at offset 24.
         Put32(b, Find(b, "shdr") + 8 + 24, 100000);  // the end of sample 0
         return b;
     },
     1, 0},
    {"RomSampleSkipsTheZone",
     [] {
         SoundFontWriter w;
         SoundFontWriter::Sample s = Ramp(10);
         // The top bit, 0x8000, marks a sample held in ROM; the low bit says mono. Its data is not
         // in the file, so the zone has nothing to play.
         s.type = 0x8001;
         w.AddSimplePreset(0, 0, w.AddSample(s));
         return w.Bytes();
     },
     1, 0},
    // 1024 preset zones on one instrument of 1025 zones: a file of 16 KB
    // that would unfold into 1049600 regions.
    {"UnfoldingPastTheRegionLimitRefused",
     [] {
         SoundFontWriter w;
         const uint16_t sample = static_cast<uint16_t>(w.AddSample(Ramp(10)));
         const auto inst = static_cast<uint16_t>(w.AddInstrument({1025, {{kSampleId, sample}}}));
         w.AddPreset(0, 0, {1024, {{kInstrument, inst}}});
         return w.Bytes();
     },
     -1, 0},
};

class SoundFontBankBrokenTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(SoundFontBankBrokenTest, RefusedOrSkipped) {
    auto bank = SoundFontBank::Load(GetParam().bank());
    if (GetParam().presets < 0) {
        EXPECT_FALSE(bank);
        return;
    }
    ASSERT_TRUE(bank);
    // This has to stop the test on a mismatch, since the next line indexes the first preset.
    ASSERT_EQ(static_cast<int>(bank->presets.size()), GetParam().presets);
    EXPECT_EQ(static_cast<int>(bank->presets[0].regions.size()), GetParam().regions);
}

INSTANTIATE_TEST_SUITE_P(Banks, SoundFontBankBrokenTest, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFontBankTest, KeptBytesGiveTheSameSamplesAsACopy) {
    auto copied = SoundFontBank::Load(LayeredBank());
    auto kept = SoundFontBank::LoadOwning(LayeredBank());
    ASSERT_TRUE(copied);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->samples.size(), copied->samples.size());
    for (const SoundFontSample& s : copied->samples) {
        for (std::uint32_t i = s.start; i < s.end; ++i) ASSERT_EQ(kept->Data()[i], copied->Data()[i]) << i;
    }
    EXPECT_EQ(kept->Data().size(), copied->Data().size());
}

TEST(SoundFontBankTest, EveryTruncationIsRefusedOrReadSafely) {
    Bytes whole = LayeredBank();
    // Each proper prefix is tried, from no bytes to one short of the whole. A refusal is a pass; a
    // bank that does load must have regions that stay inside its own tables.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        // Both ways of holding the samples: copied, and read where they lie.
        std::unique_ptr<SoundFontBank> banks[] = {SoundFontBank::Load(cut), SoundFontBank::LoadOwning(Bytes(cut))};
        for (const auto& bank : banks) {
            if (!bank) continue;
            for (const auto& p : bank->presets) {
                for (const auto& r : p.regions) {
                    ASSERT_LT(r.sample, bank->samples.size()) << n;
                    // The data must reach kGuardSamples beyond the end of a region's sample, not
                    // just up to it.
                    ASSERT_LE(bank->samples[r.sample].end + SoundFontBank::kGuardSamples, bank->Data().size()) << n;
                }
            }
        }
    }
}

TEST(SoundFontBankTest, LoopsOutsideTheirSampleAreDropped) {
    SoundFontWriter w;
    SoundFontWriter::Sample s = Ramp(100);
    s.loopStart = 50;
    // One past the 100 frames of the sample. A dropped loop is stored as an empty one, with its
    // end equal to its start, while the sample itself is kept.
    s.loopEnd = 101;
    w.AddSimplePreset(0, 0, w.AddSample(s));
    auto bank = SoundFontBank::Load(w.Bytes());
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->samples[0].loopEnd, bank->samples[0].loopStart);
}

TEST(SoundFontBankTest, LoadsTheDebianGeneralMidiBank) {
    const char* path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    std::ifstream in(path, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto bank = SoundFontBank::Load(bytes);
    ASSERT_TRUE(bank);
    // FindPreset takes the bank, then the program, and gives an index into the presets or -1 when
    // there is no exact match.
    EXPECT_GE(bank->FindPreset(0, 0), 0);
    EXPECT_GE(bank->FindPreset(128, 0), 0);
    EXPECT_EQ(bank->FindPreset(5, 200), -1);
}

}  // namespace
}  // namespace morvane::audio::synth
