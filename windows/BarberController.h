#pragma once
// The barber window. So far only what the screen flow calls of it: its open flag, closing and its
// timer step.

class BarberController {
public:
    void Close();

    unsigned char open = 0;  // the window is shown
};
