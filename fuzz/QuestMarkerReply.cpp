// The quest-marker reply comes from the server: any bytes either leave the
// markers as they were or give exactly the table the reply lists (a family
// and an action byte, a two-byte count, then per entry a two-byte quest key
// and a one-byte kind).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "world/QuestNpcMarkers.h"

namespace {

// The number code, read here on its own so that the check does not lean on
// the decoder it checks: digit = byte - 1, 253 to a place, 254 pads.
int Field(std::string_view bytes) {
    int value = 0, weight = 1;
    for (const char c : bytes) {
        const int b = static_cast<unsigned char>(c);
        if (b == 254) break;
        value += (b - 1) * weight;
        weight *= 253;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QuestNpcMarkers::Clock::time_point now{std::chrono::hours(1)};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QuestNpcMarkers markers;
    markers.Start();
    if (!markers.ShouldPoll(now)) std::abort();
    const bool accepted = markers.AcceptReply(System::AnsiString(bytes), now);

    std::map<int, int> expected;
    bool wellFormed = size >= 4 && bytes.find('\0') == std::string_view::npos &&
                      bytes.find('\xFF') == std::string_view::npos && Field(bytes.substr(0, 1)) == 3 &&
                      Field(bytes.substr(1, 1)) == 1 &&
                      size == 4 + 3 * static_cast<std::size_t>(Field(bytes.substr(2, 2)));
    for (std::size_t at = 4; wellFormed && at + 3 <= size; at += 3) {
        const int key = Field(bytes.substr(at, 2));
        const int kind = Field(bytes.substr(at + 2, 1));
        wellFormed = key > 0 && (kind == 1 || kind == 2);
        expected[key] = kind;
    }
    if (accepted != wellFormed) std::abort();
    if (!accepted) expected.clear();
    for (std::size_t at = 4; at + 2 <= size; at += 3) {
        const int key = Field(bytes.substr(at, 2));
        int kind = -1;
        const bool found = markers.Get(key, kind);
        const auto want = expected.find(key);
        if (found != (want != expected.end()) || kind != (found ? want->second : 0)) std::abort();
    }
    // A reply is taken once; a second copy finds nothing awaited.
    if (accepted && markers.AcceptReply(System::AnsiString(bytes), now)) std::abort();
    return 0;
}
