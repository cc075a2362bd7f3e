#pragma once
// A headless form on the pre-game screens with what their presses reach:
// the screen flow, the edit boxes, the players for the slot previews, the
// protocol client over a connected recording socket, and text data whose
// dialog text n reads "title n" / "body n" and interface text n "text n".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "audio/SfxController.h"
#include "data/FileThemes.h"
#include "data/ScreenModes.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "tests/support/TextDataWriter.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/MapItems.h"
#include "world/Players.h"

namespace morvane::test {

// One request as family.action, the way the rows name them.
struct Sent {
    std::string pair;
    std::string payload;
};

inline std::string Numbered(const char* prefix, int n) { return std::string(prefix) + " " + std::to_string(n); }

class MenuScreen {
public:
    static constexpr int kTextCount = 400;

    explicit MenuScreen(bool typedLogin = true) : f(Settings{{"SKIPSOFTPAD", typedLogin ? "1" : "0"}}) {
        std::vector<std::string> dialog, interface;
        for (int n = 1; n <= kTextCount; ++n) {
            dialog.push_back(Numbered("title", n));
            dialog.push_back(Numbered("body", n));
            interface.push_back(Numbered("text", n));
        }
        TextDataWriter::WriteTextFile(f.Folder().Path(), 5, dialog);
        TextDataWriter::WriteTextFile(f.Folder().Path(), 6, interface);
        f.With<StringContainer>().With<AnimationController>().With<Edits>().With<Players>();
        f.With<Effects>().With<MapItems>().With<SfxController>().With<GfxController>();
        f.With<WinRegister>().With<Client>().With<Mouser>();
        flow().SetScreenMode(ScreenModes::kMenus);
        flow().SetSubState(1);
        f->client->Host = "localhost";
    }

    // An accepted connection whose requests land in the link.
    void Accept() {
        f->client->SetActive(true);
        f->Client->sendMultiple = RequestHarness::kMultiple;
        f->Client->accepted = 1;
        f->Client->SetSessionId(RequestHarness::kSessionId);
        f.Link().sent.clear();
    }

    // Pointer at (x, y), then a click there.
    void Press(int x, int y, int button = 0) {
        mouse().SetPosition(x, y);
        mouse().HandleMouseDown(x, y, button);
        mouse().HandleMouseUp();
    }
    void Hover(int x, int y) {
        mouse().SetPosition(x, y);
        mouse().HandleMove();
    }

    std::vector<Sent> Requests() {
        std::vector<Sent> out;
        const std::string& wire = f.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            const Frame frame = RequestHarness::Read(wire.substr(at, length + 2));
            out.push_back({std::to_string(frame.family) + "." + std::to_string(frame.action), frame.payload});
            at += length + 2;
        }
        f.Link().sent.clear();
        return out;
    }
    // The pairs only, in order, joined with spaces; "" when nothing went out.
    std::string Pairs() {
        std::string joined;
        for (const Sent& s : Requests()) joined += (joined.empty() ? "" : " ") + s.pair;
        return joined;
    }

    // The menu message box as "title / text", "" when closed.
    std::string Box() {
        if (menu().messageBoxOpen == 0) return "";
        return menu().messageBoxTitle.str() + " / " + menu().messageBoxText.str();
    }

    // A filled character-select slot (1..3).
    void FillSlot(int slot, const char* name, int characterId) {
        const int id = 999990 + slot;
        f->Players->AddCharacterSlots();
        f->Players->SetName(id, name);
        f->Players->SetCharacterId(id, characterId);
        f->Players->SetDrawGroup(id, 0);
    }

    std::string Text(int box) { return f->Edits->GetText(box).str(); }
    void Type(int box, const char* text) { f->Edits->SetText(box, text); }

    AnimationController& flow() { return *f->AnimationController; }
    MenuController& menu() { return *flow().menu; }
    Mouser& mouse() { return *f->Mouser; }
    Edits& boxes() { return *f->Edits; }

    HeadlessForm f;
};

}  // namespace morvane::test
