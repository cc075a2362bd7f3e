/*
 * Keeps a bitmap's pixels in one shared buffer and swaps the whole buffer when the size or picture
 * changes. Resizing and loading both build a new buffer first and hand it to Replace, which also
 * drops the handle object made over the old one. The handle and the device context are made on
 * first request and tied to the buffer held at that moment, so callers must ask for the handle or
 * canvas again after a resize or load. Drawing goes the other way: it finds the target canvas's
 * buffer, clips against it, and moves or converts rows.
 */
#include "runtime/graphics/TBitmap.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/gdi/DeviceContexts.h"
#include "runtime/gdi/GdiBitmap.h"
#include "runtime/gfx/ColorConverter.h"
#include "runtime/gfx/ColorRef.h"
#include "runtime/gfx/Copy.h"
#include "runtime/legacy/Display.h"
#include "runtime/res/DibReader.h"
#include "runtime/res/EResNotFound.h"
#include "runtime/system/Sysutils.h"
#include "runtime/win32/HandleTable.h"
#include "runtime/win32/Modules.h"

namespace Graphics {

namespace {

using morvane::gfx::PixelBuffer;
using morvane::gfx::PixelFormat;

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The context is registered outside this object, so it has to be taken out here; it is null if
    // GetCanvas was never called.
    if (context_ != nullptr) morvane::legacy::RemoveDeviceContext(context_);
}

int TBitmap::GetWidth() const { return buffer_ ? buffer_->width : 0; }

int TBitmap::GetHeight() const { return buffer_ ? buffer_->height : 0; }

void TBitmap::Replace(std::shared_ptr<PixelBuffer> buffer) {
    // Contexts that still target the old buffer share its ownership, so its pixels outlive this
    // assignment.
    buffer_ = std::move(buffer);
    // The next GetHandle makes a handle over the new pixels.
    gdiBitmap_.reset();
}

// Keeps the pixel format and the top-left part common to both sizes: going from 8x8 to 4x10 copies
// 4x8 pixels. Negative sizes count as 0, and then nothing is copied.
void TBitmap::Resize(int width, int height) {
    const PixelFormat format = buffer_ ? buffer_->format : morvane::gfx::kFormatXrgb32;
    auto resized = std::make_shared<PixelBuffer>(std::max(width, 0), std::max(height, 0), format);
    if (buffer_ && resized->width > 0 && resized->height > 0) {
        const morvane::gfx::Rect overlap{0, 0, std::min(buffer_->width, resized->width),
                                         std::min(buffer_->height, resized->height)};
        morvane::gfx::Copy(*resized, 0, 0, *buffer_, overlap);
    }
    Replace(std::move(resized));
}

void TBitmap::SetWidth(int width) {
    // An unchanged width keeps the buffer, and with it any handle already given out.
    if (width == GetWidth()) return;
    Resize(width, GetHeight());
}

void TBitmap::SetHeight(int height) {
    if (height == GetHeight()) return;
    Resize(GetWidth(), height);
}

void TBitmap::LoadFromResourceID(unsigned int module, int resourceId) {
    LoadFromResourceID(morvane::legacy::HandleValue(module), resourceId);
}

void TBitmap::LoadFromResourceID(HMODULE module, int resourceId) {
    morvane::legacy::ModuleObject* object = morvane::legacy::FindModule(module);
    morvane::res::DibImage image;
    bool loaded = false;
    // The range is tested while the id is still signed, since a negative one would turn into a
    // large unsigned number in the cast below.
    if (object != nullptr && resourceId >= 0 && resourceId <= 0xFFFF) {
        std::vector<std::uint8_t> unused;
        const morvane::res::ResourceView view = object->FindBitmap(static_cast<unsigned>(resourceId), unused);
        loaded =
            !view.empty() && morvane::res::ParsePackedDib(view.data, view.size, image) == morvane::res::DibError::Ok;
    }
    // Every failure ends here, before the current buffer is touched.
    if (!loaded) {
        throw Classes::EResNotFound("Resource " + Sysutils::IntToStr(resourceId) + " not found");
    }
    // 24-bit images get a fixed channel layout; other depths are described by the masks that came
    // with the image.
    const PixelFormat format = image.bitsPerPixel == 24 ? morvane::gfx::kFormatBgr24
                                                        : PixelFormat{static_cast<int>(image.bitsPerPixel),
                                                                      image.redMask, image.greenMask, image.blueMask};
    auto buffer = std::make_shared<PixelBuffer>(static_cast<int>(image.width), static_cast<int>(image.height), format);
    // Pixel bytes only, without row padding: a 24-bit row of 5 pixels copies 15 bytes, whatever
    // the two strides are.
    const std::size_t rowBytes = static_cast<std::size_t>(image.bitsPerPixel / 8) * image.width;
    morvane::gfx::CopyByteRows(buffer->pixels.data(), buffer->stride, image.pixels.data(), image.stride, buffer->height,
                               rowBytes);
    // With masks 0xFF0000, 0xFF00 and 0xFF this is 0x00FFFFFF, so 0x80123456 is stored as
    // 0x00123456.
    const std::uint32_t used = image.redMask | image.greenMask | image.blueMask;
    if (image.bitsPerPixel == 32 && used != 0xFFFFFFFFu) {
        // Bits outside the channels (an alpha byte, say) must not make two
        // equal colours differ as raw values.
        for (int y = 0; y < buffer->height; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(buffer->Row(y));
            for (int x = 0; x < buffer->width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                v &= used;
                std::memcpy(row + x * 4, &v, 4);
            }
        }
    }
    Replace(std::move(buffer));
}

// Any mode but tmFixed reads the bottom-left pixel, which is (0, 9) in a bitmap 10 rows high. The
// stored colour comes back as it was set; DrawOn resolves it through ColorToRGB.
TColor TBitmap::GetTransparentColor() const {
    if (TransparentMode == tmFixed) return storedTransparent_;
    if (!buffer_ || buffer_->width <= 0 || buffer_->height <= 0) return 0;
    return static_cast<TColor>(morvane::gfx::ToColorRef(buffer_->Get(0, buffer_->height - 1), buffer_->format));
}

void TBitmap::SetTransparentColor(TColor color) {
    storedTransparent_ = color;
    // Setting a colour also leaves automatic mode, so a caller who wants that mode must set
    // TransparentMode afterwards.
    TransparentMode = tmFixed;
}

void TBitmap::DrawOn(TCanvas* canvas, int x, int y) {
    PixelBuffer* target = canvas != nullptr ? canvas->Target() : nullptr;
    if (target == nullptr || !buffer_ || buffer_->width == 0 || buffer_->height == 0) return;
    const PixelBuffer& src = *buffer_;
    const std::uint32_t key = morvane::gfx::FromColorRef(ColorToRGB(GetTransparentColor()), src.format);
    // Clips in target coordinates, in 64 bits so that x plus the width cannot wrap. A
    // 10-pixel-wide bitmap drawn at x = -3 on a wide target gets left 0 and right 7, and reads
    // source columns 3 to 9.
    const std::int64_t left = std::max<std::int64_t>(x, 0), top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + src.width, target->width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + src.height, target->height);
    const bool same = target->format == src.format;
    const std::size_t bpp = static_cast<std::size_t>(src.format.BytesPerPixel());
    const morvane::gfx::ColorConverter converter(src.format, target->format);
    const std::optional<std::uint32_t> skip = Transparent ? std::optional<std::uint32_t>(key) : std::nullopt;
    // Equal formats without a transparent colour need no look at single pixels, so the rows move
    // as bytes. Both extents are checked because they are passed on as sizes; the loop below
    // simply does not run when bottom <= top.
    if (same && !Transparent && bpp > 0 && right > left && bottom > top) {
        morvane::gfx::MoveByteRows(target->At(static_cast<int>(left), static_cast<int>(top)), target->stride,
                                   src.At(static_cast<int>(left - x), static_cast<int>(top - y)), src.stride,
                                   static_cast<int>(bottom - top), static_cast<std::size_t>(right - left) * bpp);
    } else if (right > left) {
        for (std::int64_t dy = top; dy < bottom; ++dy)
            converter.Row(target->At(static_cast<int>(left), static_cast<int>(dy)),
                          src.At(static_cast<int>(left - x), static_cast<int>(dy - y)), static_cast<int>(right - left),
                          skip);
    }
    morvane::legacy::Display::Instance().SetDirty();
}

// The bitmap owns the returned object, which lasts until the next Replace or the bitmap's end. An
// empty buffer is made if there is none, so the handle has one to share.
HBITMAP TBitmap::GetHandle() {
    if (!buffer_) buffer_ = std::make_shared<PixelBuffer>(0, 0, morvane::gfx::kFormatXrgb32);
    if (!gdiBitmap_) {
        gdiBitmap_ = std::make_unique<morvane::legacy::GdiBitmap>();
        gdiBitmap_->buffer = buffer_;
    }
    return gdiBitmap_.get();
}

TCanvas* TBitmap::GetCanvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>();
    if (context_ == nullptr) {
        context_ = morvane::legacy::AddDeviceContext(std::make_unique<morvane::legacy::DeviceContext>());
    }
    // Set again on each call because Replace may have changed the buffer since. With no buffer yet
    // the target is null, and the canvas then draws nothing.
    morvane::legacy::FindDeviceContext(context_)->target = buffer_;
    canvas_->Handle = context_;
    return canvas_.get();
}

}  // namespace Graphics
