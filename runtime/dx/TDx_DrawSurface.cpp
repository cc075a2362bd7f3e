/*
 * Keeps a surface's pixels in a shared buffer and runs blits, fills, locks, device contexts and
 * bitmap export on it. Create chooses between the screen primary, whose buffer is also handed to
 * the Display, and an ordinary buffer of the requested size. The drawing calls check their state
 * and rectangles first, leave the outcome in LastResult, and change no pixels when a check fails.
 * Those that change pixels end in Touched. Drawing done through Lock or GetDC is reported only by
 * the matching Unlock or ReleaseDC.
 */
#include "runtime/dx/TDx_DrawSurface.h"

#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "runtime/compat/Path.h"
#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDDBltFX.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/Copy.h"
#include "runtime/gfx/Stretch.h"
#include "runtime/legacy/Display.h"

using namespace morvane;

namespace {

// The primary takes these sizes whatever width and height the description asks for.
constexpr int kPrimaryWidth = 640;
constexpr int kWindowedPrimaryHeight = 500;  // 20 rows stand for the window caption
constexpr int kFullScreenPrimaryHeight = 480;
// Limits for ordinary surfaces. 16384 by 4096 at 4 bytes a pixel is exactly 268435456 bytes and
// still passes.
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxBytes = 268435456;
// The client area of the windowed primary, below its caption rows.
constexpr gfx::Rect kClientArea{0, 20, 640, 500};

// Low byte first, as BMP fields are stored: 54 is written as the bytes 0x36, 0x00.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Blits that go through a view, out of line: the checked sprite blit, by
// far the commonest, then pays for no view's frame.
[[gnu::noinline]] void FillClipped(gfx::PixelBuffer& buffer, const gfx::Rect& clip, const gfx::Rect& to,
                                   uint32_t color) {
    gfx::Fill(gfx::View(buffer).Clipped(clip), to, color);
}

[[gnu::noinline]] void StretchClipped(gfx::PixelBuffer& buffer, const gfx::Rect& clip, const gfx::Rect& to,
                                      const gfx::PixelBuffer& src, const gfx::Rect& from,
                                      const gfx::StretchOptions& options) {
    gfx::Stretch(gfx::View(buffer).Clipped(clip), to, gfx::View(src), from, options);
}

}  // namespace

TDx_DrawSurface::~TDx_DrawSurface() { Destroy(); }

// A surface that is not created gives a default view, so the null buffer is not dereferenced.
gfx::SurfaceView TDx_DrawSurface::View() const { return Created && Buffer ? gfx::View(*Buffer) : gfx::SurfaceView{}; }

// Only the primary is on screen, so changes to other surfaces need no redraw until they are
// blitted onto it.
void TDx_DrawSurface::Touched() {
    if (Primary) legacy::Display::Instance().SetDirty();
}

bool TDx_DrawSurface::Create(TDDSurfaceDesc* desc, TDx_Draw* draw) {
    // The old surface goes before the arguments are checked, so a failed Create leaves the object
    // destroyed, not as it was.
    if (Created) Destroy();
    if (desc == nullptr || draw == nullptr || !draw->Created) {
        LastResult = dx::kInvalidArgument;
        return false;
    }
    // A description without a caps object counts as having no bits and makes an ordinary surface.
    const uint32_t caps = desc->caps ? desc->caps->caps : 0;
    const gfx::PixelFormat format = draw->DisplayFormat;
    try {
        if (caps & kCapsPrimary) {
            const int height = draw->FullScreen ? kFullScreenPrimaryHeight : kWindowedPrimaryHeight;
            auto buffer = std::make_shared<gfx::PixelBuffer>(kPrimaryWidth, height, format);
            std::shared_ptr<gfx::PixelBuffer> back;
            // The flip bit, the count flag and a count above zero are all needed. Whatever the
            // count, one back buffer is made.
            if ((caps & kCapsFlip) && (desc->flags & kDescBackBufferCount) && desc->backBufferCount > 0)
                back = std::make_shared<gfx::PixelBuffer>(kPrimaryWidth, height, format);
            // Both buffers are allocated by now: had either allocation thrown, neither the display
            // nor this surface's members would have changed.
            legacy::Display::Instance().SetPrimary(buffer, draw->FullScreen);
            Buffer = std::move(buffer);
            BackBuffer = std::move(back);
            FlipChain = BackBuffer != nullptr;
            Primary = true;
        } else {
            // An ordinary surface has no default size, so both size flags must be set and both
            // sides be nonzero.
            if ((desc->flags & (kDescWidth | kDescHeight)) != (kDescWidth | kDescHeight) || desc->width == 0 ||
                desc->height == 0) {
                LastResult = dx::kInvalidArgument;
                return false;
            }
            // Multiplied in 64 bits, because 65536 by 65536 would wrap to 0 in 32. The tests on
            // the sides catch such sizes as well.
            const uint64_t bytes = uint64_t{desc->width} * desc->height * static_cast<uint64_t>(format.BytesPerPixel());
            if (desc->width > kMaxSide || desc->height > kMaxSide || bytes > kMaxBytes) {
                LastResult = dx::kOutOfMemory;
                return false;
            }
            Buffer = std::make_shared<gfx::PixelBuffer>(static_cast<int>(desc->width), static_cast<int>(desc->height),
                                                        format);
            BackBuffer.reset();
            FlipChain = false;
            Primary = false;
        }
    } catch (const std::bad_alloc&) {
        LastResult = dx::kOutOfMemory;
        return false;
    }
    Draw = draw;
    // A surface made again starts without a colour key or lock, but Clipper is not reset and
    // carries over.
    ColorKeySet = false;
    KeyLow = KeyHigh = 0;
    Locked = false;
    Created = true;
    LastResult = dx::kOk;
    // Called last, so the handler finds a finished surface that it can draw on.
    if (OnCreate) OnCreate(this);
    return true;
}

bool TDx_DrawSurface::Destroy() {
    if (!Created) return false;
    // Called before anything is released, so the handler can still reach the pixels.
    if (OnDestroy) OnDestroy(this);
    if (Primary) legacy::Display::Instance().ClearPrimary();
    // The attached back surface is emptied along with this one. As its Created is cleared
    // directly, its own Destroy will later return false without calling its OnDestroy.
    if (AttachedBack) {
        AttachedBack->Buffer.reset();
        AttachedBack->Front = nullptr;
        AttachedBack->Created = false;
    }
    // A context still out would otherwise hold the old pixels for good and
    // refuse every GetDC of the surface made again.
    if (DeviceContext != nullptr) {
        legacy::RemoveDeviceContext(DeviceContext);
        DeviceContext = nullptr;
    }
    // This drops only the surface's own share; the pixels last as long as another holder keeps the
    // buffer.
    Buffer.reset();
    BackBuffer.reset();
    AttachedBack = nullptr;
    Locked = false;
    Created = false;
    return true;
}

// Callers must have checked Created, since Buffer is dereferenced untested. The plain fields and
// the raw block get the same values; the flags and the raw pixel address are not written, and Lock
// sets the address itself.
void TDx_DrawSurface::Describe(TDDSurfaceDesc& desc) const {
    const gfx::PixelBuffer& b = *Buffer;
    desc.width = static_cast<uint32_t>(b.width);
    desc.height = static_cast<uint32_t>(b.height);
    desc.pitch = static_cast<uint32_t>(b.stride);
    desc.pixelFormat->Assign(b.format);
    TDDSurfaceDesc::Raw& raw = *desc.raw;
    raw.height = desc.height;
    raw.width = desc.width;
    raw.pitch = desc.pitch;
    // A fresh record brings back size 32 and the RGB flag, which the description's Clear sets to
    // zero.
    raw.pixelFormat = TDDSurfaceDesc::Raw::PixelFormat{};
    raw.pixelFormat.bitCount = static_cast<uint32_t>(b.format.bits);
    raw.pixelFormat.redMask = b.format.redMask;
    raw.pixelFormat.greenMask = b.format.greenMask;
    raw.pixelFormat.blueMask = b.format.blueMask;
}

bool TDx_DrawSurface::GetSurfaceDesc(TDDSurfaceDesc* desc) {
    if (desc == nullptr || !Created) {
        LastResult = dx::kNotCreated;
        return false;
    }
    Describe(*desc);
    LastResult = dx::kOk;
    return true;
}

bool TDx_DrawSurface::GetPixelFormat(TDDPixelFormat* format) {
    if (format == nullptr || !Created) {
        LastResult = dx::kNotCreated;
        return false;
    }
    format->Assign(Buffer->format);
    LastResult = dx::kOk;
    return true;
}

// The bounds are copied, so the key object may change or go afterwards. A null key removes the
// colour key, and keyed blits from this surface then fail with kNoColorKey.
bool TDx_DrawSurface::SetColorKey(uint32_t flags, TDDColorKey* key) {
    if (!(flags & kColorKeySourceBlt) || !Created) {
        LastResult = dx::kInvalidArgument;
        return false;
    }
    ColorKeySet = key != nullptr;
    KeyLow = key ? key->low : 0;
    KeyHigh = key ? key->high : 0;
    LastResult = dx::kOk;
    return true;
}

// Null detaches the clipper. The blits test only whether one is set and do not consult its Created
// or Window.
bool TDx_DrawSurface::SetClipper(TDx_DrawClipper* clipper) {
    if (!Created) {
        LastResult = dx::kNotCreated;
        return false;
    }
    Clipper = clipper;
    LastResult = dx::kOk;
    return true;
}

// The pixels are in ordinary memory, so there is nothing to bring back and the call just reports
// whether the surface exists.
bool TDx_DrawSurface::Restore() {
    LastResult = Created ? dx::kOk : dx::kNotCreated;
    return Created;
}

// Copies one to one without scaling. Nothing is clipped: a rectangle that leaves either surface is
// refused whole. When several checks would fail, their order decides which code the caller sees.
bool TDx_DrawSurface::BltFast(int x, int y, TDx_DrawSurface* src, const gfx::Rect* srcRect, uint32_t flags) {
    auto fail = [this](uint32_t code) {
        LastResult = code;
        return false;
    };
    if (src == nullptr || !src->Created || !Created) return fail(dx::kNotCreated);
    if (Clipper != nullptr) return fail(dx::kClipperAttached);
    if (Locked || src->Locked) return fail(dx::kSurfaceBusy);
    if (!(Buffer->format == src->Buffer->format)) return fail(dx::kFormatsDiffer);
    const gfx::Rect from = srcRect ? *srcRect : gfx::Bounds(*src->Buffer);
    if (!gfx::Contains(*src->Buffer, from)) return fail(dx::kOutsideSurface);
    // The 64-bit sums keep a large x or y from overflowing before the test. On a target 640 wide,
    // a source 40 wide fits at x = 600, where right is 640, and is refused at 601.
    const int64_t right = int64_t{x} + from.Width();
    const int64_t bottom = int64_t{y} + from.Height();
    if (x < 0 || y < 0 || right > Buffer->width || bottom > Buffer->height) return fail(dx::kOutsideSurface);
    std::optional<gfx::ColorKey> key;
    if (flags & kBltFastSourceKey) {
        // The key belongs to the source surface; asking for a keyed copy without one is an error,
        // not a plain copy.
        if (!src->ColorKeySet) return fail(dx::kNoColorKey);
        key = gfx::ColorKey{src->KeyLow, src->KeyHigh};
    }
    // Every bound is checked above, so the copy need not clip again.
    gfx::CopyChecked(*Buffer, x, y, *src->Buffer, from, key);
    Touched();
    LastResult = dx::kOk;
    return true;
}

// Fills or copies with scaling to the target size; a null rectangle means the whole surface.
// Without a clipper the target must lie inside this surface, while with one the parts outside the
// clip are cut off.
bool TDx_DrawSurface::Blt(const gfx::Rect* dstRect, TDx_DrawSurface* src, const gfx::Rect* srcRect, uint32_t flags,
                          TDDBltFX* fx) {
    auto fail = [this](uint32_t code) {
        LastResult = code;
        return false;
    };
    if (!Created) return fail(dx::kNotCreated);
    if (Locked || (src && src->Locked)) return fail(dx::kSurfaceBusy);
    const gfx::Rect to = dstRect ? *dstRect : gfx::Bounds(*Buffer);
    // With a clipper on the windowed primary, a target covering rows 0 to 499 is drawn only in
    // rows 20 to 499, which keeps the caption rows intact.
    gfx::Rect clip = gfx::Bounds(*Buffer);
    if (Clipper != nullptr)
        clip = gfx::Intersect(clip, kClientArea);
    else if (!gfx::Contains(*Buffer, to))
        return fail(dx::kOutsideSurface);

    // A fill needs no source, so src may be null here and no formats are compared.
    if (flags & kBltColorFill) {
        if (fx == nullptr) return fail(dx::kInvalidArgument);
        FillClipped(*Buffer, clip, to, fx->fillColor);
    } else {
        if (src == nullptr || !src->Created) return fail(dx::kInvalidArgument);
        if (!(Buffer->format == src->Buffer->format)) return fail(dx::kFormatsDiffer);
        const gfx::Rect from = srcRect ? *srcRect : gfx::Bounds(*src->Buffer);
        // The source rectangle must lie inside its surface even with a clipper, which cuts only
        // the target.
        if (!gfx::Contains(*src->Buffer, from)) return fail(dx::kOutsideSurface);
        gfx::StretchOptions options;
        // Mirroring needs both the flag and fx; with either one absent the copy is unmirrored.
        if ((flags & kBltEffects) && fx != nullptr) {
            options.mirrorX = (fx->effects & TDDBltFX::kMirrorLeftRight) != 0;
            options.mirrorY = (fx->effects & TDDBltFX::kMirrorUpDown) != 0;
        }
        if (flags & kBltSourceKey) {
            if (!src->ColorKeySet) return fail(dx::kNoColorKey);
            options.key = gfx::ColorKey{src->KeyLow, src->KeyHigh};
        }
        // Without a clipper both rectangles were found inside above.
        if (Clipper == nullptr)
            gfx::StretchChecked(*Buffer, to, *src->Buffer, from, options);
        else
            StretchClipped(*Buffer, clip, to, *src->Buffer, from, options);
    }
    Touched();
    LastResult = dx::kOk;
    return true;
}

// One lock at a time. While it is held, GetDC on this surface and blits to or from it give
// kSurfaceBusy. The rectangle moves only the reported pixel address; width, height and pitch still
// describe the whole surface.
bool TDx_DrawSurface::Lock(const gfx::Rect* rect, TDDSurfaceDesc* desc, uint32_t, void*) {
    if (desc == nullptr || !Created) {
        LastResult = dx::kInvalidArgument;
        return false;
    }
    if (Locked) {
        LastResult = dx::kSurfaceBusy;
        return false;
    }
    const gfx::Rect area = rect ? *rect : gfx::Bounds(*Buffer);
    if (!gfx::Contains(*Buffer, area)) {
        LastResult = dx::kOutsideSurface;
        return false;
    }
    Describe(*desc);
    // Byte offset of the rectangle's first pixel: with a stride of 2560 and 4 bytes a pixel, left
    // 10 and top 2 give 2560 * 2 + 4 * 10 = 5160.
    desc->raw->surface = Buffer->pixels.data() + static_cast<size_t>(Buffer->stride) * area.top +
                         static_cast<size_t>(Buffer->format.BytesPerPixel()) * area.left;
    Locked = true;
    LastResult = dx::kOk;
    return true;
}

// The caller wrote through a bare pointer, so this is where the display learns of the change. The
// rectangle is ignored and the whole lock ends.
bool TDx_DrawSurface::Unlock(const gfx::Rect*) {
    if (!Created || !Locked) {
        LastResult = dx::kNotLocked;
        return false;
    }
    Locked = false;
    Touched();
    LastResult = dx::kOk;
    return true;
}

// One context at a time, and none while the surface is locked.
bool TDx_DrawSurface::GetDC(HDC* handle) {
    if (handle == nullptr || !Created) {
        LastResult = dx::kInvalidArgument;
        return false;
    }
    if (Locked || DeviceContext != nullptr) {
        LastResult = dx::kSurfaceBusy;
        return false;
    }
    auto context = std::make_unique<legacy::DeviceContext>();
    // The context gets the surface's own buffer, not a copy, so ReleaseDC has nothing to copy
    // back.
    context->target = Buffer;
    DeviceContext = legacy::AddDeviceContext(std::move(context));
    *handle = DeviceContext;
    LastResult = dx::kOk;
    return true;
}

bool TDx_DrawSurface::ReleaseDC(HDC handle) {
    // Null needs its own test: DeviceContext is null while no context is out, and a null handle
    // would match it.
    if (!Created || handle == nullptr || handle != DeviceContext) {
        LastResult = dx::kInvalidArgument;
        return false;
    }
    legacy::RemoveDeviceContext(handle);
    DeviceContext = nullptr;
    Touched();
    LastResult = dx::kOk;
    return true;
}

// Writes the whole surface as an uncompressed 32-bit BMP and refuses to replace an existing file.
// The image is built in memory first; draw is only tested for null.
bool TDx_DrawSurface::SaveToFile(TDx_Draw* draw, const System::AnsiString& path) {
    if (draw == nullptr || path.IsEmpty() || !Created) {
        LastResult = dx::kInvalidArgument;
        return false;
    }
    const std::string name = compat::ResolvePath(path.str());
    // ResolvePath finds an existing relative name whatever its case, so a file that differs only
    // in case is refused too.
    if (std::FILE* existing = std::fopen(name.c_str(), "rb")) {
        std::fclose(existing);
        LastResult = dx::kGenericFailure;
        return false;
    }

    const gfx::PixelBuffer& b = *Buffer;
    // The size limits in Create keep this within 32 bits. 640 by 480 gives 1228800 bytes of pixels
    // and a file of 1228854.
    const uint32_t imageBytes = static_cast<uint32_t>(b.width) * static_cast<uint32_t>(b.height) * 4;
    std::vector<uint8_t> out;
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels.
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + imageBytes);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(b.width));
    PutU32(out, static_cast<uint32_t>(b.height));  // positive: rows bottom-up
    PutU16(out, 1);
    // At 32 bits a pixel each row is already a multiple of 4 bytes, so the rows need no padding.
    PutU16(out, 32);
    PutU32(out, 0);
    PutU32(out, imageBytes);
    // The two resolution fields and the two palette counts, which may be zero in an image without
    // a palette.
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    for (int y = b.height - 1; y >= 0; --y) {
        for (int x = 0; x < b.width; ++x) {
            const uint32_t c = gfx::ToColorRef(b.Get(x, y), b.format);
            out.push_back(static_cast<uint8_t>(c >> 16));  // blue
            out.push_back(static_cast<uint8_t>(c >> 8));   // green
            out.push_back(static_cast<uint8_t>(c));        // red
            out.push_back(0);
        }
    }

    // Exclusive creation: a file that appeared since the check above is
    // refused too, instead of being overwritten.
    std::FILE* f = std::fopen(name.c_str(), "wbx");
    if (f == nullptr) {
        LastResult = dx::kGenericFailure;
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closed even after a short write. Buffered bytes may reach the disk only now, so a failure
    // here also means the file is incomplete.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        // A partial file left behind would also make the next save under this name fail as already
        // existing.
        std::remove(name.c_str());
        LastResult = dx::kGenericFailure;
        return false;
    }
    LastResult = dx::kOk;
    return true;
}
