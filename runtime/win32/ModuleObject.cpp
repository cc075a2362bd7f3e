#include "runtime/win32/ModuleObject.h"

namespace morvane::legacy {

namespace {
constexpr std::uint16_t kBitmapType = 2;
}

res::ResourceView ModuleObject::FindBitmap(unsigned id, std::vector<std::uint8_t>& buffer) const {
    if (!image_ || id > 0xFFFF) return {};
    return image_->Find(kBitmapType, static_cast<std::uint16_t>(id));
}

}  // namespace morvane::legacy
