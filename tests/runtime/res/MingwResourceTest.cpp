// Reads resource-only DLLs that the GNU tool chain for Windows builds from
// bitmaps our DIB writer made, so the reader and the writers are checked
// against an independent producer of the format.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "runtime/res/DibReader.h"
#include "runtime/res/PeResources.h"
#include "tests/support/DibWriter.h"
#include "tests/support/PeWriter.h"
#include "tests/support/TempFolder.h"

namespace morvane::res {
namespace {

namespace fs = std::filesystem;
using test::DibWriter;
using test::PeWriter;
using test::TempFolder;

// Returns the first match in PATH order, or an empty string when the program is not there or PATH
// is unset. A null result of getenv must not reach the string stream, hence the replacement by an
// empty string.
std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path == nullptr ? "" : path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / program;
        // An empty PATH entry would turn the candidate into a name relative to the current folder,
        // so it is passed over.
        if (!dir.empty() && fs::exists(candidate)) return candidate.string();
    }
    return {};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before another program opens the file.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Bitmap {
    std::uint16_t id;
    std::vector<std::uint8_t> file;  // a BMP file
};

// One bitmap for each layout the reader handles: bottom-up 24-bit, 4-bit with a palette, top-down
// 32-bit, and 16-bit with masks. The ids are out of order to show that listing sorts them, and
// 65000 would turn negative in a signed 16-bit number.
std::vector<Bitmap> Bitmaps() {
    DibWriter bottomUp(3, 2, 24);
    bottomUp.Pixel(0, 0, 0x0000FF).Pixel(1, 0, 0x00FF00).Pixel(2, 1, 0xFF0000);
    DibWriter fourBit(5, 3, 4);
    fourBit.Palette({0x000000, 0xFF0000, 0x00FF00, 0x0000FF}).Pixel(0, 0, 1).Pixel(4, 2, 3).Pixel(2, 1, 2);
    DibWriter topDown(2, -2, 32);
    topDown.Pixel(0, 0, 0x00112233).Pixel(1, 1, 0x00445566);
    DibWriter fields(2, 1, 16);
    fields.BitFields(0xF800, 0x07E0, 0x001F).Pixel(0, 0, 0xF81F);
    return {{7, bottomUp.BmpFile()}, {300, fourBit.BmpFile()}, {65000, topDown.BmpFile()}, {2, fields.BmpFile()}};
}

// The prefix begins the names of the tools, the package appears in the message when they are
// missing, and the magic is the optional-header value expected in the linked DLL.
struct Toolchain {
    const char* prefix;
    const char* package;
    std::uint16_t magic;
};

class MingwResources : public ::testing::TestWithParam<Toolchain> {};

TEST_P(MingwResources, ReaderAgreesWithTheToolchainsDll) {
    const Toolchain& tc = GetParam();
    const std::string windres = OnPath(std::string(tc.prefix) + "-windres");
    const std::string ld = OnPath(std::string(tc.prefix) + "-ld");
    // Missing tools fail the test rather than skip it, so a machine without them cannot report
    // success.
    ASSERT_FALSE(windres.empty() || ld.empty())
        << tc.prefix << "-windres and " << tc.prefix << "-ld are needed on PATH; scripts/setup installs " << tc.package;

    // A folder of this run's own: builds that test side by side would
    // otherwise overwrite each other's DLL half-way through.
    const TempFolder scratch;
    const fs::path dir = scratch.Path();
    const std::vector<Bitmap> bitmaps = Bitmaps();
    std::string rc;
    for (const Bitmap& b : bitmaps) {
        const std::string name = "b" + std::to_string(b.id) + ".bmp";
        WriteBytes(dir / name, b.file);
        // A line reads, for example, 7 BITMAP "b7.bmp". The name has no folder, which is why the
        // command changes to the scratch folder first.
        rc += std::to_string(b.id) + " BITMAP \"" + name + "\"\n";
    }
    std::ofstream(dir / "graphics.rc") << rc;

    // No C preprocessor is installed beside these tools, and a plain list of
    // bitmaps needs none.
    const std::string command = "cd '" + dir.string() + "' && '" + windres +
                                "' --preprocessor=cat graphics.rc -O coff -o graphics.o && '" + ld +
                                "' --dll -e 0 -o graphics.dll graphics.o";
    // The shell stops at the first step that fails, so one exit status covers the change of
    // folder, the resource compiler and the linker. The change of folder ends with that shell and
    // leaves the test process where it was.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const PeResources dll(ReadBytes(dir / "graphics.dll"));
    ASSERT_EQ(dll.Error(), PeError::Ok) << DescribePeError(dll.Error());
    // Type 2 is the Windows resource type for bitmaps.
    EXPECT_EQ(dll.Ids(2), (std::vector<std::uint16_t>{2, 7, 300, 65000}));

    PeWriter ours;
    // Bitmap resources are stored without the 14-byte BMP file header, so it is cut off before our
    // writer gets the bytes.
    for (const Bitmap& b : bitmaps) ours.AddBitmap(b.id, std::vector<std::uint8_t>(b.file.begin() + 14, b.file.end()));
    const PeResources written(ours.Write(tc.magic));
    ASSERT_EQ(written.Error(), PeError::Ok);
    EXPECT_EQ(written.Ids(2), dll.Ids(2));

    for (const Bitmap& b : bitmaps) {
        SCOPED_TRACE(b.id);
        // From here each bitmap is read by three routes: out of the toolchain's DLL, out of the
        // image our writer made, and straight from the BMP file. The file is the reference that
        // the other two must match.
        const ResourceView fromDll = dll.Find(2, b.id);
        ASSERT_FALSE(fromDll.empty());
        // The resource is the file without its 14-byte file header.
        EXPECT_EQ(std::vector<std::uint8_t>(fromDll.data, fromDll.data + fromDll.size),
                  std::vector<std::uint8_t>(b.file.begin() + 14, b.file.end()));
        const ResourceView fromOurs = written.Find(2, b.id);
        ASSERT_FALSE(fromOurs.empty());

        DibImage a, c, f;
        ASSERT_EQ(ParsePackedDib(fromDll.data, fromDll.size, a), DibError::Ok);
        ASSERT_EQ(ParsePackedDib(fromOurs.data, fromOurs.size, c), DibError::Ok);
        ASSERT_EQ(ParseBmpFile(b.file.data(), b.file.size(), f), DibError::Ok);
        EXPECT_EQ(a.pixels, f.pixels);
        EXPECT_EQ(c.pixels, f.pixels);
        EXPECT_EQ(a.width, f.width);
        EXPECT_EQ(a.height, f.height);
    }
    // The two image kinds differ only in their optional header.
    const std::vector<std::uint8_t> raw = ReadBytes(dir / "graphics.dll");
    // Offset 60 holds the position of the PE header. Its low two bytes are enough while that
    // position is below 65536. The optional header starts 24 bytes further, after a 4-byte
    // signature and a 20-byte file header, and opens with the magic.
    const std::size_t pe = raw[60] | (raw[61] << 8);
    EXPECT_EQ(raw[pe + 24] | (raw[pe + 25] << 8), tc.magic);
}

INSTANTIATE_TEST_SUITE_P(
    Toolchains, MingwResources,
    ::testing::Values(Toolchain{"x86_64-w64-mingw32", "binutils-mingw-w64-x86-64", PeWriter::kPe32Plus},
                      Toolchain{"i686-w64-mingw32", "binutils-mingw-w64-i686", PeWriter::kPe32}),
    [](const auto& info) { return std::string(info.param.magic == PeWriter::kPe32Plus ? "Pe32Plus" : "Pe32"); });

}  // namespace
}  // namespace morvane::res
