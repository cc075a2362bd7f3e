#pragma once
// The cache of ground tiles. So far only the loading, purging and releasing steps the drawing pass
// and the teardown call.

class TileGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
};
