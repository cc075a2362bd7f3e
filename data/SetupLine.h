#pragma once
// One line of a key/value text file. The settings file and the theme files
// share this grammar, so both read their lines through here.

#include <functional>
#include <string>

#include "runtime/system/AnsiString.h"

struct SetupLine {
    System::AnsiString key;         // upper case, every space removed
    System::AnsiString value;       // text after the first "=", up to a second one, spaces trimmed
    System::AnsiString valueUpper;  // value in upper case, for the word switches
    int equalsSigns = 0;            // how many "=" the line holds

    // Splits the bytes into lines at line feeds (carriage returns are
    // dropped) and hands every line that gives a key a non-empty value to
    // visit, in file order. Comment ("#") and section ("[") lines are skipped.
    static void ForEach(const std::string& bytes, const std::function<void(const SetupLine&)>& visit);

    // Parses one line without its line break; false when it carries no value.
    static bool Parse(const std::string& line, SetupLine& out);
};
