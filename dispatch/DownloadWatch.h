#pragma once
// Keeps a wait for the server's files from lasting for ever. While the menus'
// loading box shows, or the map of a warp is being fetched in game, every
// reply or part received counts as progress; a wait that goes too long
// without any ends: in the menus with a box and the character selection, in
// game with a status line and the world view back.

#include <cstdint>

class DownloadWatch {
public:
    // A reply or a part arrived: the wait starts over.
    void Progress();
    // Polled by every drawing pass.
    void Check();

    bool watching = false;
    uint64_t lastProgressMs = 0;  // on the host's clock

private:
    bool Stalled(bool waiting, uint64_t now);
    void EndMenuWait();
    void EndMapFetch();
};
