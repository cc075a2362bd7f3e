#pragma once
// The help panel. So far only what the screen flow calls of it: its timer step.

class HelpController {
public:
    void Tick();
};
