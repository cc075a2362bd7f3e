#pragma once
// The paperdoll window. So far only what the screen flow calls of it: its open flag, closing and
// the race-winner icon step.

class PaperdollController {
public:
    void Close();
    bool UpdateRaceWinnerIcon();

    unsigned char open = 0;  // the window is shown
};
