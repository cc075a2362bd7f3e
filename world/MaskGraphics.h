#pragma once
// The cache of masks. So far only the loading, purging and releasing steps the drawing pass and
// the teardown call.

class MaskGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
};
