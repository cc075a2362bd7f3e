// The word filter is a file of the data folder, which may be third-party:
// any bytes there load without a crash, and the words are the ':'-separated
// tokens of the unscrambled text up to its first zero byte, each non-empty,
// ending at the first empty one.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/FileController.h"
#include "fuzz/ScratchFolder.h"
#include "net/Client.h"
#include "runtime/ProjectValues.h"
#include "runtime/compat/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("words", "data");
    const System::AnsiString path = FileController::GetDataFilePath(3);
    std::FILE* file = compat::PathFopen(path.c_str(), "wb");
    if (file == nullptr) abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
    std::fclose(file);

    static Client* client = new Client();
    client->wordList->Clear();
    client->LoadWordFilter();

    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t stored = strnlen(bytes, size);
    const System::AnsiString plain =
        Client::UnscrambleBytes(morvane::values::kWordFilterMultiple, bytes, bytes + stored);
    std::string joined;
    for (int i = 0; i < client->wordList->Count(); ++i) {
        const std::string_view word = client->wordList->Get(i).view();
        if (word.empty() || word.find(':') != std::string_view::npos) abort();
        if (i > 0) joined += ':';
        joined.append(word);
    }
    // The words are the text's start, and the list ends where a token is empty.
    const std::string_view text = plain.view();
    if (text.substr(0, joined.size()) != joined) abort();
    const std::string_view after = text.substr(joined.size());
    const bool endsThere =
        after.empty() || after == ":" || after.substr(0, 2) == "::" || (joined.empty() && after[0] == ':');
    if (!endsThere) abort();
    return 0;
}
