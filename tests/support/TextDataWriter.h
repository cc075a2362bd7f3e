#pragma once
// Writes the client's text data: numbered text data files (every line
// scrambled with the text-data multiple) and the tab-separated files
// localization.data and keyboards.data.
//
//   TextDataWriter::WriteTextFile(folder, 6, {"first text", "second text"});
//   TextDataWriter tsv;
//   tsv.Record({"text", "0", "ui.5", "Hello"}).Write(folder + "/data/localization.data");

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::test {

class TextDataWriter {
public:
    // The lines scrambled and joined, each followed by `ending`.
    static std::string ScrambledText(const std::vector<std::string>& lines, std::string_view ending = "\r\n");
    // Writes text data file n at its catalogue path below folder.
    static bool WriteTextFile(const std::string& folder, int n, const std::vector<std::string>& lines,
                              std::string_view ending = "\r\n");

    TextDataWriter& Record(std::initializer_list<std::string_view> fields);
    TextDataWriter& Record(const std::vector<std::string>& fields);
    // A line as it stands (a broken record, a byte-order mark, a CR LF).
    TextDataWriter& Raw(std::string_view line);
    std::string Text() const;
    bool Write(const std::string& path) const;

private:
    std::string text_;
};

}  // namespace morvane::test
