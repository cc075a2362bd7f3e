// Help pages and news items: any bytes as a help page must load without a
// crash into display lists of one length, a click on any row and the wheel
// must stay inside them, and any text must wrap into at most ten lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/ScratchFolder.h"
#include "interface/HelpController.h"
#include "interface/NewslistController.h"

namespace {

// Six pixels a character, so that long lines wrap without the fonts.
int SixEach(const System::AnsiString& text) { return 6 * text.Length(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("help", "help");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    morvane::fuzz::WriteFile("help/fuzz.mhf", bytes);

    HelpController help;
    help.measure = SixEach;
    help.LoadPage("fuzz");
    const std::size_t lines = help.texts.size();
    if (help.links.size() != lines || help.bolds.size() != lines || help.icons.size() != lines) abort();
    for (int i = 0; i < 20; ++i) help.ScrollDown();
    for (int row = 0; row < 7; ++row) {
        help.MouseDown(200, 350 + 14 * row);
        const std::size_t now = help.texts.size();
        if (help.links.size() != now || help.icons.size() != now) abort();
    }

    NewslistController news;
    news.measure = SixEach;
    news.AddNewsItem(System::AnsiString(bytes));
    if (news.lines.size() != news.flags.size() || news.lines.size() > 10) abort();
    return 0;
}
