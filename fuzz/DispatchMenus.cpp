// Server packets while the menus show, any of them, in any order.
#include "fuzz/DispatchFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::DispatchFrames(data, size, AnimationController::kMenus);
    return 0;
}
