/*
 * Turns a target cell into a route of neighbouring cells and then walks it, at most one step for
 * each call of FollowPath. FindPath refuses or searches; Search measures distances both ways in a
 * window round the character, grows layers of nodes along shortest routes and copies the winner
 * into steps. FollowPath waits while the character is held back, otherwise uses up one step and
 * lets TakeStep check the cell again and start scroll, request and animation. currentStep,
 * stepCount and active link the two halves: a found route sets active, and the last step, a
 * refused step or a failed search clears it.
 */
#include "world/PathFinder.h"

#include <algorithm>
#include <cstdint>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

constexpr int kPathDelaySteps = 2;  // delay updates before the next search
constexpr int kJumpTile = 28;       // standing on it or stepping onto it jumps
constexpr int kSparkTile = 29;      // stepping onto it plays an effect
constexpr int kSparkEffect = 8;
constexpr int kSparkSound = 33;
constexpr int kWarpLevelText = 29;
constexpr int kStatusWarning = 3;
// The nodes of a route twelve steps across open ground, diagonally.
constexpr size_t kNodeReserve = 4096;

// Directions of the walk request: 0 down (+y), 1 left (-x), 2 up (-y), 3 right (+x).
constexpr int kNoDirection = -1;

// The neighbours of a node in the order they are tried.
struct Neighbour {
    int dx, dy;
};
constexpr Neighbour kNeighbours[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

int OwnId() { return MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

bool IsOwnCharacterBusy(const Players& players, int id) {
    return players.IsCasting(id) || players.IsAttacking(id) || players.IsSittingOnChair(id) ||
           players.IsSittingOnFloor(id);
}

bool IsOccupied(int x, int y) {
    return (MainForm->Players != nullptr && MainForm->Players->HasPlayerAt(x, y)) ||
           (MainForm->Npcs != nullptr && MainForm->Npcs->HasNpcAt(x, y));
}

// The 64-bit parameters keep fromX + 1 and the like from overflowing near the int limits.
int DirectionOf(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY) {
    if (toY == fromY && toX == fromX + 1) return 3;
    if (toY == fromY && toX == fromX - 1) return 1;
    if (toX == fromX && toY == fromY + 1) return 0;
    if (toX == fromX && toY == fromY - 1) return 2;
    // A step elsewhere has no direction. Steps more than one cell away are
    // refused too: after the server moved the character, walking to a far
    // cell would slide it across the map.
    return kNoDirection;
}

int OwnLevel() {
    const AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr || flow->panelOwner == nullptr || flow->panelOwner->status == nullptr) return 0;
    return flow->panelOwner->status->level;
}

}  // namespace

PathFinder::PathFinder() = default;

std::pair<int, int> PathFinder::GetCurrentStep() const { return GetStep(currentStep); }

std::pair<int, int> PathFinder::GetStep(int index) const {
    if (index < 0 || index >= kStepSlots) return {0, 0};
    return {steps[index][0], steps[index][1]};
}

void PathFinder::AdvanceStep() {
    ++currentStep;
    if (currentStep >= stepCount) active = 0;
}

bool PathFinder::FindPath(int tx, int ty) {
    if (MainForm == nullptr || MainForm->MapController == nullptr || MainForm->Players == nullptr ||
        MainForm->AnimationController == nullptr)
        return false;
    MapController& map = *MainForm->MapController;
    const Players& players = *MainForm->Players;
    AnimationController& flow = *MainForm->AnimationController;
    const int own = OwnId();
    // These tests come before the delay starts, so a refused click costs no waiting time and
    // leaves the current route running. The map's width and height count as valid coordinates
    // here, as they do in PrepareWindow.
    if (flow.IsPathDelayed() || map.IsBlocked(tx, ty) || players.HasPlayerAt(tx, ty) || tx < 0 || ty < 0 ||
        (MainForm->Npcs != nullptr && MainForm->Npcs->HasNpcAt(tx, ty)) || tx > map.GetWidth() ||
        ty > map.GetHeight() || IsOwnCharacterBusy(players, own))
        return false;
    flow.StartPathDelay(kPathDelaySteps);
    const bool found = Search(players.GetX(own), players.GetY(own), tx, ty);
    currentStep = 0;
    active = found ? 1 : 0;
    // The route now lives in steps; clearing the nodes keeps their memory for the next search.
    nodes.clear();
    map.SetPathMarker(tx, ty);
    return found;
}

// Cells are numbered column by column: with a side of 25 the start sits at dx = dy = 12, which is
// cell 12 * 25 + 12 = 312.
int PathFinder::WindowCell(int x, int y) const {
    const int dx = x - windowX, dy = y - windowY;
    if (dx < 0 || dy < 0 || dx >= kWindowSide || dy >= kWindowSide) return -1;
    return dx * kWindowSide + dy;
}

// Players and NPCs aren't marked here, since they may move before the character arrives; the
// target is tested for them in FindPath and each step in TakeStep.
void PathFinder::PrepareWindow(int fromX, int fromY) {
    const MapController& map = *MainForm->MapController;
    const int width = map.GetWidth(), height = map.GetHeight();
    windowX = fromX - kMaxSteps;
    windowY = fromY - kMaxSteps;
    for (int dx = 0; dx < kWindowSide; ++dx) {
        for (int dy = 0; dy < kWindowSide; ++dy) {
            const int x = windowX + dx, y = windowY + dy;
            const bool onMap = x >= 0 && y >= 0 && x <= width && y <= height;
            open[dx * kWindowSide + dy] = onMap && !map.IsBlocked(x, y) ? 1 : 0;
        }
    }
}

// Breadth-first flood over the open cells. The queue can't overflow because a cell gets its
// distance when it is queued and is passed over afterwards. The starting cell isn't tested, so a
// character on a blocked cell can still walk off it. The limit must fit in eight signed bits; here
// it is at most 12.
void PathFinder::MeasureDistances(int fromCell, std::int8_t* distance, int limit) const {
    std::fill(distance, distance + kWindowCells, static_cast<std::int8_t>(-1));
    int queue[kWindowCells];
    int head = 0, tail = 0;
    distance[fromCell] = 0;
    queue[tail++] = fromCell;
    while (head < tail) {
        const int cell = queue[head++];
        if (distance[cell] >= limit) continue;
        const int cx = cell / kWindowSide, cy = cell % kWindowSide;
        for (const Neighbour& n : kNeighbours) {
            const int x = cx + n.dx, y = cy + n.dy;
            if (x < 0 || y < 0 || x >= kWindowSide || y >= kWindowSide) continue;
            const int next = x * kWindowSide + y;
            if (open[next] == 0 || distance[next] >= 0) continue;
            distance[next] = static_cast<std::int8_t>(distance[cell] + 1);
            queue[tail++] = next;
        }
    }
}

bool PathFinder::Search(int fromX, int fromY, int tx, int ty) {
    if (nodes.capacity() < kNodeReserve) nodes.reserve(kNodeReserve);
    nodes.clear();
    layerStart = previousLayerStart = olderLayerStart = 1;
    AppendNode(0, -1, fromX, fromY, 0);
    if (fromX == tx && fromY == ty) return false;
    // Twelve steps from a cell further off the grid reach none of it; the
    // window round such a cell (one the server put near the int limits)
    // would not even have corners.
    const auto offGrid = [](int v) { return v < -kMaxSteps || v >= MapController::kGridSize + kMaxSteps; };
    if (offGrid(fromX) || offGrid(fromY)) return false;
    PrepareWindow(fromX, fromY);
    const int target = WindowCell(tx, ty);
    if (target < 0) return false;
    MeasureDistances(WindowCell(fromX, fromY), fromStart, kMaxSteps);
    const int length = fromStart[target];
    if (length < 0) return false;
    // A cell further than length from the target can't lie on a shortest route, so the flood stops
    // there.
    MeasureDistances(target, fromTarget, length);

    int nextId = 1;
    for (int layer = 1; layer <= length; ++layer) {
        olderLayerStart = previousLayerStart;
        previousLayerStart = layerStart;
        layerStart = static_cast<int>(nodes.size());
        // Newest node first, back to the first expanded one, which belongs to an earlier layer.
        // Nodes made in this pass lie from layerStart on and wait for the next.
        for (int i = layerStart - 1; i >= 0 && nodes[static_cast<size_t>(i)].expanded == 0; --i) {
            PathNode& node = nodes[static_cast<size_t>(i)];
            node.expanded = 1;
            // Copied out because AppendNode may move the vector's storage, after which node would
            // refer to freed memory.
            const int cx = node.x, cy = node.y, parent = node.id;
            for (const Neighbour& n : kNeighbours) {
                const int x = cx + n.dx, y = cy + n.dy;
                const int cell = WindowCell(x, y);
                // With the target three cells to the right on open ground, length is 3: the cell
                // to the right has distances 1 + 2 and is kept, the one to the left would need 1 +
                // 4 and is dropped.
                if (cell < 0 || fromStart[cell] != layer || !OnShortestRoute(cell, length)) continue;
                AppendNode(nextId, parent, x, y, layer);
                if (cell == target) {
                    stepCount = layer;
                    RecoverRoute(nextId, layer);
                    return true;
                }
                ++nextId;
            }
        }
    }
    return false;
}

bool PathFinder::ContainsNode(int x, int y) {
    for (int i = static_cast<int>(nodes.size()) - 1; i >= olderLayerStart - 1 && i >= 0; --i) {
        const PathNode& node = nodes[static_cast<size_t>(i)];
        if (node.x == x && node.y == y) return node.expanded != 0;
    }
    return false;
}

// A parent is appended before its children, so one backward scan meets the whole chain. It fills
// steps from the end: a route of three writes slots 2, 1 and 0, and k reaches 0 before the start
// node is stored. A length of at most 12 fits the 16 slots.
void PathFinder::RecoverRoute(int targetId, int length) {
    int wanted = targetId;
    int k = length;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0 && k > 0; --i) {
        const PathNode& node = nodes[static_cast<size_t>(i)];
        if (node.id != wanted) continue;
        steps[k - 1][0] = node.x;
        steps[k - 1][1] = node.y;
        wanted = node.parentId;
        --k;
    }
}

bool PathFinder::IsStepHeldBack() const {
    const int own = OwnId();
    return (MainForm->Client != nullptr && !MainForm->Client->CanAct()) || MainForm->MapController->IsActionBlocked() ||
           IsOwnCharacterBusy(*MainForm->Players, own) || MainForm->MapController->IsScrolling();
}

void PathFinder::FollowPath() {
    if (active == 0 || MainForm == nullptr || MainForm->MapController == nullptr || MainForm->Players == nullptr)
        return;
    // Holding back keeps the step for a later call, unlike a refusal by TakeStep, which drops the
    // rest of the route.
    if (IsStepHeldBack()) return;
    const auto [sx, sy] = GetCurrentStep();
    AdvanceStep();
    if (!TakeStep(sx, sy)) active = 0;
}

bool PathFinder::TakeStep(int sx, int sy) {
    MapController& map = *MainForm->MapController;
    Players& players = *MainForm->Players;
    const int own = OwnId();
    const int x = players.GetX(own), y = players.GetY(own);
    const int standingOn = map.GetTileSpec(x, y);
    const int direction = DirectionOf(x, y, sx, sy);
    // The search didn't look at occupants, and the character may have been moved since, so the
    // step is tested afresh.
    if (direction == kNoDirection || map.IsBlocked(sx, sy) || IsOccupied(sx, sy)) return false;
    const int warpLevel = map.GetWarpLevel(sx, sy);
    if (warpLevel > OwnLevel()) {
        map.BlockActionsBriefly();
        AnimationController* flow = MainForm->AnimationController;
        if (flow != nullptr && flow->panelOwner != nullptr) {
            System::AnsiString text =
                MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(kWarpLevelText) : "";
            flow->panelOwner->ShowStatusMessage(kStatusWarning, text + " - LVL " + System::AnsiString(warpLevel));
        }
        return false;
    }
    bool jump = standingOn == kJumpTile;
    map.StartScroll(direction);
    if (MainForm->AnimationController != nullptr && MainForm->AnimationController->game != nullptr)
        MainForm->AnimationController->game->ResetIdleTimer();
    if (MainForm->Client != nullptr) MainForm->Client->Requests().SendWalk(direction, sx, sy);
    const int target = map.GetTileSpec(sx, sy);
    if (target == kJumpTile) jump = true;
    // Exactly one of StartJump and StartWalk runs: a jump tile under the character or ahead of it
    // selects the jump.
    if (jump) players.StartJump(own, sx, sy, direction);
    if (target == kSparkTile) {
        players.StartEffect(own, kSparkEffect);
        if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kSparkSound);
    }
    if (!jump) players.StartWalk(own, sx, sy, direction);
    return true;
}
