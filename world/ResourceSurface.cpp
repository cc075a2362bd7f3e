/*
 * Turns a bitmap into a drawable surface in a fixed order: the shared transfer reads it, Make
 * creates a surface of its size, DrawLoaded copies it over and KeyBlack sets the colour key. The
 * transfer is shared by all resources, so nothing else may load through it between reading and
 * drawing.
 */
#include "world/ResourceSurface.h"

#include "app/TMainForm.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "world/GfxTransfers.h"

ResourceSurface::ResourceSurface()
    : surface_(std::make_unique<TDx_DrawSurface>(nullptr)),
      caps_(std::make_unique<TDDSCaps>(nullptr)),
      desc_(std::make_unique<TDDSurfaceDesc>(nullptr)),
      key_(std::make_unique<TDDColorKey>(nullptr)) {
    // A raw pointer to the object in caps_, which is declared before desc_ and so is destroyed
    // after it.
    desc_->caps = caps_.get();
}

ResourceSurface::~ResourceSurface() = default;

GfxTransfers* ResourceSurface::Transfers() { return MainForm != nullptr ? MainForm->GfxTransfers : nullptr; }

std::pair<int, int> ResourceSurface::Load(int file, int id, bool inkTest) {
    constexpr std::pair<int, int> kMissing{-1, -1};
    GfxTransfers* transfers = Transfers();
    if (transfers == nullptr || !transfers->LoadResourceBitmap(file, id)) return kMissing;
    // Tested before Make, so a refusal leaves the earlier surface and rect alone.
    if (inkTest && !transfers->LoadedBitmapHasInk()) return kMissing;
    const int width = transfers->loadedWidth;
    const int height = transfers->loadedHeight;
    Make(width, height);
    rect = {0, 0, width, height};
    const bool drawn = DrawLoaded();
    KeyBlack();
    // By now rect has the new size even if the drawing failed; only the answer tells.
    return drawn ? std::pair<int, int>{width, height} : kMissing;
}

bool ResourceSurface::Make(int width, int height) {
    return GfxTransfers::CreateSurface(surface_.get(), desc_.get(), width, height);
}

bool ResourceSurface::DrawLoaded() {
    GfxTransfers* transfers = Transfers();
    if (transfers == nullptr || !transfers->BeginDraw(surface_.get())) return false;
    transfers->Draw(surface_.get());
    transfers->EndDraw(surface_.get());
    return true;
}

void ResourceSurface::KeyBlack() {
    key_->low = 0;
    key_->high = 0;
    if (surface_->Created) surface_->SetColorKey(kColorKeySourceBlt, key_.get());
}
