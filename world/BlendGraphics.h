#pragma once
// The cache of blends. So far only the loading, purging and releasing steps the drawing pass and
// the teardown call.

class BlendGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
};
