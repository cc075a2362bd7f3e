#pragma once
// A speech balloon over a character. The list entry owns it; a snapshot of
// the record only points at it.

#include <cstdint>
#include <utility>

#include "runtime/system/AnsiString.h"

class Balloon {
public:
    Balloon() = default;
    // The speaker's name, the text and the colour kind the panels chose.
    // Its surfaces and drawing come with the panels' balloons; until then it
    // keeps what it was made from and draws nothing.
    Balloon(System::AnsiString speaker, System::AnsiString text, int kind)
        : speaker(std::move(speaker)), text(std::move(text)), kind(kind) {}
    Balloon(const Balloon&) = delete;
    Balloon& operator=(const Balloon&) = delete;

    void Draw(int x, int y) const { static_cast<void>(x), static_cast<void>(y); }

    System::AnsiString speaker;
    System::AnsiString text;
    int kind = 0;
    int16_t width = 0;
    int16_t height = 0;
};
