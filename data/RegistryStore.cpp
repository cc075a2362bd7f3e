#include "data/RegistryStore.h"

#include <climits>

#include "data/DataFile.h"

RegistryStore& RegistryStore::Instance() {
    static RegistryStore store;
    return store;
}

void RegistryStore::Reset() {
    loaded = false;
    integers.clear();
    strings.clear();
}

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

void RegistryStore::SetInteger(const std::string& key, int value) { integers[key] = value; }

void RegistryStore::SetString(const std::string& key, const std::string& value) { strings[key] = value; }

bool RegistryStore::Save() const { return DataFile::Replace(StorePath, Serialise()); }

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
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        char next = text[++i];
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
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

std::string RegistryStore::Serialise() const {
    std::string out;
    for (const auto& [key, value] : integers) out += SafeKey(key) + "\t" + std::to_string(value) + "\n";
    for (const auto& [key, value] : strings) out += SafeKey(key) + "\t$" + Escape(value) + "\n";
    return out;
}

void RegistryStore::Parse(const std::string& bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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
