// Decodes the WAV files a stock Debian system ships and checks them against
// sox, an independent reader of the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/DecodeWave.h"
#include "runtime/asset/Asset.h"

namespace morvane::audio {
namespace {

const std::filesystem::path kSoundFolder = "/usr/share/sounds/alsa";

// Returns the command's standard output byte for byte, zeros included, which the raw samples need.
// The exit status is ignored, and a pipe that can't be opened gives an empty string.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// The leading zero lets empty output read as 0 where stol would otherwise throw; base 10 still
// applies, so "044100" is 44100.
long Soxi(const char* flag, const std::filesystem::path& file) {
    return std::stol("0" + Capture(std::string("soxi ") + flag + " '" + file.string() + "' 2>/dev/null"));
}

// Each pair of bytes is joined low byte first, whatever the host's order. The unsigned casts stop
// sign extension: bytes 80 01 give 0x0180 = 384, whereas a sign-extended low byte would overwrite
// the high one and give -128.
std::vector<int16_t> SoxSamples(const std::filesystem::path& file) {
    const std::string raw = Capture("sox '" + file.string() + "' -t raw -e signed-integer -b 16 -L - 2>/dev/null");
    std::vector<int16_t> samples(raw.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
    return samples;
}

TEST(RealWave, SystemSoundsMatchSox) {
    if (!std::filesystem::is_directory(kSoundFolder) || Capture("command -v soxi").empty())
        GTEST_SKIP() << "needs alsa-utils' sounds and sox (scripts/setup installs both)";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundFolder)) {
        if (entry.path().extension() != ".wav") continue;
        // Counted so that a folder without wave files fails at the end instead of passing with
        // nothing checked.
        ++files;
        SCOPED_TRACE(entry.path().string());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(asset::ReadFile(entry.path().string(), bytes));
        Clip clip;
        ASSERT_TRUE(DecodeWave(bytes, clip));
        EXPECT_EQ(clip.sampleRate, Soxi("-r", entry.path()));
        EXPECT_EQ(clip.channelCount, Soxi("-c", entry.path()));
        EXPECT_EQ(static_cast<long>(clip.FrameCount()), Soxi("-s", entry.path()));
        EXPECT_EQ(clip.samples, SoxSamples(entry.path()));
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace morvane::audio
