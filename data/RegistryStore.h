#pragma once
// The process-wide store behind the registry look-alike: every integer and
// text value in memory, rewritten whole to ./data/dat014.mdf after each
// write. Keys are "path<TAB>name", lower-cased A-Z only.

#include <map>
#include <string>

class RegistryStore {
public:
    static constexpr const char* StorePath = "./data/dat014.mdf";
    static constexpr const char* OldStorePath = "./pellory-registry.txt";

    static RegistryStore& Instance();

    // Reads the file on the first call of a run (moving the older file to the
    // new name first when only it exists).
    void EnsureLoaded();
    bool FindInteger(const std::string& key, int& value);
    bool FindString(const std::string& key, std::string& value);
    // True when the value changed, or when the file may not hold it yet.
    bool SetInteger(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool Save();

    // Forgets everything and reads the file again on next use (tests).
    void Reset();

    // The file's text form of the store, and the parse of it.
    std::string Serialise() const;
    void Parse(const std::string& bytes);

    static std::string Escape(const std::string& value);
    static std::string Unescape(std::string_view text);
    // C atoi: leading blanks and a sign, digits up to the first other byte;
    // values beyond 32 bits saturate.
    static int ReadInteger(std::string_view text);
    // A line break or NUL in a key would split the line on reload.
    static std::string SafeKey(const std::string& key);

    bool loaded = false;
    // The last save failed: the file lags behind memory.
    bool unsaved = false;
    std::map<std::string, int> integers;
    std::map<std::string, std::string> strings;
};
