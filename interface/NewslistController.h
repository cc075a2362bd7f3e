#pragma once
// The news panel. So far only what the screen flow calls of it: its timer step.

class NewslistController {
public:
    void Tick();
};
