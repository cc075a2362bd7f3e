#pragma once
// Writes the chat word filter, text data file 3: the words joined by ':' as
// one text, scrambled with the word-filter multiple.
//
//   WordFilterWriter::Write(folder.Path(), "darn:heck:");

#include <string>
#include <string_view>

namespace morvane::test {

class WordFilterWriter {
public:
    static std::string Scrambled(std::string_view plain);
    // Writes the file at its catalogue path below folder.
    static bool Write(const std::string& folder, std::string_view plain);
};

}  // namespace morvane::test
