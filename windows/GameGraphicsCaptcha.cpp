// The captcha window's frame, its submit button and its texts, drawn into
// the off-screen surface at the corner its controller keeps. The letters
// between the frame and the button are the controller's own drawing.

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "net/Client.h"
#include "runtime/ProjectValues.h"
#include "windows/CaptchaController.h"
#include "windows/GameGraphics.h"
#include "world/Fonts.h"

using System::AnsiString;

namespace {

using Rect = morvane::gfx::Rect;

constexpr Rect kSubmitButton{0, 116, 90, 144};
// The normal cell moved 91 pixels right, which steps over one column beside its 90-pixel width.
constexpr Rect kSubmitButtonHovered{91, 116, 181, 144};
constexpr int kTextSize = 8;
// Kept in the form ObscureLiteral returns and turned back into text by DrawCaptchaText when it is
// needed. The two calls belong together, so the constant can't be drawn directly.
constexpr auto kNotice = Client::ObscureLiteral(morvane::values::kCaptchaNotice);

// Null if the form, its animation controller or the captcha window is absent, which the drawing
// methods take as nothing to draw.
CaptchaController* Captcha() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->captcha
                                                                           : nullptr;
}

// For the clipped copies, which count from the view's corner. The texts below use screen points as
// they are.
int ViewX(int x) { return x - GameGraphics::kViewRect.left; }
int ViewY(int y) { return y - GameGraphics::kViewRect.top; }

// Measures with the fonts' current face and size, so these must be set first. A text 51 wide
// starts 25 pixels left of the centre.
void DrawCentred(Fonts& fonts, int centre, int y, const AnsiString& text) {
    // Halves round toward zero, as the window always placed them.
    fonts.DrawString(static_cast<short>(centre - fonts.TextWidth(text) / 2), static_cast<short>(y), text);
}

}  // namespace

void GameGraphics::DrawCaptchaWindow() {
    const CaptchaController* captcha = Captcha();
    if (captcha == nullptr) return;
    // An opaque copy replaces everything under it, so the letters, the button and the texts have
    // to be drawn after it.
    BlitClippedOpaque(ViewX(captcha->x), ViewY(captcha->y), captchaBackground, kCaptchaRect);
}

void GameGraphics::DrawCaptchaButtons() {
    const CaptchaController* captcha = Captcha();
    if (captcha == nullptr) return;
    BlitClipped(ViewX(captcha->x + 116), ViewY(captcha->y + 144), buttonSheet,
                captcha->submitHover != 0 ? kSubmitButtonHovered : kSubmitButton);
}

void GameGraphics::DrawCaptchaText() {
    const CaptchaController* captcha = Captcha();
    Fonts* fonts = MainForm != nullptr ? MainForm->Fonts : nullptr;
    if (captcha == nullptr || fonts == nullptr) return;
    const FileThemes* themes = MainForm->FileThemes;
    const int x = captcha->x, y = captcha->y;
    // The fonts object is shared, so face, size and colour are set here instead of being taken
    // from whatever was drawn last.
    fonts->face = 1;
    fonts->size = kTextSize;
    fonts->colour = themes != nullptr ? themes->POPUPCAPTION : 0;
    fonts->DrawString(static_cast<short>(x + 20), static_cast<short>(y + 9), "Captcha Reward");
    // Changed between the caption and the rest, because DrawString uses the colour set at that
    // moment.
    fonts->colour = themes != nullptr ? themes->POPUP : 0;
    DrawCentred(*fonts, x + 112, y + 34, "Solve the next captcha to earn a reward!");
    DrawCentred(*fonts, x + 112, y + 48, "Reward: " + AnsiString(captcha->reward) + " exp");
    fonts->DrawString(static_cast<short>(x + 22), static_cast<short>(y + 119), "Answer:");
    // The remaining lines are the notice for the case that the controller's graphics failed;
    // otherwise the texts end here.
    if (captcha->graphicsFailed == 0) return;
    // Acts on the shared colour, so the notice has to be the last text or those after it would be
    // darkened too.
    fonts->DarkenColor();
    // The length is passed along, so the obscured bytes aren't read as a string that ends at its
    // first zero.
    fonts->DrawString(static_cast<short>(x + 32), static_cast<short>(y + 84),
                      Client::DeobfuscateString(AnsiString(kNotice.data(), kNotice.size())));
}
