#pragma once
// The world half of the game screen's viewport frame: the ground and shadow
// passes, the one row-major pass over the cells that draws what stands on
// them in depth order, and the second mask pass, all from the map's layers
// through the graphic caches and into the map view by the view's clipped
// copies. One object lives for one frame; it keeps nothing between frames.
//
// Ground items, characters and map effects have their steps in the cell pass
// in the place their depth needs; they draw once their lists and drawers
// carry what the steps read.

#include <cstddef>

#include "app/DrawRate.h"
#include "runtime/gfx/Rect.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

class TMainForm;
class GfxController;
class GameGraphics;
class InterfaceGraphics;
class TDx_DrawSurface;

class WorldLayers {
public:
    // The cells a frame scans: columns x0..x1 and rows y0..y1, bounds
    // included. Every bound lies inside the 250 x 250 grid whatever the map's
    // header or the view centre say, so no pass reads outside the layers;
    // an empty range has x1 < x0 or y1 < y0.
    struct CellRange {
        int x0, x1, y0, y1;
    };
    static constexpr int kReach = 28;  // columns and rows scanned before the centre
    static constexpr int kGridSide = MapController::kGridSize;
    static CellRange ScanRange(int centerX, int centerY, int width, int height);

    // The map model's layers, by the names the passes use.
    static constexpr int kGround = MapController::kGroundLayer;
    static constexpr int kTop = MapController::kTopLayer;
    static constexpr int kWall1 = MapController::kWall1Layer;
    static constexpr int kWall2 = MapController::kWall2Layer;
    static constexpr int kObject = MapController::kObjectLayer;
    static constexpr int kMask = MapController::kOverlayLayer;
    static constexpr int kGround2 = MapController::kGround2Layer;
    static constexpr int kShadow = MapController::kShadowLayer;
    static constexpr int kMask2 = MapController::kOverlay2Layer;

    // Screen offsets of each layer from a cell's anchor, in view coordinates.
    static constexpr int kGroundX = 278, kGroundY = 134;
    static constexpr int kShadowX = 254, kShadowY = 122;
    static constexpr int kGround2Y = 102;
    static constexpr int kStandingX = 308, kStandingY = 164;  // objects and masks: centred, feet on the line
    static constexpr int kWallY = 165;
    static constexpr int kLowerWallY = 181;  // a wall 2 of the cell below, drawn from this cell
    static constexpr int kTopY = 70;
    static constexpr int kItemX = 310, kItemY = 150;    // items: centred
    static constexpr int kEffectX = 309, kEffectY = 120;  // effects: centred
    static constexpr int kShadowAlpha = 48;
    // Tile kinds drawn only at times.
    static constexpr int kTrapKind = 33;
    static constexpr int kStepOnKind = 35;
    static constexpr int kVoidSpec = 18;
    // The longest reach of the draw ranges (walls to the lower right), in
    // steps from the centre.
    static constexpr int kFarthestDrawn = 40;

    // shake: the interface's screen-shake offset, added to every x.
    WorldLayers(TMainForm& form, int shake);

    // The four passes in order. Answers whether a graphic it should have
    // drawn was not loaded yet (and so was asked for).
    bool Draw();

    // The anchor of cell (x, y) in view coordinates.
    int X(int x, int y) const { return 32 * (x - y) + sx_ + shake_; }
    int Y(int x, int y) const { return 16 * (x + y) + sy_; }

    const CellRange& Range() const { return range_; }

    // What the cell pass saw of the own character, for the overlays drawn
    // after it: its entry in the players' list (-1 when not drawn) and
    // whether it holds a shield and a weapon.
    struct OwnPlayerSeen {
        int index = -1;
        bool shield = false;
        bool weapon = false;
    };
    const OwnPlayerSeen& OwnPlayer() const { return own_; }

private:
    void DrawGround();
    void DrawShadows();
    void DrawCells();
    void DrawCell(int x, int y);
    void DrawPathMarker(int x, int y);
    void DrawGridCursor(int x, int y);
    void DrawGroundItems(int x, int y);
    void DrawMapEffects(int x, int y);
    // A spell effect a character on cell (x, y) shows: its back layer before
    // the character is drawn, its front layers after.
    struct CharacterEffect {
        int effect, frame;
        const bool* layers;  // the three layer flags
        bool walking;
        int walkDirection;
        MorvaneWalkFrame walk;
        bool onPlayer = false;  // players' effects 21 and 23 stand higher
    };
    void DrawCharacterEffect(int x, int y, const CharacterEffect& e, bool front);
    void DrawGround2(int x, int y);
    void DrawObject(int x, int y);
    void DrawPlayers(int x, int y);
    void DrawPlayerEffect(int x, int y, const Players::Player& p, bool front);
    void DrawWeaponSwing(int x, int y, const Players::Player& p);
    void DrawNpcs(int x, int y);
    void DrawMask(int layer, int x, int y);
    void DrawWall(int layer, int x, int y, int cellX, int cellY, int baseY);
    void DrawTop(int x, int y);
    void DrawSecondMasks();

    int Graphic(int layer, int x, int y) const;
    bool PlayerStandsOn(int x, int y) const;
    void Blit(int x, int y, TDx_DrawSurface* source, const morvane::gfx::Rect& rect);

    TMainForm& form_;
    MapController& map_;
    GfxController& gfx_;
    GameGraphics* view_;
    InterfaceGraphics* hud_;
    int shake_;
    int sx_, sy_;
    int cx_, cy_;
    int height_;  // the map's largest y, inside the grid
    CellRange range_;
    bool missing_ = false;
    OwnPlayerSeen own_;
    // The players' list is in draw order; one running index walks it once
    // a frame.
    size_t nextPlayer_ = 0;
    size_t nextNpc_ = 0;  // the running index into the NPC list
    // The next ground item and map effect to draw; their lists run row by
    // row, as the cell pass does.
    int nextItem_ = 0;
    int nextEffect_ = 0;
};
