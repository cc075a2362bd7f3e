#pragma once
// The English wording of the synthetic data folder's texts: interface texts
// by number and dialog texts (title and body) by number. Where the game says
// what a text is for, the wording says that; other numbers get a short
// neutral text, so that every number the client asks for has one.

#include <string>
#include <vector>

class EnglishTexts {
public:
    static constexpr int kInterfaceCount = 450;
    static constexpr int kDialogCount = 140;

    // Line n-1 is interface text n.
    static std::vector<std::string> InterfaceLines();
    // Lines 2n-2 and 2n-1 are the title and body of dialog n.
    static std::vector<std::string> DialogLines();
    // Line n-1 is jukebox song n.
    static std::vector<std::string> SongNames();
};
