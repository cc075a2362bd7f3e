// Runs of the real executable on a copy of the synthetic data folder under
// the dummy video driver.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/FileController.h"
#include "runtime/res/DibReader.h"
#include "tests/support/EndToEndRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using morvane::test::TempFolder;

using Outcome = morvane::test::EndToEndRun::Outcome;

// Binary mode keeps the bytes as stored, which the bitmap parser needs. A file that cannot be
// opened gives an empty string and no failure, so a missing screenshot first shows when its bytes
// are parsed.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The client on `folder`, with the display and sound drivers that need no
// device and a timed exit as a safety net.
Outcome RunClient(const std::string& folder, const std::string& exitAfterMs, const std::string& screenshot = "") {
    morvane::test::EndToEndRun::Environment environment{{"MORVANE_EXIT_AFTER_MS", exitAfterMs}};
    if (!screenshot.empty()) environment.push_back({"MORVANE_SCREENSHOT", screenshot});
    const Outcome outcome =
        morvane::test::EndToEndRun::RunProgram({MORVANE_EXECUTABLE, folder}, environment, 20000);
    // ADD_FAILURE marks the test as failed without leaving the function, so the callers' own
    // checks still run on the outcome. The limit of 20000 ms lies well above the longest timed
    // exit asked for here, 5000 ms.
    if (outcome.timedOut) ADD_FAILURE() << "the client did not end in 20 s";
    return outcome;
}

// A copy, since the client writes into its data folder.
std::string CopyOfSyntheticData(const TempFolder& scratch) {
    const std::string copy = scratch.PathOf("data");
    fs::copy(MORVANE_SYNTHETIC_DATA, copy, fs::copy_options::recursive);
    return copy;
}

// Kinds and paths are parallel lists, matched by index. The first entry of the wanted kind wins;
// with no match the result is empty, and the caller must check that before deleting, since the
// joined path would then name the data folder itself.
std::string CataloguePath(const char* kind) {
    FileController files;
    for (int i = 0; i < files.kinds.Count(); ++i) {
        if (files.kinds.Get(i) != kind) continue;
        std::string path = files.paths.Get(i).str();
        // A path such as a\b becomes a/b. On a POSIX host a backslash is an ordinary character of
        // a file name, so the unchanged path would not lead into the subfolder.
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    return "";
}

TEST(MainFormRun, StartsOnTheSyntheticDataAndEndsOnTime) {
    TempFolder scratch;
    const std::string data = CopyOfSyntheticData(scratch);
    const Outcome o = RunClient(data, "1500");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // The pattern turns down a count of 0, so a client that exits in order but never gets through
    // a frame fails here.
    EXPECT_TRUE(std::regex_search(o.err, std::regex(R"(Morvane: exit 0 after [1-9]\d* frames\n)"))) << o.err;
    EXPECT_EQ(o.err.find("File Protection"), std::string::npos) << o.err;
}

TEST(MainFormRun, AMissingCataloguedFileShowsTheReportAndEndsWithOne) {
    struct Row {
        const char* name;
        const char* kind;
        bool soundLines;
    };
    static constexpr Row kRows[] = {
        {"a graphics file", "G", false},
        {"a sound file", "V3", true},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        TempFolder scratch;
        const std::string data = CopyOfSyntheticData(scratch);
        const std::string missing = CataloguePath(r.kind);
        ASSERT_FALSE(missing.empty()) << "no catalogue entry of kind " << r.kind;
        // remove returns false when there was nothing to delete, so this also proves that the file
        // was in the copy before the client started.
        ASSERT_TRUE(fs::remove(data + "/" + missing)) << missing;
        const Outcome o = RunClient(data, "5000");
        EXPECT_EQ(o.exitCode, 1) << o.err;
        EXPECT_NE(o.err.find("Tavrin 0.3.35\n\nMorvane File Protection Error\n"
                             "Some files are missing, blocked or corrupted\n\n"),
                  std::string::npos)
            << o.err;
        EXPECT_NE(o.err.find("Goto: "), std::string::npos) << o.err;
        // The comparison works both ways: the sound line has to appear for the sound file and has
        // to be absent for the graphics file.
        EXPECT_EQ(o.err.find("Missing sound path or files detected.") != std::string::npos, r.soundLines) << o.err;
        EXPECT_EQ(o.err.find("exit 0"), std::string::npos) << o.err;
    }
}

// The menus draw from the graphics files now: the first screen's frame
// shows the background with the artwork box on it (its border and its id
// drawn in), not a black or flat screen.
TEST(MainFormRun, TheFirstMenuScreenShowsItsArtwork) {
    TempFolder scratch;
    const std::string data = CopyOfSyntheticData(scratch);
    const std::string shot = scratch.PathOf("last.bmp");
    const Outcome o = RunClient(data, "1500", shot);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string bytes = ReadAll(shot);
    morvane::res::DibImage frame;
    ASSERT_EQ(morvane::res::ParseBmpFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), frame),
              morvane::res::DibError::Ok);
    ASSERT_EQ(frame.width, 640u);
    ASSERT_GE(frame.height, 480u);
    const std::uint32_t bytesPerPixel = frame.bitsPerPixel / 8;
    ASSERT_GE(bytesPerPixel, 3u);
    auto colour = [&](std::uint32_t x, std::uint32_t y) {
        // Rows are stride bytes apart, which can be more than width times bytesPerPixel because
        // bitmap rows are padded. Bytes 10, 20, 30 (hex) give 302010; a fourth byte is left out,
        // so it cannot make two equal colours count as different.
        const std::uint8_t* p = frame.pixels.data() + static_cast<std::size_t>(y) * frame.stride + x * bytesPerPixel;
        return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    };
    std::set<std::uint32_t> colours;
    // Every second pixel in both directions is enough: a 640 by 480 frame still gives 320 * 240 =
    // 76800 samples.
    for (std::uint32_t y = 0; y < frame.height; y += 2)
        for (std::uint32_t x = 0; x < frame.width; x += 2) colours.insert(colour(x, y));
    EXPECT_GE(colours.size(), 3u) << "background, artwork and its id";
    EXPECT_NE(colour(4, 4), 0u) << "the background is drawn";
}

}  // namespace
