#pragma once
// The cache of spell effects. So far only the loading, purging steps the drawing pass and the
// teardown call.

class EffectGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
};
