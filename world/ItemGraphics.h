#pragma once
// The cache of ground-item and inventory-item graphics. So far only the loading, purging and
// releasing steps the drawing pass and the teardown call.

class ItemGraphics {
public:
    void LoadPendingGraphics();
    void PurgeUnusedGraphics();
    void ReleaseGraphics();
    void ReleaseSubItemGraphics();
};
