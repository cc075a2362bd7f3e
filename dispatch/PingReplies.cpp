/*
 * Turns the server's answer to a ping into either a call to the statistics window or a chat line
 * with the round trip time. A payload of exactly two bytes carries an id, and an id other than
 * `kOwnPingId` belongs to that window. The rest are timed against the start stamp held by the
 * status panel, so that stamp must be set when the ping is sent.
 */
#include "dispatch/PingReplies.h"

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "interface/ChatController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "runtime/ProjectValues.h"
#include "runtime/system/SteadyClock.h"
#include "windows/StatController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kPingSound = 5;
constexpr int kPingIcon = 7;
constexpr auto kSpeaker = Client::ObscureLiteral(morvane::values::kPingSpeaker);
constexpr auto kMessage = Client::ObscureLiteral(morvane::values::kPingMessage);

template <std::size_t N>
AnsiString Plain(const std::array<char, N>& stored) {
    // The length comes from the array type, so the stored bytes need no terminator and a zero
    // among them does not end the view.
    return Client::DeobfuscateString(AnsiString(std::string_view(stored.data(), N)));
}

}  // namespace

// Whole milliseconds, the fraction dropped: 48,700,000 nanoseconds give 48.
long long PingReplies::PingMilliseconds(long long start, long long now) { return (now - start) / 1'000'000; }

void PingReplies::PingReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr) return;
    if (payload.Length() == 2) {
        const int id = PayloadReader(payload.view()).Number(2);
        if (id != StatController::kOwnPingId) {
            // The answer ends here even with no statistics window, so it never reaches the chat.
            if (flow->stat != nullptr) flow->stat->HandlePingReply(id);
            return;
        }
    }
    InterfaceController* panels = flow->panelOwner;
    if (panels == nullptr || panels->status == nullptr || panels->chat == nullptr) return;
    // Mended: timed by the wall clock's milliseconds of the day, a ping sent
    // before midnight and answered after it came out negative.
    const long long ms = PingMilliseconds(panels->status->pingStartSteady, System::SteadyNanoseconds());
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kPingSound);
    panels->chat->AddLocalMessage(kPingIcon, 0, Plain(kSpeaker), Plain(kMessage) + AnsiString(ms) + "  ms.", true);
}
