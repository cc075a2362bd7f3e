/*
 * Builds the client's outgoing requests. A method strings fixed-width numbers, texts and FF bytes
 * together in a Payload and hands it with its number pair to Send, which passes it to the client.
 * State from outside the network layer is read and changed through the callbacks in context_,
 * which Ask and Tell let stay empty. Walks, attacks and some spells first commit the action time
 * with the client, and several of them send that time. Methods that refuse their input return
 * without sending, and the caller is not told.
 */
#include "net/PacketOperator.h"

#include <cstring>

#include "data/MessageBoxKinds.h"
#include "net/Client.h"
#include "runtime/system/DateTime.h"
#include "runtime/win32/SystemInfo.h"

namespace {

using System::AnsiString;

// A payload built left to right, as the request tables write it.
class Payload {
public:
    // The digit is the field's width in bytes. Width and order are what the receiver goes by, so
    // changing either shifts the fields behind it.
    Payload& N1(int v) { return Number(v, 1); }
    Payload& N2(int v) { return Number(v, 2); }
    Payload& N3(int v) { return Number(v, 3); }
    Payload& N4(int v) { return Number(v, 4); }
    // Marks the end of a text, or stands between groups of fields.
    Payload& FF() {
        text_ += AnsiString('\xFF');
        return *this;
    }
    // Writes neither a length nor an end mark. A text that is not the last field therefore needs
    // FF after it.
    Payload& Text(const AnsiString& t) {
        text_ += t;
        return *this;
    }
    // Lets a finished chain be passed straight to Send. The reference points into the Payload, so
    // for a temporary it must not be kept beyond that statement.
    operator const AnsiString&() const { return text_; }

private:
    // Numbers are passed as int and go out as unsigned, never cut to the width.
    Payload& Number(int v, int width) {
        text_ += Client::EncodeNumber(static_cast<unsigned int>(v), width);
        return *this;
    }
    AnsiString text_;
};

// The time of day in centiseconds, as the walk and cast times carry it.
int NowCentiseconds() { return Sysutils::DateTimeToTimeStamp(Sysutils::Now()).Time / 10; }

// Calling an empty std::function throws, so the fallback is returned instead. The fallback and the
// arguments must match the callback's types exactly, or deduction fails to compile.
template <typename R, typename... A>
R Ask(const std::function<R(A...)>& f, R fallback, A... args) {
    return f ? f(args...) : fallback;
}

// Callbacks that take references need their types spelled out at the call, as in Tell<const
// AnsiString&>, because deduction from the argument alone would give a plain value type and clash.
template <typename... A>
void Tell(const std::function<void(A...)>& f, A... args) {
    if (f) f(args...);
}

// Windows computer names of this kind have at most 15 characters, and the sixteenth byte holds the
// final zero. A failed call gives an empty text, and the field still keeps its place in the
// packet.
AnsiString ComputerName() {
    char buffer[16] = {};
    DWORD size = sizeof buffer;
    if (!GetComputerNameA(buffer, &size)) return AnsiString();
    return AnsiString(buffer, strnlen(buffer, sizeof buffer));
}

AnsiString MachineSerial() {
    // The call's result is not looked at, so the number starts at 0 to be defined even if nothing
    // is written to it. It goes out as decimal text.
    DWORD serial = 0;
    GetVolumeInformationA("c:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    return AnsiString(static_cast<unsigned long>(serial));
}

}  // namespace

void PacketOperator::Send(PacketPair pair, const AnsiString& payload) {
    client_.SendPacket(pair.action, pair.family, payload);
}

int PacketOperator::SessionId() const { return client_.GetSessionId(); }

// Reads the time back after the commit, so the packet carries the same value that the client now
// holds.
int PacketOperator::CommitActionTime() {
    client_.CommitActionTime();
    return client_.lastActionTime;
}

// --- connection, account, login and character selection ---------------------

void PacketOperator::SendConnectionPong() { Send({1, 240}, Payload().Text("k")); }

void PacketOperator::RequestAccountNameCheck(AnsiString name) {
    if (name.IsEmpty()) return;
    Send({2, 1}, Payload().Text(name));
}

void PacketOperator::RequestSignupCode(AnsiString name, AnsiString email) {
    // Without a positive session id nothing is sent.
    if (SessionId() <= 0) return;
    Send({2, 2}, Payload().N2(SessionId()).FF().Text(name).FF().Text(email));
}

void PacketOperator::SendChangePassword(AnsiString account, AnsiString oldPassword, AnsiString newPassword) {
    Send({2, 5}, Payload().Text(account).FF().Text(oldPassword).FF().Text(newPassword).FF());
}

void PacketOperator::SendAccountCreate(AnsiString name, AnsiString password, AnsiString text3, AnsiString text4,
                                       AnsiString email, AnsiString code) {
    if (SessionId() <= 0) return;
    // Ten fields, each closed by FF, including the last. The computer name and the volume serial
    // sit between the email and the code.
    Payload p;
    p.N2(SessionId()).FF().Text(name).FF().Text(password).FF().Text(text3).FF().Text(text4).FF();
    p.Text(email).FF().Text(ComputerName()).FF().Text(MachineSerial()).FF().Text(code).FF();
    Send({2, 6}, p);
}

void PacketOperator::SendAccountCreateWithoutCode(AnsiString name, AnsiString password, AnsiString text3,
                                                  AnsiString text4, AnsiString email) {
    // Goes through SendAccountCreate, so its session test and field layout hold here too.
    SendAccountCreate(name, password, text3, text4, email, "");
}

void PacketOperator::RequestCharacterCreate() { Send({3, 1}, Payload().Text("NEW").FF()); }

void PacketOperator::ConfirmCharacterDelete() {
    // The character id is two bytes wide here but four in RequestCharacterDelete. Without a
    // callback it goes out as 0.
    Send({3, 4}, Payload().N2(SessionId()).N2(Ask(context_.confirmedCharacterId, 0)));
}

void PacketOperator::SendCharacterCreate(AnsiString name, int gender, int hairStyle, int hairColor, int skin) {
    // The five numbers have fixed widths and need no separators among them; the FF bytes enclose
    // only the name.
    Send({3, 6}, Payload().N2(SessionId()).N2(gender).N2(hairStyle).N2(hairColor).N2(skin).FF().Text(name).FF());
}

void PacketOperator::RequestCharacterDelete(int id) { Send({3, 9}, Payload().N4(id)); }

void PacketOperator::SendLogin(AnsiString name, AnsiString password) {
    // The name is handed over before the request leaves, so it is already kept when an answer
    // arrives.
    Tell<const AnsiString&>(context_.keepLoginName, name);
    Send({4, 1}, Payload().Text(name).FF().Text(password).FF());
}

void PacketOperator::SendPasswordResetCode(AnsiString code) { Send({4, 2}, Payload().Text(code)); }

void PacketOperator::SendPasswordReset(AnsiString account, AnsiString code, AnsiString password) {
    Send({4, 5}, Payload().Text(account).FF().Text(code).FF().Text(password).FF());
}

void PacketOperator::RequestPasswordReset(AnsiString account) { Send({4, 6}, Payload().Text(account)); }

// The text follows the id directly, since a four-byte number ends at a known place.
void PacketOperator::SelectCharacter(int id) { Send({5, 1}, Payload().N4(id).Text("MVT-OG-PUB-RELOAD")); }

void PacketOperator::RequestGameData() {
    // The first missing file is fetched; with none missing the game is entered.
    struct Download {
        int kind;
        // A reference is enough because the callbacks live in context_, which outlasts this local
        // table.
        const std::function<bool()>& needed;
    };
    // The order of the rows is the order of fetching. If the item and skill files are both needed,
    // this call asks for kind 2 only, and a later call asks for kind 4 once the item file is no
    // longer needed.
    const Download downloads[] = {
        {2, context_.isItemFileNeeded},
        {3, context_.isNpcFileNeeded},
        {4, context_.isSkillFileNeeded},
        {5, context_.isClassFileNeeded},
    };
    // The map comes before the data files and has its own layout: kind 1 and a two-byte map
    // number, where the others send a one-byte part number.
    if (Ask(context_.isMapNeeded, false)) {
        Send({5, 5}, Payload().N1(1).N2(SessionId()).N2(Ask(context_.mapNumber, 0)));
        return;
    }
    for (const Download& d : downloads) {
        if (!Ask(d.needed, false)) continue;
        // The part is asked for by kind and falls back to 1 when no counter is set.
        Send({5, 5}, Payload().N1(d.kind).N2(SessionId()).N1(Ask(context_.partCounter, 1, d.kind)));
        return;
    }
    // Reached only when nothing is reported missing. The data sets are reloaded before the request
    // to enter goes out.
    Tell(context_.reloadDataSets);
    // The session id takes three bytes in this request, against two in the downloads above.
    Send({5, 15}, Payload().N3(SessionId()).N4(Ask(context_.selectReplyNumber, 0)));
}

// --- movement, combat and spells --------------------------------------------

void PacketOperator::SendWalk(int direction, int x, int y) {
    // The committed time goes into the packet, so the commit has to come first. The ghost and
    // no-wall walks use the same layout and differ only in the number pair.
    const int time = CommitActionTime();
    Send({6, 8}, Payload().N1(direction).N3(time).N1(x).N1(y));
}

void PacketOperator::SendWalkGhost(int direction, int x, int y, int ignored) {
    const int time = CommitActionTime();
    Send({6, 16}, Payload().N1(direction).N3(time).N1(x).N1(y));
}

void PacketOperator::SendWalkNoWall(int direction, int x, int y) {
    const int time = CommitActionTime();
    Send({6, 17}, Payload().N1(direction).N3(time).N1(x).N1(y));
}

// Turning on the spot neither commits an action time nor sends one.
void PacketOperator::SendFace(int direction) { Send({7, 8}, Payload().N1(direction)); }

// The first byte tells the two forms apart: 1 sits down and is followed by the tile, 2 stands up
// and has no tile. The floor requests follow the same scheme.
void PacketOperator::SendChairSit(int x, int y) { Send({8, 1}, Payload().N1(1).N1(x).N1(y)); }

void PacketOperator::SendChairStand() { Send({8, 1}, Payload().N1(2)); }

void PacketOperator::SendEmote(int emote) { Send({9, 21}, Payload().N1(emote)); }

void PacketOperator::SendAttack(int direction) {
    const int time = CommitActionTime();
    Send({11, 10}, Payload().N1(direction).N3(time));
}

void PacketOperator::SendSpellChant(int spell) {
    // The chant sends the time of day in centiseconds since midnight, so 08:00:00 is 2880000. The
    // committed time is not sent, unlike in an attack.
    const int now = NowCentiseconds();
    CommitActionTime();
    Send({12, 1}, Payload().N2(spell).N3(now));
}

void PacketOperator::SendSpellCastDirectional(int direction, int spell) {
    // Directional and group casts send the clock time alone and commit no action time.
    const int now = NowCentiseconds();
    Send({12, 30}, Payload().N1(direction).N2(spell).N3(now));
}

void PacketOperator::SendSpellCastOnPlayer(int spell, int player) {
    // A cast on a target carries two times: the committed one near the front and the clock time at
    // the end. They come from different sources and must not be swapped.
    const int now = NowCentiseconds();
    const int time = CommitActionTime();
    Send({12, 31}, Payload().N1(1).N3(time).N2(spell).N2(player).N3(now));
}

void PacketOperator::SendSpellCastOnNpc(int spell, int npc) {
    const int now = NowCentiseconds();
    const int time = CommitActionTime();
    // The same request as the cast on a player; the leading 2 instead of 1 marks the target id as
    // an NPC's.
    Send({12, 31}, Payload().N1(2).N3(time).N2(spell).N2(npc).N3(now));
}

void PacketOperator::SendSpellCastGroup(int spell) {
    const int now = NowCentiseconds();
    Send({12, 33}, Payload().N2(spell).N3(now));
}

void PacketOperator::RequestRefresh() { Send({25, 1}, Payload().FF()); }

void PacketOperator::SendFloorSit(int x, int y) { Send({41, 1}, Payload().N1(1).N1(x).N1(y)); }

void PacketOperator::SendFloorStand() { Send({41, 1}, Payload().N1(2)); }

// --- items, equipment and information ----------------------------------------

void PacketOperator::SendUseItem(int item) { Send({14, 10}, Payload().N2(item)); }

void PacketOperator::SendChooseTitle(int item, AnsiString title) {
    if (title.IsEmpty()) return;
    Send({14, 21}, Payload().N2(item).FF().Text(title));
}

void PacketOperator::SendDropItem(int item, int amount, int x, int y) {
    constexpr int kGold = 1;
    // The limit grows with the level: 1000 at level 0, 10000 at level 9. The 1LL and 1000LL make
    // the sum and the product long long, so a high level cannot overflow an int.
    const long long warnFrom = 1000LL * (Ask(context_.characterLevel, 0) + 1LL);
    if (item == kGold && Ask(context_.goldDropWarning, false) && amount >= warnFrom) {
        // The first large drop after entering the game only warns.
        Tell(context_.playSound, 5);
        Tell<int, int, const AnsiString&, const AnsiString&>(
            context_.showGameMessage, MessageBoxTypes::kOk, MessageBoxActions::kNone,
            Ask(context_.dialogText, AnsiString(), 61, false), Ask(context_.dialogText, AnsiString(), 61, true));
        Tell(context_.requestViewportRedraw);
        // Clearing the flag lets the player repeat the drop and have it sent. If it stayed set,
        // large gold drops would be stopped every time.
        Tell(context_.clearGoldDropWarning);
        return;
    }
    Payload p;
    p.N2(item).N3(amount);
    // With a negative coordinate two FF bytes take the place of the two one-byte coordinates, so
    // the packet keeps its length.
    if (x < 0 || y < 0)
        p.FF().FF();
    else
        p.N1(x).N1(y);
    Send({14, 24}, p);
}

void PacketOperator::SendJunkItem(int item, int amount) { Send({14, 25}, Payload().N2(item).N3(amount)); }

void PacketOperator::SendPickupItem(int index) {
    const int itemId = Ask(context_.groundItemId, 0, index);
    // The item must be reserved before the request goes out. A refusal, or no callback at all,
    // sends nothing and shows a status message instead.
    if (!Ask(context_.reserveGroundPickup, false, index, itemId)) {
        Tell<int, const AnsiString&>(context_.showStatusMessage, 4, Ask(context_.interfaceText, AnsiString(), 64));
        return;
    }
    Send({14, 27}, Payload().N2(index));
}

// The leading byte selects what the id means: 1 for a stat, 2 for a skill.
void PacketOperator::SendTrainStat(int stat) { Send({16, 7}, Payload().N1(1).N2(stat)); }

void PacketOperator::SendTrainSkill(int skill) { Send({16, 7}, Payload().N1(2).N2(skill)); }

void PacketOperator::RequestOnlinePlayers() { Send({22, 1}, Payload().FF()); }

void PacketOperator::SendFindPlayer(AnsiString name) {
    if (name.IsEmpty()) return;
    Send({22, 2}, Payload().Text(name));
}

void PacketOperator::RequestOnlineNames() { Send({22, 18}, Payload().FF()); }

void PacketOperator::RequestPaperdoll(int player) { Send({30, 1}, Payload().N2(player)); }

void PacketOperator::SendUnequipItem(int item, int subslot) { Send({30, 4}, Payload().N2(item).N1(subslot)); }

void PacketOperator::SendEquipItem(int item, int subslot) { Send({30, 7}, Payload().N2(item).N1(subslot)); }

void PacketOperator::SendPingRequest(int ping) { Send({35, 240}, Payload().N2(ping)); }

// Items and NPCs share this request, with 1 for an item and 2 for an NPC ahead of the id.
void PacketOperator::RequestItemInfo(int item) { Send({48, 9}, Payload().N1(1).N2(item)); }

void PacketOperator::RequestNpcInfo(int npc) { Send({48, 9}, Payload().N1(2).N2(npc)); }

void PacketOperator::SendHelpQuestion(AnsiString text) {
    if (text.IsEmpty()) return;
    Send({48, 20}, Payload().Text(text));
}

void PacketOperator::SendReportPlayer(AnsiString name, AnsiString text) {
    // Both the name and the text are required; if either is empty no report is sent.
    if (name.IsEmpty() || text.IsEmpty()) return;
    Send({48, 21}, Payload().Text(name).FF().Text(text));
}

void PacketOperator::RequestBook(int player) { Send({51, 1}, Payload().N2(player)); }

void PacketOperator::RequestNewCaptcha(int captcha) { Send({249, 1}, Payload().N2(captcha)); }

void PacketOperator::SendCaptchaAnswer(int captcha, AnsiString answer) {
    // Only answers of exactly five characters are sent; one of four is dropped here without a
    // message.
    if (answer.Length() != 5) return;
    Send({249, 3}, Payload().N2(captcha).Text(answer));
}

// --- chat, party and trade -----------------------------------------------------

// Turning private messages on sends "n" and off sends "y", as the server reads them.
void PacketOperator::SendPrivateMessagesOn() { Send({17, 4}, Payload().Text("n")); }
void PacketOperator::SendPrivateMessagesOff() { Send({17, 8}, Payload().Text("y")); }
// The letters run the other way from the private message switches: opening sends "y" and closing
// sends "n".
void PacketOperator::SendGlobalChatOpen() { Send({17, 13}, Payload().Text("y")); }
void PacketOperator::SendGlobalChatClose() { Send({17, 14}, Payload().Text("n")); }

// An empty line is dropped without a request, as in the party, global, admin, public and
// announcement senders.
void PacketOperator::SendGuildChat(AnsiString text) {
    if (!text.IsEmpty()) Send({18, 1}, Payload().Text(text));
}
void PacketOperator::SendPartyChat(AnsiString text) {
    if (!text.IsEmpty()) Send({18, 13}, Payload().Text(text));
}
void PacketOperator::SendGlobalChat(AnsiString text) {
    if (!text.IsEmpty()) Send({18, 15}, Payload().Text(text));
}
void PacketOperator::SendAdminChat(AnsiString text) {
    if (!text.IsEmpty()) Send({18, 17}, Payload().Text(text));
}
// The name needs FF behind it because the message follows. Empty names and texts are not held back
// here, unlike in the other chat methods.
void PacketOperator::SendPrivateMessage(AnsiString name, AnsiString text) {
    Send({18, 20}, Payload().Text(name).FF().Text(text));
}
void PacketOperator::SendPublicChat(AnsiString text) {
    if (!text.IsEmpty()) Send({18, 21}, Payload().Text(text));
}
void PacketOperator::SendAnnouncement(AnsiString text) {
    if (!text.IsEmpty()) Send({18, 22}, Payload().Text(text));
}

// The leading byte is 0 for joining and 1 for inviting. The matching accept must repeat it, so the
// two pairs of methods change together.
void PacketOperator::RequestPartyJoin(int player) { Send({24, 1}, Payload().N1(0).N2(player)); }
void PacketOperator::RequestPartyInvite(int player) { Send({24, 1}, Payload().N1(1).N2(player)); }
void PacketOperator::AcceptPartyJoin(int player) { Send({24, 2}, Payload().N1(0).N2(player)); }
void PacketOperator::AcceptPartyInvite(int player) { Send({24, 2}, Payload().N1(1).N2(player)); }

// 138 is a constant of the request, not a flag.
void PacketOperator::RequestTrade(int player) { Send({32, 1}, Payload().N1(138).N2(player)); }
void PacketOperator::AcceptTrade(int player) { Send({32, 2}, Payload().N1(0).N2(player)); }
void PacketOperator::SendTradeRemoveItem(int item) { Send({32, 4}, Payload().N2(item)); }
// Agreeing and disagreeing are one request, told apart by 1 and 0.
void PacketOperator::SendTradeAgree() { Send({32, 5}, Payload().N1(1)); }
void PacketOperator::SendTradeDisagree() { Send({32, 5}, Payload().N1(0)); }
// The amount has four bytes here, but three in the chest, locker, drop and junk requests.
void PacketOperator::SendTradeAddItem(int item, int amount) { Send({32, 7}, Payload().N2(item).N4(amount)); }
void PacketOperator::SendTradeClose() { Send({32, 14}, Payload().N1(0)); }

// --- NPC services and world objects ---------------------------------------------
// The field order differs between families and is part of the wire format.

void PacketOperator::SendCraftItem(int dialog, int item) { Send({13, 6}, Payload().N2(item).N4(dialog)); }
// Shop requests put the dialog number last, while the skill master's requests below put it first.
void PacketOperator::SendBuyItem(int dialog, int item, int amount) {
    Send({13, 11}, Payload().N2(item).N4(amount).N4(dialog));
}
void PacketOperator::SendSellItem(int dialog, int item, int amount) {
    Send({13, 12}, Payload().N2(item).N4(amount).N4(dialog));
}
void PacketOperator::RequestShopOpen(int npc) { Send({13, 13}, Payload().N2(npc)); }

void PacketOperator::SendForgetSkill(int dialog, int skill) { Send({16, 4}, Payload().N4(dialog).N2(skill)); }
void PacketOperator::SendLearnSkill(int dialog, int skill) { Send({16, 9}, Payload().N4(dialog).N2(skill)); }
void PacketOperator::RequestSkillMasterOpen(int npc) { Send({16, 13}, Payload().N2(npc)); }
void PacketOperator::SendSkillReset(int dialog) { Send({16, 25}, Payload().N4(dialog)); }

void PacketOperator::SendPlayInstrument(int instrument, int note) { Send({21, 10}, Payload().N1(instrument).N1(note)); }
// The tile goes out as one byte for each coordinate, x before y, as in the chest and locker
// requests.
void PacketOperator::RequestJukeboxOpen(TPoint cell) { Send({21, 13}, Payload().N1(cell.x).N1(cell.y)); }
void PacketOperator::SendJukeboxRequest(TPoint cell, int song) {
    Send({21, 15}, Payload().N1(cell.x).N1(cell.y).N2(song));
}

void PacketOperator::SendChestAddItem(TPoint cell, int item, int amount) {
    Send({33, 7}, Payload().N1(cell.x).N1(cell.y).N2(item).N3(amount));
}
void PacketOperator::SendChestTakeItem(TPoint cell, int item) {
    Send({33, 9}, Payload().N1(cell.x).N1(cell.y).N2(item));
}
void PacketOperator::RequestChestOpen(TPoint cell) { Send({33, 13}, Payload().N1(cell.x).N1(cell.y)); }

void PacketOperator::SendOpenDoor(int x, int y) { Send({34, 13}, Payload().N1(x).N1(y)); }

// The amount comes before the dialog number, which is three bytes wide here and four in the shop
// requests.
void PacketOperator::SendBankDeposit(int dialog, int amount) { Send({36, 7}, Payload().N4(amount).N3(dialog)); }
void PacketOperator::SendBankWithdraw(int dialog, int amount) { Send({36, 9}, Payload().N4(amount).N3(dialog)); }
void PacketOperator::RequestBankOpen(int npc) { Send({36, 13}, Payload().N2(npc)); }

void PacketOperator::SendLockerAddItem(TPoint cell, int item, int amount) {
    Send({37, 7}, Payload().N1(cell.x).N1(cell.y).N2(item).N3(amount));
}
void PacketOperator::SendLockerTakeItem(TPoint cell, int item) {
    Send({37, 9}, Payload().N1(cell.x).N1(cell.y).N2(item));
}
void PacketOperator::SendBuyLockerUpgrade() { Send({37, 11}, Payload().N1(1)); }
void PacketOperator::RequestLockerOpen(TPoint cell) { Send({37, 13}, Payload().N1(cell.x).N1(cell.y)); }

void PacketOperator::SendBuyHairstyle(int dialog, int style, int colour) {
    Send({38, 11}, Payload().N1(style).N1(colour).N4(dialog));
}
void PacketOperator::RequestBarberOpen(int npc) { Send({38, 13}, Payload().N2(npc)); }

void PacketOperator::SendBoardDeletePost(int board, int post) { Send({43, 4}, Payload().N2(board).N2(post)); }
// The subject and the body are each closed by FF, so an empty one still holds its place.
void PacketOperator::SendBoardPost(int board, AnsiString subject, AnsiString body) {
    Send({43, 6}, Payload().N2(board).FF().Text(subject).FF().Text(body).FF());
}
void PacketOperator::RequestBoardPost(int board, int post) { Send({43, 9}, Payload().N2(board).N2(post)); }
void PacketOperator::RequestBoardOpen(int board) { Send({43, 13}, Payload().N2(board)); }

// The same request id is four bytes wide in the wedding request and the vow,
// two in the acceptance.
void PacketOperator::RequestWedding(int request, AnsiString name) {
    Send({46, 1}, Payload().N4(request).FF().Text(name));
}
void PacketOperator::AcceptWeddingRequest(int request) { Send({46, 2}, Payload().N2(request)); }
void PacketOperator::ConfirmWeddingVow(int request) { Send({46, 10}, Payload().N4(request)); }
void PacketOperator::RequestPriestOpen(int npc) { Send({46, 13}, Payload().N2(npc)); }

// The two law requests share one number pair, and the leading 1 or 2 says which menu option was
// taken.
void PacketOperator::SendLawMenuOption1Request(int law, AnsiString name) {
    Send({47, 1}, Payload().N1(1).N4(law).FF().Text(name));
}
void PacketOperator::SendLawMenuOption2Request(int law, AnsiString name) {
    Send({47, 1}, Payload().N1(2).N4(law).FF().Text(name));
}
void PacketOperator::RequestLawOpen(int npc) { Send({47, 13}, Payload().N2(npc)); }

// Asking and confirming carry the same fields, so only the number pair tells them apart.
void PacketOperator::RequestInnSleep(int inn) { Send({49, 1}, Payload().N2(SessionId()).N2(inn)); }
void PacketOperator::ConfirmInnSleep(int inn) { Send({49, 2}, Payload().N2(SessionId()).N2(inn)); }
// FF also stands after the two numbers here, and the last answer has none behind it.
void PacketOperator::SendCitizenshipAnswers(int inn, AnsiString answer1, AnsiString answer2, AnsiString answer3) {
    Send({49, 3}, Payload().N2(SessionId()).FF().N2(inn).FF().Text(answer1).FF().Text(answer2).FF().Text(answer3));
}
void PacketOperator::SendGiveUpCitizenship(int inn) { Send({49, 4}, Payload().N2(inn)); }
void PacketOperator::RequestInnOpen(int npc) { Send({49, 13}, Payload().N2(npc)); }

// --- guilds and quests -----------------------------------------------------------
// Several guild requests put a text right after a number, with no separator.

void PacketOperator::RequestGuildCreate(int dialog, AnsiString tag, AnsiString name) {
    Send({39, 1}, Payload().N4(dialog).FF().Text(tag).FF().Text(name).FF());
}
void PacketOperator::AcceptGuildInvite(int dialog, int player) { Send({39, 2}, Payload().N4(dialog).N2(player)); }
// The name may follow the number without a separator because it is the last field and runs to the
// end of the payload.
void PacketOperator::LeaveGuild(int dialog, AnsiString name) { Send({39, 4}, Payload().N4(dialog).Text(name)); }
void PacketOperator::SetGuildDescription(int dialog, AnsiString text) {
    // The two-byte 1 marks a new description; SetGuildRankNames uses the same number pair with 2.
    Send({39, 5}, Payload().N4(dialog).N2(1).Text(text));
}
void PacketOperator::SetGuildRankNames(int dialog, AnsiString rank1, AnsiString rank2, AnsiString rank3,
                                       AnsiString rank4, AnsiString rank5, AnsiString rank6, AnsiString rank7,
                                       AnsiString rank8, AnsiString rank9) {
    Payload p;
    p.N4(dialog).N2(2);
    // The list holds pointers so the nine texts are not copied. Their order is the rank order, and
    // the FF after each keeps an empty name from shifting those behind it.
    for (const AnsiString* rank : {&rank1, &rank2, &rank3, &rank4, &rank5, &rank6, &rank7, &rank8, &rank9})
        p.Text(*rank).FF();
    Send({39, 5}, p);
}
void PacketOperator::SendGuildCreate(int dialog, AnsiString tag, AnsiString name, AnsiString description) {
    // The name goes out with its first letter in upper case, abc as Abc, whereas
    // RequestGuildCreate sends it as given. Capitalize leaves a name of one letter unchanged.
    Send({39, 6}, Payload().N4(dialog).FF().Text(tag).FF().Text(Client::Capitalize(name)).FF().Text(description).FF());
}
void PacketOperator::RequestGuildJoin(int dialog, AnsiString text1, AnsiString text2) {
    Send({39, 8}, Payload().N4(dialog).FF().Text(text1).FF().Text(text2).FF());
}
// The two-byte selector follows the dialog number: 1 asks for the description, 2 for the ranks and
// 3 for the bank. The bank request has no name.
void PacketOperator::RequestGuildDescription(int dialog, AnsiString name) {
    Send({39, 9}, Payload().N4(dialog).N2(1).Text(name));
}
void PacketOperator::RequestGuildRanks(int dialog, AnsiString name) {
    Send({39, 9}, Payload().N4(dialog).N2(2).Text(name));
}
void PacketOperator::RequestGuildBank(int dialog) { Send({39, 9}, Payload().N4(dialog).N2(3)); }
void PacketOperator::AcceptGuildJoinRequest(int player) { Send({39, 10}, Payload().N2(player)); }
void PacketOperator::SendGuildDeposit(int dialog, int amount) { Send({39, 11}, Payload().N4(dialog).N4(amount)); }
void PacketOperator::RequestGuildOpen(int npc) {
    // The NPC is recorded before the request leaves, so it is in place when an answer is handled.
    Tell(context_.setGuildNpc, npc);
    Send({39, 13}, Payload().N2(npc));
}
void PacketOperator::RequestGuildMemberList(int dialog, AnsiString name) {
    Send({39, 20}, Payload().N4(dialog).Text(name));
}
void PacketOperator::RequestGuildInfo(int dialog, AnsiString name) { Send({39, 21}, Payload().N4(dialog).Text(name)); }
void PacketOperator::DisbandGuild(int dialog) { Send({39, 25}, Payload().N4(dialog)); }
void PacketOperator::RemoveGuildMember(int dialog, AnsiString name) { Send({39, 28}, Payload().N4(dialog).Text(name)); }
// The rank is written ahead of the name, against the parameter order, because the name has no end
// mark and must come last.
void PacketOperator::SetGuildMemberRank(int dialog, AnsiString name, int rank) {
    Send({39, 29}, Payload().N4(dialog).N1(rank).Text(name));
}
void PacketOperator::RequestGuildHousing(int choice) { Send({39, 220}, Payload().N1(choice)); }

void PacketOperator::SendQuestDialogOk(int id1, int id2, int id3) {
    // The closing 1 and 0 mark a plain confirmation, while SendQuestDialogLink ends with 2 and the
    // chosen link. The markers are refreshed after the request is sent, without waiting for an
    // answer.
    Send({50, 2}, Payload().N2(SessionId()).N2(id1).N2(id2).N2(id3).N1(1).N1(0));
    Tell(context_.refreshQuestMarkers);
}
void PacketOperator::SendQuestDialogLink(int id1, int id2, int id3, int link, int session) {
    // Only a negative session stands for the client's own; 0 goes out as 0.
    if (session < 0) session = SessionId();
    Send({50, 2}, Payload().N2(session).N2(id1).N2(id2).N2(id3).N1(2).N1(link));
    Tell(context_.refreshQuestMarkers);
}
void PacketOperator::CancelQuest(int quest) {
    Send({50, 4}, Payload().N2(quest));
    Tell(context_.refreshQuestMarkers);
}
void PacketOperator::RequestQuestDialog(int npc, int quest) { Send({50, 10}, Payload().N2(npc).N2(quest)); }
// The leading byte picks the list: 1 for progress, 2 for history and 3 for the NPC markers. Only
// progress sends a second byte.
void PacketOperator::RequestQuestProgress() { Send({50, 18}, Payload().N1(1).N1(1)); }
void PacketOperator::RequestQuestHistory() { Send({50, 18}, Payload().N1(2)); }
void PacketOperator::RequestQuestNpcMarkers() { Send({50, 18}, Payload().N1(3)); }
