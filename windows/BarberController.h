#pragma once
// The barber window's offer: which styles it shows, what a haircut costs and
// the style and colour chosen. Its drawing and clicks come with the window;
// so far it opens on the server's offer and closes on its answer.

#include "input/MoveTrace.h"

class BarberController {
public:
    static constexpr int kFewestStyles = 20;

    void Open(int id, int last, int base, int perLevel);
    void Close();

    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}

    unsigned char open = 0;  // the window is shown
    int left = 107, top = 53;
    int barberId = -1;  // sent back with a purchase
    int basePrice = 0, pricePerLevel = 0;
    int page = 0;
    short lastStyle = kFewestStyles;  // the highest style offered
    int selectedStyle = 0;            // 0 bald
    int selectedColour = 0;
    int price = 0;
    MoveTrace moves;  // the router's moves the window heard
};
