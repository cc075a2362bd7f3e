/*
 * Offers typed reads and writes by section and name, with a default returned when no value of that
 * type is stored. The object carries only the pieces of the path, while the values live in the
 * shared store and outlast it.
 */
#pragma once
// The registry-style key file of the old framework, writing into the
// process-wide RegistryStore instead of the Windows registry.

#include "runtime/system/AnsiString.h"
#include "runtime/system/TObject.h"

namespace Registry {

class TRegIniFile : public System::TObject {
public:
    static constexpr unsigned kCurrentUser = 0x80000001u;

    explicit TRegIniFile(const System::AnsiString& fileName);

    void SetRootKey(unsigned key);
    System::AnsiString SectionPath(const System::AnsiString& section) const;
    int ReadInteger(const System::AnsiString& section, const System::AnsiString& name, int def);
    void WriteInteger(const System::AnsiString& section, const System::AnsiString& name, int value);
    System::AnsiString ReadString(const System::AnsiString& section, const System::AnsiString& name,
                                  const System::AnsiString& def);
    void WriteString(const System::AnsiString& section, const System::AnsiString& name,
                     const System::AnsiString& value);

    unsigned rootKey;
    System::AnsiString fileName;
    // True from construction until SetRootKey switches to another root; while true, a non-empty
    // fileName is part of every path.
    bool fileNameInPath;

private:
    std::string Key(const System::AnsiString& section, const System::AnsiString& name) const;
};

}  // namespace Registry
