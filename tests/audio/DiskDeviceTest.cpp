// Plays a clip through the host's real SDL audio device, whose disk driver
// writes the mixed stream to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/DecodeWave.h"
#include "audio/Mixer.h"
#include "runtime/host/SdlHost.h"
#include "tests/support/WaveWriter.h"

namespace morvane::audio {
namespace {

TEST(DiskDevice, ClipComesOutAtItsLengthAndLevel) {
    const auto folder = std::filesystem::temp_directory_path() / ("morvane-disk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto output = folder / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // faster than real time
    setenv("SDL_VIDEODRIVER", "dummy", 1);

    // 2000 frames of a stereo square wave at 22050 Hz: 4000 frames at 44100.
    constexpr int kClipFrames = 2000;
    std::vector<int16_t> square;
    for (int i = 0; i < kClipFrames; ++i) {
        const int16_t s = (i / 50) % 2 ? int16_t{-16384} : int16_t{16384};
        square.push_back(s);
        square.push_back(static_cast<int16_t>(-s));
    }
    auto clip = std::make_shared<Clip>();
    ASSERT_TRUE(DecodeWave(test::WaveWriter::Pcm16(22050, 2, square), *clip));
    auto voice = std::make_shared<Voice>(clip);
    voice->SetVolume(-600);  // gain 0.50119: 16384 becomes 8211
    voice->Play(false);
    Mixer::Instance().Add(voice);

    {
        // The host opens and starts its device as it comes up, and closes it
        // as it goes; it plays the mixer as the program's entry has it do.
        host::SdlHost::Options options;
        options.audioPull = [](std::span<int16_t> samples) { Mixer::Instance().Render(samples); };
        host::SdlHost host(options);
        ASSERT_TRUE(host.Ok()) << host.Error();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (voice->Playing() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a few silent pulls after the end
    }
    Mixer::Instance().Remove(voice);
    EXPECT_FALSE(voice->Playing());

    std::ifstream file(output, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    ASSERT_GT(raw.size(), 4u * 4000u);
    std::vector<int16_t> stream(raw.size() / 2);
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] =
            static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));

    // SDL writes silence for any pass its thread makes before the host
    // unpauses the device, which a loaded machine can let happen; the tone
    // starts after that: 4000 frames, each clip frame twice, then nothing
    // but silence.
    const std::size_t frames = stream.size() / 2;
    std::size_t start = 0;
    while (start < frames && stream[2 * start] == 0 && stream[2 * start + 1] == 0) ++start;
    ASSERT_GE(frames - start, 4000u) << "the tone starts at frame " << start;
    for (std::size_t frame = start; frame < frames; ++frame) {
        const int16_t left = stream[2 * frame];
        const int16_t right = stream[2 * frame + 1];
        int16_t expected = 0;
        const std::size_t played = frame - start;
        if (played < 4000) expected = (played / 2 / 50) % 2 ? int16_t{-8211} : int16_t{8211};
        ASSERT_EQ(left, expected) << "frame " << frame;
        ASSERT_EQ(right, -expected) << "frame " << frame;
    }
}

// With no device to be had the host still comes up, and one line on
// standard error tells the player why there is no sound.
TEST(DiskDevice, NoDeviceIsSaidOnceAndTheHostRunsOn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    {
        host::SdlHost::Options options;
        options.audioPull = [](std::span<int16_t> samples) { Mixer::Instance().Render(samples); };
        host::SdlHost host(options);
        EXPECT_TRUE(host.Ok()) << host.Error();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(err.rfind("Morvane: no sound device (", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("; the game runs without sound\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace morvane::audio
