#pragma once
// One text-entry box, held by value in the list of Edits; the drawing pass
// works on copies. Flags are bytes holding 0 or 1.

#include <cstdint>

#include "runtime/system/AnsiString.h"

struct Edit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int caseMode = 0;  // 0 none; 1 and 4 upper; 2 lower; 3 first upper; 5 first upper, at most two capitals
    uint8_t multiLine = 0;
    int firstVisibleLine = 0;
    int lineCount = 0;
    int visibleLineCount = 0;
    int pendingScroll = -1;  // -1: none
    int scrollOffset = 0;    // lines scrolled back from the end; 0 shows the end
    uint8_t numeric = 0;
    int numericMinimum = 0;
    int numericMaximum = 0;
    int charFilter = 0;
    uint8_t allowSpaces = 1;
    uint8_t noDoubleSpaces = 0;
    uint8_t noLeadingSpace = 0;
    int maxLength = 64;
    uint8_t password = 0;
    uint8_t showStrength = 0;
    int lengthCounter = 0;
    uint8_t borderVisible = 1;
    uint8_t backgroundVisible = 1;
    uint8_t editable = 1;
    uint8_t focused = 1;
    uint8_t dirty = 1;
    uint8_t reportsChanges = 0;
    uint8_t visible = 1;
    int textColour = 0;
    int id = 0;
    // The screen tag; every screen tag is a plain decimal number, so comparing
    // the numbers is comparing their texts.
    int screen = 0;
    System::AnsiString text;  // line breaks are character 13
};
