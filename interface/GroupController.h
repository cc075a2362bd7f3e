#pragma once
// The party panel. So far only what the screen flow calls of it (its timer
// step) and the party size the chat line asks, answered for no party.

class GroupController {
public:
    void Tick();

    int GetMemberCount() const { return 0; }
};
