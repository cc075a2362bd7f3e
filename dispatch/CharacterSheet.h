#pragma once
// The head that the paperdoll and the book replies share: six texts, each
// capitalised as a name, then the fixed fields as one more text.

#include <string>

#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/system/AnsiString.h"

struct CharacterSheet {
    System::AnsiString texts[6];
    std::string fixed;

    // Reads the head off `tokens`, which then stands after it.
    static CharacterSheet Read(morvane::net::PayloadReader& tokens) {
        CharacterSheet sheet;
        for (System::AnsiString& text : sheet.texts)
            text = Client::Capitalize(System::AnsiString(std::string(tokens.Text())));
        sheet.fixed = std::string(tokens.Text());
        return sheet;
    }
};
