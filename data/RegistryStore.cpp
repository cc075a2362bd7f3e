/*
 * Keeps integers and texts in two separate maps and mirrors them to one text file. Callers run
 * EnsureLoaded before a lookup or a change; it pulls the file through Parse once per run. A setter
 * only alters memory and tells by its result whether Save is due, and Save writes the whole of
 * Serialise's output again. The unsaved flag links the two: after a failed save, even a setter
 * that changes nothing asks for another attempt.
 */
#include "data/RegistryStore.h"

#include <climits>

#include "data/DataFile.h"

RegistryStore& RegistryStore::Instance() {
    static RegistryStore store;
    return store;
}

void RegistryStore::Reset() {
    loaded = false;
    unsaved = false;
    integers.clear();
    strings.clear();
}

// The flag goes up before the read, so a missing or unreadable file leaves an empty store and is
// not tried again until Reset.
void RegistryStore::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    bool moved = false;
    bool tried = false;
    if (!DataFile::Exists(StorePath) && DataFile::Exists(OldStorePath)) {
        tried = true;
        moved = DataFile::Rename(OldStorePath, StorePath);
    }
    std::optional<std::string> bytes = DataFile::Read(StorePath);
    // When the rename fails the values are still taken from the old file; the next Save then
    // writes them under the new name.
    if (!bytes && tried && !moved) bytes = DataFile::Read(OldStorePath);
    if (bytes) Parse(*bytes);
}

bool RegistryStore::FindInteger(const std::string& key, int& value) {
    auto found = integers.find(key);
    if (found == integers.end()) return false;
    value = found->second;
    return true;
}

bool RegistryStore::FindString(const std::string& key, std::string& value) {
    auto found = strings.find(key);
    if (found == strings.end()) return false;
    value = found->second;
    return true;
}

bool RegistryStore::SetInteger(const std::string& key, int value) {
    auto [entry, added] = integers.try_emplace(key, value);
    // try_emplace leaves an existing entry alone, so the old value is still there to compare. An
    // equal value reports unsaved, which makes the caller retry a save that failed earlier.
    if (!added && entry->second == value) return unsaved;
    entry->second = value;
    return true;
}

bool RegistryStore::SetString(const std::string& key, const std::string& value) {
    auto [entry, added] = strings.try_emplace(key, value);
    if (!added && entry->second == value) return unsaved;
    entry->second = value;
    return true;
}

bool RegistryStore::Save() {
    unsaved = !DataFile::Replace(StorePath, Serialise());
    return !unsaved;
}

std::string RegistryStore::SafeKey(const std::string& key) {
    std::string safe = key;
    for (char& c : safe)
        if (c == '\n' || c == '\r' || c == '\0') c = '?';
    return safe;
}

std::string RegistryStore::Escape(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string RegistryStore::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        char next = text[++i];
        // Any letter other than t or n stands for itself, which also turns a doubled backslash
        // back into one.
        out.push_back(next == 't' ? '\t' : (next == 'n' ? '\n' : next));
    }
    return out;
}

int RegistryStore::ReadInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at every digit keeps the product far inside 64 bits however long the digit run
        // is. The limit is one above INT_MAX so that -2147483648 still comes out exactly; the
        // positive case is cut to INT_MAX below.
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

namespace {

// Does SafeKey's replacement directly in the output buffer. It starts at the old end, because the
// line feeds before it are real line ends.
void AppendSafeKey(std::string& out, const std::string& key) {
    std::size_t start = out.size();
    out += key;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '\n' || out[i] == '\r' || out[i] == '\0') out[i] = '?';
}

}  // namespace

std::string RegistryStore::Serialise() const {
    std::string out;
    std::size_t size = 0;
    // 13 covers a tab, a line feed and the 11 characters of the longest int, -2147483648. The 3
    // for a text covers tab, "$" and line feed, and the extra eighth leaves room for escapes.
    for (const auto& [key, value] : integers) size += key.size() + 13;
    for (const auto& [key, value] : strings) size += key.size() + value.size() + 3;
    out.reserve(size + size / 8);
    for (const auto& [key, value] : integers) {
        AppendSafeKey(out, key);
        out += '\t';
        out += std::to_string(value);
        out += '\n';
    }
    for (const auto& [key, value] : strings) {
        AppendSafeKey(out, key);
        out += "\t$";
        out += Escape(value);
        out += '\n';
    }
    return out;
}

// Merges lines into the maps without clearing them, so a later line with the same key and kind
// replaces an earlier one. A "$" before the value marks a text; anything else is read as an
// integer.
void RegistryStore::Parse(const std::string& bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Keys hold a tab themselves, between path and name, so the split is at the last one.
        // Escape writes a tab inside a value as backslash and t, which keeps the last raw tab the
        // separator.
        std::size_t tab = line.rfind('\t');
        if (tab == std::string_view::npos) continue;
        std::string key(line.substr(0, tab));
        std::string_view value = line.substr(tab + 1);
        if (!value.empty() && value[0] == '$') {
            strings[key] = Unescape(value.substr(1));
        } else {
            integers[key] = ReadInteger(value);
        }
    }
}
