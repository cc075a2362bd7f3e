#pragma once
// The status panel. So far only what the screen flow calls of it (its timer
// step), the guild question of the chat line, answered for no guild, and
// the play time the chat line's command reports.

#include "runtime/system/DateTime.h"

class StatusController {
public:
    void Tick();

    bool IsInGuild() const { return false; }

    System::TDateTime playStart;  // when this session's play time began
    int minutesPlayedBefore = 0;  // play time of the sessions before it
    System::TDateTime pingStart;
};
