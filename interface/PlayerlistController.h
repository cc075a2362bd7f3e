#pragma once
// The player-list panel. So far only what the screen flow calls of it: its timer step.

class PlayerlistController {
public:
    void Tick();
};
