/*
 * Gathers the text in memory, one line per call and in call order, and touches the disk only in
 * Write.
 */
#include "tests/support/RegistryWriter.h"

#include "tests/support/FileBytes.h"

namespace morvane::test {

RegistryWriter& RegistryWriter::Integer(std::string_view key, int value) {
    return Line(std::string(key) + "\t" + std::to_string(value));
}

// Escaping keeps a value on one line. A backslash is doubled, so a real tab and a typed backslash
// followed by t stay distinct. The key is written as given.
RegistryWriter& RegistryWriter::String(std::string_view key, std::string_view value) {
    std::string escaped;
    for (char c : value) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped.push_back(c);
        }
    }
    return Line(std::string(key) + "\t$" + escaped);
}

RegistryWriter& RegistryWriter::Line(std::string_view line) {
    text_ += line;
    text_ += "\n";
    return *this;
}

bool RegistryWriter::Write(const std::string& path) const { return FileBytes::Write(path, text_); }

}  // namespace morvane::test
