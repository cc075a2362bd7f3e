#pragma once
// The entries of the graphic caches. Each owns its resource, made on the
// first load attempt and destroyed with the entry or when it is given up.
// A new entry has everything zero but its graphic number.

#include <cstdint>
#include <memory>

// The small entry: tiles, tops and icons, whose size the drawing code takes
// from the resource.
template <class Resource>
struct GraphicWrapper {
    std::unique_ptr<Resource> resource;
    uint16_t graphic = 0;
    uint8_t loaded = 0;
    uint8_t failedAttempts = 0;  // kGivenUpAttempts once given up
    uint8_t drawn = 0;           // since the last ageing pass
    uint16_t age = 0;            // ageing passes since it was last drawn

    bool ResourceCreated() const { return resource != nullptr; }
    void CreateResource() {
        if (!resource) resource = std::make_unique<Resource>();
    }
    void FreeResource() { resource.reset(); }
};

// The sized entry, which keeps the size its last load answered (65535 each
// after a failed one).
template <class Resource>
struct SizedGraphicWrapper : GraphicWrapper<Resource> {
    uint16_t width = 0;
    uint16_t height = 0;
};

// One load attempt of a single-surface entry: makes its resource when there
// is none yet and loads picture `id` of the open graphics file into it. A
// sized entry keeps the answered size, also that of a failed load.
template <class Entry>
bool LoadEntrySurface(Entry& entry, int file, int id) {
    entry.CreateResource();
    const auto [width, height] = entry.resource->LoadSurface(file, id);
    if constexpr (requires { entry.width = 0; }) {
        entry.width = static_cast<uint16_t>(width);
        entry.height = static_cast<uint16_t>(height);
    }
    return width != -1;
}
