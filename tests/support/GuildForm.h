#pragma once
// The game screen with the mouse router, the gold item and the guild
// master's window, and the guild's packets sent to the dispatcher.

#include <string>

#include "dispatch/PacketProcessor.h"
#include "interface/StatusController.h"
#include "tests/support/ShopForm.h"
#include "windows/GuildController.h"

namespace morvane::test {

struct GuildForm : ShopForm {
    static constexpr int kGuildDialog = 4321;

    GuildForm() {
        // A fixed width per character, so that lines break where a test says.
        Guild().measure = [](const System::AnsiString& text) { return 6 * text.Length(); };
    }
    GuildController& Guild() { return *Flow().guild; }
    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    void OpenWindow(int housing = -1) {
        Send(39, 13, N3(kGuildDialog) + (housing >= 0 ? N1(static_cast<unsigned>(housing)) : std::string()));
    }
    void JoinGuild(int rank) {
        Panels().status->guildTag = "ABC";
        Panels().status->guildRankNumber = rank;
    }
    // A press on menu row k of the visible rows, or on text line k.
    void PressMenuRow(int k) { Press(Guild().x + 120, Guild().y + 60 + 37 * k); }
    void PressLine(int k) { Press(Guild().x + 120, Guild().y + 50 + 16 * k); }
    void PressBack() { Press(Guild().x + 60, Guild().y + 260); }
    void PressClose() { Press(Guild().x + 150, Guild().y + 260); }
    void PressInputOk(const char* typed) {
        form->Edits->SetText(GameController::kInputEdit, typed);
        Press(Game().inputBoxLeft + 60, Game().inputBoxTop + 110);
    }
    void PressFormOk() {
        const int rows = Game().inputFormRows;
        const int shift = rows < GameController::kFormVisibleRows ? 23 * (rows - GameController::kFormVisibleRows) : 0;
        Press(Game().inputFormLeft + 100, Game().inputFormTop + shift + 200);
    }
    void PressLargeYes() { Press(Game().largeBoxLeft + 100, Game().largeBoxTop + 150); }
};

}  // namespace morvane::test
