#pragma once
// The cache of icons. So far only the loading, purging steps the drawing pass and the teardown
// call.

class IconGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
};
