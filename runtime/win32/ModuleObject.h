#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/res/PeResources.h"

namespace morvane::legacy {

// One opened graphics file: a share of its parsed image.
class ModuleObject {
public:
    explicit ModuleObject(std::shared_ptr<const res::PeResources> image) : image_(std::move(image)) {}

    // The bytes of the bitmap resource with that id, as a view into the
    // image; empty when there is none. The buffer is not used for images.
    res::ResourceView FindBitmap(unsigned id, std::vector<std::uint8_t>& buffer) const;

    const std::shared_ptr<const res::PeResources>& Image() const { return image_; }

private:
    std::shared_ptr<const res::PeResources> image_;
};

}  // namespace morvane::legacy
