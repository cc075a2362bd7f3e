/*
 * Turns the captcha data file into two grey sheets and hands out the rectangles to cut from them.
 * Load reads the file, has Unscramble check and decode it, makes both surfaces, and only then
 * paints them from the kept text. StripByte and LetterByte map a pixel to its byte in that text,
 * and GreyOf and Grey turn the byte into a pixel value.
 */
#include "windows/CaptchaGraphics.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "data/DataFile.h"
#include "data/FileController.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDx_DrawSurface.h"

namespace values = morvane::values;

namespace {

constexpr int kCaptchaFile = 13;
constexpr int kNoiseWidth = 191, kNoiseHeight = 37, kNoiseColumns = 30;

// Scales a grey of 0..255 to the channel's width, rounding to nearest. For mask 0xF800 the shift
// is 11 and top is 31, so grey 128 gives (3968 + 127) / 255 = 16, stored as 0x8000. An empty mask
// returns early, as counting its zeros would give a shift of the full 32 bits, which is undefined.
std::uint32_t Channel(std::uint32_t mask, unsigned grey) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t top = mask >> shift;
    return ((grey * top + 127) / 255) << shift;
}

// A grey in the surface's own pixel layout.
std::uint32_t Grey(const morvane::gfx::PixelFormat& format, unsigned char grey) {
    return Channel(format.redMask, grey) | Channel(format.greenMask, grey) | Channel(format.blueMask, grey);
}

unsigned char GreyOf(char stored) {
    return static_cast<unsigned char>(static_cast<unsigned char>(stored) - values::kCaptchaGreyOffset);
}

}  // namespace

std::optional<std::string> CaptchaGraphics::Unscramble(std::string_view file) {
    // The exact length is what keeps the marker and sheet indexes used later within the text.
    if (file.size() != static_cast<std::size_t>(kFileLength)) return std::nullopt;
    std::string text(file.substr(values::kCaptchaTagLength));
    unsigned sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Positions count from the start of the file, tag included, so the amount taken off
        // depends on the tag's length.
        const std::size_t position = i + values::kCaptchaTagLength;
        const unsigned amount =
            (position * values::kCaptchaScrambleStep) % values::kCaptchaScrambleCycle + values::kCaptchaScrambleOffset;
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - amount);
        sum += static_cast<unsigned char>(text[i]);
    }
    // The sum is taken over the decoded bytes, and only its low 16 bits are compared.
    if ((sum & 0xFFFFu) != values::kCaptchaSum) return std::nullopt;
    const std::size_t marker = values::kCaptchaMarkerPosition - values::kCaptchaTagLength;
    if (static_cast<unsigned char>(text[marker]) != values::kCaptchaMarker) return std::nullopt;
    return text;
}

// Strip pixels 0, 1, 2 lie at bytes 1, 3, 5. From pixel 32671, at byte 65343, the letter sheet is
// used up and the bytes follow one after another.
int CaptchaGraphics::StripByte(int k) { return kSheetsStart + k + std::min(k, kLetterPixels); }

// Runs backwards over the even bytes: pixel 0 is at 65342 and the last, 32670, at 2.
int CaptchaGraphics::LetterByte(int k) { return kSheetsStart + 2 * (kLetterPixels - 1 - k) + 1; }

bool CaptchaGraphics::Load(int) {
    const std::optional<std::string> file = DataFile::Read(FileController::GetDataFilePath(kCaptchaFile));
    if (!file) return false;
    std::optional<std::string> accepted = Unscramble(*file);
    if (!accepted) return false;
    if (!stripSheet.Make(kStripWidth, kStripHeight) || !letterSheet.Make(kLetterSheetWidth, kLetterSheetHeight))
        return false;
    // Must come before the two render calls, which read their bytes from this member.
    text = System::AnsiString(std::move(*accepted));
    RenderLetters();
    RenderNoise();
    stripSheet.KeyBlack();
    letterSheet.KeyBlack();
    stripSheet.rect = {0, 0, kStripWidth, kStripHeight};
    letterSheet.rect = {0, 0, kLetterSheetWidth, kLetterSheetHeight};
    return true;
}

void CaptchaGraphics::RenderLetters() {
    const morvane::gfx::SurfaceView view = stripSheet.Surface()->View();
    const std::string_view bytes = text.view();
    for (int k = 0; k < kStripPixels; ++k)
        view.Set(k % kStripWidth, k / kStripWidth, Grey(view.Format(), GreyOf(bytes[StripByte(k)])));
}

void CaptchaGraphics::RenderNoise() {
    const morvane::gfx::SurfaceView view = letterSheet.Surface()->View();
    const std::string_view bytes = text.view();
    for (int k = 0; k < kLetterPixels; ++k)
        view.Set(k % kLetterSheetWidth, k / kLetterSheetWidth, Grey(view.Format(), GreyOf(bytes[LetterByte(k)])));
}

CaptchaGraphics::Rect CaptchaGraphics::GetLetterRect(char c) {
    // Z starts at 25 * 34 = 850 and ends at 883, exactly the sheet's right edge.
    const int k = c >= 'A' && c <= 'Z' ? c - 'A' : 0;
    return {kLetterPitch * k, 0, kLetterPitch * k + kLetterWidth, kLetterSheetHeight};
}

CaptchaGraphics::Rect CaptchaGraphics::GetNoiseRect(int n) {
    // The largest column, 29, ends at 29 + 191 = 220, the sheet's full width. The row is not
    // checked, so n should stay within 0..164.
    const int r = compat::borland::ThreadState()->Random(kNoiseColumns);
    return {r, n, r + kNoiseWidth, n + kNoiseHeight};
}
