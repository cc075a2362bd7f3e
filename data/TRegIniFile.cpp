/*
 * Maps section and name pairs onto keys of the shared store. Every read and write first makes sure
 * the store is loaded, builds its key through SectionPath and Key, and saves only when the setter
 * asks for it. Instances hold just a root and a path, so two objects with the same path see the
 * same values.
 */
#include "data/TRegIniFile.h"

#include <string>

#include "data/RegistryStore.h"

using System::AnsiString;

namespace Registry {

namespace {

// Bytes outside A to Z stay as they are, whatever the locale.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

std::string UpToNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

}  // namespace

TRegIniFile::TRegIniFile(const AnsiString& name) : rootKey(kCurrentUser), fileName(name), fileNameInPath(true) {}

// Choosing a different root drops the file name for good; choosing the current one changes nothing
// and keeps the name in the path.
void TRegIniFile::SetRootKey(unsigned key) {
    if (key == rootKey) return;
    rootKey = key;
    fileNameInPath = false;
    fileName = AnsiString();
}

AnsiString TRegIniFile::SectionPath(const AnsiString& section) const {
    AnsiString path =
        rootKey == kCurrentUser ? AnsiString("HKEY_CURRENT_USER") : "HKEY_" + AnsiString(std::to_string(rootKey));
    if (fileNameInPath && !fileName.IsEmpty()) path += "\\" + fileName;
    if (!section.IsEmpty()) path += "\\" + section;
    return path;
}

// File name "App", section "Win" and name "Left" give "hkey_current_user\app\win", a tab, then
// "left", so lookups ignore ASCII case.
std::string TRegIniFile::Key(const AnsiString& section, const AnsiString& name) const {
    return AsciiLower(SectionPath(section).str() + "\t" + name.str());
}

int TRegIniFile::ReadInteger(const AnsiString& section, const AnsiString& name, int def) {
    RegistryStore& store = RegistryStore::Instance();
    store.EnsureLoaded();
    // Holds the default beforehand, because a failed FindInteger leaves it untouched.
    int value = def;
    store.FindInteger(Key(section, name), value);
    return value;
}

void TRegIniFile::WriteInteger(const AnsiString& section, const AnsiString& name, int value) {
    RegistryStore& store = RegistryStore::Instance();
    store.EnsureLoaded();
    // Panels write back whole layouts; an unchanged value needs no rewrite.
    if (store.SetInteger(Key(section, name), value)) store.Save();
}

AnsiString TRegIniFile::ReadString(const AnsiString& section, const AnsiString& name, const AnsiString& def) {
    RegistryStore& store = RegistryStore::Instance();
    store.EnsureLoaded();
    std::string value;
    if (!store.FindString(Key(section, name), value)) return def;
    return AnsiString(UpToNul(value));
}

// The text is cut at its first NUL before it is compared and stored, as ReadString does on the way
// out.
void TRegIniFile::WriteString(const AnsiString& section, const AnsiString& name, const AnsiString& value) {
    RegistryStore& store = RegistryStore::Instance();
    store.EnsureLoaded();
    if (store.SetString(Key(section, name), UpToNul(value.view()))) store.Save();
}

}  // namespace Registry
