#pragma once
// The current map. So far only its path finder, the flags the drawing pass
// and the draw-rate unit read, and the steps the timers call; no map is
// loaded yet.

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "world/PathFinder.h"

class MapController {
public:
    // The cell under the pointer; for now it only notes what it heard.
    void UpdateCursorTile(int x, int y) { cursorMoves.Hear(x, y); }
    void Animate();
    void AdvanceTileFrame();
    // Answers and clears the cursor-moved flag.
    bool ConsumeCursorMoved();
    int GetCenterX() const { return centerX; }
    int GetCenterY() const { return centerY; }
    int GetMusicMode() const { return musicMode; }
    int GetMusicId() const { return musicId; }
    int GetMapId() const { return mapId; }
    // Interim map-file side until the map model lands.
    bool SaveMapFile(int id);
    void ReadMapChecksum(int id);
    void LoadMap(int id) { mapId = id; }
    System::AnsiString GetName() const { return name; }
    void SetWarpTimeoutAction(int action) { warpTimeoutAction = action; }
    void StartWarpTimeout() { warpTimeout = 20; }
    int mapId = 0;
    int targetMapId = 0;
    int warpId = 0;
    int expectedMapSize = 0;
    int mapChecksum1 = 0;
    int mapChecksum2 = 0;
    int mapFileSize = 0;
    int warpTimeoutAction = 0;
    int warpTimeout = 0;
    System::AnsiString pendingData;
    System::AnsiString name;
    // Either loading flag makes the in-game pass draw the map-load screen.
    bool IsLoading() const { return loadingMap != 0 || fetchingMap != 0; }

    PathFinder pathFinder;
    unsigned char loadingMap = 0;
    unsigned char fetchingMap = 0;
    unsigned char cursorMoved = 0;
    int centerX = 0;
    int centerY = 0;
    int cursorX = 0;  // the map cell under the pointer
    int cursorY = 0;
    int musicMode = 0;  // 0..5
    int musicId = 0;
    int tileFrame = 0;      // ground-tile animation frame 0..3
    MoveTrace cursorMoves;  // the router's moves the cursor tile heard
};
