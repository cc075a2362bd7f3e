/*
 * Runs the sound controller against real buffers, a temporary folder of generated files and
 * callbacks that read the fixture's fields. Effects take turns on buffers 2 to 7, ambient loops
 * live in two slots whose volume moves a step per update, and music goes through a queue to the
 * MIDI player. Time is driven by hand: UpdateSounds advances fades and countdowns, and a settable
 * clock advances songs. The controller holds plain pointers to the fixture's objects, so those
 * must outlive it.
 */
#include "audio/SfxController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/TDx_Sound.h"
#include "audio/music/Music.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "tests/support/MidiWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveWriter.h"

namespace {

using morvane::test::WaveWriter;

// Every sound file gets its own sample rate, so the voice a buffer plays
// tells which file it was made from.
constexpr int kClientRate = 10000;
// The bases lie 1000 apart and the offsets stay at 24 or below, so no two files share a rate;
// control sound 2 in variant 3, for example, gets 15023.
constexpr int kGameRate = 11000;
constexpr int kEffectRate = 12000;
constexpr int kInstrumentRate = 13000;
constexpr int kAmbientRate = 14000;
constexpr int kControlRate = 15000;  // + 10 * n + variant

class SfxControllerTest : public ::testing::Test {
protected:
    morvane::test::TempFolder folder;
    // Built from the folder's path, so it has to stay declared after it.
    morvane::test::CurrentFolder inFolder{folder.Path()};
    Config config;
    TDx_Sound sound{nullptr};
    TDx_SoundBuffer first{nullptr};
    // Entry 0 is rotation index 2 and entry 5 is index 7; Effect() does the shift.
    std::array<std::unique_ptr<TDx_SoundBuffer>, 6> effects;
    // The controller reads this and the next two fields through callbacks at the time of each
    // call, so a test can change them without building a new controller.
    bool minimised = false;
    int screenMode = 3;
    std::pair<int, int> playerCell{10, 10};
    int musicCleared = 0;
    // Declared last so that it is destroyed first, while the buffers, device and config it points
    // to still exist.
    std::unique_ptr<SfxController> sfx;

    void SetUp() override {
        for (int n = 1; n <= 3; ++n) {
            Write(FileController::GetClientSoundPath(n), kClientRate + n);
            Write(FileController::GetSoundPath(n), kGameRate + n);
            Write(FileController::GetEffectSoundPath(n), kEffectRate + n);
            Write(FileController::GetInstrumentSoundPath(n), kInstrumentRate + n);
            Write(FileController::GetAmbientSoundPath(n), kAmbientRate + n);
        }
        // Control sound 2 in all four variants: the builder draws one at
        // random, so ask until each has come up.
        std::vector<std::string> variants;
        for (int draw = 0; draw < 200 && variants.size() < 4; ++draw) {
            const std::string path = FileController::GetControlSoundPath(2).str();
            if (std::find(variants.begin(), variants.end(), path) == variants.end()) variants.push_back(path);
        }
        // The draws come in random order; sorting ties each variant number to a fixed path.
        std::sort(variants.begin(), variants.end());
        ASSERT_EQ(variants.size(), 4u);
        for (int variant = 1; variant <= 4; ++variant)
            Write(variants[static_cast<std::size_t>(variant - 1)], kControlRate + 20 + variant);
        // The setting counts from index 1, so 7 makes the six effect buffers 2 to 7 available.
        config.SetSoundBuffers(7);
        sound.Create(nullptr);
        for (auto& buffer : effects) buffer = std::make_unique<TDx_SoundBuffer>(nullptr);
        Make(100, 0);
    }

    void Write(const System::AnsiString& gamePath, int rate) {
        // Long clips: no device pulls here, so a played buffer stays playing.
        WriteBytes(gamePath, WaveWriter::Pcm16(static_cast<uint32_t>(rate), 1, std::vector<int16_t>(8, 100)));
    }

    // Game paths use backslashes, which would be part of a file name here, so they become slashes
    // before the file is written.
    void WriteBytes(const System::AnsiString& gamePath, const std::vector<uint8_t>& bytes) {
        std::string path = gamePath.str();
        std::replace(path.begin(), path.end(), '\\', '/');
        folder.Write(path, std::string(bytes.begin(), bytes.end()));
    }

    // Replaces the controller; tests call it again to start with other volumes. The config is set
    // first so that it agrees with the music volume the constructor receives.
    void Make(int soundVolume, int musicVolume) {
        SfxSurroundings around;
        around.config = &config;
        around.sound = &sound;
        around.ambientBuffer = &first;
        for (std::size_t i = 0; i < effects.size(); ++i) around.effectBuffers[i] = effects[i].get();
        around.isMinimised = [this] { return minimised; };
        around.screenMode = [this] { return screenMode; };
        around.playerCell = [this] { return playerCell; };
        around.clearMapMusic = [this] { ++musicCleared; };
        config.SetMusicEnabled(musicVolume);
        sfx.reset();  // one MIDI player at a time: it keeps its objects process-wide
        sfx = std::make_unique<SfxController>(soundVolume, musicVolume, around);
    }

    TDx_SoundBuffer& Effect(int index) { return *effects[static_cast<std::size_t>(index - 2)]; }

    // Gives 0 for a buffer without a voice, a rate that no test file has.
    static int Rate(const TDx_SoundBuffer& buffer) {
        return buffer.GetVoice() ? buffer.GetVoice()->GetClip()->sampleRate : 0;
    }

    // The rotation indices of the effect buffers that are playing.
    std::vector<int> PlayingEffects() {
        std::vector<int> playing;
        for (int index = 2; index <= 7; ++index)
            if (Effect(index).Playing) playing.push_back(index);
        return playing;
    }
};

struct VolumeRow {
    const char* name;
    int soundVolume;
    int16_t positional;
    int32_t expected;
};

void PrintTo(const VolumeRow& row, std::ostream* os) { *os << row.name; }

// The rows fit (positional + 3000) * volume / 100 - 3000, cut toward zero, with positional held at
// -3000 or above and volume at 20 to 100. So 50 with -1000 gives 2000 * 0.5 - 3000 = -2000. Volume
// 30 would be exactly -2100, but rounding in double leaves it a hair above, and the cut makes it
// -2099.
const VolumeRow kVolumes[] = {
    {"HalfWithPositional", 50, -1000, -2000},
    {"PastFloorPlaysAtFloorNotMuted", 50, -3000, -3000},
    {"FarPastFloor", 50, -32768, -3000},
    {"HalfAtCentre", 50, 0, -1500},
    {"ThirtyIsMinus2099InDouble", 30, 0, -2099},
    {"NinetyNine", 99, 0, -29},
    {"TwentyFloor", 20, 0, -2400},
    {"BelowTwentyCountsAsTwenty", 5, 0, -2400},
    {"FullLeavesPositional", 100, -1234, -1234},
    {"AboveFullLeavesPositional", 150, -5, -5},
    {"FullAtFloor", 100, -3000, -3000},
};

// The fixture already derives from ::testing::Test, so parameters come through the interface
// class; TestWithParam would bring in a second Test base.
class SfxVolume : public SfxControllerTest, public ::testing::WithParamInterface<VolumeRow> {};

TEST_P(SfxVolume, FinalVolumeOfAnEffect) {
    sfx->SetSoundEnabled(GetParam().soundVolume);
    sfx->PlaySfxAt(1, GetParam().positional);
    ASSERT_TRUE(Effect(2).Playing);
    EXPECT_EQ(Effect(2).GetVolume(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sfx, SfxVolume, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds the case of sound switched off, where the result is the floor of -3000 whatever is passed
// in. The row 50, -2999 shows the cut toward zero: 1 * 0.5 - 3000 = -2999.5 becomes -2999.
TEST_F(SfxControllerTest, ScaleVolumeLaw) {
    struct Row {
        int soundVolume;
        int32_t w;
        int32_t expected;
    };
    const Row rows[] = {{0, 0, -3000},     {-5, -100, -3000}, {50, -3000, -3000}, {50, -2999, -2999},
                        {50, -400, -1700}, {100, -400, -400}, {30, 0, -2099}};
    for (const Row& row : rows) {
        sfx->SetSoundEnabled(row.soundVolume);
        EXPECT_EQ(sfx->ScaleVolume(row.w), row.expected) << row.soundVolume << ", " << row.w;
    }
}

// Each condition is tried alone: first sound off with the window shown, then sound on with the
// window minimised.
TEST_F(SfxControllerTest, NothingPlaysWithSoundOffOrWindowMinimised) {
    sfx->SetSoundEnabled(0);
    sfx->PlaySfx(1);
    sfx->SetSoundEnabled(100);
    minimised = true;
    sfx->PlaySfx(1);
    EXPECT_TRUE(PlayingEffects().empty());
    EXPECT_EQ(sfx->GetRotationIndex(), 1);  // refused before the rotation moves
}

struct FileRow {
    const char* name;
    std::function<void(SfxController&)> play;
    int rate;       // 0: nothing plays
    int frequency;  // the override the voice plays at
};

void PrintTo(const FileRow& row, std::ostream* os) { *os << row.name; }

// The two played notes pin the ends of the range of 1 to 36, and both fit 22000 + 3600 * note:
// 25600 and 151600. The refused rows lie just outside the accepted notes and instruments, apart
// from the last, whose file doesn't exist.
const FileRow kFiles[] = {
    {"InterfaceSound", [](SfxController& s) { s.PlaySfx(3); }, kClientRate + 3, 0},
    {"GameSound", [](SfxController& s) { s.PlayGameSound(2); }, kGameRate + 2, 0},
    {"GameSoundAt", [](SfxController& s) { s.PlayGameSoundAt(1, -100); }, kGameRate + 1, 0},
    {"EffectSound", [](SfxController& s) { s.PlayEffectSound(3); }, kEffectRate + 3, 0},
    {"EffectSoundAt", [](SfxController& s) { s.PlayEffectSoundAt(2, -100); }, kEffectRate + 2, 0},
    {"InstrumentLowestNote", [](SfxController& s) { s.PlayInstrumentNote(1, 1); }, kInstrumentRate + 1, 25600},
    {"InstrumentHighestNote", [](SfxController& s) { s.PlayInstrumentNoteAt(2, 36, -10); }, kInstrumentRate + 2,
     151600},
    {"NoteZeroRefused", [](SfxController& s) { s.PlayInstrumentNote(1, 0); }, 0, 0},
    {"NoteThirtySevenRefused", [](SfxController& s) { s.PlayInstrumentNote(1, 37); }, 0, 0},
    {"InstrumentZeroRefused", [](SfxController& s) { s.PlayInstrumentNote(0, 1); }, 0, 0},
    {"Instrument253Refused", [](SfxController& s) { s.PlayInstrumentNote(253, 1); }, 0, 0},
    {"MissingFilePlaysNothing", [](SfxController& s) { s.PlaySfx(99); }, 0, 0},
};

class SfxFile : public SfxControllerTest, public ::testing::WithParamInterface<FileRow> {};

TEST_P(SfxFile, PicksFileAndFrequency) {
    GetParam().play(*sfx);
    if (GetParam().rate == 0) {
        EXPECT_TRUE(PlayingEffects().empty());
        return;
    }
    // The rotation starts at 1 and moves before playing, so the first effect lands on buffer 2.
    ASSERT_EQ(PlayingEffects(), std::vector<int>{2});
    EXPECT_EQ(Rate(Effect(2)), GetParam().rate);
    EXPECT_EQ(Effect(2).GetVoice()->FrequencyOverride(), GetParam().frequency);
    EXPECT_FALSE(Effect(2).GetVoice()->Loop());
}

INSTANTIATE_TEST_SUITE_P(Sfx, SfxFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The variant is drawn at random, so only its range can be checked. Six plays fill buffers 2 to 7
// exactly, so none is turned away, and at full sound volume the -200 passes through unscaled.
TEST_F(SfxControllerTest, ControlSoundPlaysOneOfItsFourVariants) {
    for (int i = 0; i < 6; ++i) {
        sfx->PlayControlSoundAt(2, -200);
        TDx_SoundBuffer& buffer = Effect(sfx->GetRotationIndex());
        EXPECT_GE(Rate(buffer), kControlRate + 21);
        EXPECT_LE(Rate(buffer), kControlRate + 24);
        EXPECT_EQ(buffer.GetVolume(), -200);
    }
}

// Calls 1 and 2 use the configured buffers. Calls 3 to 6 find them busy and climb to 4, 5, 6 and
// 7, beyond the configured count. Call 7 climbs to 8, where no buffer exists, and plays nothing.
TEST_F(SfxControllerTest, BusyBuffersSpillUpwardAndGiveUpPastSeven) {
    config.SetSoundBuffers(3);  // two configured buffers: indices 2 and 3
    const std::vector<std::vector<int>> expected = {
        {2}, {2, 3}, {2, 3, 4}, {2, 3, 4, 5}, {2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7}};
    const std::vector<int> indices = {2, 3, 4, 5, 6, 7, 8};
    for (std::size_t call = 0; call < expected.size(); ++call) {
        sfx->PlaySfx(1);
        EXPECT_EQ(PlayingEffects(), expected[call]) << "call " << call + 1;
        EXPECT_EQ(sfx->GetRotationIndex(), indices[call]) << "call " << call + 1;
    }
    // A finished effect is freed by the housekeeping and is the next taken.
    Effect(5).Stop();
    sfx->UpdateSounds();
    EXPECT_FALSE(Effect(5).Created);
    EXPECT_TRUE(Effect(4).Created);
    // From 8 the search begins again at the low end, passes the busy buffers and takes 5, the only
    // free one.
    sfx->PlaySfx(2);
    EXPECT_EQ(sfx->GetRotationIndex(), 5);
    EXPECT_EQ(Rate(Effect(5)), kClientRate + 2);
}

TEST_F(SfxControllerTest, RotationStartsPastTheLastBufferUsed) {
    sfx->PlaySfx(1);
    Effect(2).Stop();
    sfx->PlaySfx(1);  // 2 is free again, but the next call moves on to 3
    EXPECT_EQ(sfx->GetRotationIndex(), 3);
}

// The volume falls 200 for each cell, counted across plus down: 3 right and 2 up make 5 cells, or
// -1000. At 163 cells it is -32600; at 164 it would be -32800, so it stops at -32768.
TEST_F(SfxControllerTest, DistanceVolume) {
    struct Row {
        const char* name;
        std::pair<int, int> player;
        int16_t x, y;
        int expected;
    };
    const Row rows[] = {
        {"SameCell", {10, 10}, 10, 10, 0},
        {"ThreeRightTwoUp", {10, 10}, 13, 8, -1000},
        {"LastUnsaturated", {0, 0}, 100, 63, -32600},
        // 164 cells would wrap to +32736 in 16 bits: far sounds stay quiet.
        {"FarSaturates", {0, 0}, 164, 0, -32768},
        {"OppositeCorners", {32767, 32767}, -32768, -32768, -32768},
        {"NoPlayerCountsFromOrigin", {0, 0}, -2, 3, -1000},
    };
    for (const Row& row : rows) {
        playerCell = row.player;
        EXPECT_EQ(sfx->GetDistanceVolume(row.x, row.y), row.expected) << row.name;
    }
}

TEST_F(SfxControllerTest, AmbientLoopFollowsDistanceThenFadesOut) {
    sfx->PlayAmbientSound(1, 4, 0);
    ASSERT_TRUE(first.Playing);
    EXPECT_TRUE(first.GetVoice()->Loop());
    EXPECT_EQ(Rate(first), kAmbientRate + 1);
    EXPECT_EQ(first.GetVolume(), -400);

    // The same id again only moves the target, here to -100 * 10 = -1000. Each update goes 50
    // toward it, so the 600 from -400 takes 12 updates.
    sfx->PlayAmbientSound(1, 10, 0);
    int updates = 0;
    // The limit of 100 turns a fade that never arrives into a failed check instead of an endless
    // loop.
    while (sfx->GetAmbientSlot(0).current > -1000 && updates < 100) {
        sfx->UpdateSounds();
        ++updates;
        EXPECT_EQ(first.GetVolume(), -400 - 50 * updates);
    }
    EXPECT_EQ(updates, 12);
    sfx->UpdateSounds();
    EXPECT_EQ(first.GetVolume(), -1000);  // holds at the target

    sfx->FadeOutAmbientSound();
    // An explicit fade-out drops 200 an update: seven steps reach -2400 with the buffer still
    // there, and the eighth reaches -2600 and frees the slot.
    for (int step = 1; step <= 7; ++step) {
        sfx->UpdateSounds();
        EXPECT_EQ(sfx->GetAmbientSlot(0).current, -1000 - 200 * step);
        EXPECT_TRUE(first.Created);
    }
    sfx->UpdateSounds();  // -2600: let go
    EXPECT_FALSE(first.Created);
    EXPECT_EQ(sfx->GetAmbientSlot(0).id, 0);
}

TEST_F(SfxControllerTest, NewAmbientIdWaitsForTheOldOneToFadeOut) {
    sfx->PlayAmbientSound(1, 4, 1);
    ASSERT_TRUE(sfx->OwnBuffer().Playing);  // slot 1 plays on the controller's own buffer
    EXPECT_FALSE(first.Created);
    // A different id for a busy slot doesn't replace the loop; it only sends the old one toward
    // -2600. The new sound starts at the first request after the slot's id is back at 0, so the
    // caller has to keep asking.
    sfx->PlayAmbientSound(2, 4, 1);
    EXPECT_EQ(sfx->GetAmbientSlot(1).target, -2600);
    int updates = 0;
    while (sfx->GetAmbientSlot(1).id != 0 && updates < 100) {
        sfx->PlayAmbientSound(2, 4, 1);  // keeps asking; nothing starts yet
        EXPECT_EQ(Rate(sfx->OwnBuffer()), kAmbientRate + 1);
        sfx->UpdateSounds();
        ++updates;
    }
    EXPECT_EQ(updates, 44);  // -400 to -2600 at 50 a step
    sfx->PlayAmbientSound(2, 4, 1);
    EXPECT_EQ(sfx->GetAmbientSlot(1).id, 2);
    EXPECT_EQ(Rate(sfx->OwnBuffer()), kAmbientRate + 2);
}

// Each call breaks exactly one condition, since the previous one is put right first.
TEST_F(SfxControllerTest, AmbientNeedsGameScreenSoundAndWindow) {
    screenMode = 2;
    sfx->PlayAmbientSound(1, 0, 0);
    screenMode = 3;
    minimised = true;
    sfx->PlayAmbientSound(1, 0, 0);
    minimised = false;
    sfx->SetSoundEnabled(0);
    sfx->PlayAmbientSound(1, 0, 0);
    EXPECT_FALSE(first.Created);
    EXPECT_EQ(sfx->GetAmbientSlot(0).id, 0);
}

TEST_F(SfxControllerTest, SoundOffDrivesAmbientDownFastAndStopFreesBoth) {
    sfx->PlayAmbientSound(1, 0, 0);
    sfx->PlayAmbientSound(2, 0, 1);
    sfx->SetSoundEnabled(0);
    sfx->UpdateSounds();
    // With sound off the slot drops 200 an update instead of 50. The slot keeps the unscaled
    // value, while the buffer gets the scaled one.
    EXPECT_EQ(sfx->GetAmbientSlot(0).current, -200);
    EXPECT_EQ(first.GetVolume(), -3000);  // scaled: sound is off
    sfx->StopAmbientSounds();
    EXPECT_FALSE(first.Created);
    EXPECT_FALSE(sfx->OwnBuffer().Created);
    EXPECT_EQ(sfx->GetAmbientSlot(0).id, 0);
    EXPECT_EQ(sfx->GetAmbientSlot(1).id, 0);
}

// Both counters run for 30 updates: 29 leave them pending and the 30th fires. The extra update at
// the end shows that the map music is cleared once, not on every update after zero.
TEST_F(SfxControllerTest, MusicStopCountdownAndRetryDelay) {
    EXPECT_TRUE(sfx->IsMusicRetryReady());  // -1 at start
    sfx->StartMusicRetryDelay();
    for (int i = 0; i < 29; ++i) sfx->UpdateSounds();
    EXPECT_FALSE(sfx->IsMusicRetryReady());
    sfx->UpdateSounds();
    EXPECT_TRUE(sfx->IsMusicRetryReady());

    sfx->SetMusicVolume(0);
    for (int i = 0; i < 29; ++i) sfx->UpdateSounds();
    EXPECT_EQ(musicCleared, 0);
    sfx->UpdateSounds();
    EXPECT_EQ(musicCleared, 1);
    sfx->UpdateSounds();
    EXPECT_EQ(musicCleared, 1);
}

TEST_F(SfxControllerTest, MusicOffQueuesNothing) {
    Make(100, 0);
    sfx->QueueMusic(4);
    sfx->QueueJukeboxSong(5);
    EXPECT_FALSE(sfx->TakeMusicPending());
    EXPECT_EQ(sfx->GetQueuedMusic(), 0);
    EXPECT_FALSE(sfx->IsMusicPlaying());
    // Stopping clears the map music even though nothing was playing.
    sfx->StopMusic();
    EXPECT_EQ(musicCleared, 1);
}

// Music is timed by the clock; the songs here last 10 s at 96 ticks a
// quarter note and the default tempo.
class SfxMusicTest : public SfxControllerTest {
protected:
    // Stands in for the real clock and moves only through Advance, so no test sleeps.
    morvane::audio::Music::Clock::time_point now{};

    // The base set-up leaves a controller with music off. The clock and both songs are put in
    // place before Make replaces it with one that has music on.
    void SetUp() override {
        SfxControllerTest::SetUp();
        morvane::audio::Music::Instance().SetClock([this] { return now; });
        // 1920 ticks at 96 a quarter are 20 quarters, and at the default half second each they
        // last 10 s.
        const auto song = morvane::test::MidiWriter().NoteOn(0, 0, 60, 100).NoteOff(1920, 0, 60).Bytes();
        WriteBytes(FileController::GetMusicPath(3), song);
        WriteBytes(FileController::GetJukeboxPath(7), song);
        Make(100, 50);
        ASSERT_TRUE(sfx->MidiPlayer().Initialized());
    }
    void TearDown() override {
        // The controller goes first, so the shared Music isn't reset under a live player.
        sfx.reset();
        morvane::audio::Music::Instance().Reset();
    }
    void Advance(double seconds) {
        // The cast is required because a duration in fractional seconds doesn't convert implicitly
        // to the clock's whole ticks.
        now +=
            std::chrono::duration_cast<morvane::audio::Music::Clock::duration>(std::chrono::duration<double>(seconds));
    }
};

TEST_F(SfxMusicTest, JukeboxSongPlaysOnceThenMapMusicComesBack) {
    sfx->QueueJukeboxSong(7);
    ASSERT_TRUE(sfx->TakeMusicPending());
    // Taking the pending flag also clears it, so one request starts one song.
    EXPECT_FALSE(sfx->TakeMusicPending());
    sfx->PlayMusic(sfx->GetQueuedMusic());
    EXPECT_EQ(sfx->MidiPlayer().LastPath().str(), FileController::GetJukeboxPath(7).str());
    EXPECT_TRUE(sfx->IsMusicPlaying());
    // Half a second past the song's 10 s: had it looped, it would still be playing.
    Advance(10.5);
    EXPECT_FALSE(sfx->IsMusicPlaying());

    // The drawing timer's re-queue is always map music.
    sfx->QueueMusic(3);
    ASSERT_TRUE(sfx->TakeMusicPending());
    sfx->PlayMusic(sfx->GetQueuedMusic());
    EXPECT_EQ(sfx->MidiPlayer().LastPath().str(), FileController::GetMusicPath(3).str());
    EXPECT_TRUE(sfx->IsMusicPlaying());
    // A song change stops the one playing and starts the new one afresh.
    Advance(9.0);
    // The second start comes at 9 s and the check 9 s later, 18 s after the first. The song still
    // plays only because its clock began again.
    sfx->PlayMusic(3);
    Advance(9.0);
    EXPECT_TRUE(sfx->IsMusicPlaying());
}

// The song runs on through 29 updates; the 30th stops it and clears the map music together.
TEST_F(SfxMusicTest, MusicVolumeZeroStopsTheSongThirtyUpdatesLater) {
    sfx->PlayMusic(3);
    ASSERT_TRUE(sfx->IsMusicPlaying());
    sfx->SetMusicVolume(0);
    for (int i = 0; i < 29; ++i) sfx->UpdateSounds();
    EXPECT_TRUE(sfx->IsMusicPlaying());
    EXPECT_EQ(musicCleared, 0);
    sfx->UpdateSounds();
    EXPECT_FALSE(sfx->IsMusicPlaying());
    EXPECT_EQ(musicCleared, 1);
    sfx->QueueMusic(3);  // music is off now
    EXPECT_FALSE(sfx->TakeMusicPending());
}

// Unlike turning the volume to 0, this takes effect at once, without an update.
TEST_F(SfxMusicTest, StopMusicForgetsMapMusicAndStops) {
    sfx->PlayMusic(3);
    sfx->StopMusic();
    EXPECT_EQ(musicCleared, 1);
    EXPECT_FALSE(sfx->IsMusicPlaying());
}

}  // namespace
