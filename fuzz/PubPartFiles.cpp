// The data sets' part files on disk may be left half-written or come from
// elsewhere: any bytes as parts must pass the completeness check and the
// set's reading without a crash, and parts the check finds whole must load.
// The first byte picks the set, the second how many parts the rest is cut
// into.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/PartFile.h"
#include "data/pub/PartLayout.h"
#include "data/pub/Receiver.h"
#include "data/pub/SkillValues.h"

namespace pub = morvane::pub;

namespace {

constexpr int kMostParts = 4;
const System::AnsiString kFolder = "pub/";

void EnterScratchFolder() {
    static bool done = false;
    if (done) return;
    // Memory-backed where there is such a folder: every run rewrites the files.
    std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    name += "/morvane-fuzz-parts-XXXXXX";
    if (!mkdtemp(name.data()) || chdir(name.c_str()) != 0) abort();
    static std::string scratch = name;
    std::atexit([] { std::filesystem::remove_all(scratch); });
    if (mkdir("pub", 0700) != 0) abort();
    done = true;
}

template <class Set>
void Check(const pub::Format& format, int expected) {
    const bool complete = pub::IsComplete(kFolder + "dat", format, expected);
    Set set(kFolder, 1);
    set.ReadHeader();
    const int count = set.Load(nullptr);
    if (count < 0 || count != set.Count()) std::abort();
    if (complete && !set.IsLoaded()) std::abort();
    Set other("", 0);
    other.LoadFrom(kFolder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterScratchFolder();
    if (size < 2) return 0;
    static constexpr const pub::Format* kFormats[] = {&pub::Items, &pub::Npcs, &pub::Skills, &pub::Classes};
    const int kind = data[0] % 4;
    const pub::Format& format = *kFormats[kind];
    const std::size_t pieces = data[1] % kMostParts + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    for (int part = 1; part <= kMostParts + 1; ++part) {
        for (const pub::Format* f : kFormats) std::remove((kFolder + "dat" + pub::PartName(part, *f)).c_str());
    }
    const std::size_t step = rest.size() / pieces + 1;
    for (std::size_t at = 0, part = 1; part <= pieces; at += step, ++part) {
        const std::string_view text = rest.substr(std::min(at, rest.size()), step);
        if (!pub::Save(kFolder + "dat" + pub::PartName(static_cast<int>(part), format), text)) std::abort();
    }
    // The record count the first part's header promises, as the download flow asks.
    const int expected = rest.size() >= pub::kHeaderSize ? pub::HeaderRecordCount(rest) : 0;
    switch (kind) {
        case 0: Check<ItemValues>(format, expected); break;
        case 1: Check<NpcValues>(format, expected); break;
        case 2: Check<SkillValues>(format, expected); break;
        default: Check<ClassValues>(format, expected); break;
    }
    return 0;
}
