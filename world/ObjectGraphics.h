#pragma once
// The cache of map objects. So far only the loading, purging and releasing steps the drawing pass
// and the teardown call.

class ObjectGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
};
