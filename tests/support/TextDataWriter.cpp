#include "tests/support/TextDataWriter.h"

#include "data/ByteScrambler.h"
#include "data/FileController.h"
#include "runtime/ProjectValues.h"
#include "tests/support/FileBytes.h"

namespace morvane::test {

std::string TextDataWriter::ScrambledText(const std::vector<std::string>& lines, std::string_view ending) {
    std::string text;
    for (const std::string& line : lines) {
        text += ByteScrambler::Scramble(morvane::values::kTextDataMultiple, line);
        text += ending;
    }
    return text;
}

bool TextDataWriter::WriteTextFile(const std::string& folder, int n, const std::vector<std::string>& lines,
                                   std::string_view ending) {
    std::string path = folder + "/" + FileBytes::HostPath(FileController::GetDataFilePath(n).view());
    return FileBytes::Write(path, ScrambledText(lines, ending));
}

TextDataWriter& TextDataWriter::Record(std::initializer_list<std::string_view> fields) {
    return Record(std::vector<std::string>(fields.begin(), fields.end()));
}

TextDataWriter& TextDataWriter::Record(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += "\t";
        line += fields[i];
    }
    return Raw(line);
}

TextDataWriter& TextDataWriter::Raw(std::string_view line) {
    text_ += line;
    text_ += "\n";
    return *this;
}

std::string TextDataWriter::Text() const { return text_; }

bool TextDataWriter::Write(const std::string& path) const { return FileBytes::Write(path, text_); }

}  // namespace morvane::test
