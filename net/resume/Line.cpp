/*
 * Reads and writes the text lines of the resume exchange. ParseLine splits a received line into
 * its name, key=value pairs and plain words, which Session and Resumer then look up. HelloLine and
 * ResumeLine build the lines sent the other way, and ParseDecimal reads numbers strictly, so that
 * malformed text is told apart from a real 0.
 */
#include "net/resume/Line.h"

#include <climits>

namespace morvane::net::resume {

namespace {

// The classic C locale's space class, whatever locale the process runs in.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Versions 1 and 2 with a count of 300 give "1,2,300", without spaces, since a space would split
// the value into two words.
std::string Triple(const Loaded::Pub& pub) {
    return std::to_string(pub.version1) + "," + std::to_string(pub.version2) + "," + std::to_string(pub.count);
}

}  // namespace

// A key that is present with an empty value gives an empty string, not none.
std::optional<std::string> Line::Key(const std::string& key) const {
    auto it = keys.find(key);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

bool Line::HasPositional(std::string_view w) const {
    for (const auto& p : positional)
        if (p == w) return true;
    return false;
}

Line ParseLine(std::string_view text) {
    Line line;
    bool first = true;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        // Whitespace at the end of the line leads here and must not produce an empty word.
        if (i == text.size()) break;
        std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        std::string_view w = text.substr(start, i - start);
        // The first word names the line even if it contains '='.
        if (first) {
            line.word = std::string(w);
            first = false;
            continue;
        }
        // Only the first '=' splits: "a=b=c" gives key a the value "b=c", and "a=" gives it an
        // empty value. A repeated key keeps its last value.
        std::size_t eq = w.find('=');
        if (eq == std::string_view::npos)
            line.positional.emplace_back(w);
        else if (eq > 0)
            line.keys[std::string(w.substr(0, eq))] = std::string(w.substr(eq + 1));
        // A word that begins with '=' names no key and is dropped.
    }
    return line;
}

const char* PageBuildId() { return "native"; }

std::string HelloLine(std::string_view client) { return "hello ext=1 client=" + std::string(client); }

std::string ResumeLine(const Grant& grant, const Loaded& loaded) {
    std::string line = "resume token=" + grant.token + " compat=" + grant.compat;
    line += " item=" + Triple(loaded.item);
    line += " npc=" + Triple(loaded.npc);
    line += " spell=" + Triple(loaded.spell);
    line += " class=" + Triple(loaded.classes);
    line += " map=" + std::to_string(loaded.map[0]) + "," + std::to_string(loaded.map[1]) + "," +
            std::to_string(loaded.map[2]) + "," + std::to_string(loaded.map[3]);
    return line;
}

std::optional<long long> ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Empty text and a lone "-" have no digit and are not numbers.
    if (i == text.size()) return std::nullopt;
    // Beyond this the value is outside the int range anyway; stop growing.
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Later digits are still checked but no longer added. For 99999999999 the value stops
        // growing at ten digits, 9999999999, and is then cut to 2147483648, one above INT_MAX.
        if (value < kCap) value = value * 10 + (c - '0');
    }
    if (value > kCap) value = kCap;
    return negative ? -value : value;
}

}  // namespace morvane::net::resume
