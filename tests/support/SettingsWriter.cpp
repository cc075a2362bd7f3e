/*
 * Stores lines without their endings and joins them in Text, so Ending and NoFinalEnding affect
 * the whole file wherever they stand in the chain.
 */
#include "tests/support/SettingsWriter.h"

#include "tests/support/FileBytes.h"

namespace morvane::test {

SettingsWriter& SettingsWriter::Line(std::string_view line) {
    lines_.emplace_back(line);
    return *this;
}

SettingsWriter& SettingsWriter::Set(std::string_view key, std::string_view value) {
    return Line(std::string(key) + "=" + std::string(value));
}

SettingsWriter& SettingsWriter::Ending(std::string_view ending) {
    ending_ = ending;
    return *this;
}

SettingsWriter& SettingsWriter::NoFinalEnding() {
    finalEnding_ = false;
    return *this;
}

std::string SettingsWriter::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        // Without a final ending, lines a and b give a, ending, b. No lines give an empty text
        // either way.
        if (finalEnding_ || i + 1 < lines_.size()) text += ending_;
    }
    return text;
}

bool SettingsWriter::Write(const std::string& folder) const {
    return FileBytes::Write(folder + "/config/setup.ini", Text());
}

}  // namespace morvane::test
