// Chat lines come from other players and the word list from a data file:
// censoring any line with any words must end, give what the filter gave when
// it rewrote the line at every hit, and drop the line under the strict filter
// exactly when there was a hit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Config.h"
#include "net/Client.h"
#include "runtime/system/Sysutils.h"

namespace {

using System::AnsiString;

// The filter as it was before each word became one pass: every hit rewrote
// the text and the marks from that point to the end. Quadratic in the line,
// so it only checks lines short enough to run it.
constexpr std::size_t kLongestCheckedLine = 1024;

std::pair<AnsiString, bool> RewriteAtEveryHit(const Classes::TStringList& words, AnsiString text) {
    static const AnsiString kStars = "****";
    AnsiString lower = Sysutils::LowerCase(text);
    std::vector<bool> inserted;  // made at the first hit
    auto clear = [&inserted](int p, int length) {
        if (inserted.empty()) return true;
        for (int i = p; i < p + length; ++i)
            if (inserted[static_cast<std::size_t>(i - 1)]) return false;
        return true;
    };
    bool hit = false;
    for (int w = 0; w < words.Count(); ++w) {
        const AnsiString& word = words.Get(w);
        const int length = word.Length();
        if (length == 0 || length > lower.Length()) continue;
        int p = 1;
        while (p <= lower.Length()) {
            const std::size_t found = lower.view().find(word.view(), static_cast<std::size_t>(p - 1));
            if (found == std::string_view::npos) break;
            p = static_cast<int>(found) + 1;
            if (!clear(p, length)) {
                ++p;
                continue;
            }
            if (inserted.empty()) inserted.assign(static_cast<std::size_t>(lower.Length()), false);
            lower.Delete(p, length).Insert(kStars, p);
            text.Delete(p, length).Insert(kStars, p);
            const auto at = inserted.begin() + (p - 1);
            inserted.insert(inserted.erase(at, at + length), static_cast<std::size_t>(kStars.Length()), true);
            hit = true;
            p += kStars.Length();
        }
    }
    return {text, hit};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The first line of the input is the word list (':' between words), the rest the chat line.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string_view words = cut == std::string_view::npos ? input : input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    static Client* client = new Client();
    static Config* config = new Config("");
    client->AttachConfig(config);
    config->SetFilterEnabled(true);
    client->wordList->Clear();
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find(':', start);
        if (end == std::string_view::npos) end = words.size();
        if (end > start) client->wordList->Add(System::AnsiString(words.substr(start, end - start)));
        start = end + 1;
    }
    config->SetStrictFilter(false);
    const System::AnsiString censored = client->CensorText(System::AnsiString(text));
    // Every hit puts in four stars for at least one character of the line.
    if (static_cast<std::size_t>(censored.Length()) > 4 * text.size()) std::abort();
    config->SetStrictFilter(true);
    const bool dropped = client->CensorText(System::AnsiString(text)).IsEmpty() && !text.empty();
    if (text.size() <= kLongestCheckedLine) {
        const auto [expected, hit] = RewriteAtEveryHit(*client->wordList, System::AnsiString(text));
        if (censored != expected || dropped != hit) std::abort();
    } else if (censored.view() != text && !dropped) {
        // Without the slow filter to ask: a line that changed had a hit.
        std::abort();
    }
    return 0;
}
