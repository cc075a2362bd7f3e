#pragma once
// A headless form in the game screen, connected, on a 30 x 30 map with the
// own character (id 5) on (10, 10) facing right, the view centred on it, and
// numbered texts: interface text n reads "text n", dialog text n "title n"
// and "body n". What it sends is read back as frames.

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "tests/support/TextDataWriter.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace morvane::test {

struct GameScreenForm {
    static constexpr int kOwn = 5;
    static constexpr int kTextCount = 500;

    explicit GameScreenForm(const test::Settings& settings = {}) : form(settings) {
        std::vector<std::string> dialog, interface;
        for (int n = 1; n <= kTextCount; ++n) {
            dialog.push_back("title " + std::to_string(n));
            dialog.push_back("body " + std::to_string(n));
            interface.push_back("text " + std::to_string(n));
        }
        TextDataWriter::WriteTextFile(form.Folder().Path(), 5, dialog);
        TextDataWriter::WriteTextFile(form.Folder().Path(), 6, interface);
        form.With<Config>().With<StringContainer>().With<SfxController>().With<AnimationController>();
        form.With<MapController>().With<Players>().With<Npcs>().With<MapItems>().With<Edits>().With<Client>();
        form->client->SetActive(true);
        form->Client->sendMultiple = RequestHarness::kMultiple;
        form->Client->SetPlayerId(kOwn);
        Flow().SetScreenMode(AnimationController::kGame);
        MapController& map = Map();
        map.width = map.height = 30;
        map.SetCenterX(10);
        map.SetCenterY(10);
        form->Players->list.emplace_back(kOwn, "own", 10, 10, 0, 0, 0, 0);
        Own().direction = 3;
    }
    AnimationController& Flow() { return *form->AnimationController; }
    GameController& Game() { return *Flow().game; }
    InterfaceController& Panels() { return *Flow().panelOwner; }
    MapController& Map() { return *form->MapController; }
    Players::Player& Own() { return form->Players->list[0]; }
    std::string Text(int n) { return form->StringContainer->GetText(n).str(); }
    std::string Status() { return Panels().statusText.str(); }
    // True when the status line's text holds text n followed by `rest`.
    bool StatusHas(int n, const std::string& rest = "") { return Status().find(Text(n) + rest) != std::string::npos; }
    void Wall(int x, int y) { Map().wall[MapController::CellIndex(x, y)] = 1; }
    // A blocking tile object of a kind on a cell.
    void Object(int x, int y, int kind) {
        Map().blocking[MapController::CellIndex(x, y)] = 1;
        Map().SetTileSpec(x, y, kind);
    }
    // Lets the brief action block of the last request run out.
    void Unblock() { Map().briefBlock = 0; }
    // The frames sent since the last ask.
    std::vector<Frame> Sent() {
        std::vector<Frame> frames;
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            frames.push_back(RequestHarness::Read(wire.substr(at, length + 2)));
            at += length + 2;
        }
        form.Link().sent.clear();
        return frames;
    }
    // The pair of every frame sent since the last ask, family first as the
    // request sender names them.
    std::string Pairs() {
        std::string out;
        for (const Frame& f : Sent())
            out += (out.empty() ? "" : " ") + std::to_string(f.family) + "/" + std::to_string(f.action);
        return out;
    }
    HeadlessForm form;
};

}  // namespace morvane::test
