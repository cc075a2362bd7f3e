#pragma once
// The cache of top-layer graphics. So far only the loading, purging steps the drawing pass and the
// teardown call.

class TopGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
};
