/*
 * Checks the client's outgoing requests: the bytes a call on the sender puts on the wire, what
 * else the call does, and when an action is allowed. A table pairs calls with their expected
 * family, action and payload. It is also held against the request table in both directions, so a
 * sending method listed on one side needs its row on the other. Later tables hold small scripts
 * that look at what the harness recorded, and timings for CanAct. Cases build a fresh
 * RequestHarness, but SetTimeOfDay works outside it, so a time-dependent case sets the clock
 * itself.
 */
#include "net/PacketOperator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "net/RequestTable.h"
#include "tests/support/RequestHarness.h"

namespace {

using namespace morvane::test;
using Op = PacketOperator;
using Setup = std::function<void(RequestHarness&)>;

// 12:00:00.00 for the caller's CanAct, 12:00:05.00 when the request is built.
constexpr int kActedAt = Centiseconds(12, 0, 0, 0);  // 4,320,000
// Five seconds after kActedAt, so a time in a payload shows which clock reading it came from:
// 4,320,500 goes out as the bytes 20, 127, 68, against 26, 125, 68 for 4,320,000. With one time
// for both, a request that took the wrong one would still pass.
constexpr int kSentAt = Centiseconds(12, 0, 5, 0);

// One call on the sender and the frame it must produce. Two tests read the rows: the wire test
// runs call and compares the frame, and the request table test looks up method together with
// family and action, so a row has to be right for both.
struct RequestCase {
    const char* name;
    const char* method;  // the name in the request table
    std::function<void(Op&)> call;
    // Family and action are needed even where nothing goes out: the wire test stops before
    // comparing them in that case, but the request table test still looks them up.
    int family;
    int action;
    // An empty optional differs from an empty string: the first demands that no frame goes out,
    // the second would demand a frame with no payload bytes. The refresh row takes no arguments,
    // yet it expects one FF byte.
    std::optional<std::string> payload;  // none: nothing goes out
    // Changes the harness after the CanAct call and before the request, for example by setting the
    // session id to 0. Rows may leave it out; an empty std::function throws when called, so the
    // test checks it first.
    Setup setup = {};
};

// Marks rows whose request must be held back, for example an empty guild chat line, or a captcha
// answer of four or six letters where five are accepted.
#define NOTHING std::nullopt

// Payload numbers are written low byte first in base 253, with one added to a digit and 254
// filling the unused high bytes. Session 253 is 0 + 1 * 253 and becomes 1, 2; 64008 is 252 + 252 *
// 253 and becomes 253, 253, the largest value two bytes hold. Field order can differ from argument
// order: bank_deposit passes 7, 1 and expects the 1 first in four bytes, then the 7 in three.
// Widths differ too: 300 takes two bytes in wedding_accept_two_bytes and four in wedding_vow.
const RequestCase kCases[] = {
    // Connection, account, login and character selection.
    {"pong", "SendConnectionPong", [](Op& o) { o.SendConnectionPong(); }, 1, 240, "k"},
    {"name_check_one_byte", "RequestAccountNameCheck", [](Op& o) { o.RequestAccountNameCheck("a"); }, 2, 1, "a"},
    {"name_check_empty", "RequestAccountNameCheck", [](Op& o) { o.RequestAccountNameCheck(""); }, 2, 1, NOTHING},
    {"signup_code", "RequestSignupCode", [](Op& o) { o.RequestSignupCode("bob", "b@x.y"); }, 2, 2,
     N2(9) + FF + "bob" + FF + "b@x.y"},
    {"signup_code_without_session", "RequestSignupCode", [](Op& o) { o.RequestSignupCode("bob", "b@x.y"); }, 2, 2,
     NOTHING, [](RequestHarness& h) { h.client.SetSessionId(0); }},
    {"change_password", "SendChangePassword", [](Op& o) { o.SendChangePassword("acc", "old", "new"); }, 2, 5,
     "acc" + FF + "old" + FF + "new" + FF},
    {"account_create", "SendAccountCreate", [](Op& o) { o.SendAccountCreate("n", "pw", "t3", "t4", "e@x", "1234567"); },
     2, 6,
     N2(9) + FF + "n" + FF + "pw" + FF + "t3" + FF + "t4" + FF + "e@x" + FF + "MORVANE" + FF + "205152023" + FF +
         "1234567" + FF},
    {"account_create_without_code", "SendAccountCreateWithoutCode",
     [](Op& o) { o.SendAccountCreateWithoutCode("n", "pw", "t3", "t4", "e@x"); }, 2, 6,
     N2(9) + FF + "n" + FF + "pw" + FF + "t3" + FF + "t4" + FF + "e@x" + FF + "MORVANE" + FF + "205152023" + FF + FF},
    {"account_create_without_session", "SendAccountCreate",
     [](Op& o) { o.SendAccountCreate("n", "pw", "t3", "t4", "e@x", "1"); }, 2, 6, NOTHING,
     [](RequestHarness& h) { h.client.SetSessionId(-1); }},
    {"character_create_ask", "RequestCharacterCreate", [](Op& o) { o.RequestCharacterCreate(); }, 3, 1, "NEW" + FF},
    {"confirm_delete", "ConfirmCharacterDelete", [](Op& o) { o.ConfirmCharacterDelete(); }, 3, 4, N2(9) + N2(77)},
    {"character_create", "SendCharacterCreate", [](Op& o) { o.SendCharacterCreate("Zed", 1, 2, 3, 4); }, 3, 6,
     N2(9) + N2(1) + N2(2) + N2(3) + N2(4) + FF + "Zed" + FF},
    {"character_delete", "RequestCharacterDelete", [](Op& o) { o.RequestCharacterDelete(5); }, 3, 9, N4(5)},
    {"login", "SendLogin", [](Op& o) { o.SendLogin("bob", "pw"); }, 4, 1, "bob" + FF + "pw" + FF},
    {"login_empty_password", "SendLogin", [](Op& o) { o.SendLogin("bob", ""); }, 4, 1, "bob" + FF + FF},
    {"reset_code", "SendPasswordResetCode", [](Op& o) { o.SendPasswordResetCode("c0de"); }, 4, 2, "c0de"},
    {"reset", "SendPasswordReset", [](Op& o) { o.SendPasswordReset("acc", "code", "pw"); }, 4, 5,
     "acc" + FF + "code" + FF + "pw" + FF},
    {"reset_ask", "RequestPasswordReset", [](Op& o) { o.RequestPasswordReset("acc"); }, 4, 6, "acc"},
    {"select_character", "SelectCharacter", [](Op& o) { o.SelectCharacter(5); }, 5, 1,
     Bytes({6, 254, 254, 254}) + "MVT-OG-PUB-RELOAD"},
    {"game_data_map_before_items", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 5, N1(1) + N2(9) + N2(5),
     [](RequestHarness& h) { h.mapNeeded = h.itemsNeeded = true; }},
    {"game_data_items", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 5, N1(2) + N2(9) + N1(20),
     [](RequestHarness& h) { h.itemsNeeded = h.npcsNeeded = true; }},
    {"game_data_npcs", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 5, N1(3) + N2(9) + N1(30),
     [](RequestHarness& h) { h.npcsNeeded = h.classesNeeded = true; }},
    {"game_data_spells", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 5, N1(4) + N2(9) + N1(40),
     [](RequestHarness& h) { h.spellsNeeded = h.classesNeeded = true; }},
    {"game_data_classes", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 5, N1(5) + N2(9) + N1(50),
     [](RequestHarness& h) { h.classesNeeded = true; }},
    {"enter_game", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 15, N3(9) + N4(300)},
    {"enter_game_session_253", "RequestGameData", [](Op& o) { o.RequestGameData(); }, 5, 15,
     Bytes({1, 2, 254}) + N4(300), [](RequestHarness& h) { h.client.SetSessionId(253); }},
    {"session_253_in_two_bytes", "ConfirmCharacterDelete", [](Op& o) { o.ConfirmCharacterDelete(); }, 3, 4,
     Bytes({1, 2}) + N2(77), [](RequestHarness& h) { h.client.SetSessionId(253); }},

    // Movement, combat and spells: the action time is the caller's CanAct, now the building.
    {"walk_worked_example", "SendWalk", [](Op& o) { o.SendWalk(2, 10, 20); }, 6, 8, Bytes({3, 26, 125, 68, 11, 21})},
    {"walk_ghost_drops_fourth", "SendWalkGhost", [](Op& o) { o.SendWalkGhost(2, 10, 20, 999); }, 6, 16,
     Bytes({3, 26, 125, 68, 11, 21})},
    {"walk_no_wall", "SendWalkNoWall", [](Op& o) { o.SendWalkNoWall(2, 10, 20); }, 6, 17,
     Bytes({3, 26, 125, 68, 11, 21})},
    {"walk_to_cell_253", "SendWalk", [](Op& o) { o.SendWalk(0, 253, 1); }, 6, 8,
     N1(0) + N3(kActedAt) + Bytes({1, 2}) + N1(1)},
    {"face", "SendFace", [](Op& o) { o.SendFace(3); }, 7, 8, N1(3)},
    {"chair_sit", "SendChairSit", [](Op& o) { o.SendChairSit(4, 5); }, 8, 1, N1(1) + N1(4) + N1(5)},
    {"chair_stand", "SendChairStand", [](Op& o) { o.SendChairStand(); }, 8, 1, N1(2)},
    {"emote", "SendEmote", [](Op& o) { o.SendEmote(7); }, 9, 21, N1(7)},
    {"attack", "SendAttack", [](Op& o) { o.SendAttack(1); }, 11, 10, N1(1) + N3(kActedAt)},
    {"chant_sends_now", "SendSpellChant", [](Op& o) { o.SendSpellChant(12); }, 12, 1, N2(12) + N3(kSentAt)},
    {"cast_directional", "SendSpellCastDirectional", [](Op& o) { o.SendSpellCastDirectional(1, 12); }, 12, 30,
     N1(1) + N2(12) + N3(kSentAt)},
    {"cast_on_player", "SendSpellCastOnPlayer", [](Op& o) { o.SendSpellCastOnPlayer(12, 33); }, 12, 31,
     N1(1) + N3(kActedAt) + N2(12) + N2(33) + N3(kSentAt)},
    {"cast_on_npc", "SendSpellCastOnNpc", [](Op& o) { o.SendSpellCastOnNpc(12, 4); }, 12, 31,
     N1(2) + N3(kActedAt) + N2(12) + N2(4) + N3(kSentAt)},
    {"cast_group", "SendSpellCastGroup", [](Op& o) { o.SendSpellCastGroup(12); }, 12, 33, N2(12) + N3(kSentAt)},
    {"refresh", "RequestRefresh", [](Op& o) { o.RequestRefresh(); }, 25, 1, FF},
    {"floor_sit", "SendFloorSit", [](Op& o) { o.SendFloorSit(4, 5); }, 41, 1, N1(1) + N1(4) + N1(5)},
    {"floor_stand", "SendFloorStand", [](Op& o) { o.SendFloorStand(); }, 41, 1, N1(2)},

    // Items, equipment and information.
    {"use_item", "SendUseItem", [](Op& o) { o.SendUseItem(7); }, 14, 10, N2(7)},
    {"choose_title", "SendChooseTitle", [](Op& o) { o.SendChooseTitle(7, "Sir"); }, 14, 21, N2(7) + FF + "Sir"},
    {"choose_title_empty", "SendChooseTitle", [](Op& o) { o.SendChooseTitle(7, ""); }, 14, 21, NOTHING},
    {"drop_without_cell", "SendDropItem", [](Op& o) { o.SendDropItem(7, 3, -1, 5); }, 14, 24,
     Bytes({8, 254, 4, 254, 254, 255, 255})},
    {"drop_on_cell", "SendDropItem", [](Op& o) { o.SendDropItem(7, 3, 4, 5); }, 14, 24, N2(7) + N3(3) + N1(4) + N1(5)},
    {"drop_gold_below_warning", "SendDropItem", [](Op& o) { o.SendDropItem(1, 4999, 4, 5); }, 14, 24,
     N2(1) + N3(4999) + N1(4) + N1(5),
     [](RequestHarness& h) {
         // Arms the warning, so that the amount of 4999 is what lets this drop through. With the
         // flag clear even 900000 goes out, as the drop_gold_flag_clear row shows.
         h.goldWarning = true;
         // Same level as the row that warns at 5000, which leaves the amount as the one difference
         // and pins the limit for level 4 between 4999 and 5000.
         h.level = 4;
     }},
    {"drop_gold_warns", "SendDropItem", [](Op& o) { o.SendDropItem(1, 5000, 4, 5); }, 14, 24, NOTHING,
     [](RequestHarness& h) {
         h.goldWarning = true;
         // The drop_gold_flag_clear row below uses this level as well, so the flag is what
         // separates its sent 900000 from the 5000 held back here.
         h.level = 4;
     }},
    {"drop_gold_flag_clear", "SendDropItem", [](Op& o) { o.SendDropItem(1, 900000, -1, -1); }, 14, 24,
     N2(1) + N3(900000) + FF + FF, [](RequestHarness& h) { h.level = 4; }},
    {"drop_other_item_never_warns", "SendDropItem", [](Op& o) { o.SendDropItem(2, 900000, 4, 5); }, 14, 24,
     N2(2) + N3(900000) + N1(4) + N1(5), [](RequestHarness& h) { h.goldWarning = true; }},
    {"junk", "SendJunkItem", [](Op& o) { o.SendJunkItem(7, 3); }, 14, 25, N2(7) + N3(3)},
    {"pickup", "SendPickupItem", [](Op& o) { o.SendPickupItem(3); }, 14, 27, N2(3)},
    {"pickup_refused", "SendPickupItem", [](Op& o) { o.SendPickupItem(3); }, 14, 27, NOTHING,
     [](RequestHarness& h) { h.pickupReserved = false; }},
    {"train_stat", "SendTrainStat", [](Op& o) { o.SendTrainStat(2); }, 16, 7, N1(1) + N2(2)},
    {"train_skill", "SendTrainSkill", [](Op& o) { o.SendTrainSkill(5); }, 16, 7, N1(2) + N2(5)},
    {"online_players", "RequestOnlinePlayers", [](Op& o) { o.RequestOnlinePlayers(); }, 22, 1, FF},
    {"find_player", "SendFindPlayer", [](Op& o) { o.SendFindPlayer("ann"); }, 22, 2, "ann"},
    {"find_player_empty", "SendFindPlayer", [](Op& o) { o.SendFindPlayer(""); }, 22, 2, NOTHING},
    {"online_names", "RequestOnlineNames", [](Op& o) { o.RequestOnlineNames(); }, 22, 18, FF},
    {"paperdoll", "RequestPaperdoll", [](Op& o) { o.RequestPaperdoll(33); }, 30, 1, N2(33)},
    {"unequip", "SendUnequipItem", [](Op& o) { o.SendUnequipItem(7, 1); }, 30, 4, N2(7) + N1(1)},
    {"equip", "SendEquipItem", [](Op& o) { o.SendEquipItem(7, 0); }, 30, 7, N2(7) + N1(0)},
    {"ping", "SendPingRequest", [](Op& o) { o.SendPingRequest(64008); }, 35, 240, Bytes({253, 253})},
    {"item_info", "RequestItemInfo", [](Op& o) { o.RequestItemInfo(7); }, 48, 9, N1(1) + N2(7)},
    {"npc_info", "RequestNpcInfo", [](Op& o) { o.RequestNpcInfo(4); }, 48, 9, N1(2) + N2(4)},
    {"help_question", "SendHelpQuestion", [](Op& o) { o.SendHelpQuestion("help?"); }, 48, 20, "help?"},
    {"help_question_empty", "SendHelpQuestion", [](Op& o) { o.SendHelpQuestion(""); }, 48, 20, NOTHING},
    {"report", "SendReportPlayer", [](Op& o) { o.SendReportPlayer("ann", "rude"); }, 48, 21, "ann" + FF + "rude"},
    {"report_without_text", "SendReportPlayer", [](Op& o) { o.SendReportPlayer("ann", ""); }, 48, 21, NOTHING},
    {"report_without_name", "SendReportPlayer", [](Op& o) { o.SendReportPlayer("", "rude"); }, 48, 21, NOTHING},
    {"book", "RequestBook", [](Op& o) { o.RequestBook(33); }, 51, 1, N2(33)},
    {"new_captcha", "RequestNewCaptcha", [](Op& o) { o.RequestNewCaptcha(2); }, 249, 1, N2(2)},
    {"captcha_answer", "SendCaptchaAnswer", [](Op& o) { o.SendCaptchaAnswer(2, "abcde"); }, 249, 3, N2(2) + "abcde"},
    {"captcha_answer_4", "SendCaptchaAnswer", [](Op& o) { o.SendCaptchaAnswer(2, "abcd"); }, 249, 3, NOTHING},
    {"captcha_answer_6", "SendCaptchaAnswer", [](Op& o) { o.SendCaptchaAnswer(2, "abcdef"); }, 249, 3, NOTHING},

    // Chat, party and trade.
    {"private_on_sends_n", "SendPrivateMessagesOn", [](Op& o) { o.SendPrivateMessagesOn(); }, 17, 4, "n"},
    {"private_off_sends_y", "SendPrivateMessagesOff", [](Op& o) { o.SendPrivateMessagesOff(); }, 17, 8, "y"},
    {"global_open", "SendGlobalChatOpen", [](Op& o) { o.SendGlobalChatOpen(); }, 17, 13, "y"},
    {"global_close", "SendGlobalChatClose", [](Op& o) { o.SendGlobalChatClose(); }, 17, 14, "n"},
    {"guild_chat", "SendGuildChat", [](Op& o) { o.SendGuildChat("hi"); }, 18, 1, "hi"},
    {"guild_chat_empty", "SendGuildChat", [](Op& o) { o.SendGuildChat(""); }, 18, 1, NOTHING},
    {"party_chat", "SendPartyChat", [](Op& o) { o.SendPartyChat("hi"); }, 18, 13, "hi"},
    {"party_chat_empty", "SendPartyChat", [](Op& o) { o.SendPartyChat(""); }, 18, 13, NOTHING},
    {"global_chat", "SendGlobalChat", [](Op& o) { o.SendGlobalChat("hi"); }, 18, 15, "hi"},
    {"global_chat_empty", "SendGlobalChat", [](Op& o) { o.SendGlobalChat(""); }, 18, 15, NOTHING},
    {"admin_chat", "SendAdminChat", [](Op& o) { o.SendAdminChat("hi"); }, 18, 17, "hi"},
    {"admin_chat_empty", "SendAdminChat", [](Op& o) { o.SendAdminChat(""); }, 18, 17, NOTHING},
    {"private_message", "SendPrivateMessage", [](Op& o) { o.SendPrivateMessage("ann", "hi"); }, 18, 20,
     "ann" + FF + "hi"},
    {"private_message_all_empty", "SendPrivateMessage", [](Op& o) { o.SendPrivateMessage("", ""); }, 18, 20, FF},
    {"public_chat", "SendPublicChat", [](Op& o) { o.SendPublicChat("hi"); }, 18, 21, "hi"},
    {"public_chat_empty", "SendPublicChat", [](Op& o) { o.SendPublicChat(""); }, 18, 21, NOTHING},
    {"announcement", "SendAnnouncement", [](Op& o) { o.SendAnnouncement("hi"); }, 18, 22, "hi"},
    {"announcement_empty", "SendAnnouncement", [](Op& o) { o.SendAnnouncement(""); }, 18, 22, NOTHING},
    {"party_join", "RequestPartyJoin", [](Op& o) { o.RequestPartyJoin(33); }, 24, 1, N1(0) + N2(33)},
    {"party_invite", "RequestPartyInvite", [](Op& o) { o.RequestPartyInvite(33); }, 24, 1, N1(1) + N2(33)},
    {"accept_party_join", "AcceptPartyJoin", [](Op& o) { o.AcceptPartyJoin(33); }, 24, 2, N1(0) + N2(33)},
    {"accept_party_invite", "AcceptPartyInvite", [](Op& o) { o.AcceptPartyInvite(33); }, 24, 2, N1(1) + N2(33)},
    {"trade", "RequestTrade", [](Op& o) { o.RequestTrade(5); }, 32, 1, Bytes({139, 6, 254})},
    {"accept_trade", "AcceptTrade", [](Op& o) { o.AcceptTrade(33); }, 32, 2, N1(0) + N2(33)},
    {"trade_remove", "SendTradeRemoveItem", [](Op& o) { o.SendTradeRemoveItem(7); }, 32, 4, N2(7)},
    {"trade_agree", "SendTradeAgree", [](Op& o) { o.SendTradeAgree(); }, 32, 5, N1(1)},
    {"trade_disagree", "SendTradeDisagree", [](Op& o) { o.SendTradeDisagree(); }, 32, 5, N1(0)},
    {"trade_add", "SendTradeAddItem", [](Op& o) { o.SendTradeAddItem(1, 100000); }, 32, 7,
     Bytes({2, 254, 66, 143, 2, 254})},
    {"trade_close", "SendTradeClose", [](Op& o) { o.SendTradeClose(); }, 32, 14, N1(0)},

    // NPC services and world objects.
    {"craft", "SendCraftItem", [](Op& o) { o.SendCraftItem(300, 7); }, 13, 6, N2(7) + N4(300)},
    {"buy", "SendBuyItem", [](Op& o) { o.SendBuyItem(300, 7, 2); }, 13, 11, N2(7) + N4(2) + N4(300)},
    {"sell", "SendSellItem", [](Op& o) { o.SendSellItem(300, 7, 2); }, 13, 12, N2(7) + N4(2) + N4(300)},
    {"shop_open", "RequestShopOpen", [](Op& o) { o.RequestShopOpen(4); }, 13, 13, N2(4)},
    {"forget_skill", "SendForgetSkill", [](Op& o) { o.SendForgetSkill(300, 12); }, 16, 4, N4(300) + N2(12)},
    {"learn_skill", "SendLearnSkill", [](Op& o) { o.SendLearnSkill(300, 12); }, 16, 9, N4(300) + N2(12)},
    {"skill_master_open", "RequestSkillMasterOpen", [](Op& o) { o.RequestSkillMasterOpen(4); }, 16, 13, N2(4)},
    {"skill_reset", "SendSkillReset", [](Op& o) { o.SendSkillReset(300); }, 16, 25, N4(300)},
    {"instrument", "SendPlayInstrument", [](Op& o) { o.SendPlayInstrument(2, 30); }, 21, 10, N1(2) + N1(30)},
    {"jukebox_open", "RequestJukeboxOpen", [](Op& o) { o.RequestJukeboxOpen({4, 5}); }, 21, 13, N1(4) + N1(5)},
    {"jukebox_song", "SendJukeboxRequest", [](Op& o) { o.SendJukeboxRequest({4, 5}, 12); }, 21, 15,
     N1(4) + N1(5) + N2(12)},
    {"chest_add", "SendChestAddItem", [](Op& o) { o.SendChestAddItem({4, 5}, 7, 1000); }, 33, 7,
     N1(4) + N1(5) + N2(7) + N3(1000)},
    {"chest_take", "SendChestTakeItem", [](Op& o) { o.SendChestTakeItem({4, 5}, 7); }, 33, 9, N1(4) + N1(5) + N2(7)},
    {"chest_open", "RequestChestOpen", [](Op& o) { o.RequestChestOpen({4, 5}); }, 33, 13, N1(4) + N1(5)},
    {"chest_cell_253", "RequestChestOpen", [](Op& o) { o.RequestChestOpen({253, 5}); }, 33, 13, Bytes({1, 2}) + N1(5)},
    {"door", "SendOpenDoor", [](Op& o) { o.SendOpenDoor(4, 5); }, 34, 13, N1(4) + N1(5)},
    {"bank_deposit", "SendBankDeposit", [](Op& o) { o.SendBankDeposit(7, 1); }, 36, 7,
     Bytes({2, 254, 254, 254, 8, 254, 254})},
    {"bank_withdraw", "SendBankWithdraw", [](Op& o) { o.SendBankWithdraw(7, 1); }, 36, 9,
     Bytes({2, 254, 254, 254, 8, 254, 254})},
    {"bank_open", "RequestBankOpen", [](Op& o) { o.RequestBankOpen(4); }, 36, 13, N2(4)},
    {"locker_add", "SendLockerAddItem", [](Op& o) { o.SendLockerAddItem({4, 5}, 7, 1000); }, 37, 7,
     N1(4) + N1(5) + N2(7) + N3(1000)},
    {"locker_take", "SendLockerTakeItem", [](Op& o) { o.SendLockerTakeItem({4, 5}, 7); }, 37, 9, N1(4) + N1(5) + N2(7)},
    {"locker_upgrade", "SendBuyLockerUpgrade", [](Op& o) { o.SendBuyLockerUpgrade(); }, 37, 11, N1(1)},
    {"locker_open", "RequestLockerOpen", [](Op& o) { o.RequestLockerOpen({4, 5}); }, 37, 13, N1(4) + N1(5)},
    {"hairstyle", "SendBuyHairstyle", [](Op& o) { o.SendBuyHairstyle(300, 2, 5); }, 38, 11,
     Bytes({3, 6, 48, 2, 254, 254})},
    {"barber_open", "RequestBarberOpen", [](Op& o) { o.RequestBarberOpen(4); }, 38, 13, N2(4)},
    {"board_delete", "SendBoardDeletePost", [](Op& o) { o.SendBoardDeletePost(8, 3); }, 43, 4, N2(8) + N2(3)},
    {"board_post", "SendBoardPost", [](Op& o) { o.SendBoardPost(1, "S", "B"); }, 43, 6,
     N2(1) + FF + "S" + FF + "B" + FF},
    {"board_read", "RequestBoardPost", [](Op& o) { o.RequestBoardPost(1, 3); }, 43, 9, N2(1) + N2(3)},
    {"board_open", "RequestBoardOpen", [](Op& o) { o.RequestBoardOpen(8); }, 43, 13, N2(8)},
    {"wedding", "RequestWedding", [](Op& o) { o.RequestWedding(300, "ann"); }, 46, 1, N4(300) + FF + "ann"},
    {"wedding_accept_two_bytes", "AcceptWeddingRequest", [](Op& o) { o.AcceptWeddingRequest(300); }, 46, 2, N2(300)},
    {"wedding_vow", "ConfirmWeddingVow", [](Op& o) { o.ConfirmWeddingVow(300); }, 46, 10, N4(300)},
    {"priest_open", "RequestPriestOpen", [](Op& o) { o.RequestPriestOpen(4); }, 46, 13, N2(4)},
    {"law_1", "SendLawMenuOption1Request", [](Op& o) { o.SendLawMenuOption1Request(300, "ann"); }, 47, 1,
     N1(1) + N4(300) + FF + "ann"},
    {"law_2", "SendLawMenuOption2Request", [](Op& o) { o.SendLawMenuOption2Request(300, "ann"); }, 47, 1,
     N1(2) + N4(300) + FF + "ann"},
    {"law_open", "RequestLawOpen", [](Op& o) { o.RequestLawOpen(4); }, 47, 13, N2(4)},
    {"inn_sleep", "RequestInnSleep", [](Op& o) { o.RequestInnSleep(6); }, 49, 1, N2(9) + N2(6)},
    {"inn_sleep_confirm", "ConfirmInnSleep", [](Op& o) { o.ConfirmInnSleep(6); }, 49, 2, N2(9) + N2(6)},
    {"citizenship", "SendCitizenshipAnswers", [](Op& o) { o.SendCitizenshipAnswers(6, "a", "b", "c"); }, 49, 3,
     N2(9) + FF + N2(6) + FF + "a" + FF + "b" + FF + "c"},
    {"citizenship_empty_answers", "SendCitizenshipAnswers", [](Op& o) { o.SendCitizenshipAnswers(6, "", "", ""); }, 49,
     3, N2(9) + FF + N2(6) + FF + FF + FF},
    {"give_up_citizenship", "SendGiveUpCitizenship", [](Op& o) { o.SendGiveUpCitizenship(6); }, 49, 4, N2(6)},
    {"inn_open", "RequestInnOpen", [](Op& o) { o.RequestInnOpen(4); }, 49, 13, N2(4)},

    // Guilds and quests.
    {"guild_create_ask", "RequestGuildCreate", [](Op& o) { o.RequestGuildCreate(300, "TAG", "name"); }, 39, 1,
     N4(300) + FF + "TAG" + FF + "name" + FF},
    {"guild_invite_accept", "AcceptGuildInvite", [](Op& o) { o.AcceptGuildInvite(20202, 33); }, 39, 2,
     N4(20202) + N2(33)},
    {"leave_guild", "LeaveGuild", [](Op& o) { o.LeaveGuild(1, "Ann"); }, 39, 4, N4(1) + "Ann"},
    {"guild_description_set", "SetGuildDescription", [](Op& o) { o.SetGuildDescription(1, "desc"); }, 39, 5,
     N4(1) + N2(1) + "desc"},
    {"rank_names_empty", "SetGuildRankNames", [](Op& o) { o.SetGuildRankNames(1, "", "", "", "", "", "", "", "", ""); },
     39, 5, N4(1) + Bytes({3, 254}) + std::string(9, '\xFF')},
    {"rank_names", "SetGuildRankNames",
     [](Op& o) { o.SetGuildRankNames(1, "a", "b", "c", "d", "e", "f", "g", "h", "i"); }, 39, 5,
     N4(1) + N2(2) + "a" + FF + "b" + FF + "c" + FF + "d" + FF + "e" + FF + "f" + FF + "g" + FF + "h" + FF + "i" + FF},
    {"guild_create_capitalised", "SendGuildCreate", [](Op& o) { o.SendGuildCreate(1, "TAG", "bob", "d"); }, 39, 6,
     N4(1) + FF + "TAG" + FF + "Bob" + FF + "d" + FF},
    {"guild_join", "RequestGuildJoin", [](Op& o) { o.RequestGuildJoin(1, "a", "b"); }, 39, 8,
     N4(1) + FF + "a" + FF + "b" + FF},
    {"guild_description_ask", "RequestGuildDescription", [](Op& o) { o.RequestGuildDescription(1, "x"); }, 39, 9,
     N4(1) + N2(1) + "x"},
    {"guild_ranks_ask", "RequestGuildRanks", [](Op& o) { o.RequestGuildRanks(1, "x"); }, 39, 9, N4(1) + N2(2) + "x"},
    {"guild_bank", "RequestGuildBank", [](Op& o) { o.RequestGuildBank(1); }, 39, 9, N4(1) + N2(3)},
    {"guild_join_accept", "AcceptGuildJoinRequest", [](Op& o) { o.AcceptGuildJoinRequest(33); }, 39, 10, N2(33)},
    {"guild_deposit", "SendGuildDeposit", [](Op& o) { o.SendGuildDeposit(1, 100000); }, 39, 11, N4(1) + N4(100000)},
    {"guild_open", "RequestGuildOpen", [](Op& o) { o.RequestGuildOpen(4); }, 39, 13, N2(4)},
    {"guild_members", "RequestGuildMemberList", [](Op& o) { o.RequestGuildMemberList(1, "x"); }, 39, 20, N4(1) + "x"},
    {"guild_info", "RequestGuildInfo", [](Op& o) { o.RequestGuildInfo(1, "x"); }, 39, 21, N4(1) + "x"},
    {"disband", "DisbandGuild", [](Op& o) { o.DisbandGuild(1); }, 39, 25, N4(1)},
    {"remove_member", "RemoveGuildMember", [](Op& o) { o.RemoveGuildMember(1, "Ann"); }, 39, 28,
     Bytes({2, 254, 254, 254}) + "Ann"},
    {"member_rank", "SetGuildMemberRank", [](Op& o) { o.SetGuildMemberRank(1, "Ann", 3); }, 39, 29,
     N4(1) + N1(3) + "Ann"},
    {"housing", "RequestGuildHousing", [](Op& o) { o.RequestGuildHousing(2); }, 39, 220, N1(2)},
    {"quest_ok", "SendQuestDialogOk", [](Op& o) { o.SendQuestDialogOk(1, 2, 3); }, 50, 2,
     N2(9) + N2(1) + N2(2) + N2(3) + N1(1) + N1(0)},
    {"quest_link_own_session", "SendQuestDialogLink", [](Op& o) { o.SendQuestDialogLink(1, 2, 3, 4, -1); }, 50, 2,
     Bytes({10, 254, 2, 254, 3, 254, 4, 254, 3, 5})},
    {"quest_link_session_0_kept", "SendQuestDialogLink", [](Op& o) { o.SendQuestDialogLink(1, 2, 3, 4, 0); }, 50, 2,
     Bytes({1, 254, 2, 254, 3, 254, 4, 254, 3, 5})},
    {"quest_link_given_session", "SendQuestDialogLink", [](Op& o) { o.SendQuestDialogLink(1, 32767, 3, 240, 12); }, 50,
     2, N2(12) + N2(1) + N2(32767) + N2(3) + N1(2) + N1(240)},
    {"cancel_quest", "CancelQuest", [](Op& o) { o.CancelQuest(5); }, 50, 4, N2(5)},
    {"quest_dialog", "RequestQuestDialog", [](Op& o) { o.RequestQuestDialog(4, 0); }, 50, 10, N2(4) + N2(0)},
    {"quest_progress", "RequestQuestProgress", [](Op& o) { o.RequestQuestProgress(); }, 50, 18, N1(1) + N1(1)},
    {"quest_history", "RequestQuestHistory", [](Op& o) { o.RequestQuestHistory(); }, 50, 18, N1(2)},
    {"quest_markers", "RequestQuestNpcMarkers", [](Op& o) { o.RequestQuestNpcMarkers(); }, 50, 18, N1(3)},
};

// Plays the caller's part for a row: ask CanAct, let five seconds pass, prepare the harness, then
// send. Walks and the attack carry the CanAct time, the chant and the directional and group casts
// carry the building time, and the two targeted casts carry both, in that order.
TEST(PacketOperatorTest, EveryRequestPutsItsExactFrameOnTheWire) {
    for (const RequestCase& c : kCases) {
        RequestHarness h;
        SetTimeOfDay(kActedAt);
        // CanAct notes the time that walks and attacks will carry, so it has to run while the
        // clock stands at kActedAt. An ASSERT leaves the whole test, so a refusal here also skips
        // the rows that follow.
        ASSERT_TRUE(h.client.CanAct()) << c.name;
        SetTimeOfDay(kSentAt);
        // Setup comes after CanAct, so a changed session or level cannot influence whether the
        // action was allowed.
        if (c.setup) c.setup(h);
        c.call(h.requests());
        const auto frames = h.Frames();
        // For a held-back request the frame list must be empty. The continue then skips the checks
        // below, which would index an empty list and dereference an empty optional.
        if (!c.payload) {
            EXPECT_TRUE(frames.empty()) << c.name << ": nothing may go out";
            continue;
        }
        // ASSERT rather than EXPECT, because frames[0] below would read past the end of an empty
        // list. Asking for exactly one also catches a request that goes out twice.
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0].family, c.family) << c.name;
        EXPECT_EQ(frames[0].action, c.action) << c.name;
        EXPECT_EQ(frames[0].sequence, 1) << c.name << ": the first frame after the init";
        // A byte-for-byte comparison, so a field of the wrong width fails even when its value is
        // right. In trade_add, item 1 is 2, 254, and 100000 is 65 + 142 * 253 + 1 * 64009, sent as
        // 66, 143, 2, 254.
        EXPECT_EQ(frames[0].payload, *c.payload) << c.name;
    }
}

// The request table that the test server names frames by agrees with the
// request sender, row for row.
TEST(PacketOperatorTest, RequestTableNamesEveryRequest) {
    // Collects method and pair for rows that expect a frame. The key needs both, since methods can
    // share a pair: SendChairSit and SendChairStand both use family 8, action 1.
    std::set<std::string> sentByCase;
    for (const RequestCase& c : kCases) {
        const morvane::net::PacketPair pair{c.family, c.action};
        const auto row =
            std::find_if(std::begin(morvane::net::kRequestTable), std::end(morvane::net::kRequestTable),
                         [&](const morvane::net::RequestRow& r) { return r.name == c.method && r.pair == pair; });
        EXPECT_NE(row, std::end(morvane::net::kRequestTable)) << c.name << ": " << c.method << " not in the table";
        // A row that expects nothing does not count as coverage, so a method with no other kind of
        // row would fail in the next loop.
        if (c.payload) sentByCase.insert(std::string(c.method) + "@" + pair.Text());
    }
    for (const auto& row : morvane::net::kRequestTable) {
        // The flag decides whether a row needs a case. AcceptanceReply, looked up below, has no
        // case above and depends on this way out.
        if (!row.senderMethod) continue;
        const std::string key = std::string(row.name) + "@" + row.pair.Text();
        EXPECT_TRUE(sentByCase.count(key)) << key << " has no row that sends it";
    }
    // A pair used by two methods gives both names joined with a slash. The payload tells the two
    // apart: SendChairSit starts with the number 1 and SendChairStand sends a 2.
    EXPECT_EQ(morvane::net::RequestName({8, 1}), "SendChairSit/SendChairStand");
    EXPECT_EQ(morvane::net::RequestName({4, 1}), "SendLogin");
    EXPECT_EQ(morvane::net::RequestName({1, 2}), "AcceptanceReply");
    // A pair without a row gives an empty name, not an error.
    EXPECT_EQ(morvane::net::RequestName({1, 1}), "");
}

// Compares CarriesPassword with a hand-kept list of methods, in both directions: a pair that lacks
// the mark fails, and so does one marked without need. A new method that sends a password on a
// pair of its own has to join the list, or the test will demand that the pair stays unmarked.
TEST(PacketOperatorTest, PasswordPairsAreMarkedForTheServerLog) {
    const std::set<std::string> withPassword = {"SendChangePassword", "SendAccountCreate",
                                                "SendAccountCreateWithoutCode", "SendLogin", "SendPasswordReset"};
    for (const auto& row : morvane::net::kRequestTable) {
        // The mark belongs to the pair, not to the method, so one listed name is enough for the
        // rows that share it. SendAccountCreate and SendAccountCreateWithoutCode, for example,
        // both sit on family 2, action 6. The lambda is called on the spot so that the result can
        // be const.
        const bool pairHasOne = [&] {
            for (const auto& other : morvane::net::kRequestTable)
                if (other.pair == row.pair && withPassword.count(std::string(other.name))) return true;
            return false;
        }();
        EXPECT_EQ(morvane::net::CarriesPassword(row.pair), pairHasOne) << row.name;
    }
}

}  // namespace

namespace {

using morvane::test::Centiseconds;
using morvane::test::N3;
using morvane::test::RequestHarness;
using morvane::test::SetTimeOfDay;

struct EffectCase {
    const char* name;
    std::function<void(RequestHarness&)> run;
};

// What a request reads or does besides building its payload, and in which
// order against the frame.
TEST(PacketOperatorTest, SurroundingsAreAskedAndTold) {
    // The harness records what the sender asks of its surroundings, such as reloads, sounds,
    // messages and refreshes. framesAtReload and framesAtRefresh give the number of frames already
    // out at that moment, which is how the order is tested.
    const EffectCase cases[] = {
        {"login_keeps_the_name",
         [](RequestHarness& h) {
             h.requests().SendLogin("bob", "secret");
             EXPECT_EQ(h.keptLoginName, "bob");
             EXPECT_EQ(h.Frames().size(), 1u);
         }},
        {"entering_the_game_reloads_the_sets_first",
         [](RequestHarness& h) {
             // With no file marked as needed, the call that otherwise asks for downloads enters
             // the game. Downloads go one per call, the map before items, items before npcs, and
             // spells before classes.
             h.requests().RequestGameData();
             EXPECT_EQ(h.reloads, 1);
             // Zero frames at the moment of the reload means the reload ran first; a 1 here would
             // mean that the request had already gone out.
             EXPECT_EQ(h.framesAtReload, 0);
             EXPECT_EQ(h.Frames().size(), 1u);
         }},
        {"a_download_step_reloads_nothing",
         [](RequestHarness& h) {
             // One missing file is enough to turn the call into a download step, and that path
             // must not trigger the reload.
             h.spellsNeeded = true;
             h.requests().RequestGameData();
             EXPECT_EQ(h.reloads, 0);
         }},
        {"first_large_gold_drop_only_warns",
         [](RequestHarness& h) {
             h.goldWarning = true;
             h.level = 4;
             h.requests().SendDropItem(1, 5000, 4, 5);
             EXPECT_TRUE(h.Frames().empty());
             EXPECT_EQ(h.sounds, std::vector<int>{5});
             EXPECT_EQ(h.gameMessages, std::vector<std::string>{"1,0:title 61/body 61"});
             // The warning clears its own flag, which makes it a one-time question. If the flag
             // stayed set, the repeated drop below would be held back again and this gold could
             // not be dropped.
             EXPECT_FALSE(h.goldWarning);
             h.requests().SendDropItem(1, 5000, 4, 5);
             EXPECT_EQ(h.Frames().size(), 1u) << "the repeated drop goes out";
             EXPECT_EQ(h.sounds.size(), 1u);
         }},
        {"refused_pickup_tells_the_status_line",
         [](RequestHarness& h) {
             h.pickupReserved = false;
             h.requests().SendPickupItem(3);
             EXPECT_EQ(h.statusMessages, std::vector<std::string>{"4:text 64"});
         }},
        {"guild_window_keeps_its_npc",
         [](RequestHarness& h) {
             h.requests().RequestGuildOpen(4);
             EXPECT_EQ(h.guildNpc, 4);
         }},
        {"quest_ok_rearms_markers_after_sending",
         [](RequestHarness& h) {
             h.requests().SendQuestDialogOk(1, 2, 3);
             EXPECT_EQ(h.questRefreshes, 1);
             // One frame at the moment of the refresh means the dialog answer left first. Rearming
             // before sending would give 0 here.
             EXPECT_EQ(h.framesAtRefresh, 1);
         }},
        {"quest_link_rearms_markers_after_sending",
         [](RequestHarness& h) {
             // The link answer follows the same order as the plain OK. The -1 asks for the
             // client's own session, which the payload table shows as 10, 254 for session 9.
             h.requests().SendQuestDialogLink(1, 2, 3, 4, -1);
             EXPECT_EQ(h.questRefreshes, 1);
             EXPECT_EQ(h.framesAtRefresh, 1);
         }},
        {"cancel_quest_rearms_markers_after_sending",
         [](RequestHarness& h) {
             h.requests().CancelQuest(5);
             EXPECT_EQ(h.questRefreshes, 1);
             EXPECT_EQ(h.framesAtRefresh, 1);
         }},
        {"asking_for_a_dialog_does_not_rearm",
         [](RequestHarness& h) {
             // These two requests ask without answering or cancelling a quest, so the refresh
             // counter has to stay at 0 after both.
             h.requests().RequestQuestDialog(4, 0);
             h.requests().RequestQuestNpcMarkers();
             EXPECT_EQ(h.questRefreshes, 0);
         }},
        {"nothing_goes_out_while_the_socket_is_inactive",
         [](RequestHarness& h) {
             h.socket.SetActive(false);
             // With the link marked as connected, the inactive socket is what holds the requests
             // back.
             h.link.connected = true;
             h.requests().SendPublicChat("hi");
             h.requests().SendLogin("bob", "pw");
             EXPECT_TRUE(h.link.sent.empty());
             // A held-back request must not use up a sequence number; otherwise the next frame
             // sent would skip one.
             EXPECT_EQ(h.client.sequenceCounter, 0);
         }},
        {"frames_count_their_sequence",
         [](RequestHarness& h) {
             // Eleven sends are needed to see the wrap: the first frame carries 1, the tenth 0 and
             // the eleventh 1 again, so the sequence is the count modulo 10.
             for (int i = 0; i < 11; ++i) h.requests().SendFace(0);
             std::vector<int> sequence;
             for (const auto& f : h.Frames()) sequence.push_back(f.sequence);
             EXPECT_EQ(sequence, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
         }},
    };
    for (const EffectCase& c : cases) {
        // The trace adds the case name to failures raised inside run. An ASSERT in there leaves
        // just that lambda, so the loop goes on to the next case.
        SCOPED_TRACE(c.name);
        RequestHarness h;
        c.run(h);
    }
}

// One question to CanAct, with or without an earlier committed action. Times are centiseconds
// since midnight, so 12:00:00.43 is 4,320,043.
struct RateCase {
    const char* name;
    // Zero is a real time, midnight, so it cannot stand for the lack of an earlier action.
    int committedAt;  // a successful CanAct then a walk; negative: none
    int askedAt;
    bool allowed;
};

// The rate limit reads the time of day, so the clock is set for each step.
TEST(PacketOperatorTest, ActionRateLimitAcrossTheDay) {
    // Forty-four centiseconds is enough of a gap, 43 is not. Across midnight the gap counts round
    // a day of 8,640,000 centiseconds: from 8,639,990 to 10 is 20, refused, and to 34 is 44,
    // allowed. A plain difference would be negative in both. The first_action_at_midnight row
    // guards the start value: were it 0, asking at time 0 would look like the same_centisecond row
    // and be refused. A clock set back an hour also gives a negative difference, -360,000, and has
    // to be allowed.
    const RateCase cases[] = {
        {"first_action_after_start", -1, Centiseconds(12, 0, 0, 0), true},
        {"first_action_at_midnight", -1, Centiseconds(0, 0, 0, 0), true},
        {"0.43_s_after", Centiseconds(12, 0, 0, 0), Centiseconds(12, 0, 0, 43), false},
        {"0.44_s_after", Centiseconds(12, 0, 0, 0), Centiseconds(12, 0, 0, 44), true},
        {"same_centisecond", Centiseconds(12, 0, 0, 0), Centiseconds(12, 0, 0, 0), false},
        {"across_midnight_0.20_s_after", Centiseconds(23, 59, 59, 90), Centiseconds(0, 0, 0, 10), false},
        {"across_midnight_0.44_s_after", Centiseconds(23, 59, 59, 90), Centiseconds(0, 0, 0, 34), true},
        // A player idle through the evening is not locked out until the same time tomorrow.
        {"across_midnight_from_20_50", Centiseconds(20, 50, 0, 0), Centiseconds(0, 0, 0, 10), true},
        {"across_midnight_from_the_morning", Centiseconds(8, 0, 0, 0), Centiseconds(0, 0, 0, 10), true},
        {"clock_set_back_an_hour", Centiseconds(12, 0, 0, 0), Centiseconds(11, 0, 0, 0), true},
    };
    for (const RateCase& c : cases) {
        RequestHarness h;
        if (c.committedAt >= 0) {
            SetTimeOfDay(c.committedAt);
            // CanAct on its own commits nothing: it notes the time, and the walk below makes that
            // the last action time. Both are needed for askedAt to be measured against
            // committedAt.
            ASSERT_TRUE(h.client.CanAct()) << c.name;
            h.requests().SendWalk(0, 1, 1);
        }
        SetTimeOfDay(c.askedAt);
        EXPECT_EQ(h.client.CanAct(), c.allowed) << c.name;
    }
}

// Which time a rate-limited request carries, and which requests commit it.
TEST(PacketOperatorTest, ActionTimesCarriedAndCommitted) {
    const EffectCase cases[] = {
        {"walk_before_any_can_act_carries_0",
         [](RequestHarness& h) {
             // No CanAct came before, so the noted time is still 0 and goes out as 1, 254, 254.
             // The walk is sent all the same: keeping to the limit is the caller's task.
             h.requests().SendWalk(0, 1, 1);
             // Byte 0 is the direction; the three bytes after it are the action time.
             EXPECT_EQ(h.Frames()[0].payload.substr(1, 3), N3(0));
         }},
        {"refused_can_act_leaves_the_earlier_time",
         [](RequestHarness& h) {
             SetTimeOfDay(Centiseconds(12, 0, 0, 0));
             ASSERT_TRUE(h.client.CanAct());
             h.requests().SendAttack(1);
             SetTimeOfDay(Centiseconds(12, 0, 0, 20));
             ASSERT_FALSE(h.client.CanAct());
             // Sent in spite of the refusal, to show which time it carries: if a refused CanAct
             // overwrote the noted time, the bytes would give 4,320,020 instead of 4,320,000.
             h.requests().SendWalk(0, 1, 1);
             EXPECT_EQ(h.Frames()[1].payload.substr(1, 3), N3(Centiseconds(12, 0, 0, 0)));
         }},
        {"chant_commits",
         [](RequestHarness& h) {
             SetTimeOfDay(Centiseconds(12, 0, 0, 0));
             ASSERT_TRUE(h.client.CanAct());
             // The chant's payload carries its own building time, not the noted one, yet it still
             // commits, so the question 0.10 s later is refused.
             h.requests().SendSpellChant(3);
             SetTimeOfDay(Centiseconds(12, 0, 0, 10));
             EXPECT_FALSE(h.client.CanAct());
         }},
        {"targeted_casts_commit",
         [](RequestHarness& h) {
             SetTimeOfDay(Centiseconds(12, 0, 0, 0));
             ASSERT_TRUE(h.client.CanAct());
             h.requests().SendSpellCastOnNpc(3, 4);
             SetTimeOfDay(Centiseconds(12, 0, 0, 10));
             EXPECT_FALSE(h.client.CanAct());
         }},
        {"directional_and_group_casts_do_not_commit",
         [](RequestHarness& h) {
             SetTimeOfDay(Centiseconds(12, 0, 0, 0));
             ASSERT_TRUE(h.client.CanAct());
             // Both casts follow a single CanAct, so one check covers them: a commit by either
             // would move lastActionTime away from its start value.
             h.requests().SendSpellCastDirectional(1, 3);
             h.requests().SendSpellCastGroup(3);
             EXPECT_EQ(h.client.lastActionTime, Client::kFirstActionTime);
             SetTimeOfDay(Centiseconds(12, 0, 0, 10));
             // The answer is still yes 0.10 s after a successful CanAct, which shows that asking
             // alone starts no waiting period.
             EXPECT_TRUE(h.client.CanAct());
         }},
        {"cast_time_read_at_building_across_midnight",
         [](RequestHarness& h) {
             SetTimeOfDay(Centiseconds(23, 59, 59, 99));
             ASSERT_TRUE(h.client.CanAct());
             SetTimeOfDay(Centiseconds(0, 0, 0, 1));
             // Midnight passes between the two clock readings, so the payload holds 8,639,999
             // first and 1 last. The later moment has the smaller number, and the sender passes
             // both on unchanged.
             h.requests().SendSpellCastOnPlayer(3, 33);
             const std::string p = h.Frames()[0].payload;
             EXPECT_EQ(p.substr(1, 3), N3(Centiseconds(23, 59, 59, 99)));
             // The payload is 1 + 3 + 2 + 2 + 3 = 11 bytes: target kind, noted time, spell,
             // player, building time. The last three are the building time.
             EXPECT_EQ(p.substr(p.size() - 3), N3(1));
         }},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh client matters here, because a lastActionTime left from the case before would
        // decide the next answer. The clock is not part of the harness and may still hold an
        // earlier case's time.
        RequestHarness h;
        c.run(h);
    }
}

}  // namespace
