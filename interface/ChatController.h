#pragma once
// The chat panel. So far only what the screen flow calls of it: its timer step.

class ChatController {
public:
    void OnTimer();
};
