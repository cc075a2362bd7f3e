#pragma once

#include "runtime/classes/TPersistent.h"

namespace Graphics {

class TCanvas;

// A picture that can draw itself on a canvas.
class TGraphic : public Classes::TPersistent {
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void DrawOn(TCanvas* canvas, int x, int y) = 0;
};

}  // namespace Graphics
