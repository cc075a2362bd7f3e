#pragma once
// Whole-file reads and safe rewrites for the files the data layer keeps.
// Every name passes through the runtime's path hook. A rewrite goes to a
// sibling temporary file that is then renamed over the target, so a failed
// write leaves the old file whole; the failure is said on standard error.

#include <optional>
#include <string>

#include "runtime/system/AnsiString.h"

class DataFile {
public:
    enum class State { Missing, File, Other };

    // Missing when nothing is there, File for a regular file, Other for a
    // folder or a name whose state cannot be determined.
    static State Probe(const System::AnsiString& name);
    static bool Exists(const System::AnsiString& name);  // any kind of entry
    static bool FolderExists(const System::AnsiString& name);

    // The whole file, or nothing when it cannot be opened or read.
    static std::optional<std::string> Read(const System::AnsiString& name);

    // Writes `bytes` to name + ".tmp" and renames it over `name`, creating
    // the parent folders first. On any failure the temporary file is
    // removed, the target is untouched and a line goes to standard error.
    static bool Replace(const System::AnsiString& name, const std::string& bytes);

    // Makes the folders above `to` first.
    static bool Rename(const System::AnsiString& from, const System::AnsiString& to);
};
