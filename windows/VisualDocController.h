#pragma once
// The picture-document window. So far what the screen flow calls of it (its
// open flag, closing and its timer step) and opening a document, which sets
// up the view over the picture; its drawing and panning come with the window.

#include "input/MoveTrace.h"

class VisualDocController {
public:
    static constexpr int kViewWidth = 352, kViewHeight = 216;
    static constexpr int kArrowSteps = 18;
    enum Arrow { kUp, kDown, kLeft, kRight, kArrows };

    // Opens the window on picture `document` of the documents file; stays
    // closed when there is no such picture.
    void Open(int document);
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Tick();
    void Close();

    unsigned char open = 0;  // the window is shown
    unsigned char panX = 0, panY = 0;
    int pictureWidth = 0, pictureHeight = 0;
    // Panning: the picture's column and row at the view's edges; otherwise
    // the margins that centre it.
    int offsetX = 0, offsetY = 0;
    int arrowTimers[kArrows] = {};
    MoveTrace moves;  // the router's moves the window heard
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}
};
