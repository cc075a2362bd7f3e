/*
 * Takes one server action that carries restored points for several players, a kind byte followed
 * by fixed-size records, and shows amount and bar over each listed player that is known and not
 * the own one.
 */
#include "world/MorvaneShowOthersTp.h"

#include "app/TMainForm.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "world/Players.h"

namespace {

constexpr int kOthersPointsAction = 18;
constexpr int kRecordBytes = 5;  // player id 2, percent 1, amount 2
constexpr int kBarSteps = 8;

}  // namespace

void MorvaneShowOthersTp(int action, System::AnsiString const& payload) {
    if (action != kOthersPointsAction || payload.Length() < 6) return;
    if (MainForm == nullptr || MainForm->Players == nullptr || MainForm->Client == nullptr) return;
    morvane::net::PayloadReader reader(payload.view());
    const int kind = reader.NumberAt(1, 1);
    if (kind != 1 && kind != 2) return;
    const char style = static_cast<char>(kind + 1);
    const int ownId = MainForm->Client->GetPlayerId();
    Players& players = *MainForm->Players;
    // Position 1 is the kind byte, so records start at 2, 7, 12 and so on. A payload of 13 bytes
    // gives two records, and its last two bytes are ignored.
    for (std::size_t at = 2; at + kRecordBytes - 1 <= reader.Size(); at += kRecordBytes) {
        const int id = reader.NumberAt(at, 2);
        const int percent = reader.NumberAt(at + 2, 1);
        const int amount = reader.NumberAt(at + 3, 2);
        if (id == ownId || !players.HasPlayer(id)) continue;
        players.ShowDamage(id, amount, style);
        players.ShowManaBar(id, percent, kBarSteps);
    }
}
