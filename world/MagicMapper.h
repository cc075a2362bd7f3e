#pragma once
// The spell-effect table: frame count, loop count, vertical offset and the
// three layer flags of every effect 0..239. Fixed data; every id the table
// does not list plays 4 frames twice and has no layer.

class MagicMapper {
public:
    static constexpr int kEffects = 240;
    static constexpr int kLayers = 3;

    static int GetFrameCount(int effect);
    static int GetLoopCount(int effect);
    static int GetVerticalOffset(int effect);
    // Whether layer 0, 1 or 2 (bitmaps 3e + 101 to 3e + 103) of the effect is drawn.
    static bool HasLayer(int effect, int layer);
};
