/*
 * Fills the cells of the chat sheets with flat colours, lets InterfaceGraphics draw to the
 * offscreen surface and reads single pixels back. The colour at a point then tells which cell was
 * copied there, or that nothing was drawn. Drawing leaves earlier pixels in place, so a test
 * clears the surface before it asks whether something is drawn again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface/ChatController.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDDColorKey.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxTransfers.h"

namespace {

using IG = InterfaceGraphics;
using morvane::gfx::Rect;
using morvane::test::HeadlessForm;

// The cleared screen's colour. No painted cell uses it, so a pixel that still has it was not
// drawn.
constexpr std::uint32_t kGround = 0x203040;

// Gives each icon its own near-grey: n = 0 is 0x06060B and n = 23 is 0x909095. The added 5 keeps
// it apart from pure greys such as kUpHover, 0x909090, and no value is black, the small icons'
// transparent colour.
std::uint32_t Shade(int n) { return 0x060606u * static_cast<std::uint32_t>(n + 1) + 0x000005; }

// The chat sheets painted one colour a cell: the mode icons by row, the
// small icons by row, the chat tab cells and the scroll cells each their own.
class ChatDrawing : public testing::Test {
protected:
    static constexpr std::uint32_t kTabBar = 0x00A000, kPrivate = 0xA00000, kPrivateCurrent = 0xA000A0;
    static constexpr std::uint32_t kFixed = 0x0000A0, kFixedCurrent = 0x00A0A0, kFollowOn = 0xA0A000;
    static constexpr std::uint32_t kFollowOff = 0x606000, kThumb = 0xF0F0F0, kUp = 0x808080, kUpHover = 0x909090;

    void SetUp() override {
        form.WithSurfaces().With<GfxTransfers>();
        graphics = std::make_unique<IG>();
        for (int n = 0; n <= 6; ++n) Paint(graphics->chatModeIcons, IG::GetChatModeIconRect(n), Shade(n));
        // The icon for a locked chat line has a fixed cell of its own, outside the numbered modes.
        Paint(graphics->chatModeIcons, {0, 126, 83, 147}, 0xE00000);
        for (int n = 0; n < 24; ++n) Paint(graphics->smallIcons, IG::GetSmallIconRect(n), Shade(n));
        TDDColorKey black(nullptr);
        // Both ends of the key are black, so only black pixels of the small icons are left out
        // when they are copied.
        black.low = black.high = 0;
        graphics->smallIcons->SetColorKey(kColorKeySourceBlt, &black);
        Paint(graphics->chatTabs, {0, 0, 441, 15}, kTabBar);
        Paint(graphics->chatTabs, {0, 16, 132, 31}, kPrivate);
        Paint(graphics->chatTabs, {132, 16, 264, 31}, kPrivateCurrent);
        Paint(graphics->chatTabs, {264, 16, 307, 31}, kFixed);
        Paint(graphics->chatTabs, {307, 16, 350, 31}, kFixedCurrent);
        Paint(graphics->chatTabs, {440, 16, 458, 31}, kFollowOn);
        Paint(graphics->chatTabs, {459, 16, 477, 31}, kFollowOff);
        Paint(graphics->scrollIcons, {0, 0, 16, 15}, kThumb);
        Paint(graphics->scrollIcons, {0, 45, 16, 60}, kUp);
        Paint(graphics->scrollIcons, {0, 60, 16, 75}, kUpHover);
        Clear();
    }
    void Paint(TDx_DrawSurface* s, const Rect& r, std::uint32_t colour) {
        // Colours are written as Windows colour values and have to be converted to the buffer's
        // own pixel format; At does the reverse.
        s->Buffer->Fill(r.left, r.top, r.right, r.bottom, morvane::gfx::FromColorRef(colour, s->Buffer->format));
    }
    void Clear() { Paint(&form.Offscreen(), {0, 0, 640, 480}, kGround); }
    std::uint32_t At(int x, int y) {
        const TDx_DrawSurface& s = form.Offscreen();
        return morvane::gfx::ToColorRef(s.Buffer->Get(x, y), s.Buffer->format) & 0xFFFFFF;
    }

    HeadlessForm form;
    // Declared after the form and so destroyed before it, while the form's surfaces still exist.
    std::unique_ptr<IG> graphics;
};

TEST_F(ChatDrawing, TheModeIconFollowsTheLinesFirstCharacter) {
    const struct {
        const char* name;
        std::string line;
        bool locked;
        std::uint32_t colour;
    } rows[] = {
        {"empty", "", false, Shade(0)},      {"public", "hello", false, Shade(1)}, {"whisper", "!bob", false, Shade(2)},
        {"global", "~all", false, Shade(3)}, {"admin", "@x", false, Shade(3)},     {"party", "'x", false, Shade(4)},
        {"quote", "\"x", false, Shade(4)},   {"staff", "+x", false, Shade(5)},     {"locked", "hello", true, 0xE00000},
    };
    for (const auto& r : rows) {
        // The last drawn mode is remembered and not drawn twice. Resetting it forces a drawing for
        // neighbours with the same icon, such as "~all" and "@x".
        graphics->chatMode = -1;
        Clear();
        graphics->DrawChatModeIcon(System::AnsiString(r.line), r.locked);
        EXPECT_EQ(At(20, 312), r.colour) << r.name;
    }
    // The same mode again is not drawn again; a lock's end draws the mode.
    graphics->DrawChatModeIcon("a", false);
    // Wipes the icon, so the ground colour found next proves that the second call drew nothing:
    // "a" and "b" are both public lines.
    Clear();
    graphics->DrawChatModeIcon("b", false);
    EXPECT_EQ(At(20, 312), kGround);
    // The lock covers the icon while the mode stays public, so ending it must draw the icon again
    // even though the line is the same.
    graphics->DrawChatModeIcon("b", true);
    graphics->DrawChatModeIcon("b", false);
    EXPECT_EQ(At(20, 312), Shade(1));
}

TEST_F(ChatDrawing, ThePanelShowsTabsThumbAndTheIconsOfFirstLines) {
    ChatController chat;
    // Without fonts only system lines are kept: two icons and the rest of
    // the rows empty.
    chat.AddSystemMessage(5, 0, "one", true);
    // An icon of -1 means the message names none, and the system tab shows its own, number 23.
    chat.AddSystemMessage(-1, 0, "two", true);
    chat.ShowSystemTab();
    graphics->DrawChatPanel(chat);
    // Text rows are 14 pixels apart, so 334, 348 and 362 are the first three; the third has no
    // line.
    EXPECT_EQ(At(110, 334), Shade(5)) << "the first line's icon";
    EXPECT_EQ(At(110, 348), Shade(23)) << "the system tab's own icon";
    EXPECT_EQ(At(110, 362), kGround) << "no line, no icon";
    EXPECT_EQ(At(530, 440), kFixedCurrent) << "the system tab is current";
    EXPECT_EQ(At(400, 440), kFixed);
    EXPECT_EQ(At(200, 440), kTabBar) << "no private tab without a partner";
    EXPECT_EQ(At(570, 440), kFollowOn);
    EXPECT_EQ(At(575, 400), kThumb) << "the thumb at the bottom";

    Clear();
    // The tab is opened but does not become the current one, so the check expects kPrivate and not
    // kPrivateCurrent.
    chat.OpenPrivateTab("anna");
    chat.OnMouseClick(580, 440, 0);  // follow off
    graphics->DrawChatPanel(chat);
    EXPECT_EQ(At(200, 440), kPrivate);
    EXPECT_EQ(At(570, 440), kFollowOff);

    Clear();
    chat.OnMouseMove(575, 340);
    // Only the buttons are drawn after this Clear, so the hover colour cannot come from the panel
    // drawn before.
    graphics->DrawChatScrollButtons(chat);
    EXPECT_EQ(At(575, 340), kUpHover);
}

}  // namespace
