#pragma once
// A speech balloon over a character. The list entry owns it; a snapshot of
// the record only points at it.

#include <cstdint>
#include <utility>

#include "runtime/system/AnsiString.h"

class Balloon {
public:
    Balloon() = default;
    // The speaker's words; the wrapped surfaces come with the panels'
    // balloons, and until then the balloon has no size and draws nothing.
    Balloon(System::AnsiString speaker, System::AnsiString text, int kind)
        : speaker(std::move(speaker)), text(std::move(text)), kind(kind) {}
    Balloon(const Balloon&) = delete;
    Balloon& operator=(const Balloon&) = delete;

    void Draw(int, int) const {}

    System::AnsiString speaker;
    System::AnsiString text;
    int kind = 0;
    int16_t width = 0;
    int16_t height = 0;
};
