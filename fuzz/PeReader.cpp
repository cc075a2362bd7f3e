// Any bytes as a graphics file: the resource walk and every lookup must
// stay inside the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/res/DibReader.h"
#include "runtime/res/PeResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const morvane::res::PeResources pe(std::vector<std::uint8_t>(data, data + size));
    volatile std::size_t sink = 0;
    for (const auto& r : pe.Resources()) {
        const morvane::res::ResourceView view = pe.Find(r.type, r.id);
        if (!view.empty() && view.size > 0) sink = sink + view.data[0] + view.data[view.size - 1];
        if (r.type == 2 && !view.empty()) {
            morvane::res::DibImage image;
            morvane::res::ParsePackedDib(view.data, view.size, image);
        }
    }
    sink = sink + pe.Ids(2).size();
    return 0;
}
