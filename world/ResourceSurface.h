#pragma once
// One system-memory surface of a graphic resource with the records that make
// it, filled from one bitmap of an open graphics file. Black is its colour
// key, so the black around a picture is never drawn.

#include <memory>
#include <utility>

#include "runtime/gfx/Rect.h"

class GfxTransfers;
class TDx_DrawSurface;
class TDDSurfaceDesc;
class TDDSCaps;
class TDDColorKey;

class ResourceSurface {
public:
    ResourceSurface();
    ~ResourceSurface();
    ResourceSurface(const ResourceSurface&) = delete;
    ResourceSurface& operator=(const ResourceSurface&) = delete;

    // The main form's one scratch transfer; none without a form.
    static GfxTransfers* Transfers();

    // Loads bitmap `id` of the graphics file `file` onto the surface and
    // answers its width and height, (-1, -1) when it is missing or cannot be
    // drawn. With the ink test, an empty or all-black bitmap counts as
    // missing and no surface is made.
    std::pair<int, int> Load(int file, int id, bool inkTest = false);

    // The steps of Load, for resources that handle a refused drawing
    // themselves: (re)make the surface at the loaded bitmap's size, draw the
    // loaded bitmap into it (false when drawing cannot begin), key black.
    bool Make(int width, int height);
    bool DrawLoaded();
    void KeyBlack();

    TDx_DrawSurface* Surface() const { return surface_.get(); }
    // (0, 0, width, height) of the last bitmap loaded.
    morvane::gfx::Rect rect;

private:
    std::unique_ptr<TDx_DrawSurface> surface_;
    std::unique_ptr<TDDSCaps> caps_;
    std::unique_ptr<TDDSurfaceDesc> desc_;
    std::unique_ptr<TDDColorKey> key_;
};
