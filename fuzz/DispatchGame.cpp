// Server packets in game, any of them, in any order.
#include "fuzz/DispatchFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::DispatchFrames(data, size, AnimationController::kGame);
    return 0;
}
