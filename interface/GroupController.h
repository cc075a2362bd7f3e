#pragma once
// The party panel. So far only what the screen flow calls of it: its timer step.

class GroupController {
public:
    void Tick();
};
