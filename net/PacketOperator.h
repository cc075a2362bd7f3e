/*
 * Turns calls from the rest of the client into requests to the server: a public method takes plain
 * ids, texts or cells, and the private Send takes the pair with the encoded payload. What the
 * arguments lack can come from the callbacks in context_, which are empty until they are assigned
 * through Context(). Several methods share one pair, so the pair alone does not tell which of them
 * sent a frame. kRequestTable names the pairs by method, so a renamed method or a changed pair
 * needs its row there changed too.
 */
#pragma once
// The request sender: one method per message the client sends, each encoding
// its arguments into a payload and handing (action, family, payload) to the
// client, which frames, numbers, scrambles and writes it. A method whose own
// condition fails sends nothing; nothing here reports an error or throws.
//
// Payloads are built from base-253 numbers of a fixed width (a value too
// large for its width takes more bytes), the separator byte 255 and texts as
// they are.

#include "net/PacketPair.h"
#include "net/RequestContext.h"
#include "runtime/forms/TPoint.h"
#include "runtime/system/AnsiString.h"

class Client;

class PacketOperator {
public:
    using AnsiString = System::AnsiString;
    using TPoint = Windows::TPoint;
    using PacketPair = morvane::net::PacketPair;

    // Keeps a reference and owns nothing, so the client must outlive this object.
    explicit PacketOperator(Client& client) : client_(client) {}
    // A copy would send through the same client but hold its own context_, so a callback assigned
    // to one afterwards would be missing from the other.
    PacketOperator(const PacketOperator&) = delete;
    PacketOperator& operator=(const PacketOperator&) = delete;

    // Filled in by the main form.
    RequestContext& Context() { return context_; }

    // The unsigned parameter keeps the result in 0 to 255: byte 0xFF gives 255, where a signed
    // char would widen to -1.
    static int ByteToChar(unsigned char b) { return b; }

    // Connection, account, login and character selection.
    void SendConnectionPong();
    void RequestAccountNameCheck(AnsiString name);
    void RequestSignupCode(AnsiString name, AnsiString email);
    // All three texts have the same type, so old and new password can be swapped without a
    // compiler error.
    void SendChangePassword(AnsiString account, AnsiString oldPassword, AnsiString newPassword);
    void SendAccountCreate(AnsiString name, AnsiString password, AnsiString text3, AnsiString text4, AnsiString email,
                           AnsiString code);
    // Shares pair 2/6 with SendAccountCreate, so RequestName gives
    // "SendAccountCreate/SendAccountCreateWithoutCode" for either one.
    void SendAccountCreateWithoutCode(AnsiString name, AnsiString password, AnsiString text3, AnsiString text4,
                                      AnsiString email);
    void RequestCharacterCreate();
    void ConfirmCharacterDelete();
    void SendCharacterCreate(AnsiString name, int gender, int hairStyle, int hairColor, int skin);
    void RequestCharacterDelete(int id);
    // CarriesPassword lists this pair, 4/1, by number; if the request moves to another pair, that
    // function must follow or it will no longer recognise the login frame.
    void SendLogin(AnsiString name, AnsiString password);
    void SendPasswordResetCode(AnsiString code);
    void SendPasswordReset(AnsiString account, AnsiString code, AnsiString password);
    void RequestPasswordReset(AnsiString account);
    void SelectCharacter(int id);
    // Has two rows in kRequestTable, 5/5 and 5/15, so a lookup by method name must allow for more
    // than one pair.
    void RequestGameData();

    // Movement, combat and spells.
    void SendWalk(int direction, int x, int y);
    void SendWalkGhost(int direction, int x, int y, int ignored);
    // The three walks have the same direction and cell arguments but their own actions in family 6
    // (8, 16 and 17), so picking the wrong method sends a different request.
    void SendWalkNoWall(int direction, int x, int y);
    void SendFace(int direction);
    void SendChairSit(int x, int y);
    // Sitting and standing share pair 8/1, and this one takes no cell.
    void SendChairStand();
    void SendEmote(int emote);
    void SendAttack(int direction);
    void SendSpellChant(int spell);
    // Direction comes before the spell here, while the casts on a player or an NPC take the spell
    // first; all are ints, so a swap compiles.
    void SendSpellCastDirectional(int direction, int spell);
    void SendSpellCastOnPlayer(int spell, int player);
    // Shares pair 12/31 with SendSpellCastOnPlayer, so passing an NPC's id to the wrong one of the
    // two is not caught by the types or the pair.
    void SendSpellCastOnNpc(int spell, int npc);
    void SendSpellCastGroup(int spell);
    void RequestRefresh();
    void SendFloorSit(int x, int y);
    void SendFloorStand();

    // Items, equipment and information.
    void SendUseItem(int item);
    void SendChooseTitle(int item, AnsiString title);
    void SendDropItem(int item, int amount, int x, int y);
    void SendJunkItem(int item, int amount);
    void SendPickupItem(int index);
    void SendTrainStat(int stat);
    // Stats and skills are both trained through 16/7.
    void SendTrainSkill(int skill);
    void RequestOnlinePlayers();
    void SendFindPlayer(AnsiString name);
    void RequestOnlineNames();
    void RequestPaperdoll(int player);
    void SendUnequipItem(int item, int subslot);
    void SendEquipItem(int item, int subslot);
    void SendPingRequest(int ping);
    void RequestItemInfo(int item);
    void RequestNpcInfo(int npc);
    void SendHelpQuestion(AnsiString text);
    void SendReportPlayer(AnsiString name, AnsiString text);
    void RequestBook(int player);
    void RequestNewCaptcha(int captcha);
    void SendCaptchaAnswer(int captcha, AnsiString answer);

    // Chat, party and trade.
    void SendPrivateMessagesOn();
    void SendPrivateMessagesOff();
    void SendGlobalChatOpen();
    void SendGlobalChatClose();
    void SendGuildChat(AnsiString text);
    void SendPartyChat(AnsiString text);
    void SendGlobalChat(AnsiString text);
    void SendAdminChat(AnsiString text);
    void SendPrivateMessage(AnsiString name, AnsiString text);
    void SendPublicChat(AnsiString text);
    void SendAnnouncement(AnsiString text);
    void RequestPartyJoin(int player);
    // Asking to join and inviting share 24/1, and the two accepting methods share 24/2, so each
    // answer has to use the method that matches its question.
    void RequestPartyInvite(int player);
    void AcceptPartyJoin(int player);
    void AcceptPartyInvite(int player);
    void RequestTrade(int player);
    void AcceptTrade(int player);
    void SendTradeRemoveItem(int item);
    void SendTradeAgree();
    // Uses the same pair as SendTradeAgree, 32/5, so a log that names frames by pair shows both
    // names for either choice.
    void SendTradeDisagree();
    void SendTradeAddItem(int item, int amount);
    void SendTradeClose();

    // NPC services and world objects.
    void SendCraftItem(int dialog, int item);
    void SendBuyItem(int dialog, int item, int amount);
    void SendSellItem(int dialog, int item, int amount);
    // Takes an NPC, while crafting, buying and selling take a dialog; both are plain ints, so one
    // passed for the other compiles.
    void RequestShopOpen(int npc);
    void SendForgetSkill(int dialog, int skill);
    void SendLearnSkill(int dialog, int skill);
    void RequestSkillMasterOpen(int npc);
    void SendSkillReset(int dialog);
    void SendPlayInstrument(int instrument, int note);
    void RequestJukeboxOpen(TPoint cell);
    void SendJukeboxRequest(TPoint cell, int song);
    void SendChestAddItem(TPoint cell, int item, int amount);
    void SendChestTakeItem(TPoint cell, int item);
    void RequestChestOpen(TPoint cell);
    void SendOpenDoor(int x, int y);
    void SendBankDeposit(int dialog, int amount);
    void SendBankWithdraw(int dialog, int amount);
    void RequestBankOpen(int npc);
    void SendLockerAddItem(TPoint cell, int item, int amount);
    void SendLockerTakeItem(TPoint cell, int item);
    void SendBuyLockerUpgrade();
    void RequestLockerOpen(TPoint cell);
    void SendBuyHairstyle(int dialog, int style, int colour);
    void RequestBarberOpen(int npc);
    void SendBoardDeletePost(int board, int post);
    void SendBoardPost(int board, AnsiString subject, AnsiString body);
    void RequestBoardPost(int board, int post);
    void RequestBoardOpen(int board);
    void RequestWedding(int request, AnsiString name);
    void AcceptWeddingRequest(int request);
    void ConfirmWeddingVow(int request);
    void RequestPriestOpen(int npc);
    void SendLawMenuOption1Request(int law, AnsiString name);
    void SendLawMenuOption2Request(int law, AnsiString name);
    void RequestLawOpen(int npc);
    void RequestInnSleep(int inn);
    void ConfirmInnSleep(int inn);
    void SendCitizenshipAnswers(int inn, AnsiString answer1, AnsiString answer2, AnsiString answer3);
    void SendGiveUpCitizenship(int inn);
    void RequestInnOpen(int npc);

    // Guilds and quests.
    void RequestGuildCreate(int dialog, AnsiString tag, AnsiString name);
    void AcceptGuildInvite(int dialog, int player);
    void LeaveGuild(int dialog, AnsiString name);
    void SetGuildDescription(int dialog, AnsiString text);
    // Shares 39/5 with SetGuildDescription. The nine names are told apart by position alone, rank1
    // first.
    void SetGuildRankNames(int dialog, AnsiString rank1, AnsiString rank2, AnsiString rank3, AnsiString rank4,
                           AnsiString rank5, AnsiString rank6, AnsiString rank7, AnsiString rank8, AnsiString rank9);
    void SendGuildCreate(int dialog, AnsiString tag, AnsiString name, AnsiString description);
    void RequestGuildJoin(int dialog, AnsiString text1, AnsiString text2);
    void RequestGuildDescription(int dialog, AnsiString name);
    void RequestGuildRanks(int dialog, AnsiString name);
    // One of three requests on 39/9, with RequestGuildDescription and RequestGuildRanks, but the
    // only one without a name.
    void RequestGuildBank(int dialog);
    void AcceptGuildJoinRequest(int player);
    void SendGuildDeposit(int dialog, int amount);
    void RequestGuildOpen(int npc);
    void RequestGuildMemberList(int dialog, AnsiString name);
    void RequestGuildInfo(int dialog, AnsiString name);
    void DisbandGuild(int dialog);
    void RemoveGuildMember(int dialog, AnsiString name);
    void SetGuildMemberRank(int dialog, AnsiString name, int rank);
    void RequestGuildHousing(int choice);
    void SendQuestDialogOk(int id1, int id2, int id3);
    void SendQuestDialogLink(int id1, int id2, int id3, int link, int session);
    void CancelQuest(int quest);
    void RequestQuestDialog(int npc, int quest);
    void RequestQuestProgress();
    void RequestQuestHistory();
    // Progress, history and markers share 50/18 and take no arguments, so whatever tells them
    // apart has to be set inside each method.
    void RequestQuestNpcMarkers();

private:
    // Takes the pair whole, family first, whereas the client is handed the action first: {8, 1} is
    // family 8, action 1, and goes on as (1, 8).
    void Send(PacketPair pair, const AnsiString& payload);
    int SessionId() const;
    // Commits the pending action time and returns it.
    int CommitActionTime();

    Client& client_;
    RequestContext context_;
};
