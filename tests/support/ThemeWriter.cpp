#include "tests/support/ThemeWriter.h"

#include "tests/support/FileBytes.h"

namespace morvane::test {

ThemeWriter::ThemeWriter(std::string base) : base_(std::move(base)) {}

ThemeWriter& ThemeWriter::Header(std::string_view name, std::string_view author, int targetMajor, int targetMinor,
                                 std::string_view version) {
    Set("ThemeName", name);
    Set("ThemeDesc", "A theme for tests");
    Set("ThemeAuthor", author);
    Set("ThemeVersion", version);
    Set("TargetMajorVersion", std::to_string(targetMajor));
    return Set("TargetMinorVersion", std::to_string(targetMinor));
}

ThemeWriter& ThemeWriter::Set(std::string_view key, std::string_view value) {
    return Line(std::string(key) + "=" + std::string(value));
}

ThemeWriter& ThemeWriter::Colour(std::string_view member, std::string_view value) {
    return Set("FontColor" + std::string(member), value);
}

ThemeWriter& ThemeWriter::Line(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
    return *this;
}

ThemeWriter& ThemeWriter::WithoutGraphics(int which) {
    (which == 1 ? first_ : second_) = false;
    return *this;
}

ThemeWriter& ThemeWriter::Graphics(std::vector<std::uint8_t> first, std::vector<std::uint8_t> second) {
    firstBytes_ = std::move(first);
    secondBytes_ = std::move(second);
    return *this;
}

std::string ThemeWriter::Text() const { return text_; }

bool ThemeWriter::Write(const std::string& folder) const {
    auto bytes = [](const std::vector<std::uint8_t>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    bool ok = FileBytes::Write(folder + "/" + IniName(), text_);
    if (first_) ok = FileBytes::Write(folder + "/" + base_ + "001.mgf", bytes(firstBytes_)) && ok;
    if (second_) ok = FileBytes::Write(folder + "/" + base_ + "002.mgf", bytes(secondBytes_)) && ok;
    return ok;
}

}  // namespace morvane::test
