/*
 * Runs the captcha window through its three packets: open, replace the answer, and finish with a
 * reward. The payload length decides whether a packet is accepted, and a wrong length is dropped
 * without a message. The second and third handlers also need the window to be open already, so a
 * late packet changes nothing. Positions count from 1, in Number as in SubString.
 */
#include "dispatch/CaptchaReplies.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "dispatch/PacketProcessor.h"
#include "net/PayloadReader.h"
#include "windows/CaptchaController.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

constexpr int kAnswerBytes = 5;
constexpr int kNewAnswerBytes = 7;
constexpr int kSolvedBytes = 4;

int Number(const AnsiString& payload, int position, int width) {
    morvane::net::PayloadReader reader(payload.view());
    return reader.NumberAt(static_cast<std::size_t>(position), width);
}

CaptchaController* Window() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->captcha : nullptr;
}

}  // namespace

void CaptchaReplies::CaptchaOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const int length = payload.Length();
    // The length tells the layout: 2 bytes of number, a reward of 3 or 4 bytes, and perhaps an
    // answer of 5. That gives 2+3=5, 2+4=6, 2+3+5=10 and 2+4+5=11. With 11 the reward fills bytes
    // 3 to 6 and the answer starts at byte 7.
    if (length != 5 && length != 6 && length != 10 && length != 11) return;
    CaptchaController* window = Window();
    if (window == nullptr) return;
    const int rewardWidth = length == 6 || length == 11 ? 4 : 3;
    const int reward = Number(payload, 3, rewardWidth);
    // The short forms carry no answer: the bytes after the reward are none.
    const AnsiString answer = payload.SubString(3 + rewardWidth, kAnswerBytes);
    window->Open(Number(payload, 1, 2), answer, reward);
}

void CaptchaReplies::CaptchaNewAnswer(PacketProcessor&, PacketPair, const AnsiString& payload) {
    CaptchaController* window = Window();
    if (payload.Length() != kNewAnswerBytes || window == nullptr || window->open == 0) return;
    window->SetAnswer(Number(payload, 1, 2), payload.SubString(3, kAnswerBytes));
}

void CaptchaReplies::CaptchaSolved(PacketProcessor&, PacketPair, const AnsiString& payload) {
    CaptchaController* window = Window();
    if (payload.Length() != kSolvedBytes || window == nullptr || window->open == 0) return;
    InterfaceController* panels = MainForm->AnimationController->panelOwner;
    // The payload's number is handed over as the experience value itself, while the message below
    // quotes the reward kept in the window.
    if (panels != nullptr) panels->status->SetExperience(PacketProcessor::UnsignedField(Number(payload, 1, 4)));
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(17);
    if (panels != nullptr) {
        panels->ShowStatusMessage(
            3, "You earned " + AnsiString(window->reward) + " exp for solving the captcha challenge.");
    }
    // Closing comes last, after the message has read the reward from the window.
    window->Close();
}
