#pragma once
// Keeps a warp the server never completes from holding the map-loading
// screen and the frozen own player for good. Every warp packet counts as
// progress; when a warp has waited too long without any, it is given up: the
// loading ends with a status line and the client stays on the map it had.
// The fetch of a warp's map file is watched by the download watch.

#include <cstdint>

class WarpWatch {
public:
    // A warp packet arrived: the wait starts over.
    void Progress();
    // Polled by every game step.
    void Check();

    bool watching = false;
    uint64_t lastProgressMs = 0;  // on the host's clock

private:
    void GiveUp();
};
