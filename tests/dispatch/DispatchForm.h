#pragma once
// A headless form with what the pre-game and in-game replies reach, its
// socket connected with the keys of an accepted connection, and packets
// handed to the game's dispatcher as the protocol client hands them.

#include <string>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/Effects.h"
#include "world/Players.h"

namespace morvane::test {

struct DispatchForm {
    DispatchForm() {
        form.With<Client>().With<AnimationController>().With<Edits>().With<Players>().With<Effects>();
        form.With<StringContainer>().With<SfxController>();
        form->client->SetActive(true);
        form->Client->sendMultiple = RequestHarness::kMultiple;
        form->AnimationController->SetScreenMode(AnimationController::kMenus);
    }

    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    // The init challenge answered as the game's server answers it, or not.
    void AnswerChallenge(bool right) {
        form->Client->challenge = 1234;
        form->Client->challengeAnswer = Client::HashChallenge(1234) + (right ? 0 : 1);
    }
    // Every frame written so far, taken apart.
    std::vector<Frame> Sent() {
        std::vector<Frame> frames;
        const std::string& wire = form.Link().sent;
        std::size_t at = 0;
        while (at + 2 <= wire.size()) {
            const auto b0 = static_cast<unsigned char>(wire[at]);
            const auto b1 = static_cast<unsigned char>(wire[at + 1]);
            const std::size_t length = (b0 - 1u) + (b1 == 0xFE ? 0u : (b1 - 1u) * 253u);
            frames.push_back(RequestHarness::Read(wire.substr(at, 2 + length)));
            at += 2 + length;
        }
        return frames;
    }

    MenuController& Menu() { return *form->AnimationController->menu; }
    AnimationController& Flow() { return *form->AnimationController; }
    Client& Connection() { return *form->Client; }
    Edits& Boxes() { return *form->Edits; }
    InterfaceController& Panels() { return *form->AnimationController->panelOwner; }
    std::string Dialog(int n, bool body) { return form->StringContainer->GetDialogText(n, body).str(); }
    std::string Text(int n) { return form->StringContainer->GetText(n).str(); }

    HeadlessForm form;
};

}  // namespace morvane::test
