/*
 * Drives the DirectMusic-style objects from the bottom up: creation by class id, the master volume
 * parameter, loading a segment from disk, playing it on a performance, and finally the MIDI player
 * that sits on top of them. Results are read from return codes, reference counts and the shared
 * Mixer and Music instances. Because those instances outlive a single test, the tests that touch
 * them build a MusicFixture first. Song time moves only when a test advances the fixture's clock.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/Dx_MidiPlayer.h"
#include "audio/Mixer.h"
#include "audio/music/CoCreateInstance.h"
#include "audio/music/Loader.h"
#include "audio/music/Music.h"
#include "audio/music/Performance.h"
#include "audio/music/Segment.h"
#include "tests/support/MidiWriter.h"
#include "tests/support/MusicFixture.h"

namespace morvane::audio {
namespace {

using morvane::test::MidiWriter;

// One call of CoCreateInstance and the code it must return; nullOut passes no place for the object
// at all.
struct CreateCase {
    const char* name;
    const GUID* classId;
    const GUID* interfaceId;
    bool nullOut;
    HRESULT result;
};

// Both ids must match a registered pair: a known class asked for under another class's interface
// is refused just like an unknown class.
const CreateCase kCreates[] = {
    {"Performance", &CLSID_DirectMusicPerformance, &IID_IDirectMusicPerformance, false, S_OK},
    {"Loader", &CLSID_DirectMusicLoader, &IID_IDirectMusicLoader, false, S_OK},
    {"SegmentIsNotRegistered", &CLSID_DirectMusicSegment, &IID_IDirectMusicSegment, false, REGDB_E_CLASSNOTREG},
    {"MismatchedInterface", &CLSID_DirectMusicLoader, &IID_IDirectMusicPerformance, false, REGDB_E_CLASSNOTREG},
    {"NullOutPointer", &CLSID_DirectMusicLoader, &IID_IDirectMusicLoader, true, E_POINTER},
};

class CoCreateInstanceTest : public testing::TestWithParam<CreateCase> {};

TEST_P(CoCreateInstanceTest, ResultCode) {
    const CreateCase& c = GetParam();
    // Starts as a non-null dummy, so the check below proves that a failed call sets the pointer to
    // null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(*c.classId, nullptr, 3, *c.interfaceId, c.nullOut ? nullptr : &object), c.result);
    if (c.nullOut) return;
    EXPECT_EQ(object != nullptr, c.result == S_OK);
    if (!object) return;
    // The void pointer has to be cast back to the interface that was asked for before Release can
    // be called through it.
    if (*c.classId == CLSID_DirectMusicLoader) {
        static_cast<IDirectMusicLoader*>(object)->Release();
    } else {
        static_cast<IDirectMusicPerformance*>(object)->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, CoCreateInstanceTest, testing::ValuesIn(kCreates),
                         [](const auto& info) { return std::string(info.param.name); });

// The gain is what the mixer must hold afterwards; for a refused call that is the untouched 1.
struct ParamCase {
    const char* name;
    const GUID* type;
    int32_t value;
    bool nullData;
    uint32_t size;
    HRESULT result;
    float gain;
};

// Values are hundredths of a decibel: -1125 gives 10^(-1125 / 2000), about 0.27384. 5000 is held
// at 2000, which is a gain of 10. Data that is null or shorter than four bytes is refused before
// it can change the gain.
const ParamCase kParams[] = {
    {"MasterVolume", &GUID_PerfMasterVolume, -1125, false, 4, S_OK, 0.27384f},
    {"LoudestClampsToTwentyDecibels", &GUID_PerfMasterVolume, 5000, false, 4, S_OK, 10.0f},
    {"ShortData", &GUID_PerfMasterVolume, -1125, false, 2, E_POINTER, 1.0f},
    {"NullData", &GUID_PerfMasterVolume, 0, true, 4, E_POINTER, 1.0f},
    {"OtherParameter", &GUID_Download, -1125, false, 4, E_FAIL, 1.0f},
};

class SetGlobalParamTest : public testing::TestWithParam<ParamCase> {};

TEST_P(SetGlobalParamTest, SetsTheMusicGain) {
    morvane::test::MusicFixture fixture;
    const ParamCase& c = GetParam();
    auto* performance = new Performance();
    int32_t value = c.value;
    EXPECT_EQ(performance->SetGlobalParam(*c.type, c.nullData ? nullptr : &value, c.size), c.result);
    EXPECT_NEAR(Mixer::Instance().MusicGain(), c.gain, 1e-4);
    performance->Release();
}

INSTANTIATE_TEST_SUITE_P(Performance, SetGlobalParamTest, testing::ValuesIn(kParams),
                         [](const auto& info) { return std::string(info.param.name); });

// Widens each byte to one 16-bit unit without decoding it. The zeroed struct supplies the end of
// the string, so the name must be shorter than the wszFileName array; nothing here checks that.
DMUS_OBJECTDESC Describe(const std::string& name, uint32_t flags) {
    DMUS_OBJECTDESC d{};
    d.dwValidData = flags;
    // The cast to unsigned char stops bytes above 127 from being sign-extended: 0xE9 would
    // otherwise become 0xFFE9.
    for (std::size_t i = 0; i < name.size(); ++i) d.wszFileName[i] = static_cast<unsigned char>(name[i]);
    return d;
}

TEST(LoaderTest, GetObjectFindsFilesInTheSearchDirectory) {
    morvane::test::TempFolder folder;
    // Four bytes are no playable song, but they load, since the loader hands over the file's bytes
    // without judging them.
    folder.Write("songs/a.mid", "MThd");
    auto* loader = new Loader();
    std::u16string dir;
    for (char ch : folder.PathOf("songs")) dir.push_back(static_cast<unsigned char>(ch));
    EXPECT_EQ(loader->SetSearchDirectory(GUID_DirectMusicAllTypes, dir.c_str(), false), S_OK);

    struct Row {
        const char* name;
        std::string file;
        uint32_t flags;
        const GUID* interfaceId;
        HRESULT result;
    };
    // A plain name is looked up in the search directory, while the full path flag makes the loader
    // take the name as it stands, so a.mid is not found under that flag. A description without the
    // file name flag, or a request for something other than a segment, fails before any file
    // matters, hence the different code.
    const Row rows[] = {
        {"RelativeName", "a.mid", DMUS_OBJ_FILENAME | DMUS_OBJ_CLASS, &IID_IDirectMusicSegment, S_OK},
        {"FullPath", folder.PathOf("songs/a.mid"), DMUS_OBJ_FILENAME | DMUS_OBJ_FULLPATH, &IID_IDirectMusicSegment,
         S_OK},
        {"FullPathFlagWithoutOne", "a.mid", DMUS_OBJ_FILENAME | DMUS_OBJ_FULLPATH, &IID_IDirectMusicSegment,
         DMUS_E_LOADER_FAILEDOPEN},
        {"MissingFile", "b.mid", DMUS_OBJ_FILENAME, &IID_IDirectMusicSegment, DMUS_E_LOADER_FAILEDOPEN},
        {"NoFileName", "a.mid", DMUS_OBJ_CLASS, &IID_IDirectMusicSegment, E_FAIL},
        {"NotASegment", "a.mid", DMUS_OBJ_FILENAME, &IID_IDirectMusicLoader, E_FAIL},
    };
    for (const Row& r : rows) {
        DMUS_OBJECTDESC d = Describe(r.file, r.flags);
        // A recognisable dummy that is never dereferenced. Unlike CoCreateInstance, GetObject
        // leaves the pointer alone on failure.
        IDirectMusicSegment* segment = reinterpret_cast<IDirectMusicSegment*>(8);
        EXPECT_EQ(loader->GetObject(&d, *r.interfaceId, reinterpret_cast<void**>(&segment)), r.result) << r.name;
        if (r.result == S_OK) {
            // On success the caller owns a reference, which the Release below gives back.
            EXPECT_EQ(static_cast<Segment*>(segment)->Bytes().size(), 4u) << r.name;
            segment->Release();
        } else {
            EXPECT_EQ(segment, reinterpret_cast<IDirectMusicSegment*>(8)) << r.name;  // left as it was
        }
    }
    EXPECT_EQ(loader->GetObject(nullptr, IID_IDirectMusicSegment, nullptr), E_FAIL);
    loader->Release();
}

TEST(PerformanceTest, HoldsItsCurrentSegmentAndAnswersForItOnly) {
    morvane::test::MusicFixture fixture;
    auto* performance = new Performance();
    // 1920 ticks at 96 per quarter note are 20 quarters, or 10 seconds at MIDI's default tempo of
    // 120 a minute.
    auto* song = new Segment(MidiWriter(96).Track().NoteOff(1920, 0, 60).Bytes());
    auto* other = new Segment({});
    // PlaySegment may report on the music bank or the bad song; capturing keeps that out of the
    // test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(performance->PlaySegment(nullptr, 0, 0, nullptr), E_POINTER);
    EXPECT_EQ(performance->PlaySegment(other, 0, 0, nullptr), E_FAIL);  // not a MIDI file, but current now
    EXPECT_EQ(performance->CurrentSegment(), other);
    EXPECT_EQ(performance->PlaySegment(song, 0, 0, nullptr), S_OK);
    testing::internal::GetCapturedStderr();
    // AddRef is used to read the count. The extra reference is dropped at once, or the final
    // Release would not reach 0.
    EXPECT_EQ(song->AddRef(), 3u);  // ours, the performance's and this one
    song->Release();
    EXPECT_EQ(performance->IsPlaying(song, nullptr), S_OK);
    EXPECT_EQ(performance->IsPlaying(other, nullptr), S_FALSE);
    EXPECT_EQ(performance->IsPlaying(nullptr, nullptr), S_FALSE);
    EXPECT_EQ(performance->Stop(other, nullptr, 0, 0), S_OK);  // not the current one: nothing stops
    EXPECT_EQ(performance->IsPlaying(song, nullptr), S_OK);
    // A null segment means whatever is current, so this call stops the song.
    EXPECT_EQ(performance->Stop(nullptr, nullptr, 0, 0), S_OK);
    EXPECT_EQ(performance->IsPlaying(song, nullptr), S_FALSE);
    EXPECT_EQ(song->Release(), 0u);  // the performance let go of it
    other->Release();
    performance->Release();
}

// Runs a test inside a folder of songs, as the game runs inside its data folder.
class MidiPlayerTest : public testing::Test {
protected:
    // Writes two songs named after their length in seconds and enters the folder, because the
    // player is given relative paths. The old directory is stored first so that TearDown can
    // return to it.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        fixture.folder.MakeFolder("music");
        Write("music/ten.mid", MidiWriter(96).Track().NoteOff(1920, 0, 60).Bytes());
        // Half the ticks of the other song: 960 / 96 is 10 quarters, or 5 seconds.
        Write("music/five.mid", MidiWriter(96).Track().NoteOff(960, 0, 60).Bytes());
        std::filesystem::current_path(fixture.folder.Path());
        testing::internal::CaptureStderr();  // the bank chooser's line
    }
    // The current directory belongs to the whole process, so later tests would inherit it if it
    // were not put back. The capture must end here too, since GoogleTest allows one at a time.
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        std::filesystem::current_path(previous_);
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        fixture.folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    morvane::test::MusicFixture fixture;
    std::filesystem::path previous_;
};

// Before Initialize there is no performance to act on; each call must return quietly and leave the
// mixer's gain at 1.
TEST_F(MidiPlayerTest, SetVolumeWithoutAPlayerDoesNothing) {
    Dx_MidiPlayer player;
    player.SetVolume(50);
    EXPECT_EQ(Mixer::Instance().MusicGain(), 1.0f);
    EXPECT_FALSE(player.IsSegmentPlaying());
    player.Stop();
    player.Play("music\\ten.mid");  // nothing made yet: nothing plays, nothing breaks
    EXPECT_FALSE(player.IsSegmentPlaying());
}

TEST_F(MidiPlayerTest, SetVolumeMapsPercentToMasterVolume) {
    Dx_MidiPlayer player;
    ASSERT_TRUE(player.Initialize());
    // A second call must succeed as well, so callers need not track whether the player is ready.
    EXPECT_TRUE(player.Initialize());
    // The rows fit 100 - 4900 * (1 - percent / 100)^2 cut to whole numbers: 50 gives 100 - 1225 =
    // -1125, and 99 gives 100 - 0.49, where the fraction is dropped and 100 remains. Percentages
    // outside 0 to 100 act as the nearer end.
    const std::pair<int, int32_t> rows[] = {{100, 100},  {50, -1125}, {0, -4800},
                                            {-5, -4800}, {150, 100},  {99, 100 - 0}};
    for (auto [percent, volume] : rows) {
        player.SetVolume(percent);
        EXPECT_NEAR(Mixer::Instance().MusicGain(), std::pow(10.0, volume / 2000.0), 1e-5) << percent;
    }
}

TEST_F(MidiPlayerTest, PlaysReplacesAndStopsSongs) {
    Dx_MidiPlayer player;
    ASSERT_TRUE(player.Initialize());
    // Paths come with backslashes, and the player must still find music/ten.mid.
    player.Play("music\\ten.mid");
    EXPECT_TRUE(player.PlayRequested());
    EXPECT_TRUE(player.IsSegmentPlaying());
    EXPECT_DOUBLE_EQ(Music::Instance().Duration(), 10.0);
    fixture.Advance(2.0);
    player.Play("music\\five.mid");
    EXPECT_DOUBLE_EQ(Music::Instance().Duration(), 5.0);
    // Four seconds fall inside the five-second song only if its time began at the second Play;
    // counted from the first it would be at six. The next 1.5 seconds carry it past its end.
    fixture.Advance(4.0);
    EXPECT_TRUE(player.IsSegmentPlaying());
    fixture.Advance(1.5);
    EXPECT_FALSE(player.IsSegmentPlaying());
    // A file that does not load leaves the last song current, which starts again.
    player.Play("music\\missing.mid");
    // The path is remembered even though the file could not be loaded, so it tells what was asked
    // for, not what is heard.
    EXPECT_EQ(player.LastPath(), "music\\missing.mid");
    EXPECT_TRUE(player.IsSegmentPlaying());
    EXPECT_DOUBLE_EQ(Music::Instance().Duration(), 5.0);
    player.Stop();
    EXPECT_FALSE(player.PlayRequested());
    EXPECT_FALSE(player.IsSegmentPlaying());
}

}  // namespace
}  // namespace morvane::audio
