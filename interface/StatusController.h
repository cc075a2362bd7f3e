#pragma once
// The status panel. So far only what the screen flow calls of it: its timer step.

class StatusController {
public:
    void Tick();
};
