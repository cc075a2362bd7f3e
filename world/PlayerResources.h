#pragma once
// A character's composed sprite sheets and its text-label surface. The
// composer fills it; until then a list entry only owns an empty one, so that
// every record that should have sheets has somewhere to keep them.

class PlayerResources {
public:
    PlayerResources() = default;
    PlayerResources(const PlayerResources&) = delete;
    PlayerResources& operator=(const PlayerResources&) = delete;
};
