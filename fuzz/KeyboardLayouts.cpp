// The keyboard layouts file: any bytes as keyboards.data must load, and the
// layout reader driven over its keys must never type without a key down nor
// more than the texts of the keys that act, whatever dead keys it holds.
//
// Input: byte 0 is the number n of key bytes that follow (mod 32); each key
// byte is pressed (or released, when down) for one read of the layout, with
// Shift from its low bit, AltGr from the next and a change of the box count
// from the third; the rest is the file.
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

#include "data/StringContainer.h"
#include "fuzz/ScratchFolder.h"
#include "input/KeyBoard.h"
#include "input/KeyCodes.h"
#include "runtime/dx/TDIKeyboardState.h"

namespace {

std::size_t LongestText(const StringContainer& texts) {
    std::size_t longest = 0;
    auto take = [&longest](const System::AnsiString& text) {
        longest = std::max(longest, static_cast<std::size_t>(text.Length()));
    };
    for (const StringContainer::KeyboardKey& key : texts.keyboardKeys) {
        take(key.plain);
        take(key.shift);
        take(key.altGr);
        take(key.shiftAltGr);
    }
    for (const auto& composed : texts.compositions) take(composed.second);
    return longest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("layouts", "data");
    if (size == 0) return 0;
    const std::size_t keyCount = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::uint8_t* keys = data + 1;
    morvane::fuzz::WriteFile("data/keyboards.data",
                             std::string_view(reinterpret_cast<const char*>(data) + 1 + keyCount, size - 1 - keyCount));
    const StringContainer texts(0, "data");

    TDIKeyboardState state(nullptr);
    KeyBoard keyboard;
    keyboard.Attach({nullptr, nullptr, &state, nullptr, {}, {}});
    int boxes = 1;
    if (keyboard.ReadPortugueseKeys(false, texts, boxes).Length() != 0) abort();

    // A key's own text, after a composed pair or a pending dead key's text.
    const std::size_t perRecord = 2 * LongestText(texts);
    for (std::size_t i = 0; i < keyCount; ++i) {
        const std::uint8_t code = keys[i];
        state[code] = state[code] != 0 ? 0 : 0x80;
        state[KeyCodes::kRightAlt] = (code & 2) != 0 ? 0x80 : 0;
        if ((code & 4) != 0) ++boxes;
        std::size_t acting = 0;  // records whose key is down: each types at most once
        for (const StringContainer::KeyboardKey& key : texts.keyboardKeys) acting += state[key.code] != 0;
        const System::AnsiString typed = keyboard.ReadPortugueseKeys((code & 1) != 0, texts, boxes);
        if (static_cast<std::size_t>(typed.Length()) > acting * perRecord) abort();
    }
    return 0;
}
