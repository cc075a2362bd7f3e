// Registry emulation file: any bytes parse without a crash, the written form
// holds one line per value, and after one rewrite a reload gives the same
// store (but for text values that end in carriage returns, which the
// reader drops at a line's end, one a reload).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegistryStore first;
    first.Parse(std::string(reinterpret_cast<const char*>(data), size));
    std::string written = first.Serialise();
    std::size_t lines = 0;
    for (char c : written) lines += c == '\n';
    if (lines != first.integers.size() + first.strings.size()) abort();

    RegistryStore second;
    second.Parse(written);
    RegistryStore third;
    third.Parse(second.Serialise());
    if (third.integers != second.integers || third.strings.size() != second.strings.size()) abort();
    for (const auto& [key, value] : second.strings) {
        auto found = third.strings.find(key);
        if (found == third.strings.end()) abort();
        std::string trimmed = value;
        while (!trimmed.empty() && trimmed.back() == '\r') trimmed.pop_back();
        std::string other = found->second;
        while (!other.empty() && other.back() == '\r') other.pop_back();
        if (trimmed != other) abort();
    }
    return 0;
}
