#pragma once
// The intro's two flags: the intro steps set them, the drawing pass clears
// them once it has drawn.

class IntroController {
public:
    unsigned char fillPending = 0;     // fill the off-screen surface white on the next pass
    unsigned char picturePending = 0;  // draw the intro picture on the next pass
};
