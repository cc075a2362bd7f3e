#pragma once
// The trade window. So far only what the screen flow calls of it: its timer step.

class TradeController {
public:
    void Tick();

    unsigned char open = 0;  // the window is shown
};
