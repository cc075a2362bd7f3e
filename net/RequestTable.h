#pragma once
// Every frame the client sends, by family and action, with the name of the
// request that sends it. The request tests check the request sender against
// it, and the local test server names each frame it logs by it. Data only:
// nothing here frames, encodes or sends, so the server can include it without
// sharing the client's framing.

#include <string>
#include <string_view>

#include "net/PacketPair.h"

namespace morvane::net {

struct RequestRow {
    PacketPair pair;
    std::string_view name;
    // Sent by a method of the request sender under this name; the other rows
    // are frames that other parts of the client send themselves.
    bool senderMethod = true;
};

// Sorted by family, then action; rows that share a pair keep the order of
// their methods.
inline constexpr RequestRow kRequestTable[] = {
    {{1, 2}, "AcceptanceReply", false},
    {{1, 240}, "SendConnectionPong"},
    {{2, 1}, "RequestAccountNameCheck"},
    {{2, 2}, "RequestSignupCode"},
    {{2, 5}, "SendChangePassword"},
    {{2, 6}, "SendAccountCreate"},
    {{2, 6}, "SendAccountCreateWithoutCode"},
    {{3, 1}, "RequestCharacterCreate"},
    {{3, 4}, "ConfirmCharacterDelete"},
    {{3, 6}, "SendCharacterCreate"},
    {{3, 9}, "RequestCharacterDelete"},
    {{4, 1}, "SendLogin"},
    {{4, 2}, "SendPasswordResetCode"},
    {{4, 5}, "SendPasswordReset"},
    {{4, 6}, "RequestPasswordReset"},
    {{5, 1}, "SelectCharacter"},
    {{5, 5}, "RequestGameData"},
    {{5, 15}, "RequestGameData"},
    {{6, 8}, "SendWalk"},
    {{6, 16}, "SendWalkGhost"},
    {{6, 17}, "SendWalkNoWall"},
    {{7, 8}, "SendFace"},
    {{8, 1}, "SendChairSit"},
    {{8, 1}, "SendChairStand"},
    {{9, 21}, "SendEmote"},
    {{11, 10}, "SendAttack"},
    {{12, 1}, "SendSpellChant"},
    {{12, 30}, "SendSpellCastDirectional"},
    {{12, 31}, "SendSpellCastOnPlayer"},
    {{12, 31}, "SendSpellCastOnNpc"},
    {{12, 33}, "SendSpellCastGroup"},
    {{13, 6}, "SendCraftItem"},
    {{13, 11}, "SendBuyItem"},
    {{13, 12}, "SendSellItem"},
    {{13, 13}, "RequestShopOpen"},
    {{14, 10}, "SendUseItem"},
    {{14, 21}, "SendChooseTitle"},
    {{14, 24}, "SendDropItem"},
    {{14, 25}, "SendJunkItem"},
    {{14, 27}, "SendPickupItem"},
    {{16, 4}, "SendForgetSkill"},
    {{16, 7}, "SendTrainStat"},
    {{16, 7}, "SendTrainSkill"},
    {{16, 9}, "SendLearnSkill"},
    {{16, 13}, "RequestSkillMasterOpen"},
    {{16, 25}, "SendSkillReset"},
    {{17, 4}, "SendPrivateMessagesOn"},
    {{17, 8}, "SendPrivateMessagesOff"},
    {{17, 13}, "SendGlobalChatOpen"},
    {{17, 14}, "SendGlobalChatClose"},
    {{18, 1}, "SendGuildChat"},
    {{18, 13}, "SendPartyChat"},
    {{18, 15}, "SendGlobalChat"},
    {{18, 17}, "SendAdminChat"},
    {{18, 20}, "SendPrivateMessage"},
    {{18, 21}, "SendPublicChat"},
    {{18, 22}, "SendAnnouncement"},
    {{19, 2}, "AcceptWarp", false},
    {{19, 9}, "RequestMapFile", false},
    {{21, 10}, "SendPlayInstrument"},
    {{21, 13}, "RequestJukeboxOpen"},
    {{21, 15}, "SendJukeboxRequest"},
    {{22, 1}, "RequestOnlinePlayers"},
    {{22, 2}, "SendFindPlayer"},
    {{22, 18}, "RequestOnlineNames"},
    {{24, 1}, "RequestPartyJoin"},
    {{24, 1}, "RequestPartyInvite"},
    {{24, 2}, "AcceptPartyJoin"},
    {{24, 2}, "AcceptPartyInvite"},
    {{24, 4}, "RemovePartyMember", false},
    {{24, 9}, "RequestPartyList", false},
    {{25, 1}, "RequestRefresh"},
    {{27, 1}, "RequestUnknownPlayer", false},
    {{28, 1}, "RequestUnknownNpc", false},
    {{29, 1}, "RequestMissingEntities", false},
    {{30, 1}, "RequestPaperdoll"},
    {{30, 4}, "SendUnequipItem"},
    {{30, 7}, "SendEquipItem"},
    {{32, 1}, "RequestTrade"},
    {{32, 2}, "AcceptTrade"},
    {{32, 4}, "SendTradeRemoveItem"},
    {{32, 5}, "SendTradeAgree"},
    {{32, 5}, "SendTradeDisagree"},
    {{32, 7}, "SendTradeAddItem"},
    {{32, 14}, "SendTradeClose"},
    {{33, 7}, "SendChestAddItem"},
    {{33, 9}, "SendChestTakeItem"},
    {{33, 13}, "RequestChestOpen"},
    {{34, 13}, "SendOpenDoor"},
    {{35, 240}, "SendPingRequest"},
    {{36, 7}, "SendBankDeposit"},
    {{36, 9}, "SendBankWithdraw"},
    {{36, 13}, "RequestBankOpen"},
    {{37, 7}, "SendLockerAddItem"},
    {{37, 9}, "SendLockerTakeItem"},
    {{37, 11}, "SendBuyLockerUpgrade"},
    {{37, 13}, "RequestLockerOpen"},
    {{38, 11}, "SendBuyHairstyle"},
    {{38, 13}, "RequestBarberOpen"},
    {{39, 1}, "RequestGuildCreate"},
    {{39, 2}, "AcceptGuildInvite"},
    {{39, 4}, "LeaveGuild"},
    {{39, 5}, "SetGuildDescription"},
    {{39, 5}, "SetGuildRankNames"},
    {{39, 6}, "SendGuildCreate"},
    {{39, 8}, "RequestGuildJoin"},
    {{39, 9}, "RequestGuildDescription"},
    {{39, 9}, "RequestGuildRanks"},
    {{39, 9}, "RequestGuildBank"},
    {{39, 10}, "AcceptGuildJoinRequest"},
    {{39, 11}, "SendGuildDeposit"},
    {{39, 13}, "RequestGuildOpen"},
    {{39, 20}, "RequestGuildMemberList"},
    {{39, 21}, "RequestGuildInfo"},
    {{39, 25}, "DisbandGuild"},
    {{39, 28}, "RemoveGuildMember"},
    {{39, 29}, "SetGuildMemberRank"},
    {{39, 220}, "RequestGuildHousing"},
    {{41, 1}, "SendFloorSit"},
    {{41, 1}, "SendFloorStand"},
    {{43, 4}, "SendBoardDeletePost"},
    {{43, 6}, "SendBoardPost"},
    {{43, 9}, "RequestBoardPost"},
    {{43, 13}, "RequestBoardOpen"},
    {{46, 1}, "RequestWedding"},
    {{46, 2}, "AcceptWeddingRequest"},
    {{46, 10}, "ConfirmWeddingVow"},
    {{46, 13}, "RequestPriestOpen"},
    {{47, 1}, "SendLawMenuOption1Request"},
    {{47, 1}, "SendLawMenuOption2Request"},
    {{47, 13}, "RequestLawOpen"},
    {{48, 9}, "RequestItemInfo"},
    {{48, 9}, "RequestNpcInfo"},
    {{48, 20}, "SendHelpQuestion"},
    {{48, 21}, "SendReportPlayer"},
    {{49, 1}, "RequestInnSleep"},
    {{49, 2}, "ConfirmInnSleep"},
    {{49, 3}, "SendCitizenshipAnswers"},
    {{49, 4}, "SendGiveUpCitizenship"},
    {{49, 13}, "RequestInnOpen"},
    {{50, 2}, "SendQuestDialogOk"},
    {{50, 2}, "SendQuestDialogLink"},
    {{50, 4}, "CancelQuest"},
    {{50, 10}, "RequestQuestDialog"},
    {{50, 18}, "RequestQuestProgress"},
    {{50, 18}, "RequestQuestHistory"},
    {{50, 18}, "RequestQuestNpcMarkers"},
    {{51, 1}, "RequestBook"},
    {{249, 1}, "RequestNewCaptcha"},
    {{249, 3}, "SendCaptchaAnswer"},
};

// The name of a frame by its pair: the names of every row of the pair joined
// by "/" in table order (8/1 is "SendChairSit/SendChairStand"), or the empty
// text for a pair the client never sends.
inline std::string RequestName(PacketPair pair) {
    std::string name;
    for (const RequestRow& row : kRequestTable) {
        if (row.pair != pair) continue;
        if (!name.empty()) name += '/';
        name += row.name;
    }
    return name;
}

// True for the pairs whose payload holds a password (account creation, login,
// password change and reset): a log shows their names, never their bytes.
inline constexpr bool CarriesPassword(PacketPair pair) {
    const int family = pair.family;
    const int action = pair.action;
    return (family == 2 && (action == 5 || action == 6)) || (family == 4 && (action == 1 || action == 5));
}

}  // namespace morvane::net
