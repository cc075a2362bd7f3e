#pragma once
// Click-to-walk: a layered search of at most twelve one-cell steps over the
// map's walk-blocking grid from the own character's cell to a clicked cell,
// and the follower that walks the route one cell a game step with the same
// walk request, scroll and animation as keyboard walking.
//
// The search keeps one node for every shortest route prefix, expands each
// layer newest first and tries the neighbours +x, +y, -x, -y; which of
// several equally short routes wins depends on exactly that, so the duplicate
// test answers as a backward scan over the last layers would.

#include <cstdint>
#include <utility>
#include <vector>

class MapController;

struct PathNode {
    PathNode(int id, int parentId, int x, int y, int depth)
        : expanded(0), id(id), parentId(parentId), x(x), y(y), depth(depth) {}

    std::uint8_t expanded;
    std::int32_t id;
    std::int32_t parentId;  // -1 for the start node
    std::int32_t x;
    std::int32_t y;
    std::int32_t depth;
};

class PathFinder {
public:
    static constexpr int kMaxSteps = 12;
    static constexpr int kStepSlots = 16;

    PathFinder();
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // Searches a route to (x, y) and starts following it; true when one was
    // found. A refused search changes nothing; any other ends the route being
    // followed, shows the walk-target marker and starts the path delay.
    bool FindPath(int x, int y);
    // The duplicate test: the newest node on the cell among the last layers
    // answers with its expanded flag.
    bool ContainsNode(int x, int y);
    // Once a game step: the next step of the route, when nothing holds it back.
    void FollowPath();
    bool IsPathActive() const { return active != 0; }
    std::pair<int, int> GetCurrentStep() const;
    void AdvanceStep();
    // Ends the route; the marker, the steps and the step index stay.
    void CancelPath() { active = 0; }

    int GetStepCount() const { return stepCount; }
    std::pair<int, int> GetStep(int index) const;

    std::vector<PathNode> nodes;
    std::int32_t steps[kStepSlots][2] = {};
    std::int32_t layerStart = 0;
    std::int32_t previousLayerStart = 0;
    std::int32_t olderLayerStart = 0;
    std::int32_t currentStep = 0;
    std::int32_t stepCount = 0;
    std::uint8_t active = 0;

private:
    bool Search(int fromX, int fromY, int tx, int ty);
    void PrepareWindow(int fromX, int fromY);
    // The window cell of (x, y), or -1 outside the window.
    int WindowCell(int x, int y) const;
    void AppendNode(int id, int parentId, int x, int y, int depth) { nodes.emplace_back(id, parentId, x, y, depth); }
    void RecoverRoute(int targetId, int length);
    bool IsStepHeldBack() const;
    // False when the step may not be taken; the route then ends.
    bool TakeStep(int sx, int sy);

    // No node of a search lies more than twelve steps from its start, so the
    // search works in a small window round the start: whether each cell may
    // be entered, its distance from the start and from the target.
    //
    // In a search by layers a neighbour is taken exactly when it lies one
    // layer nearer the start (its nodes were expanded in the layer before),
    // and a node whose cell lies on no shortest route to the target has no
    // descendant on the target. Leaving those nodes out keeps the order in
    // which the others are made, so the first node made on the target, and
    // with it the route, is the one the full search finds, at a tenth of the
    // nodes; a target out of reach is known from the distances alone.
    static constexpr int kWindowSide = 2 * kMaxSteps + 1;
    static constexpr int kWindowCells = kWindowSide * kWindowSide;
    // Distances from the start or the target; -1 for none within reach.
    void MeasureDistances(int fromCell, std::int8_t* distance, int limit) const;
    bool OnShortestRoute(int cell, int length) const {
        return fromStart[cell] >= 0 && fromTarget[cell] >= 0 && fromStart[cell] + fromTarget[cell] == length;
    }
    std::uint8_t open[kWindowCells] = {};
    std::int8_t fromStart[kWindowCells] = {};
    std::int8_t fromTarget[kWindowCells] = {};
    int windowX = 0, windowY = 0;  // the cell at the window's corner
};
