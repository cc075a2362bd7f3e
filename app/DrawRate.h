#pragma once
// Smooth walking: the world moves in 120 ms game steps, but drawing passes
// come about every 10 ms. With the SMOOTHWALKING setting on, the passes
// between two steps draw extra world frames in which walking figures and the
// map scroll sit part of the way between their previous and their current
// positions, by how far the present moment lies inside the current step.
// With the setting off every function answers the plain value.

// Opened by the drawing timer around each pass: runs the before-idle hooks
// on opening and the after-idle hooks on closing, also when drawing throws.
class MorvaneDrawPass {
public:
    MorvaneDrawPass();
    ~MorvaneDrawPass();
    MorvaneDrawPass(const MorvaneDrawPass&) = delete;
    MorvaneDrawPass& operator=(const MorvaneDrawPass&) = delete;
};

// The frames of a walk offset as the drawing of figures builds it.
struct MorvaneWalkFrame {
    int frames = 0;
    bool smooth = false;

    // n x frames, or n x (frames - 1) plus n x alpha while smoothing.
    int Times(int n) const;
};

// Records a new map scroll position.
void MorvaneScrollPassed(int x, int y);
// The scroll coordinate to draw (axis 0 x, 1 y).
int MorvaneDrawnScroll(int value, int axis);
void MorvaneBeginViewportFrame();
// Whether this frame may age the graphics caches: once per game step.
bool MorvaneAgeThisFrame();
// Whether this pass shall draw an extra world frame; true starts one.
bool MorvaneDrawExtra();

namespace morvane::drawrate {

// The hooks a static initialiser installs; named for tests.
void BeforeIdle();
void AfterIdle();
// Position inside the current step, 0.0 to 1.0.
double Alpha();
// Forgets everything; tests start from here.
void Reset();

}  // namespace morvane::drawrate
