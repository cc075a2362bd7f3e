#pragma once
// The status panel. So far only what the screen flow calls of it (its timer
// step) and the guild question of the chat line, answered for no guild.

class StatusController {
public:
    void Tick();

    bool IsInGuild() const { return false; }
};
