#pragma once
// The picture-document window: a picture from the documents file, shown
// when the player uses a document item. A picture larger than the view can
// be dragged around inside it, the picture moving twice as far as the
// pointer; four arrows fade in the ways it can move.

#include "input/MoveTrace.h"
#include "runtime/gfx/Rect.h"
#include "windows/WindowDrag.h"

class VisualDocController {
public:
    static constexpr int kViewWidth = 352, kViewHeight = 216;
    static constexpr int kViewLeft = 26, kViewTop = 26;
    static constexpr int kArrowSteps = 18;
    static constexpr int kPanArrowSteps = 4;
    enum Arrow { kUp, kDown, kLeft, kRight, kArrows };
    static const DragLimits kDrag;

    VisualDocController();

    // Opens the window on picture `document` of the documents file; stays
    // closed when there is no such picture or it cannot be shown.
    void Open(int document);
    void Close();
    void Tick();
    // button: 0 left, 1 other.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    // The picture, then the arrows still fading, into the off-screen surface.
    void Draw();
    // Arrow `arrow`'s source on the document frame sheet, greyed when the
    // picture cannot move further that way.
    static morvane::gfx::Rect GetArrowRect(int arrow, bool greyed);
    // True when the picture is at its end the arrow points to.
    bool ArrowGreyed(int arrow) const;
    // The router's close button, offsets from the window's corner, edges included.
    bool OnClose(int x, int y) const { return x >= left + 159 && x <= left + 249 && y >= top + 255 && y <= top + 282; }

    unsigned char closeHover = 0;
    unsigned char open = 0;    // the window is shown
    int left = 120, top = 16;  // kept across openings; only dragging moves it
    unsigned char panX = 0, panY = 0;
    int pictureWidth = 0, pictureHeight = 0;
    // Panning: the picture's column and row at the view's edges; otherwise
    // the margins that centre it.
    int offsetX = 0, offsetY = 0;
    int arrowTimers[kArrows] = {};
    WindowDrag drag;
    unsigned char panning = 0;
    int panGrabX = 0, panGrabY = 0;    // pointer + offset at the press
    int panStartX = 0, panStartY = 0;  // pointer at the press
    MoveTrace moves;                   // the router's moves the window heard

private:
    void SetView(int w, int h);
};
