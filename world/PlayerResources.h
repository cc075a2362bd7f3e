#pragma once
// One character's composed sprite sheets, its emote faces and its rendered
// text label. The sheets hold eleven 68 x 84 frames side by side: the front
// sheet the views of directions 0 and 3, the back sheet those of 1 and 2
// (2 and 3 are the mirrors). The composer fills them a part at a time.

#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"
#include "world/ResourceSurface.h"

class PlayerResources {
public:
    static constexpr int kFrameWidth = 68;
    static constexpr int kFrameHeight = 84;
    static constexpr int kFrames = 11;
    static constexpr int kSheetWidth = kFrameWidth * kFrames;  // 748
    static constexpr int kFaceWidth = 13;
    static constexpr int kFaceHeight = 14;
    static constexpr int kFaces = 11;
    static constexpr int kTagWidth = 240;
    static constexpr int kTagHeight = 26;

    // The four surfaces at their sizes, all black; the sheets and faces
    // keyed on black from the start.
    PlayerResources();
    PlayerResources(const PlayerResources&) = delete;
    PlayerResources& operator=(const PlayerResources&) = delete;

    void ClearSheets();
    // Bitmap `id` of the open graphics file onto a sheet at frame's (x, y),
    // black transparent, or in the pixel-keyed pair the bitmap's own pixel
    // (1, 32). A missing bitmap draws nothing.
    void DrawFrontLayer(int frame, int x, int y, HMODULE library, int id);
    void DrawBackLayer(int frame, int x, int y, HMODULE library, int id);
    void DrawFrontLayerPixelKeyed(int frame, int x, int y, HMODULE library, int id);
    void DrawBackLayerPixelKeyed(int frame, int x, int y, HMODULE library, int id);
    // Copies a keyed rectangle of a surface onto a sheet at frame's (x, y);
    // false when nothing was copied (a rectangle outside the source, say).
    bool DrawFrontLayerFrom(int frame, int x, int y, TDx_DrawSurface* source, const morvane::gfx::Rect& rect);
    bool DrawBackLayerFrom(int frame, int x, int y, TDx_DrawSurface* source, const morvane::gfx::Rect& rect);
    void RenderNameTag(const System::AnsiString& text, int colour);

    static constexpr morvane::gfx::Rect GetFrameRect(int frame) {
        return {kFrameWidth * frame, 0, kFrameWidth * frame + kFrameWidth, kFrameHeight};
    }
    static constexpr morvane::gfx::Rect GetEmoteFaceRect(int face) {
        return {kFaceWidth * face, 0, kFaceWidth * face + kFaceWidth, kFaceHeight};
    }

    // A sheet mirrored left to right, for the views of directions 2 and 3,
    // so that drawing them is a plain keyed copy. Made on first use and made
    // again after the composer changes the sheet.
    TDx_DrawSurface* MirroredFront() { return Mirrored(frontSheet, mirroredFront_, frontMirrorStale_); }
    TDx_DrawSurface* MirroredBack() { return Mirrored(backSheet, mirroredBack_, backMirrorStale_); }

    TDx_DrawSurface* Front() const { return frontSheet.Surface(); }
    TDx_DrawSurface* Back() const { return backSheet.Surface(); }
    TDx_DrawSurface* Faces() const { return emoteFaces.Surface(); }
    TDx_DrawSurface* Tag() const { return nameTag.Surface(); }

    ResourceSurface frontSheet;
    ResourceSurface backSheet;
    ResourceSurface emoteFaces;
    ResourceSurface nameTag;
    morvane::gfx::Rect sheetRect{0, 0, kSheetWidth, kFrameHeight};
    morvane::gfx::Rect facesRect{0, 0, kFaceWidth* kFaces, kFaceHeight};
    int nameTagWidth = 0;
    int nameTagHeight = 0;
    morvane::gfx::Rect tagRect{0, 0, kTagWidth, kTagHeight};

private:
    void DrawLayer(ResourceSurface& sheet, int frame, int x, int y, HMODULE library, int id, bool pixelKeyed);
    bool DrawLayerFrom(ResourceSurface& sheet, int frame, int x, int y, TDx_DrawSurface* source,
                       const morvane::gfx::Rect& rect);
    void SheetChanged(const ResourceSurface& sheet);
    static TDx_DrawSurface* Mirrored(ResourceSurface& sheet, ResourceSurface& mirror, bool& stale);

    ResourceSurface mirroredFront_;
    ResourceSurface mirroredBack_;
    bool frontMirrorStale_ = true;
    bool backMirrorStale_ = true;
};
