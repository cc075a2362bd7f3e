/*
 * Builds small DLS files in memory, converts them with SoundFontFromDls and checks the SoundFont
 * that comes out, both as raw chunk bytes and through SoundFontBank::Load. OneRegion is the common
 * starting point: a test changes a few of its fields before turning it into bytes, so an expected
 * value can be traced to that change. What the generators cannot hold comes back in extras, which
 * carries a level correction for each region. Refused input must leave both the SoundFont and the
 * extras empty.
 */
#include "audio/synth/DlsConversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "audio/synth/SoundFontBank.h"
#include "tests/support/DlsWriter.h"

namespace morvane::audio {
namespace {

using morvane::test::DlsWriter;
using Connection = DlsWriter::Connection;
using synth::SoundFontBank;
using namespace synth;  // generator numbers

std::vector<int16_t> Wave(std::size_t n) {
    std::vector<int16_t> w(n);
    for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<int16_t>(i);
    return w;
}

// One instrument with one region on a 1000-sample wave.
DlsWriter OneRegion() {
    DlsWriter w;
    // Mono, 16-bit, format tag 1 and no wsmp of its own. The refused cases further down each spoil
    // one of the first three.
    w.waves.push_back({Wave(1000), 22050, 1, 1, 16, std::nullopt});
    DlsWriter::Instrument ins;
    ins.bank = 0;
    ins.program = 5;
    ins.regions.push_back({});
    w.instruments.push_back(ins);
    return w;
}

// Reads back the converted bank: raw chunks for the record checks, the kit's loader for the rest.
const uint8_t* Chunk(const std::vector<uint8_t>& sf, const char* id, uint32_t* size) {
    // Tries every byte offset after the 12-byte RIFF header instead of walking the chunks, so ids
    // nested inside LIST chunks are found too. The first match wins. The 1000-sample ramp cannot
    // imitate an id, as the high byte of its samples is at most 3.
    for (std::size_t i = 12; i + 8 <= sf.size(); ++i) {
        if (std::equal(id, id + 4, sf.begin() + static_cast<std::ptrdiff_t>(i))) {
            *size = sf[i + 4] | (sf[i + 5] << 8) | (sf[i + 6] << 16) | (static_cast<uint32_t>(sf[i + 7]) << 24);
            return sf.data() + i + 8;
        }
    }
    *size = 0;
    // The size is 0 as well, so an ASSERT on the size stops a test before it reads through the
    // null pointer.
    return nullptr;
}

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// The preset and region are positions in the loaded bank, not program or key numbers; op is the
// generator number.
int Gen(const SoundFontBank& bank, int preset, int region, int op) {
    return bank.presets[static_cast<std::size_t>(preset)]
        .regions[static_cast<std::size_t>(region)]
        .gen[static_cast<std::size_t>(op)];
}

TEST(DlsConversionTest, OneRegionOnAThousandSamples) {
    DlsConversion c = SoundFontFromDls(OneRegion().Bytes());
    ASSERT_FALSE(c.soundFont.empty());
    uint32_t size;
    const uint8_t* phdr = Chunk(c.soundFont, "phdr", &size);
    // One preset and the terminal record, 38 bytes each.
    ASSERT_EQ(size, 2u * 38);
    EXPECT_STREQ(reinterpret_cast<const char*>(phdr), "preset");
    EXPECT_STREQ(reinterpret_cast<const char*>(phdr + 38), "EOP");
    EXPECT_EQ(phdr[20], 5);  // program
    const uint8_t* inst = Chunk(c.soundFont, "inst", &size);
    EXPECT_STREQ(reinterpret_cast<const char*>(inst), "instrument");
    Chunk(c.soundFont, "ibag", &size);
    EXPECT_EQ(size, 2u * 4);  // one zone and the terminal
    Chunk(c.soundFont, "igen", &size);
    // The zone writes 24 generators even with no articulation, and one terminal record follows: 25
    // records of 4 bytes. The 16-bit limit test at the end relies on the same 24.
    EXPECT_EQ(size, (24u + 1) * 4);
    Chunk(c.soundFont, "smpl", &size);
    // The 1000 samples are followed by 46 samples of padding, at two bytes each.
    EXPECT_EQ(size, 1046u * 2);
    const uint8_t* shdr = Chunk(c.soundFont, "shdr", &size);
    ASSERT_EQ(size, 2u * 46);
    EXPECT_STREQ(reinterpret_cast<const char*>(shdr), "sample");
    // The fields from offset 20 are start, end, loop start, loop end and rate, four bytes each. An
    // unlooped wave has both loop points at 0, and with no wsmp the root key at offset 40 is 60.
    EXPECT_EQ(U32(shdr + 20), 0u);
    EXPECT_EQ(U32(shdr + 24), 1000u);
    EXPECT_EQ(U32(shdr + 28), 0u);
    EXPECT_EQ(U32(shdr + 32), 0u);
    EXPECT_EQ(U32(shdr + 36), 22050u);
    EXPECT_EQ(shdr[40], 60);
    EXPECT_STREQ(reinterpret_cast<const char*>(shdr + 46), "EOS");

    auto bank = SoundFontBank::Load(c.soundFont);
    ASSERT_TRUE(bank);
    ASSERT_EQ(bank->presets.size(), 1u);
    ASSERT_EQ(bank->presets[0].regions.size(), 1u);
    EXPECT_EQ(Gen(*bank, 0, 0, kSampleModes), 0);
    EXPECT_EQ(Gen(*bank, 0, 0, kExclusiveClass), 0);
    EXPECT_EQ(Gen(*bank, 0, 0, kSustainVolEnv), 0);  // default sustain 100 %
    // The lowest 16-bit amount. Read as timecents it is 2^(-32768/1200) s, a few nanoseconds, so
    // the attack is immediate.
    EXPECT_EQ(Gen(*bank, 0, 0, kAttackVolEnv), -32768);
    // A generator holds whole cents, so -851.3 becomes -851 here. The vibratoRate in the extras
    // keeps the fraction: 8.176 * 2^(-851.3/1200) is about 5 Hz.
    EXPECT_EQ(Gen(*bank, 0, 0, kFreqVibLfo), -851);
    ASSERT_EQ(c.extras.size(), 1u);
    EXPECT_EQ(c.extras[0].program, 5);
    ASSERT_EQ(c.extras[0].levelCorrections.size(), 1u);
    EXPECT_FLOAT_EQ(c.extras[0].levelCorrections[0], 0.0f);
    EXPECT_NEAR(c.extras[0].vibratoRate, 8.176 * std::exp2(-851.3 / 1200.0), 1e-4);
    EXPECT_EQ(c.extras[0].vibratoDelay, 0.0f);
}

// One edit to the OneRegion file and the generators it must lead to. Generators left out of the
// list are not compared.
struct GeneratorCase {
    const char* name;
    std::function<void(DlsWriter&)> change;
    std::vector<std::pair<int, int>> generators;  // op, amount in the converted zone 0
};

// With source and control both 0 the connection sets a constant for its destination; a nonzero
// source, as in the key and LFO cases below, makes the value follow that source.
Connection Plain(uint16_t destination, double value) { return {0, 0, destination, 0, DlsWriter::Scale(value)}; }

// Volume sustain arrives in tenths of a percent and leaves as attenuation on a 960 scale: 500
// gives (1000 - 500) * 960 / 1000 = 480. The two loop cases at the end lie either side of the
// wave's 1000 samples: 100 + 800 = 900 fits, while 200 + 801 = 1001 does not, and then the region
// stays but its loop goes.
const GeneratorCase kGenerators[] = {
    {"SustainHalfGivesFourHundredEighty",
     [](DlsWriter& w) { w.instruments[0].articulation = {Plain(522, 500)}; },
     {{kSustainVolEnv, 480}}},
    {"SustainZeroGivesNineSixty",
     [](DlsWriter& w) { w.instruments[0].articulation = {Plain(522, 0)}; },
     {{kSustainVolEnv, 960}}},
    {"KeyToDecay",
     [](DlsWriter& w) {
         // The DLS side scales by key / 128, so 1280 adds 10 per key. The SoundFont side counts
         // from key 60 with the opposite sign, which gives -10, and the base time must absorb the
         // shift: -1000 + 60 * 10 = -400. At key 72 both come to -280.
         w.instruments[0].articulation = {Plain(519, -1000), {3, 0, 519, 0, DlsWriter::Scale(1280)}};
     },
     {{kKeynumToVolEnvDecay, -10}, {kDecayVolEnv, -400}}},
    {"ModulationEnvelopeInTenthsOfAPercent",
     [](DlsWriter& w) {
         // Modulation sustain is stored as the drop from full level, so 250 becomes 1000 - 250 =
         // 750.
         w.instruments[0].articulation = {Plain(782, 250), Plain(778, -3000)};
     },
     {{kSustainModEnv, 750}, {kAttackModEnv, -3000}}},
    {"LfoDrivesPitchAndVolume",
     [](DlsWriter& w) {
         // The single DLS LFO feeds both SoundFont LFOs: its frequency and delay are written
         // twice, while the pitch depth goes to the vibrato LFO and the volume depth to the
         // modulation LFO.
         w.instruments[0].articulation = {Plain(260, 100),
                                          Plain(261, -1200),
                                          {1, 0, 3, 0, DlsWriter::Scale(30)},
                                          {1, 0, 1, 0, DlsWriter::Scale(20)},
                                          {5, 0, 3, 0, DlsWriter::Scale(-200)}};
     },
     {{kFreqVibLfo, 100},
      {kDelayVibLfo, -1200},
      {kVibLfoToPitch, 30},
      {kFreqModLfo, 100},
      {kDelayModLfo, -1200},
      {kModLfoToVolume, 20},
      {kModEnvToPitch, -200}}},
    {"RegionArticulationReplacesTheInstruments",
     [](DlsWriter& w) {
         // The region's list replaces the whole list of the instrument and is not merged with it:
         // sustain returns to 0 instead of 960, and attack to -32768 instead of 100.
         w.instruments[0].articulation = {Plain(522, 0), Plain(518, 100)};
         w.instruments[0].regions[0].articulation = {Plain(521, 50)};
     },
     {{kSustainVolEnv, 0}, {kAttackVolEnv, -32768}, {kReleaseVolEnv, 50}}},
    {"LevelTwoArticulationIsNotRead",
     [](DlsWriter& w) {
         // Were this list read, sustain would be 960; the expected 0 is the default.
         w.instruments[0].regions[0].articulation = {Plain(522, 0)};
         w.instruments[0].regions[0].levelTwo = true;
     },
     {{kSustainVolEnv, 0}, {kVibLfoToPitch, 0}}},
    {"PanRootKeyAndFineTune",
     [](DlsWriter& w) {
         w.instruments[0].regions[0].articulation = {Plain(4, -250)};
         w.instruments[0].regions[0].wsmp = DlsWriter::Wsmp{72, -13, 0, false, 0, 0};
     },
     {{kPan, -250}, {kOverridingRootKey, 72}, {kFineTune, -13}}},
    {"KeyGroupBecomesExclusiveClass",
     [](DlsWriter& w) { w.instruments[0].regions[0].keyGroup = 2; },
     {{kExclusiveClass, 2}}},
    {"LoopOnTheWave",
     [](DlsWriter& w) { w.waves[0].wsmp = DlsWriter::Wsmp{60, 0, 0, true, 100, 800}; },
     {{kSampleModes, 1}}},
    {"LoopOneSamplePastTheEndIsDropped",
     [](DlsWriter& w) { w.waves[0].wsmp = DlsWriter::Wsmp{60, 0, 0, true, 200, 801}; },
     {{kSampleModes, 0}}},
};

class DlsGeneratorTest : public testing::TestWithParam<GeneratorCase> {};

TEST_P(DlsGeneratorTest, ZoneGenerators) {
    DlsWriter w = OneRegion();
    GetParam().change(w);
    DlsConversion c = SoundFontFromDls(w.Bytes());
    auto bank = SoundFontBank::Load(c.soundFont);
    ASSERT_TRUE(bank);
    for (auto [op, amount] : GetParam().generators) EXPECT_EQ(Gen(*bank, 0, 0, op), amount) << "generator " << op;
}

// The case names become part of the test names, so they must be unique and hold only characters
// that GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Articulations, DlsGeneratorTest, testing::ValuesIn(kGenerators),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DlsConversionTest, ExtrasCarryWhatGeneratorsCannot) {
    DlsWriter w = OneRegion();
    // The LFO-to-pitch connection with control 129 ends up in vibratoDepth, whereas the same
    // connection with control 0 becomes a generator in the table above. A delay of 1200 timecents
    // is 2^1 = 2 s, and a frequency of 0 cents is 8.176 Hz.
    w.instruments[0].articulation = {Plain(1, -60),
                                     {1, 129, 3, 0, DlsWriter::Scale(40)},
                                     Plain(260, 0),
                                     Plain(261, 1200),
                                     {2, 0, 518, 0, DlsWriter::Scale(-1200)}};
    w.waves[0].wsmp = DlsWriter::Wsmp{60, 0, DlsWriter::Scale(-20), false, 0, 0};
    DlsConversion c = SoundFontFromDls(w.Bytes());
    ASSERT_EQ(c.extras.size(), 1u);
    EXPECT_FLOAT_EQ(c.extras[0].vibratoDepth, 40.0f);
    EXPECT_NEAR(c.extras[0].vibratoRate, 8.176f, 1e-4);
    EXPECT_NEAR(c.extras[0].vibratoDelay, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(c.extras[0].velocityToAttack, -1200.0f);
    // (attenuation 60 cB - gain -20 cB) / 10
    EXPECT_NEAR(c.extras[0].levelCorrections[0], 8.0f, 1e-5);
}

TEST(DlsConversionTest, RegionsOnOneWaveShareItsData) {
    DlsWriter w = OneRegion();
    DlsWriter::Region looped;
    looped.wsmp = DlsWriter::Wsmp{60, 0, 0, true, 10, 100};
    w.instruments[0].regions.push_back(looped);
    w.instruments[0].regions.push_back({});  // same key as the first: same header
    DlsConversion c = SoundFontFromDls(w.Bytes());
    uint32_t size;
    Chunk(c.soundFont, "smpl", &size);
    EXPECT_EQ(size, 1046u * 2);
    const uint8_t* shdr = Chunk(c.soundFont, "shdr", &size);
    // Three regions need only two sample headers, plain and looped, and the third record is the
    // terminal.
    ASSERT_EQ(size, 3u * 46);
    // The second header starts at byte 46. The loop of start 10 and length 100 is stored as start
    // and end, 10 and 110.
    EXPECT_EQ(U32(shdr + 46 + 28), 10u);
    EXPECT_EQ(U32(shdr + 46 + 32), 110u);
    auto bank = SoundFontBank::Load(c.soundFont);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->presets[0].regions.size(), 3u);
    EXPECT_EQ(bank->presets[0].regions[2].sample, 0u);
    EXPECT_EQ(c.extras[0].levelCorrections.size(), 3u);
}

struct BankCase {
    const char* name;
    uint32_t bankField;
    int bank;
};

// The top bit selects bank 128. Otherwise the bank is taken from the bits above the low byte:
// 0x0205 gives 2, and the 5 is dropped.
const BankCase kBanks[] = {
    {"Melodic", 0, 0}, {"DrumFlag", 0x80000000u, 128}, {"CoarseSelect", 0x100, 1}, {"FineSelectIgnored", 0x0205, 2}};

class DlsBankTest : public testing::TestWithParam<BankCase> {};

TEST_P(DlsBankTest, PresetBank) {
    DlsWriter w = OneRegion();
    w.instruments[0].bank = GetParam().bankField;
    DlsConversion c = SoundFontFromDls(w.Bytes());
    auto bank = SoundFontBank::Load(c.soundFont);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->presets[0].bank, GetParam().bank);
    EXPECT_EQ(c.extras[0].bank, GetParam().bank);
}

INSTANTIATE_TEST_SUITE_P(Fields, DlsBankTest, testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::function<std::vector<uint8_t>()> file;
};

// Each entry makes a file that leaves nothing to convert. Where the only wave or the only region
// is unusable, the result is the same as for a file that is not DLS at all.
const RefusedCase kRefused[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }},
    {"NotDls",
     [] {
         auto b = OneRegion().Bytes();
         // Byte 9 lies in the RIFF form type, bytes 8 to 11.
         b[9] = 'X';
         return b;
     }},
    {"StereoWaveOnly",
     [] {
         DlsWriter w = OneRegion();
         w.waves[0].channels = 2;
         return w.Bytes();
     }},
    {"EightBitWaveOnly",
     [] {
         DlsWriter w = OneRegion();
         w.waves[0].bits = 8;
         return w.Bytes();
     }},
    {"CompressedWaveOnly",
     [] {
         DlsWriter w = OneRegion();
         w.waves[0].formatTag = 2;
         return w.Bytes();
     }},
    {"RegionPointsPastThePool",
     [] {
         DlsWriter w = OneRegion();
         w.instruments[0].regions[0].wave = 9;
         return w.Bytes();
     }},
    {"NoInstruments",
     [] {
         DlsWriter w = OneRegion();
         w.instruments.clear();
         return w.Bytes();
     }},
    {"TruncatedBeforeThePool",
     [] {
         auto b = OneRegion().Bytes();
         // The samples take 2000 bytes, so a cut of 2100 removes more than the sample data alone.
         b.resize(b.size() - 2100);
         return b;
     }},
};

class DlsRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(DlsRefusedTest, GivesNothing) {
    DlsConversion c = SoundFontFromDls(GetParam().file());
    EXPECT_TRUE(c.soundFont.empty());
    EXPECT_TRUE(c.extras.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DlsRefusedTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DlsConversionTest, EveryTruncationConvertsSafely) {
    auto whole = OneRegion().Bytes();
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        DlsConversion c = SoundFontFromDls(cut);
        // A prefix may convert to nothing, but whatever does come out must load. The length n is
        // printed to find the cut that failed.
        if (!c.soundFont.empty()) {
            ASSERT_TRUE(SoundFontBank::Load(c.soundFont)) << n;
        }
    }
}

// Each cue reads only the wave it points at: walking the rest of the pool
// from every cue took 13 s for these 40000 waves, and grows with their square.
TEST(DlsConversionTest, ManyWavesConvertInLinearTime) {
    DlsWriter w = OneRegion();
    w.waves.resize(40000, w.waves[0]);
    // One sample per wave keeps the file small, so the time goes into finding waves rather than
    // copying them. The file is also built before the clock starts.
    for (auto& wave : w.waves) wave.samples.resize(1);
    const auto bytes = w.Bytes();
    const auto began = std::chrono::steady_clock::now();
    DlsConversion c = SoundFontFromDls(bytes);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    EXPECT_FALSE(c.soundFont.empty());
}

TEST(DlsConversionTest, BankTooLargeForSixteenBitIndicesIsRefused) {
    // 2730 regions of 24 generators fit the 65535 generator records; one more does not.
    DlsWriter w = OneRegion();
    // 2730 * 24 = 65520 generators, or 65521 with the terminal one. Another region makes 65544,
    // which is past 65535.
    w.instruments[0].regions.assign(65535 / 24, {});
    DlsConversion fits = SoundFontFromDls(w.Bytes());
    auto bank = SoundFontBank::Load(fits.soundFont);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->presets[0].regions.size(), 65535u / 24);
    w.instruments[0].regions.push_back({});
    DlsConversion tooLarge = SoundFontFromDls(w.Bytes());
    EXPECT_TRUE(tooLarge.soundFont.empty());
    EXPECT_TRUE(tooLarge.extras.empty());
}

}  // namespace
}  // namespace morvane::audio
