#pragma once
// The English wording of the synthetic data folder's texts: interface texts
// by number and dialog texts (title and body) by number, each worded for
// where the client shows it. A number the client never asks for holds a
// filler naming its number, so that a text missing from the tables shows up
// as such on the screen rather than as nothing.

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
