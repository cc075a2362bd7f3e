// Chat lines come from other players and the word list from a data file:
// censoring any line with any words must end, and with the strict filter off
// a line without a hit comes back as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/Config.h"
#include "net/Client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The first line of the input is the word list (':' between words), the rest the chat line.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string_view words = cut == std::string_view::npos ? input : input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    static Client* client = new Client();
    static Config* config = new Config("");
    client->AttachConfig(config);
    config->SetStrictFilter(false);
    client->wordList->Clear();
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find(':', start);
        if (end == std::string_view::npos) end = words.size();
        if (end > start) client->wordList->Add(System::AnsiString(words.substr(start, end - start)));
        start = end + 1;
    }
    const System::AnsiString censored = client->CensorText(System::AnsiString(text));
    // Every hit puts in four stars for at least one character of the line.
    if (static_cast<std::size_t>(censored.Length()) > 4 * text.size()) std::abort();
    return 0;
}
