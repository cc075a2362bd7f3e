#pragma once
// The cache of walls. So far only the loading, purging and releasing steps the drawing pass and
// the teardown call.

class WallGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
};
