/*
 * Drives a sound device and the buffers made on it, checking returned flags, result codes and
 * events at each step. A buffer made from a wave file puts a voice on the process-wide mixer, and
 * that works only on a device that has been created. The tests pull audio by calling the mixer's
 * Render themselves, in one case from a second thread. Because the mixer outlives each test, voice
 * counts are compared with the count found at the start, or taken after the test's own buffers are
 * gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio/Mixer.h"
#include "audio/TDx_Sound.h"
#include "audio/TDx_SoundBuffer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveWriter.h"

namespace morvane::audio {
namespace {

using test::WaveWriter;

// The range constructor takes its length from the iterators, so zero bytes in the wave data don't
// cut the text short.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The refused Destroy at the start fires nothing. The first Create fires create, the second tears
// the device down first and so fires destroy then create, Destroy fires destroy, and the last
// Create fires create.
TEST(DxSound, CreateOnCreatedDeviceFiresDestroyThenCreate) {
    // Declared outside the block because the device's destructor still appends to it.
    std::vector<std::string> events;
    {
        TDx_Sound sound(nullptr);
        sound.OnCreate = [&](System::TObject* sender) {
            EXPECT_EQ(sender, &sound);
            events.push_back("create");
        };
        sound.OnDestroy = [&](System::TObject*) { events.push_back("destroy"); };
        EXPECT_FALSE(sound.Destroy());
        EXPECT_TRUE(sound.Create(nullptr));
        EXPECT_TRUE(sound.Create(nullptr));
        EXPECT_TRUE(sound.Created);
        EXPECT_TRUE(sound.Destroy());
        EXPECT_FALSE(sound.Created);
        sound.Create(nullptr);
    }  // the destructor of a created device fires destroy once more
    EXPECT_EQ(events, (std::vector<std::string>{"create", "destroy", "create", "destroy", "create", "destroy"}));
}

// A refused call records its own result code, and the next successful call replaces it with kDsOk.
TEST(DxSound, CooperativeLevelOnlyOnCreatedDevice) {
    TDx_Sound sound(nullptr);
    EXPECT_FALSE(sound.SetCooperativeLevel(nullptr, 2));
    EXPECT_EQ(sound.GetLastResult(), kDsErrInvalidCall);
    sound.Create(nullptr);
    EXPECT_TRUE(sound.SetCooperativeLevel(nullptr, 2));
    EXPECT_EQ(sound.GetLastResult(), kDsOk);
}

// What one callback saw, copied out so that it can be checked after the enumeration has returned.
struct Seen {
    bool nullGuid;
    std::string description;
    std::string module;
};

TEST(DxSound, EnumerateReportsPrimaryThenDefaultUnlessStopped) {
    for (bool stopAtFirst : {false, true}) {
        SCOPED_TRACE(stopAtFirst ? "stop at first" : "run through");
        TDx_Sound sound(nullptr);
        std::vector<Seen> seen;
        int context = 0;
        sound.OnEnumerate = [&](System::TObject*, GUID* guid, const System::AnsiString& description,
                                const System::AnsiString& module, void* ctx, bool& stop) {
            EXPECT_EQ(ctx, &context);
            if (guid) {
                EXPECT_EQ(*guid, GUID{});
            }
            seen.push_back({guid == nullptr, description.str(), module.str()});
            // Setting stop during the first report must keep the second from coming; the size
            // check below tells the two runs apart.
            stop = stopAtFirst;
        };
        EXPECT_TRUE(sound.DSEnumerate(&context));
        ASSERT_EQ(seen.size(), stopAtFirst ? 1u : 2u);
        EXPECT_TRUE(seen[0].nullGuid);
        EXPECT_EQ(seen[0].description, "Primary Sound Driver");
        EXPECT_EQ(seen[0].module, "");
        if (!stopAtFirst) {
            EXPECT_FALSE(seen[1].nullGuid);
            EXPECT_EQ(seen[1].description, "Default Audio Device");
            EXPECT_EQ(seen[1].module, "morvane");
        }
    }
    // Without a handler the enumeration still succeeds.
    TDx_Sound silent(nullptr);
    EXPECT_TRUE(silent.DSEnumerate(nullptr));
    EXPECT_EQ(silent.GetLastResult(), kDsOk);
}

// Members are built in the order declared, so the folder has to stay ahead of the files written
// into it; in reverse, the buffer goes before the device. The broken file exists but is refused,
// which sets it apart from a missing one.
class DxSoundBufferTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    TDx_Sound sound{nullptr};
    TDx_SoundBuffer buffer{nullptr};
    std::string tone = folder.Write("tone.wav", AsText(WaveWriter::Pcm16(22050, 1, std::vector<int16_t>(64, 1000))));
    std::string other = folder.Write("other.wav", AsText(WaveWriter::Pcm16(11025, 1, std::vector<int16_t>(64, 1000))));
    std::string broken =
        folder.Write("broken.wav", AsText(WaveWriter().Format(3, 1, 8000, 32).Data({0, 0, 0, 0}).Bytes()));

    void SetUp() override { sound.Create(nullptr); }
};

// Two codes are told apart. A device that is null or was never created gives kDsErrInvalidCall, as
// do calls on a buffer that isn't created; a file that is missing or can't be decoded gives
// kDsErrGeneric.
TEST_F(DxSoundBufferTest, RefusalsAndTheirResultCodes) {
    TDx_Sound never(nullptr);
    EXPECT_FALSE(buffer.CreateFromFile(tone.c_str(), nullptr, &never));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrInvalidCall);
    EXPECT_FALSE(buffer.CreateFromFile(tone.c_str(), nullptr, nullptr));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrInvalidCall);
    EXPECT_FALSE(buffer.CreateFromFile(folder.PathOf("missing.wav").c_str(), nullptr, &sound));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrGeneric);
    EXPECT_FALSE(buffer.CreateFromFile(broken.c_str(), nullptr, &sound));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrGeneric);
    EXPECT_FALSE(buffer.Created);
    EXPECT_FALSE(buffer.Playing);

    EXPECT_FALSE(buffer.Play(0, 0));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrInvalidCall);
    EXPECT_FALSE(buffer.Stop());
    EXPECT_EQ(buffer.GetLastResult(), kDsErrInvalidCall);
    EXPECT_FALSE(buffer.SetFrequency(44100));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrInvalidCall);
    EXPECT_FALSE(buffer.Destroy());
}

// With no voice the setter returns false yet keeps the value, and creation hands it to the new
// voice. The gain is 10^(-600/2000) = 0.50118723.
TEST_F(DxSoundBufferTest, VolumeSetBeforeCreationIsAppliedToTheVoice) {
    EXPECT_FALSE(buffer.SetVolume(-600));
    EXPECT_EQ(buffer.GetLastResult(), kDsErrInvalidCall);
    EXPECT_EQ(buffer.GetVolume(), -600);
    ASSERT_TRUE(buffer.CreateFromFile(tone.c_str(), nullptr, &sound));
    EXPECT_EQ(buffer.GetLastResult(), kDsOk);
    EXPECT_NEAR(buffer.GetVoice()->Gain(), 0.50118723, 1e-6);
    EXPECT_FALSE(buffer.Playing);  // silent until played
}

// Unlike the volume, the override goes with the voice: re-creation makes a new one, whose override
// is back at 0.
TEST_F(DxSoundBufferTest, FrequencyIsNotKeptAcrossRecreation) {
    ASSERT_TRUE(buffer.CreateFromFile(tone.c_str(), nullptr, &sound));
    EXPECT_TRUE(buffer.SetFrequency(44100));
    EXPECT_EQ(buffer.GetVoice()->FrequencyOverride(), 44100);
    ASSERT_TRUE(buffer.CreateFromFile(other.c_str(), nullptr, &sound));
    EXPECT_EQ(buffer.GetVoice()->FrequencyOverride(), 0);
}

// The clip's 64 samples at 22050 Hz last 128 frames at 44100, so 1000 frames finish a one-shot but
// not a loop. Reaching the end stops the buffer without destroying it.
TEST_F(DxSoundBufferTest, LoopFlagFollowsEachPlay) {
    ASSERT_TRUE(buffer.CreateFromFile(tone.c_str(), nullptr, &sound));
    ASSERT_TRUE(buffer.Play(0, kDsPlayLooping));
    std::vector<int16_t> out(2 * 1000);
    Mixer::Instance().Render(out);  // 1000 frames: well past the clip's 128
    EXPECT_TRUE(buffer.Playing);
    ASSERT_TRUE(buffer.Play(0, 0));
    EXPECT_FALSE(buffer.GetVoice()->Loop());
    Mixer::Instance().Render(out);
    EXPECT_FALSE(buffer.Playing);
    EXPECT_TRUE(buffer.Created);
}

TEST_F(DxSoundBufferTest, RecreateAndDestroyTakeTheVoiceOffTheMixer) {
    const std::size_t before = Mixer::Instance().VoiceCount();
    ASSERT_TRUE(buffer.CreateFromFile(tone.c_str(), nullptr, &sound));
    // A weak pointer adds no owner, so it expires only once both the buffer and the mixer have
    // dropped the voice.
    std::weak_ptr<Voice> first = buffer.GetVoice();
    ASSERT_TRUE(buffer.CreateFromFile(other.c_str(), nullptr, &sound));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Mixer::Instance().VoiceCount(), before + 1);
    // A failed re-creation still lets the old voice go.
    EXPECT_FALSE(buffer.CreateFromFile(broken.c_str(), nullptr, &sound));
    EXPECT_FALSE(buffer.Created);
    EXPECT_EQ(Mixer::Instance().VoiceCount(), before);

    ASSERT_TRUE(buffer.CreateFromFile(tone.c_str(), nullptr, &sound));
    sound.Destroy();  // the device does not own the buffers
    EXPECT_EQ(Mixer::Instance().VoiceCount(), before + 1);
    EXPECT_TRUE(buffer.Destroy());
    EXPECT_FALSE(buffer.Created);
    EXPECT_FALSE(buffer.Playing);
    EXPECT_EQ(Mixer::Instance().VoiceCount(), before);
}

TEST_F(DxSoundBufferTest, BuffersComeAndGoWhileTheAudioThreadPulls) {
    std::atomic<bool> done{false};
    std::atomic<int> pulls{0};
    std::thread audio([&] {
        std::vector<int16_t> out(2048);
        while (!done) {
            Mixer::Instance().Render(out);
            ++pulls;
            // A real device leaves gaps between pulls; a spinning one would
            // starve the game thread of the mixer's lock.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    // Rounds 0, 4, 8 and so on wait at their end until the pull counter moves, so a Render
    // finishes while this round's voices are listed; the other rounds go straight on.
    for (int i = 0; i < 200; ++i) {
        TDx_SoundBuffer local(nullptr);
        ASSERT_TRUE(local.CreateFromFile(i % 2 ? tone.c_str() : other.c_str(), nullptr, &sound));
        local.SetFrequency(static_cast<uint32_t>(8000 + 100 * i));
        local.Play(0, static_cast<uint32_t>(i % 2));
        buffer.CreateFromFile(tone.c_str(), nullptr, &sound);
        buffer.Play(0, kDsPlayLooping);
        // Let a pull or two mix the voices of this round.
        for (const int seen = pulls; i % 4 == 0 && pulls == seen;) std::this_thread::yield();
    }  // each local buffer leaves the mixer as it goes
    // Must come before the join, or the audio thread would keep looping and the join never return.
    done = true;
    audio.join();
    // This buffer outlives the loop and its voice is still listed, so it has to go before the
    // mixer can count zero.
    buffer.Destroy();
    EXPECT_EQ(Mixer::Instance().VoiceCount(), 0u);
}

}  // namespace
}  // namespace morvane::audio
