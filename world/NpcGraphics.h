#pragma once
// The cache of NPC sheets. So far only the loading, purging and releasing steps the drawing pass
// and the teardown call.

class NpcGraphics {
public:
    void LoadPendingGraphic();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
};
