#pragma once

#include <cstdint>
#include <string>

#include "runtime/host/Event.h"

namespace morvane::host {

// One timed item of a steps script.
struct ScriptedInput {
    enum Kind : int { kEvent = 0, kShot = 1 };

    uint64_t atMs = 0;  // ms since host start at which the item is due
    int kind = kEvent;
    Event event;           // for shots a mouse-move record that playback ignores
    std::string shotFile;  // the shot's file name, empty for events

    friend bool operator==(const ScriptedInput&, const ScriptedInput&) = default;
};

}  // namespace morvane::host
