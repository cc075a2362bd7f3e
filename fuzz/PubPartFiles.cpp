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
#include "data/pub/Receiver.h"
#include "data/pub/SkillValues.h"
#include "fuzz/ScratchFolder.h"

namespace pub = morvane::pub;

namespace {

constexpr int kMostParts = 4;
const System::AnsiString kFolder = "pub/";

// Writes the parts under the set's own file prefix, checks them and removes
// them again, so that no run sees the files of another.
template <class Set>
void Check(std::string_view rest, std::size_t pieces) {
    Set set(kFolder, 1);
    const pub::Format& format = set.GetFormat();
    const std::size_t step = rest.size() / pieces + 1;
    for (std::size_t at = 0, part = 1; part <= pieces; at += step, ++part) {
        const std::string_view text = rest.substr(std::min(at, rest.size()), step);
        if (!pub::Save(set.FilePrefix() + pub::PartName(static_cast<int>(part), format), text)) std::abort();
    }
    // The record count the first part's header promises, read as the set
    // reads it when it loads.
    set.ReadHeader();
    const bool complete = pub::IsComplete(set.FilePrefix(), format, set.HeaderRecordCount());
    const int count = set.Load(nullptr);
    if (count < 0 || count != set.Count()) std::abort();
    if (complete && !set.IsLoaded()) std::abort();
    Set other("", 0);
    other.LoadFrom(kFolder);
    for (std::size_t part = 1; part <= pieces; ++part)
        std::remove((set.FilePrefix() + pub::PartName(static_cast<int>(part), format)).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("parts", "pub");
    if (size < 2) return 0;
    const std::size_t pieces = data[1] % kMostParts + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (data[0] % 4) {
        case 0:
            Check<ItemValues>(rest, pieces);
            break;
        case 1:
            Check<NpcValues>(rest, pieces);
            break;
        case 2:
            Check<SkillValues>(rest, pieces);
            break;
        default:
            Check<ClassValues>(rest, pieces);
            break;
    }
    return 0;
}
