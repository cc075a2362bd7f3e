// The captcha picture file is a file of the data folder, which may be
// third-party: any bytes are read without a crash, and only a file of the
// expected length, sum and marker gives a picture text, of the length the
// two sheets are painted from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ProjectValues.h"
#include "windows/CaptchaGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> text = CaptchaGraphics::Unscramble(file);
    if (!text) return 0;
    if (size != static_cast<std::size_t>(CaptchaGraphics::kFileLength)) abort();
    if (text->size() != static_cast<std::size_t>(CaptchaGraphics::kTextLength)) abort();
    if (static_cast<unsigned char>((*text)[0]) != morvane::values::kCaptchaMarker) abort();
    // Every pixel of both sheets lies inside the text.
    const int lastStrip = CaptchaGraphics::StripByte(CaptchaGraphics::kStripPixels - 1);
    const int lastLetter = CaptchaGraphics::LetterByte(0);
    if (lastStrip >= CaptchaGraphics::kTextLength || lastLetter >= CaptchaGraphics::kTextLength) abort();
    return 0;
}
