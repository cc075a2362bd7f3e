#pragma once
// The credits roll of the menus. So far only its running flag and the step
// the timer update calls; the lists and their scrolling come later.

class CreditsController {
public:
    // One 60 ms step of the roll; nothing while it is not running.
    void Step();

    unsigned char running = 0;
};
