// Text data: any bytes as localization.data, keyboards.data or a numbered
// text data file must load without a crash; the scrambler must round-trip
// and the UTF-8 conversion never grow the text.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ByteScrambler.h"
#include "data/FileController.h"
#include "data/StringContainer.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("texts", "data");
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    int multiple = data[0] % 20 + 1;
    if (ByteScrambler::Unscramble(multiple, ByteScrambler::Scramble(multiple, bytes)) != bytes) abort();
    if (StringContainer::LegacyText(bytes).Length() > static_cast<int>(bytes.size())) abort();

    std::remove("data/localization.data");
    std::remove("data/keyboards.data");
    std::remove("data/dat006.mdf");
    switch (data[0] % 3) {
        case 0:
            morvane::fuzz::WriteFile("data/localization.data", bytes);
            break;
        case 1:
            morvane::fuzz::WriteFile("data/keyboards.data", bytes);
            break;
        default:
            morvane::fuzz::WriteFile("data/dat006.mdf", bytes);
            break;
    }
    StringContainer texts(data[0] % 5, "data");
    // Text numbers come from the server too: the ends of the int range.
    for (const int n : {-1, 0, 1, 2, 3, 4, 5, 6, 7, INT_MIN, INT_MIN + 1, INT_MAX}) {
        (void)texts.GetText(n);
        (void)texts.GetDialogText(n, n % 2 == 0);
        (void)texts.GetSongName(n);
    }
    (void)texts.Credits();
    (void)texts.Compose("dead:~", "a");
    texts.SetLanguage(texts.NextLanguage());
    (void)texts.LanguageName();
    return 0;
}
