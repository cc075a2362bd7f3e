#pragma once
// The ground items. So far only the steps the timers and the teardown call.

class MapItems {
public:
    void UpdateHoverLabel();
    void RemoveDistantItems(int cx, int cy);
    void ClearKeepingProtection();
};
