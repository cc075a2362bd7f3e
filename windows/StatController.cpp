/*
 * Runs a window that measures the server's answer time once per opening and turns session figures
 * into rows of label and value. Open sends a ping under a new id and notes the steady clock;
 * HandlePingReply takes the answer to that id alone and stores the milliseconds, for which GetRow
 * shows "--" while they are unknown. Close drops a ping still under way. The experience figures
 * are handed in at each call and not kept here.
 */
#include "windows/StatController.h"

#include <string>

#include "app/TMainForm.h"
#include "data/StringContainer.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "world/GfxController.h"

using System::AnsiString;

namespace {

constexpr int kPingIdWrap = 64009, kFirstPingId = 3;
constexpr long long kPingTimeoutNs = 5'000'000'000LL;
constexpr long long kNsPerMs = 1'000'000;
constexpr int kNextLevelText = 290;

void Redraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

AnsiString Text(int n) {
    return MainForm != nullptr && MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n)
                                                                       : AnsiString();
}

AnsiString Number(long long n) { return AnsiString(n); }

// A figure that stays "--" until some experience of any source was recorded.
AnsiString SourceFigure(const StatusController& status, std::uint64_t figure) {
    return status.sourcesSeen != 0 ? AnsiString(std::to_string(figure)) : AnsiString("--");
}

}  // namespace

const DragLimits StatController::kDrag{10, 346, 8, 59};

StatController::StatController() : drag(kDrag) {}

void StatController::Open() {
    if (open != 0) return;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateStatGraphics();
        MainForm->GfxController->LoadStatGraphics();
    }
    open = 1;
    Redraw();
    StartPing();
}

void StatController::StartPing() {
    // Ids run from 3 to 64008 and then begin again at 3, since 64008 + 1 reaches the wrap value.
    // The starting value 2 is therefore never sent.
    pingId = pingId + 1 >= kPingIdWrap ? kFirstPingId : pingId + 1;
    roundTrip = -1;
    pingPending = 1;
    pingStart = System::SteadyNanoseconds();
    if (MainForm != nullptr && MainForm->Client != nullptr) MainForm->Client->Requests().SendPingRequest(pingId);
}

void StatController::HandlePingReply(int id) {
    if (pingPending == 0 || id != pingId) return;
    // Cleared before the time is judged, so a second answer with the same id is ignored. An answer
    // after more than five seconds also uses up the ping and leaves the row at "--".
    pingPending = 0;
    const long long elapsed = System::SteadyNanoseconds() - pingStart;
    if (elapsed > kPingTimeoutNs || elapsed < 0) return;
    roundTrip = static_cast<int>(elapsed / kNsPerMs);
    Redraw();
}

void StatController::Close() {
    open = 0;
    pingPending = 0;
    drag.Stop();
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeStatGraphics();
    Redraw();
}

void StatController::MouseDown(int x, int y, int) {
    if (drag.dragging != 0) return;
    if (x >= left && x <= left + 284 && y >= top && y <= top + 250) drag.Start(x, y, left, top);
}

void StatController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    if (drag.Follow(x, y, left, top)) {
        Redraw();
        return;
    }
    const unsigned char hover = OnClose(x, y) ? 1 : 0;
    if (hover != closeHover) Redraw();
    closeHover = hover;
}

void StatController::MouseUp() { drag.Stop(); }

long long StatController::SessionSeconds(System::TDateTime start, System::TDateTime now) {
    // Date counts days and Time the milliseconds since midnight, so Time can go down between the
    // two. From 23:59:50 to 00:00:10 on the next day the sum is 86400 - 86380 = 20.
    const Sysutils::TTimeStamp a = Sysutils::DateTimeToTimeStamp(start);
    const Sysutils::TTimeStamp b = Sysutils::DateTimeToTimeStamp(now);
    return static_cast<long long>(b.Date - a.Date) * 86400 + (b.Time - a.Time) / 1000;
}

StatController::Row StatController::GetRow(int i, const StatusController& status, long long seconds) const {
    switch (i) {
        case 0:
            return {Text(kNextLevelText), Number(status.experienceToNext)};
        case 1:
            return {"Session XP", AnsiString(std::to_string(status.sessionTotal))};
        case 2:
            // A count of zero would divide by zero, and a negative one would become a huge
            // unsigned divisor. Multiplying first keeps small rates: 500 in 1800 seconds makes
            // 1000 an hour, while 500 / 1800 alone would be 0.
            if (seconds <= 0) return {"Session XP/hour", "--"};
            return {"Session XP/hour",
                    AnsiString(std::to_string(status.sessionTotal * 3600 / static_cast<std::uint64_t>(seconds)))};
        case 3:
            return {"Combat XP", SourceFigure(status, status.combatExperience)};
        case 4:
            return {"Quest XP", SourceFigure(status, status.questExperience)};
        case 5:
            return {"Other XP", SourceFigure(status, status.otherExperience)};
        case 6:
            return {"Best XP gain", Number(status.bestGain)};
        case 7:
            return {"Last XP gain", Number(status.lastGain)};
        case 8:
            return {"Ping", roundTrip < 0 ? AnsiString("--") : Number(roundTrip) + " ms"};
        default:
            return {};
    }
}
