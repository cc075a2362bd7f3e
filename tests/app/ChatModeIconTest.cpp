/*
 * Types lines into the chat box of a headless game screen, with no server, and checks what is left
 * of the line, which mode icon is drawn and what the status line says. The fixture builds the
 * screen and paints each mode's icon in a colour of its own, so one pixel of the frame tells the
 * mode. The single test walks a table: each row sets the two limits on global chat, clears what
 * the row before left behind, types its line and renders a frame before anything is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "interface/InterfaceGraphics.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "runtime/gfx/ColorRef.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::HeadlessForm;

constexpr int kChatBox = 11;
constexpr int kOwnMap = 5;
// Each mode adds 8 to all three channels, so mode 3 gives 0x283848. The highest, mode 8, gives
// 0x506070, so no channel spills into the next.
std::uint32_t ModeColour(int mode) { return 0x102030u + 0x080808u * static_cast<std::uint32_t>(mode); }

// The game screen on map 5 with the chat line reporting its changes and
// the mode icons painted one colour a mode.
class ChatModeIcon : public testing::Test {
protected:
    void SetUp() override {
        f.WithSurfaces().With<Config>().With<StringContainer>().With<AnimationController>().With<GfxController>();
        f.With<Edits>().With<MapController>().With<Npcs>().With<Players>();
        f->GfxController->CreateGameGraphics();
        f->AnimationController->SetScreenMode(AnimationController::kGame);
        f->MapController->mapId = kOwnMap;
        f->Edits->AddEdit(kChatBox, 3, 100, 310, 480, 14);
        f->Edits->EnableChangeNotify(kChatBox);
        // Valid only after CreateGameGraphics above; TearDown frees these graphics while the form
        // still exists.
        TDx_DrawSurface* icons = f->GfxController->interfaceGraphics->chatModeIcons;
        for (int mode = 0; mode <= 8; ++mode) {
            const auto r = InterfaceGraphics::GetChatModeIconRect(mode);
            icons->Buffer->Fill(r.left, r.top, r.right, r.bottom,
                                morvane::gfx::FromColorRef(ModeColour(mode), icons->Buffer->format));
        }
    }
    void TearDown() override { f->GfxController->FreeGameGraphics(); }
    void Frame() {
        f->gameStep = 1;
        f->RenderMainLoop_Game();
    }
    // One pixel inside the drawn icon is enough, as each icon is a flat fill. The mask leaves the
    // 24 bits that ModeColour uses.
    std::uint32_t Icon() {
        const TDx_DrawSurface& s = f.Offscreen();
        return morvane::gfx::ToColorRef(s.Buffer->Get(20, 312), s.Buffer->format) & 0xFFFFFF;
    }

    HeadlessForm f;
};

TEST_F(ChatModeIcon, AGlobalLineIsEmptiedWhereGlobalChatIsRefused) {
    // The character is on map 5. "~all" is emptied when the restricted map is 5 too, or when the
    // global count is 2; with map 9 and count 0 it stays, in mode 3. The first two rows show that
    // the restricted map leaves other lines alone.
    const struct {
        const char* name;
        std::string line;
        int restrictedMap;
        int globalCount;
        std::string kept;
        int mode;
        int statusText;  // 0: the status line untouched
    } rows[] = {
        {"public", "hello", kOwnMap, 0, "hello", 1, 0},
        {"whisper", "!bob hi", kOwnMap, 0, "!bob hi", 2, 0},
        {"global_allowed", "~all", 9, 0, "~all", 3, 0},
        {"global_on_the_restricted_map", "~all", kOwnMap, 0, "", 0, 278},
        {"global_past_the_limit", "~all", 9, 2, "", 0, 149},
    };
    for (const auto& r : rows) {
        InterfaceController& panels = *f->AnimationController->panelOwner;
        panels.ShowStatusMessage(1, "");
        // The blank status is read back and not assumed to be an empty string, so a row with no
        // message is compared with what clearing really leaves.
        const std::string cleared = panels.GetStatusMessage().str();
        f->AnimationController->game->restrictedMapId = r.restrictedMap;
        f->AnimationController->globalCount = r.globalCount;
        // No row expects -1, so a mode left over from the row before cannot pass for this row's
        // result.
        f->GfxController->interfaceGraphics->chatMode = -1;
        // Typing adds to what the box holds: without this, "hello" from the first row would still
        // stand before "!bob hi".
        f->Edits->SetText(kChatBox, "");
        f->Edits->TypeText(System::AnsiString(r.line));
        Frame();
        EXPECT_EQ(f->Edits->GetText(kChatBox).str(), r.kept) << r.name;
        EXPECT_EQ(Icon(), ModeColour(r.mode)) << r.name;
        const std::string status = panels.GetStatusMessage().str();
        if (r.statusText != 0) {
            EXPECT_NE(status.find(f->StringContainer->GetText(r.statusText).str()), std::string::npos) << r.name;
        } else {
            EXPECT_EQ(status, cleared) << r.name;
        }
    }
}

}  // namespace
