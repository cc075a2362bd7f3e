/*
 * Checks which instrument bank the music ends up with and what happens when there is none. Each
 * case places banks in up to three spots, lets the shared MusicBank choose, then compares the
 * error text, the state and the synthesizer that was attached to Music. The choice is made once,
 * so the files must be in place before the first Poll or PlaySegment. The last test plays a song
 * without a bank and follows it by the clock alone.
 */
#include "audio/music/MusicBank.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "audio/music/CoCreateInstance.h"
#include "audio/music/Music.h"
#include "audio/music/Performance.h"
#include "audio/music/Segment.h"
#include "audio/synth/SoundFontSynthesizer.h"
#include "tests/support/DlsWriter.h"
#include "tests/support/MidiWriter.h"
#include "tests/support/MusicFixture.h"
#include "tests/support/SoundFontWriter.h"

namespace morvane::audio {
namespace {

using morvane::test::DlsWriter;
using morvane::test::MidiWriter;
using morvane::test::MusicFixture;
using morvane::test::SoundFontWriter;
using Bytes = std::vector<uint8_t>;

Bytes SoundFont() {
    SoundFontWriter w;
    w.AddSimplePreset(0, 0, w.AddSample(SoundFontWriter::Sine(50.0, 4)));
    return w.Bytes();
}

Bytes Dls() {
    DlsWriter w;
    w.waves.push_back({std::vector<int16_t>(100, 1000), 22050, 1, 1, 16, std::nullopt});
    w.instruments.push_back({0, 0, {}, {DlsWriter::Region{}}});
    return w.Bytes();
}

// A RIFF header whose size of 4 covers just the form type, with no chunks behind it. Both the DLS
// and the SoundFont loader must refuse it.
const Bytes kBroken = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};

// The stream is a temporary, closed at the end of the statement, so the file is complete before a
// bank is looked for.
void Save(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One arrangement of banks and its outcome. The setUp function runs on a fresh fixture, and
// dlsVoicing tells which kind of bank won.
struct ChoiceCase {
    const char* name;
    std::function<void(MusicFixture&)> setUp;
    MusicBank::State state;
    bool dlsVoicing;
    // Standard error, with {asset} for the asset path.
    std::string messages;
};

// The order is the system DLS, the embedded SoundFont, then the asset file. Each of the first two
// is reported only if present but broken, and a missing one is passed over in silence. A broken
// asset gives the same message as a missing one.
const ChoiceCase kChoices[] = {
    {"NoBankAnywhere", [](MusicFixture&) {}, MusicBank::kSilent, false,
     "morvane: music: no bank at {asset}; the music stays silent\n"},
    {"SystemDlsFirst",
     [](MusicFixture& f) {
         Save(f.SystemBankPath(), Dls());
         // A working second choice is offered as well, so the case proves order and not mere
         // presence.
         f.Embed(SoundFont());
     },
     MusicBank::kLoaded, true, ""},
    {"BrokenDlsThenEmbedded",
     [](MusicFixture& f) {
         Save(f.SystemBankPath(), kBroken);
         f.Embed(SoundFont());
     },
     MusicBank::kLoaded, false, "morvane: music: the player's gm.dls did not load\n"},
    {"BrokenEmbeddedThenAsset",
     [](MusicFixture& f) {
         f.Embed(kBroken);
         Save(f.AssetBankPath(), SoundFont());
     },
     MusicBank::kLoaded, false, "morvane: music: the embedded SoundFont did not load\n"},
    {"EverythingBroken",
     [](MusicFixture& f) {
         Save(f.SystemBankPath(), kBroken);
         f.Embed(kBroken);
         Save(f.AssetBankPath(), kBroken);
     },
     MusicBank::kSilent, false,
     "morvane: music: the player's gm.dls did not load\n"
     "morvane: music: the embedded SoundFont did not load\n"
     "morvane: music: no bank at {asset}; the music stays silent\n"},
};

class MusicBankChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(MusicBankChoiceTest, ChoosesOnceInOrder) {
    MusicFixture fixture;
    GetParam().setUp(fixture);
    testing::internal::CaptureStderr();
    MusicBank::Bank().Poll();
    MusicBank::Bank().Poll();  // loaded and silent are final: no second message
    std::string err = testing::internal::GetCapturedStderr();
    std::string expected = GetParam().messages;
    // The asset path is known only once the fixture exists, so it is filled in here; 7 is the
    // length of the placeholder.
    if (auto at = expected.find("{asset}"); at != std::string::npos) expected.replace(at, 7, fixture.AssetBankPath());
    EXPECT_EQ(err, expected);
    EXPECT_EQ(MusicBank::Bank().state(), GetParam().state);
    // The cast gives null when no synthesizer was made, which is how the silent cases pass the
    // next check.
    auto synth = std::dynamic_pointer_cast<SoundFontSynthesizer>(MusicBank::Bank().synthesizer());
    EXPECT_EQ(synth != nullptr, GetParam().state == MusicBank::kLoaded);
    if (synth) {
        // Each kind of bank gets its own voicing gain, and that value is what tells a loaded DLS
        // from a SoundFont here.
        EXPECT_EQ(synth->state().voicing.gain, GetParam().dlsVoicing ? -1.0f : -5.7f);
        EXPECT_EQ(Music::Instance().AttachedSynthesizer(), MusicBank::Bank().synthesizer());
    }
}

INSTANTIATE_TEST_SUITE_P(Banks, MusicBankChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicBankTest, SilentMusicStillRunsOnTheClock) {
    MusicFixture fixture;
    IDirectMusicPerformance* performance = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, 3, IID_IDirectMusicPerformance,
                               reinterpret_cast<void**>(&performance)),
              S_OK);
    auto* segment = new Segment(MidiWriter(96).Track().NoteOn(0, 0, 60, 1).NoteOff(1920, 0, 60).Bytes());
    testing::internal::CaptureStderr();
    // Playing is what triggers the choice of bank, and it succeeds even though none is found.
    EXPECT_EQ(performance->PlaySegment(segment, 0, 0, nullptr), S_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: music: no bank at " + fixture.AssetBankPath() + "; the music stays silent\n");
    EXPECT_EQ(performance->IsPlaying(segment, nullptr), S_OK);
    // The song lasts 1920 / 96 = 20 quarters, 10 seconds at the default tempo, so 10.5 seconds is
    // past its end. Without a synthesizer the song must still finish, or code waiting for it would
    // wait forever.
    fixture.Advance(10.5);
    EXPECT_EQ(performance->IsPlaying(segment, nullptr), S_FALSE);
    performance->CloseDown();
    segment->Release();
    performance->Release();
}

}  // namespace
}  // namespace morvane::audio
