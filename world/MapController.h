#pragma once
// The one current map: nine graphic layers over a fixed 250 by 250 grid, the
// cell flags, the tile objects, doors, chest keys, warps and signs read from
// the map file, and the map header. The same object keeps the view centre,
// the scroll, the cursor cell and the walk-target marker, and the animation,
// door and warp state, because the timers and the drawing ask it for all of
// them together.
//
// Per-cell arrays are stored column by column: cell (x, y) is element
// x * 250 + y. The object is large (about 1.6 MB) and lives on the heap.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/MoveTrace.h"
#include "world/MapDoor.h"
#include "world/MapGlow.h"
#include "world/MapObject.h"
#include "world/MapSign.h"
#include "world/MapWarp.h"
#include "world/PathFinder.h"
#include "world/ViewProjection.h"

class MapController {
public:
    static constexpr int kGridSize = 250;
    static constexpr int kCells = kGridSize * kGridSize;

    // Indices into `layers`; the map file lists them in another order.
    enum Layer : int {
        kGroundLayer = 0,
        kTopLayer = 1,
        kWall1Layer = 2,
        kWall2Layer = 3,
        kObjectLayer = 4,
        kOverlayLayer = 5,
        kGround2Layer = 6,
        kShadowLayer = 7,
        kOverlay2Layer = 8,
        kLayerCount = 9,
    };

    // A screen box relative to a cell's anchor, bounds inclusive.
    struct HitBox {
        int left, right, top, bottom;
        constexpr bool Holds(int dx, int dy) const { return dx >= left && dx <= right && dy >= top && dy <= bottom; }
    };

    template <class T>
    using Grid = std::array<T, kCells>;

    MapController();
    MapController(const MapController&) = delete;
    MapController& operator=(const MapController&) = delete;

    static int CellIndex(int x, int y) { return x * kGridSize + y; }
    static bool InGrid(int x, int y) { return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize; }
    // "./maps/" + the id padded to five digits + ".mmf"; empty for a
    // negative id, which names no map.
    static std::string MapFileName(int id);

    // --- loading and saving ------------------------------------------------
    void LoadMap(int id);
    // Puts the bytes of a map file into the model; false (and a diagnostic)
    // when they are no map file, which leaves the previous map in place.
    // `source` names the file in the diagnostic.
    bool ApplyMapFile(const std::string& bytes, const std::string& source);
    void ReadMapChecksum(int id);
    // True when the file was written whole.
    bool SaveMapFile(int id);
    void ClearMap();
    void MarkEdgeTiles();

    // --- building the lists ------------------------------------------------
    void AddDoor(int x, int y, int key);
    void SetChestKey(int x, int y, int key);
    void SetTileSpec(int x, int y, int kind);
    void AddWarp(int x, int y, int map, int level, int targetX, int targetY);
    void AddSign(int x, int y, const std::string& text);
    void ClearTileObjects();
    void ClearSigns();
    void ClearWarps();

    // --- cell queries ------------------------------------------------------
    bool IsBlocked(int x, int y) const;
    bool IsWallOrSpecTile(int x, int y) const;
    int GetTileSpec(int x, int y) const;
    int GetChairSpec(int x, int y) const;
    int GetUsableTileSpec(int x, int y) const;
    int GetChestKey(int x, int y) const;
    int GetDoorKey(int x, int y) const;
    int GetWarpLevel(int x, int y) const;
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    std::string GetName() const { return name; }
    int GetMapType() const { return mapType; }
    int GetMapAttribute() const { return mapAttribute; }
    int GetMusicId() const { return musicId; }
    int GetMusicMode() const { return musicMode; }
    int GetMapId() const { return mapId; }
    bool IsMinimapDisabled() const { return minimapDisabled != 0; }
    bool HasBoss() const { return hasBoss != 0; }
    void ClearMusic();

    // --- screen-point queries: the object's cell, or (-1, -1) ---------------
    std::pair<int, int> FindDoorAt(int px, int py) const;
    std::pair<int, int> FindChestAt(int px, int py) const;
    std::pair<int, int> FindLockerAt(int px, int py) const;
    std::pair<int, int> FindBoardAt(int px, int py) const;
    std::pair<int, int> FindJukeboxAt(int px, int py) const;
    std::string FindSignTextAt(int px, int py) const;

    // --- view centre, scrolling, cursor cell -------------------------------
    int GetCenterX() const { return centerX; }
    int GetCenterY() const { return centerY; }
    void SetCenterX(int x) { centerX = x; }
    void SetCenterY(int y) { centerY = y; }
    void StartScroll(int direction);
    bool IsScrolling() const { return scrollStartRequested != 0 || scrolling != 0; }
    int GetScrollDirection() const { return scrollDirection; }
    int GetScrollStep() const { return scrollStep; }
    int GetScrollOffsetX() const;
    int GetScrollOffsetY() const;
    int GetScrollShiftX() const { return scrollShiftX; }
    int GetScrollShiftY() const { return scrollShiftY; }
    void UpdateCursorTile(int x, int y);
    int GetCursorX() const { return cursorX; }
    int GetCursorY() const { return cursorY; }
    // Answers and clears the cursor-moved flag.
    bool ConsumeCursorMoved();
    bool IsCursorUpdatePending() const { return cursorUpdatePending != 0; }
    void SetPathMarker(int x, int y);
    bool HasPathMarker() const { return pathMarkerShown != 0; }
    int GetPathMarkerX() const { return pathMarkerX; }
    int GetPathMarkerY() const { return pathMarkerY; }
    int GetPathMarkerTimer() const { return pathMarkerTimer; }
    void FreezePlayer() { frozen = 1; }
    void UnfreezePlayer() { frozen = 0; }
    void BlockActionsBriefly();
    bool IsActionBlocked() const { return frozen != 0 || briefBlock != 0 || warpDelay > 0; }

    // --- animation, doors and warps ----------------------------------------
    void Animate();
    void AdvanceTileFrame();
    void OpenDoor(int x, int y);
    int IsNearTrap() const;
    void SetWarpTimeoutAction(int action) { warpTimeoutAction = action; }
    void StartWarpTimeout() { warpTimeout = 20; }
    void StopWarpTimeout() { warpTimeout = 0; }
    void DelayWarp() { warpDelay = 10; }
    bool IsWarpDelayed() const { return warpDelay > 0; }
    void AcceptPendingWarp();
    // Either flag makes the in-game pass draw the map-load screen.
    bool IsLoading() const { return warpInProgress != 0 || mapDownloading != 0; }

    // --- fields --------------------------------------------------------------
    std::uint8_t itemType4Refused = 0;
    std::uint8_t arrivalCountdown = 0;
    std::uint8_t warpInProgress = 0;
    std::uint8_t mapDownloading = 0;
    std::uint8_t mapRequestPending = 0;
    std::int32_t targetMapId = 0;
    std::int32_t expectedFileSize = 0;
    std::int32_t warpRequestId = 0;
    std::string pendingData;
    std::uint16_t fileChecksum1 = 0;
    std::uint16_t fileChecksum2 = 0;
    std::int32_t fileSize = 0;
    std::array<Grid<std::uint16_t>, kLayerCount> layers{};
    Grid<std::uint8_t> wall{};
    Grid<std::uint8_t> blocking{};
    Grid<std::uint8_t> tileSpec{};
    Grid<std::uint8_t> cellMark{};  // 0 nothing, 1 warp, 2 warp with a level, 3 sign
    Grid<std::uint8_t> edgeXMinus{};
    Grid<std::uint8_t> edgeYMinus{};
    Grid<std::uint8_t> edgeXPlus{};
    Grid<std::uint8_t> edgeYPlus{};
    std::int32_t trapFlashTimer = 0;
    std::int32_t tileFrame = 0;  // 0..3
    std::int32_t objectFrame = 0;
    std::uint8_t animatedDrawn = 0;
    std::vector<MapObject> tileObjects;
    std::vector<MapObject> chestKeys;
    std::vector<MapDoor> doors;
    std::vector<MapWarp> warps;
    std::vector<MapSign> signs;
    std::vector<MapGlow> glows;
    PathFinder pathFinder;
    std::string name;
    std::int32_t mapType = 0;
    std::int32_t mapAttribute = 0;
    std::int32_t musicId = 0;
    std::int32_t queuedMusicId = 0;
    std::int32_t musicMode = 0;  // 0..5
    std::int32_t ambientSound1 = 0;
    std::int32_t ambientSound2 = 0;
    std::int32_t mapId = 0;
    std::uint8_t minimapDisabled = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t centerX = 0;
    std::int32_t centerY = 0;
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t scrollShiftX = 0;
    std::int32_t scrollShiftY = 0;
    std::int32_t scrollOffsetX = 0;
    std::int32_t scrollOffsetY = 0;
    std::uint8_t scrollStartRequested = 0;
    std::uint8_t scrolling = 0;
    std::int32_t scrollDirection = 0;
    std::int32_t scrollStep = 0;
    std::uint8_t frozen = 0;
    std::uint8_t briefBlock = 0;
    std::int32_t briefBlockFresh = 0;
    std::uint8_t hasBoss = 0;
    std::uint8_t cursorMoved = 1;
    std::uint8_t cursorUpdatePending = 0;
    std::int32_t lastCursorX = 0;
    std::int32_t lastCursorY = 0;
    std::int32_t warpTimeout = 0;
    std::int32_t warpTimeoutAction = 0;
    std::int32_t warpDelay = 0;
    std::uint8_t pathMarkerShown = 0;
    std::int32_t pathMarkerX = 0;
    std::int32_t pathMarkerY = 0;
    std::int32_t pathMarkerTimer = 0;
    MoveTrace cursorMoves;  // the router's moves the cursor cell heard

private:
    int FindTileObjectKind(int x, int y) const;
    // The projection of the scroll offsets as drawn, without a shake.
    ViewProjection Projection() const;
    std::pair<int, int> FindObjectAt(int px, int py, bool (*wanted)(int kind), const HitBox& box) const;
    void ScrollStep();
    void ApplyScrollOffsets();
    // The offsets of the centre, plus the glide of a running scroll.
    void SetOffsetsFromCentre(int glideX, int glideY);
    void AnimateAmbientSound(int slot, int sound, int kind);
    void AnimateDoors();
    void CloseDoor(MapDoor& door);
    void StartMapMusic();
    void SendWarpAccept();
    void RequestViewportRedraw();
};
