// The synthesiser against an independent player of the same bank.
#ifdef MORVANE_HAVE_FLUIDSYNTH

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/synth/SoundFontKit.h"
#include "tests/support/SignalAnalysis.h"

namespace morvane::audio::synth {
namespace {

constexpr const char* kBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 44100;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mono (left channel) of a note held for the given seconds.
std::vector<float> OursHeld(int bank, int program, int key, double seconds) {
    auto sf = SoundFontBank::Load(ReadAll(kBank));
    EXPECT_TRUE(sf);
    SoundFontKit kit(std::move(sf));
    kit.SetOutput(kRate, 0.0f);
    kit.SetMaxVoices(16);
    kit.SetBank(0, bank);
    kit.SetPresetNumber(0, program, false);
    kit.NoteOn(0, key, 1.0f);
    auto frames = static_cast<int>(seconds * kRate);
    // Render fills interleaved stereo, two floats per frame: 1.5 s is 66150 frames and 132300
    // floats, with the left channel at the even positions.
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    kit.Render(stereo.data(), frames, false);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
}

std::vector<float> FluidHeld(int bank, int program, int key, double seconds) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    // Gain 1 with reverb and chorus off, so that effects add nothing to the level being compared.
    fluid_settings_setnum(settings, "synth.gain", 1.0);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    int id = fluid_synth_sfload(synth, kBank, 1);
    fluid_synth_program_select(synth, 0, id, bank, program);
    // Channel volume does not start at its maximum in FluidSynth, so it is raised to 127; velocity
    // 127 likewise matches the 1.0 passed to the kit.
    fluid_synth_cc(synth, 0, 7, 127);
    fluid_synth_noteon(synth, 0, key, 127);
    auto frames = static_cast<int>(seconds * kRate);
    std::vector<float> left(frames), right(frames);
    // Offset 0 and step 1 for each buffer write the channels separately, so no de-interleaving is
    // needed here.
    fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
    // The synth uses the settings object, so it must be deleted first.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return left;
}

struct HeldNote {
    const char* name;
    int program;
    int key;
    // The reference scales initialAttenuation by 0.4, as old EMU hardware did;
    // the kit takes it at full centibels, so levels compare only where a
    // preset's zones are not attenuated.
    bool compareLevel;
};

constexpr HeldNote kHeldNotes[] = {
    {"Flute_G4", 73, 67, true},   {"Oboe_Bb4", 68, 70, true},  {"Trumpet_F4", 56, 65, true},
    {"WarmPad_C4", 89, 60, true}, {"Organ_A4", 19, 69, false}, {"Strings_C5", 48, 72, false},
    {"Piano_A3", 0, 57, false},
};

class HeldNoteTest : public testing::TestWithParam<HeldNote> {};

TEST_P(HeldNoteTest, PitchAndSustainLevelMatchTheReference) {
    // The bank is a system file that may not be installed, and without it there is nothing to
    // compare.
    if (!std::filesystem::exists(kBank)) GTEST_SKIP() << "no " << kBank;
    const HeldNote& n = GetParam();
    auto ours = OursHeld(0, n.program, n.key, 1.5);
    auto theirs = FluidHeld(0, n.program, n.key, 1.5);
    // The window skips the first half second, where the attack is, and takes the next full second.
    // It ends exactly at the 1.5 s rendered, so a shorter note would make the span run past the
    // buffer.
    std::span<const float> ourSustain(ours.data() + kRate / 2, kRate);
    std::span<const float> theirSustain(theirs.data() + kRate / 2, kRate);

    // Equal temperament from A4, key 69: key 67 gives 440 * 2^(-2/12), about 392 Hz.
    double expected = 440.0 * std::exp2((n.key - 69) / 12.0);
    // The search range reaches just under four semitones either way, which keeps octaves and
    // higher harmonics out.
    double peak = morvane::test::PeakFrequency(ourSustain.subspan(0, 16384), kRate, expected * 0.8, expected * 1.25);
    // One percent is about 17 cents, well under a semitone.
    EXPECT_NEAR(peak / expected, 1.0, 0.01) << "peak at " << peak << " Hz";
    double ourDb = morvane::test::RmsDb(ourSustain), theirDb = morvane::test::RmsDb(theirSustain);
    if (n.compareLevel) {
        EXPECT_NEAR(ourDb, theirDb, 3.0) << "ours " << ourDb << " dB, reference " << theirDb << " dB";
    }
}

INSTANTIATE_TEST_SUITE_P(TimGM6mb, HeldNoteTest, testing::ValuesIn(kHeldNotes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::audio::synth

#endif
