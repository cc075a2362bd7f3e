#pragma once
// The spell effects placed on map cells, in draw order (by y, then x): each
// plays its sound once, runs its frames for its loops and is then finished,
// to be dropped by the next RemoveFinished.

#include <cstddef>
#include <vector>

class Effects {
public:
    struct MapEffect {
        bool starting = false;  // its sound is still to be played
        bool finished = false;
        int x = 0;
        int y = 0;
        int effect = 0;  // 0..239
        int effectFrame = 0;
        int effectLastFrame = 0;  // frame count - 2: the frame after it ends a loop
        int effectLoopsLeft = 0;
        bool effectLayers[3] = {};
    };

    // An effect outside 0..239 is ignored.
    void AddEffect(int x, int y, int effect);
    void Animate();
    void RemoveFinished();
    int GetCount() const { return static_cast<int>(list.size()); }
    MapEffect GetEffect(int index) const { return list[static_cast<std::size_t>(index)]; }
    void Clear() { list.clear(); }

    std::vector<MapEffect> list;
};
