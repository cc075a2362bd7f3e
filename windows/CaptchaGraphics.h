#pragma once
// The captcha window's two greyscale sheets, painted from the captcha data
// file while the window is open: the strip sheet the moving noise is cut
// from and the letter sheet, one 34-pixel cell a letter. Both are keyed on
// black, so only the strokes are drawn.
//
// The file holds the two sheets interleaved byte by byte: the strip sheet
// row by row on every second byte from the start of the text, the letter
// sheet on the bytes between, from its last pixel back to its first; once
// the shorter letter sheet ends the rest of the strip sheet follows in order.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ProjectValues.h"
#include "runtime/gfx/Rect.h"
#include "runtime/system/AnsiString.h"
#include "world/ResourceSurface.h"

class CaptchaGraphics {
public:
    using Rect = morvane::gfx::Rect;

    static constexpr int kStripWidth = 220, kStripHeight = 201;
    static constexpr int kLetterSheetWidth = 883, kLetterSheetHeight = 37;
    static constexpr int kLetterPitch = 34, kLetterWidth = 33;
    static constexpr int kStripPixels = kStripWidth * kStripHeight;
    static constexpr int kLetterPixels = kLetterSheetWidth * kLetterSheetHeight;
    // The picture text: the marker byte, the two sheets, the balance bytes.
    static constexpr int kSheetsStart = 1;
    static constexpr int kTextLength =
        kSheetsStart + kStripPixels + kLetterPixels + morvane::values::kCaptchaBalanceBytes;
    static constexpr int kFileLength = morvane::values::kCaptchaTagLength + kTextLength;

    // The argument is not used. True when the data file was accepted and
    // both sheets were painted; any read error or failed test leaves them
    // unpainted.
    bool Load(int n);

    // The picture text of the file's bytes, or nothing when the file is
    // refused (its length, its sum or its marker).
    static std::optional<std::string> Unscramble(std::string_view file);
    // Where pixel k of each sheet (row by row) lies in the picture text.
    static int StripByte(int k);
    static int LetterByte(int k);

    // The cell of letter A..Z; any other character gives the cell of A.
    static Rect GetLetterRect(char c);
    // A 191 x 37 piece of the strip sheet from row n, at a random column 0..29.
    static Rect GetNoiseRect(int n);

    TDx_DrawSurface* StripSheet() const { return stripSheet.Surface(); }
    TDx_DrawSurface* LetterSheet() const { return letterSheet.Surface(); }

    System::AnsiString text;  // the picture text once accepted

private:
    // The two names are the other way round from what they paint, and are
    // kept so: RenderLetters paints the strip sheet, RenderNoise the letters.
    void RenderLetters();
    void RenderNoise();

    ResourceSurface stripSheet;
    ResourceSurface letterSheet;
};
