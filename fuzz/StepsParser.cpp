// Steps files: any bytes either parse into items in time order or fail
// with one of the parser's own messages.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "runtime/host/ParseSteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto items = morvane::host::ParseSteps(text);
        uint64_t last = 0;
        for (const auto& item : items) {
            if (item.atMs < last) std::abort();
            last = item.atMs;
            if (item.kind == morvane::host::ScriptedInput::kShot &&
                item.shotFile.find_first_of("/\\.") != item.shotFile.size() - 4)
                std::abort();
        }
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("MORVANE_STEPS: ", 0) != 0) std::abort();
    }
    return 0;
}
