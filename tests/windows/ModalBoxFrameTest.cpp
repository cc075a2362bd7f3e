// The modal boxes in a drawn game frame: their pictures loaded from the
// graphics files as the game loads them, their texts in the program's own
// fonts, and the frame composed by the main form.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/GameController.h"
#include "app/TMainForm.h"
#include "data/FileThemes.h"
#include "fontgen/FontDir.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/PixelBuffer.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/GameScreenForm.h"
#include "tests/support/GraphicsFiles.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"

namespace {

using System::AnsiString;
using Bitmap = morvane::test::GraphicsFiles::Bitmap;

constexpr std::uint32_t kGround = 0x00FF00;
constexpr std::uint32_t kMessageBack = 0x3060C0, kControlSheet = 0x604020;
// Grey and white read alike as theme colours (BGR) and as pixels (RGB).
constexpr std::uint32_t kText = 0xFFFFFF, kCaption = 0xE0E0E0;

struct BoxFrame : morvane::test::GameScreenForm {
    BoxFrame() {
        static const bool loaded = morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR) > 0;
        (void)loaded;
        form.WithSurfaces().With<FileThemes>().With<ExtBlts>().With<GfxController>();
        form->Fonts = &fonts;
        form->FileThemes->POPUP = kText;
        form->FileThemes->POPUPCAPTION = kCaption;
        // The box pictures carry black, as the game's do, and get no key.
        files.Write(1, {{115, Bitmap{182, 290, 0}}, {123, Bitmap{290, 125, kMessageBack}}});
        files.Write(2, {{127, Bitmap{323, 478, kControlSheet}}, {129, Bitmap{16, 330, 0x000000}}});
        form->GfxController->CreateGameGraphics();
        form->GfxController->LoadGameGraphics();
    }
    ~BoxFrame() {
        form->GfxController->FreeGameGraphics();
        form->Fonts = nullptr;
    }

    void Frame() {
        form.Offscreen().Buffer->Fill(0, 0, 640, 480, kGround);
        form->RenderGame_ViewPort_Frame();
    }
    std::uint32_t At(int x, int y) { return form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF; }
    // How many pixels of the band are of the colour, and how many show the
    // ground that was there before the frame.
    int Count(int left, int top, int right, int bottom, std::uint32_t colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    // Measured as the boxes measure, on the off-screen surface.
    int Width(const AnsiString& text, int size) {
        if (!fonts.BeginOffscreenIf(1)) return 0;
        fonts.face = 1;
        fonts.size = static_cast<int16_t>(size);
        const int width = fonts.TextWidth(text);
        fonts.End();
        return width;
    }

    morvane::test::GraphicsFiles files{form};
    ::Fonts fonts{1};
};

TEST(ModalBoxFrame, TheMessageBoxShowsItsBackgroundBehindItsText) {
    BoxFrame s;
    s.Game().ShowMessageBox(1, 0, "Connection lost", "The connection to the server was lost.");
    s.Frame();
    const int x = s.Game().messageBoxLeft, y = s.Game().messageBoxTop;
    EXPECT_EQ(s.Count(x, y, x + 290, y + 125, kGround), 0) << "nothing of the map shows through the box";
    EXPECT_EQ(s.At(x, y), kMessageBack);
    EXPECT_EQ(s.At(x + 289, y + 124), kMessageBack);
    EXPECT_NE(s.At(x - 1, y), kMessageBack) << "and it ends at its edge";
    // The line's band: the text over the box's picture.
    const int w = s.Width("The connection to the server was lost.", 10);
    EXPECT_GT(s.Count(x + 20, y + 40, x + 20 + w, y + 54, kText), 0);
    EXPECT_GT(s.Count(x + 20, y + 40, x + 20 + w, y + 54, kMessageBack), w * 14 / 2);
}

TEST(ModalBoxFrame, TheStatTrainingBoxNamesItsStat) {
    BoxFrame s;
    s.Game().OpenAmountBox(12, 5, 0, 1);  // Strength
    s.Frame();
    const int x = s.Game().amountBoxLeft, y = s.Game().amountBoxTop;
    EXPECT_EQ(s.Count(x, y, x + 265, y + 90, kGround), 0) << "the box's picture is under its texts";
    const int train = s.Width("Train ", 10), whole = s.Width("Train Strength", 10);
    ASSERT_GT(whole, train + 10);
    const int band = 14 * (whole - train - 1);
    EXPECT_GT(s.Count(x + 24, y + 13, x + 24 + train, y + 27, kCaption), 0) << "the word Train";
    EXPECT_LT(s.Count(x + 24 + train + 1, y + 13, x + 24 + whole, y + 27, kControlSheet), band)
        << "the stat's name after it";
    EXPECT_EQ(s.Count(x + 24 + whole + 2, y + 13, x + 24 + whole + 40, y + 27, kControlSheet), 14 * 38)
        << "and nothing more";
}

TEST(ModalBoxFrame, ALineOnlyItsLastLetterTakesPastTheBoxIsWrappedOnceForGood) {
    BoxFrame s;
    // Narrow letters until a wide last one takes the line past 250 pixels.
    std::string line = "Keep to the road and ";
    ASSERT_GT(s.Width("l", 10), 0);
    while (s.Width(AnsiString(line + "W"), 10) < 251) line += "l";
    ASSERT_LT(s.Width(AnsiString(line), 10), 250);
    const std::string text = line + "W";
    s.Game().ShowMessageBox(1, 0, "Note", AnsiString(text));
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        s.Frame();
        EXPECT_EQ(s.Game().messageText.str(), "Keep to the road and ");
        EXPECT_EQ(s.Game().messageThirdLine.str(), text.substr(21));
    }
    const int x = s.Game().messageBoxLeft, y = s.Game().messageBoxTop;
    EXPECT_GT(s.Count(x + 20, y + 56, x + 270, y + 70, kText), 0) << "the second line is drawn";
}

}  // namespace
