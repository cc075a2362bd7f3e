// The synthetic folder's songs and sound effects, as the player meets them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "audio/DecodeWave.h"
#include "audio/Dx_MidiPlayer.h"
#include "audio/Mixer.h"
#include "audio/synth/MidiFile.h"
#include "data/Config.h"
#include "tests/support/MusicFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/datagen/MediaFiles.h"

#ifdef MORVANE_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace morvane::audio {
namespace {

using Effect = MediaFiles::Effect;

double Db(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

struct SoundCase {
    const char* name;
    Effect effect;
};

const SoundCase kSounds[] = {
    {"Click", Effect::kClick}, {"Step", Effect::kStep},   {"Hit", Effect::kHit},       {"Swing", Effect::kSwing},
    {"Spell", Effect::kSpell}, {"Chime", Effect::kChime}, {"Refuse", Effect::kRefuse}, {"Splash", Effect::kSplash},
};

class SyntheticSoundTest : public testing::TestWithParam<SoundCase> {};

// Every kind of effect decodes as the game decodes it and is heard: short,
// loud near its peak, and of some weight over its length, in every variant.
TEST_P(SyntheticSoundTest, IsAShortAudibleSound) {
    for (int variant : {1, 4, 9}) {
        Clip clip;
        ASSERT_TRUE(DecodeWave(MediaFiles::Sound(GetParam().effect, variant), clip));
        const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, 1.0);
        double peak = 0.0, power = 0.0;
        for (int16_t s : clip.samples) {
            peak = std::max(peak, std::fabs(s / 32768.0));
            power += (s / 32768.0) * (s / 32768.0);
        }
        EXPECT_GT(Db(peak * peak), -15.0) << "variant " << variant;
        EXPECT_GT(Db(power / static_cast<double>(clip.samples.size())), -40.0) << "variant " << variant;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SyntheticSoundTest, testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the four styles is a tune of some seconds for three or four
// instruments, drums among them where the style has them.
TEST(SyntheticTune, StylesAreShortTunesForSeveralInstruments) {
    for (int number = 1; number <= 8; ++number) {
        std::vector<uint8_t> song = MediaFiles::Tune(number);
        const double seconds = MidiDurationSeconds(song);
        EXPECT_GT(seconds, 10.0) << "tune " << number;
        EXPECT_LT(seconds, 40.0) << "tune " << number;
        std::set<int> programs, sounding;
        int notes = 0;
        for (const synth::MidiMessage& m : synth::LoadMidiMessages(song)) {
            if (m.type == synth::MidiMessage::kProgramChange) programs.insert(m.program);
            if (m.type == synth::MidiMessage::kNoteOn && m.velocity > 0) {
                sounding.insert(m.channel);
                ++notes;
            }
        }
        EXPECT_GE(sounding.size(), 3u) << "tune " << number;
        EXPECT_GE(programs.size(), 3u) << "tune " << number;
        EXPECT_GT(notes, 40) << "tune " << number;
    }
    EXPECT_NE(MediaFiles::Tune(1), MediaFiles::Tune(5));
}

#ifdef MORVANE_HAVE_FLUIDSYNTH

// The bank the program carries.
constexpr const char* kBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kRate = 44100;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mean power over the song's length, through the game's own road: the
// settings' default music volume given to the MIDI player, the song played
// from a file, the embedded bank chosen, and the mixer pulled.
double OursPower(const std::string& song, long frames) {
    test::MusicFixture music;
    test::CurrentFolder inFolder(music.folder.Path());
    music.Embed(ReadAll(kBank));
    std::ofstream("song.mid", std::ios::binary) << std::string(song.begin(), song.end());
    Config config;
    Dx_MidiPlayer player;
    EXPECT_TRUE(player.Initialize());
    player.SetVolume(config.GetMusicVolume());
    player.Play("song.mid");
    std::vector<int16_t> pull(2 * 1024);
    double power = 0.0;
    for (long done = 0; done < frames; done += 1024) {
        Mixer::Instance().Render(pull);
        for (int16_t s : pull) power += (s / 32768.0) * (s / 32768.0);
    }
    player.Stop();
    return power / (2.0 * static_cast<double>(frames));
}

// The same song on the same bank by FluidSynth at its own defaults.
double FluidPower(const std::string& path, long frames) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, kBank, 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, path.c_str());
    fluid_player_play(player);
    std::vector<float> left(1024), right(1024);
    double power = 0.0;
    for (long done = 0; done < frames; done += 1024) {
        fluid_synth_write_float(synth, 1024, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < 1024; ++i) power += left[i] * left[i] + right[i] * right[i];
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return power / (2.0 * static_cast<double>(frames));
}

// At the default music volume a synthetic song plays within 6 dB of
// FluidSynth's rendering of it on the same bank: every style with each of
// its leads, so every instrument of the folder's songs.
TEST(SyntheticTune, DefaultLevelIsNearFluidSynths) {
    if (!std::filesystem::exists(kBank)) GTEST_SKIP() << "no " << kBank;
    test::TempFolder folder;
    for (int number = 1; number <= 12; ++number) {
        const std::vector<uint8_t> song = MediaFiles::Tune(number);
        const std::string path = folder.PathOf("tune.mid");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
        const auto frames = static_cast<long>(MidiDurationSeconds(song) * kRate);
        const double ours = Db(OursPower(std::string(song.begin(), song.end()), frames));
        const double fluid = Db(FluidPower(path, frames));
        EXPECT_GT(fluid, -45.0) << "tune " << number;
        EXPECT_NEAR(ours, fluid, 6.0) << "tune " << number << ": ours " << ours << " dBFS, FluidSynth " << fluid;
    }
}

#endif

}  // namespace
}  // namespace morvane::audio
