/*
 * Joins packet numbers to functions in one compile-time table, with a single comparison as its
 * only logic. A packet's family and action select a row, and the row's handler takes the
 * processor, the pair and the payload, the parameters that the handler classes declare. Because
 * the pair is handed over too, a function that serves several rows can tell which packet it was
 * called for. The table holds no state and cannot change while the program runs. Each row takes
 * the address of a member function, so a row for a new handler class also needs that class's
 * header among the includes.
 */
#pragma once
// Every server packet the client acts on: one row a (family, action) pair,
// with the name its log lines and tests use and the function that handles
// it. A pair that is not here is ignored without reply or log.
//
// A row whose handler is still null is listed but does nothing yet: the
// packet is dropped as an unlisted one is. Handlers live in dispatch/, one
// file a theme (account replies, world entry, movement, combat, items,
// chat, windows ...); a row is switched on by pointing it at its function.
// Pairs that share a handler point at the same function.
//
// Sorted by family, then action.

#include <string_view>

#include "dispatch/AccountReplies.h"
#include "dispatch/BankReplies.h"
#include "dispatch/BoardReplies.h"
#include "dispatch/CaptchaReplies.h"
#include "dispatch/ChatReplies.h"
#include "dispatch/BookReplies.h"
#include "dispatch/EquipmentReplies.h"
#include "dispatch/FileDownloads.h"
#include "dispatch/GuildReplies.h"
#include "dispatch/HandledPairList.h"
#include "dispatch/ItemReplies.h"
#include "dispatch/LevelAndStats.h"
#include "dispatch/InnReplies.h"
#include "dispatch/LockerReplies.h"
#include "dispatch/MusicReplies.h"
#include "dispatch/NpcReplies.h"
#include "dispatch/OnlineLists.h"
#include "dispatch/OtherPlayers.h"
#include "dispatch/PacketHandler.h"
#include "dispatch/PartyReplies.h"
#include "dispatch/PingReplies.h"
#include "dispatch/PlayerCombat.h"
#include "dispatch/PriestReplies.h"
#include "dispatch/ProgressionReplies.h"
#include "dispatch/QuestReplies.h"
#include "dispatch/ServerMessages.h"
#include "dispatch/ShopReplies.h"
#include "dispatch/SkillHits.h"
#include "dispatch/SkillReplies.h"
#include "dispatch/SpellEffects.h"
#include "dispatch/StaffReplies.h"
#include "dispatch/TradeReplies.h"
#include "dispatch/WarpReplies.h"
#include "dispatch/WorldEntry.h"

// An aggregate without constructors, which lets a row be written as {{family, action}, name,
// handler}. The values are matched to the fields by position, so reordering the fields would break
// the rows below. A further field belongs at the end and needs a default, as handler has, so that
// the rows already written still compile. Its type also has to work in constant expressions, since
// the table is constexpr.
struct HandledPair {
    // The key of the row. An action has no meaning without its family: 3 is AccountReply in family
    // 2, NpcHitByAttack in family 26 and GuildReply in family 39, so both numbers have to be
    // compared. The action can also be kEveryAction, in which case the family alone decides; see
    // TakesWholeFamily.
    morvane::net::PacketPair pair;
    // A label and not a key, because names repeat: 22/240, 22/241 and 22/242 are all PlayerNotice.
    // It need not match the function either: OwnPlayerUnfrozen (6/13) and OwnPlayerFrozen (6/14)
    // both lead to OwnPlayerFreeze. The view does not own its characters. That works for string
    // literals, which last as long as the program; a view of a temporary string would be left
    // dangling.
    std::string_view name;
    // The default lets a row stop after its name, as in {{1, 9}, "SomeName"}, and still compile.
    // Code that calls through this field therefore has to test it for null first, as a call
    // through a null function pointer is undefined behaviour. Handlers are static members because
    // no object is at hand to call them on, and their parameter types have to match PacketHandler
    // or the row does not compile.
    PacketHandler handler = nullptr;

    // True for a row such as {200, kEveryAction} and false for one such as {12, 8}. A search has
    // to ask this as well as compare the pairs: by plain comparison a packet 200/7 would not match
    // its row, as 7 is not the kEveryAction value. The handler of such a row is reached with many
    // different actions, so it has to get the actual one from the pair it is given.
    constexpr bool TakesWholeFamily() const { return pair.action == kEveryAction; }
};

// Inline, so the source files that include this header share one array, whose length follows from
// its rows. The pairs rise strictly, so none occurs twice; a new 39/10 would go between 39/9 and
// 39/11. Some functions serve several rows: DataFilePart takes 5/241 to 5/244, and Sit takes
// actions 3 and 8 of both the chair family 8 and the floor family 41. Family 200 has just its
// kEveryAction row; with an exact row beside it, one packet would match two rows and the search
// order would decide.
inline constexpr HandledPair kHandledPairs[] = {
    {{1, 8}, "ConnectionPing", &AccountReplies::ConnectionPing},
    {{2, 2}, "SignupCodeReply", &AccountReplies::SignupCodeReply},
    {{2, 3}, "AccountReply", &AccountReplies::AccountReply},
    {{2, 220}, "AccountFormSettings", &AccountReplies::AccountFormSettings},
    {{3, 3}, "CharacterReply", &AccountReplies::CharacterReply},
    {{3, 8}, "CharacterDeleteQuestion", &AccountReplies::CharacterDeleteQuestion},
    {{4, 2}, "RecoveryCodeReply", &AccountReplies::RecoveryCodeReply},
    {{4, 3}, "LoginReply", &AccountReplies::LoginReply},
    {{4, 5}, "NewPasswordReply", &AccountReplies::NewPasswordReply},
    {{4, 6}, "RecoveryRequestReply", &AccountReplies::RecoveryRequestReply},
    {{4, 9}, "RecoveryAccountNameReply", &AccountReplies::RecoveryAccountNameReply},
    {{4, 220}, "LoginFormSettings", &AccountReplies::LoginFormSettings},
    {{5, 3}, "WorldEntryReply", &WorldEntry::WorldEntryReply},
    {{5, 240}, "MapFile", &FileDownloads::MapFile},
    {{5, 241}, "ItemFilePart", &FileDownloads::DataFilePart},
    {{5, 242}, "NpcFilePart", &FileDownloads::DataFilePart},
    {{5, 243}, "SkillFilePart", &FileDownloads::DataFilePart},
    {{5, 244}, "ClassFilePart", &FileDownloads::DataFilePart},
    {{6, 3}, "NearbyEntityCheck", &OtherPlayers::NearbyEntityCheck},
    {{6, 8}, "PlayerStep", &OtherPlayers::PlayerStep},
    {{6, 13}, "OwnPlayerUnfrozen", &OtherPlayers::OwnPlayerFreeze},
    {{6, 14}, "OwnPlayerFrozen", &OtherPlayers::OwnPlayerFreeze},
    {{7, 8}, "PlayerTurn", &OtherPlayers::PlayerTurn},
    {{8, 3}, "OwnChairSit", &OtherPlayers::Sit},
    {{8, 4}, "PlayerChairStand", &OtherPlayers::StandUp},
    {{8, 8}, "PlayerChairSit", &OtherPlayers::Sit},
    {{8, 14}, "OwnChairStand", &OtherPlayers::StandUp},
    {{9, 8}, "PlayerEmote", &OtherPlayers::PlayerEmote},
    {{11, 8}, "PlayerAttack", &PlayerCombat::PlayerAttack},
    {{11, 250}, "AttackNotice", &PlayerCombat::StatusNotice},
    {{12, 1}, "PlayerSpellChant", &PlayerCombat::PlayerSpellChant},
    {{12, 3}, "OwnCastResult", &PlayerCombat::OwnCastResult},
    {{12, 8}, "PlayerCastPose", &PlayerCombat::PlayerCastPose},
    {{12, 30}, "OwnSpellOnPlayer", &PlayerCombat::OwnSpellOnPlayer},
    {{12, 31}, "PlayerSpellOnPlayer", &PlayerCombat::PlayerSpellOnPlayer},
    {{12, 33}, "GroupSpell", &PlayerCombat::GroupSpell},
    {{12, 250}, "SpellNotice", &PlayerCombat::StatusNotice},
    {{13, 6}, "ItemCrafted", &ShopReplies::ItemCrafted},
    {{13, 11}, "ItemBought", &ShopReplies::ItemBought},
    {{13, 12}, "ItemSold", &ShopReplies::ItemSold},
    {{13, 13}, "ShopOpen", &ShopReplies::ShopOpen},
    {{14, 2}, "LevelUpFlash", &ItemReplies::LevelUpFlash},
    {{14, 3}, "ItemUsed", &ItemReplies::ItemUsed},
    {{14, 4}, "GroundItemGone", &ItemReplies::GroundItemGone},
    {{14, 5}, "ItemGone", &ItemReplies::ItemGone},
    {{14, 7}, "ProtectedGroundItem", &ItemReplies::ProtectedGroundItem},
    {{14, 16}, "ProtectedItemNotice", &ItemReplies::ProtectedItemNotice},
    {{14, 24}, "ItemDropped", &ItemReplies::ItemDropped},
    {{14, 25}, "ItemJunked", &ItemReplies::ItemJunked},
    {{14, 26}, "ItemGained", &ItemReplies::ItemGained},
    {{14, 27}, "ItemPickedUp", &ItemReplies::ItemPickedUp},
    {{14, 28}, "ItemAmountChanged", &ItemReplies::ItemAmountChanged},
    {{14, 220}, "ItemEffectDescriptions", &ItemReplies::ItemEffectDescriptions},
    {{16, 2}, "SkillLevel", &SkillReplies::SkillLevel},
    {{16, 3}, "SkillMasterResult", &SkillReplies::SkillMasterResult},
    {{16, 4}, "SkillForgotten", &SkillReplies::SkillForgotten},
    {{16, 8}, "StatPointSpent", &SkillReplies::StatPointSpent},
    {{16, 9}, "SkillLearned", &SkillReplies::SkillLearned},
    {{16, 13}, "SkillMasterOpen", &SkillReplies::SkillMasterOpen},
    {{16, 25}, "SkillsReset", &SkillReplies::SkillsReset},
    {{18, 1}, "GuildChat", &ChatReplies::GuildChat},
    {{18, 3}, "PrivateTabClosing", &ChatReplies::PrivateTabClosing},
    {{18, 5}, "StaffNotice", &ChatReplies::StaffNotice},
    {{18, 8}, "PlayerSpeech", &ChatReplies::PlayerSpeech},
    {{18, 13}, "PartyChat", &ChatReplies::PartyChat},
    {{18, 15}, "GlobalChat", &ChatReplies::GlobalChat},
    {{18, 16}, "ChatLockNotice", &ChatReplies::ChatLockNotice},
    {{18, 17}, "StaffChat", &ChatReplies::StaffChat},
    {{18, 18}, "GlobalBacklog", &ChatReplies::GlobalBacklog},
    {{18, 20}, "PrivateMessage", &ChatReplies::PrivateMessage},
    {{18, 22}, "AnnouncementChat", &ChatReplies::AnnouncementChat},
    {{18, 23}, "ServerNotice", &ChatReplies::ServerNotice},
    {{18, 250}, "StaffBroadcast", &ChatReplies::StaffBroadcast},
    {{19, 1}, "WarpRequest", &WarpReplies::WarpRequest},
    {{19, 5}, "WarpDone", &WarpReplies::WarpDone},
    {{19, 6}, "MapChangedInPlace", &FileDownloads::MapChangedInPlace},
    {{19, 8}, "WarpMapFile", &FileDownloads::WarpMapFile},
    {{21, 3}, "JukeboxBusy", &MusicReplies::JukeboxBusy},
    {{21, 5}, "SongBought", &MusicReplies::SongBought},
    {{21, 8}, "MapMusic", &MusicReplies::MapMusic},
    {{21, 10}, "JukeboxSongStart", &MusicReplies::JukeboxSongStart},
    {{21, 13}, "JukeboxOpen", &MusicReplies::JukeboxOpen},
    {{21, 15}, "PlayerNote", &MusicReplies::PlayerNote},
    {{22, 3}, "OnlineNames", &OnlineLists::OnlineNames},
    {{22, 4}, "PlayerRemoved", &OnlineLists::PlayerRemoved},
    {{22, 5}, "EntitiesInView", &OnlineLists::EntitiesInView},
    {{22, 18}, "OnlinePlayers", &OnlineLists::OnlinePlayers},
    {{22, 240}, "PlayerNotice", &OnlineLists::PlayerNotice},
    {{22, 241}, "PlayerNotice", &OnlineLists::PlayerNotice},
    {{22, 242}, "PlayerNotice", &OnlineLists::PlayerNotice},
    {{23, 3}, "HitBetweenPlayers", &PlayerCombat::HitBetweenPlayers},
    {{23, 4}, "PlayerLeavesView", &PlayerCombat::PlayerLeavesView},
    {{23, 5}, "AppearanceChange", &PlayerCombat::AppearanceChange},
    {{23, 8}, "OwnTitle", &PlayerCombat::OwnTitle},
    {{23, 17}, "PlayerAttackSpell", &PlayerCombat::PlayerAttackSpell},
    {{24, 1}, "PartyRequest", &PartyReplies::PartyRequest},
    {{24, 3}, "PartyRequestNotice", &PartyReplies::PartyRequestNotice},
    {{24, 4}, "PartyMemberLeft", &PartyReplies::PartyMemberLeft},
    {{24, 5}, "PartyMemberHealth", &PartyReplies::PartyMemberHealth},
    {{24, 6}, "PartyList", &PartyReplies::PartyList},
    {{24, 7}, "PartyMemberJoined", &PartyReplies::PartyMemberJoined},
    {{24, 14}, "PartyEmptied", &PartyReplies::PartyEmptied},
    {{24, 18}, "PartyListQuiet", &PartyReplies::PartyListQuiet},
    {{24, 33}, "PartyExperience", &PartyReplies::PartyExperience},
    {{25, 3}, "Refresh", &WarpReplies::Refresh},
    {{26, 2}, "NpcKilledByAttack", &NpcReplies::NpcKilledByAttack},
    {{26, 3}, "NpcHitByAttack", &NpcReplies::NpcHitByAttack},
    {{26, 5}, "NpcsInView", &NpcReplies::NpcsInView},
    {{26, 8}, "NpcActions", &NpcReplies::NpcActions},
    {{26, 16}, "NpcKilledByAttack", &NpcReplies::NpcKilledByAttack},
    {{26, 25}, "NpcsOfIdDie", &NpcReplies::NpcsOfIdDie},
    {{26, 34}, "NpcSpeech", &NpcReplies::NpcSpeech},
    {{29, 3}, "NearbyRefresh", &WarpReplies::NearbyRefresh},
    {{30, 3}, "Paperdoll", &EquipmentReplies::Paperdoll},
    {{30, 4}, "ItemUnequipped", &EquipmentReplies::ItemUnequipped},
    {{30, 5}, "ItemEquipped", &EquipmentReplies::ItemEquipped},
    {{30, 16}, "OwnBadge", &EquipmentReplies::OwnBadge},
    {{30, 35}, "ItemEquipped", &EquipmentReplies::ItemEquipped},
    {{30, 220}, "HairHidingHats", &EquipmentReplies::HairHidingHats},
    {{30, 240}, "ClassChange", &EquipmentReplies::ClassChange},
    {{31, 5}, "CellEffects", &SpellEffects::CellEffects},
    {{31, 8}, "PlayerEffects", &SpellEffects::PlayerEffects},
    {{31, 10}, "GroundShake", &SpellEffects::GroundShake},
    {{31, 16}, "OwnLoss", &SpellEffects::OwnLoss},
    {{31, 17}, "PlayerDamage", &SpellEffects::PlayerDamage},
    {{31, 21}, "SpikeTraps", &SpellEffects::SpikeTraps},
    {{31, 31}, "AreaDamage", &SpellEffects::AreaDamage},
    {{32, 1}, "TradeRequest", &TradeReplies::TradeRequest},
    {{32, 3}, "TradeOffers", &TradeReplies::TradeOffers},
    {{32, 5}, "TraderAgreement", &TradeReplies::TraderAgreement},
    {{32, 10}, "TradeDone", &TradeReplies::TradeDone},
    {{32, 13}, "TradeOpen", &TradeReplies::TradeOpen},
    {{32, 14}, "TradeClosed", &TradeReplies::TradeClosed},
    {{32, 16}, "OwnTradeAgreement", &TradeReplies::OwnTradeAgreement},
    {{32, 17}, "TradeOffers", &TradeReplies::TradeOffers},
    {{33, 3}, "ChestItemPut", &LockerReplies::ChestItemPut},
    {{33, 5}, "ChestContents", &LockerReplies::ChestContents},
    {{33, 13}, "ChestOpen", &LockerReplies::ChestOpen},
    {{33, 14}, "ChestLocked", &LockerReplies::ChestLocked},
    {{33, 16}, "ChestNotice", &LockerReplies::ChestNotice},
    {{33, 27}, "ChestItemTaken", &LockerReplies::ChestItemTaken},
    {{34, 13}, "DoorOpened", &OnlineLists::DoorOpened},
    {{34, 14}, "DoorLocked", &OnlineLists::DoorLocked},
    {{35, 2}, "InformationWindow", &StaffReplies::InformationWindow},
    {{35, 13}, "Notice", &StaffReplies::Notice},
    {{35, 14}, "Warning", &StaffReplies::Warning},
    {{35, 241}, "PingReply", &PingReplies::PingReply},
    {{36, 3}, "BankTransfer", &BankReplies::BankTransfer},
    {{36, 13}, "BankOpen", &BankReplies::BankOpen},
    {{37, 3}, "LockerItemPut", &LockerReplies::LockerItemPut},
    {{37, 11}, "LockerUpgradeBought", &LockerReplies::LockerUpgradeBought},
    {{37, 13}, "LockerOpen", &LockerReplies::LockerOpen},
    {{37, 16}, "LockerFull", &LockerReplies::LockerFull},
    {{37, 27}, "LockerItemTaken", &LockerReplies::LockerItemTaken},
    {{37, 220}, "LockerStackLimit", &LockerReplies::LockerStackLimit},
    {{38, 5}, "HairstyleBought", &BankReplies::HairstyleBought},
    {{38, 13}, "BarberOpen", &BankReplies::BarberOpen},
    {{39, 1}, "GuildInvitation", &GuildReplies::GuildInvitation},
    {{39, 2}, "GuildRankChange", &GuildReplies::GuildRankChange},
    {{39, 3}, "GuildReply", &GuildReplies::GuildReply},
    {{39, 5}, "GuildAccepted", &GuildReplies::GuildAccepted},
    {{39, 6}, "GuildCreated", &GuildReplies::GuildCreated},
    {{39, 9}, "GuildDescriptionPage", &GuildReplies::GuildDescriptionPage},
    {{39, 11}, "GuildDepositDone", &GuildReplies::GuildDepositDone},
    {{39, 12}, "GuildBankPage", &GuildReplies::GuildBankPage},
    {{39, 13}, "GuildMasterOpen", &GuildReplies::GuildMasterOpen},
    {{39, 20}, "GuildMemberList", &GuildReplies::GuildMemberList},
    {{39, 21}, "GuildInformationPage", &GuildReplies::GuildInformationPage},
    {{39, 28}, "GuildLeft", &GuildReplies::GuildLeft},
    {{39, 29}, "GuildRankNamesForm", &GuildReplies::GuildRankNamesForm},
    {{40, 8}, "GameSound", &OtherPlayers::GameSound},
    {{41, 3}, "OwnFloorSit", &OtherPlayers::Sit},
    {{41, 4}, "PlayerFloorStand", &OtherPlayers::StandUp},
    {{41, 8}, "PlayerFloorSit", &OtherPlayers::Sit},
    {{41, 14}, "OwnFloorStand", &OtherPlayers::StandUp},
    {{42, 3}, "ExperienceAndLevel", &LevelAndStats::ExperienceAndLevel},
    {{42, 5}, "PlayerRecovery", &LevelAndStats::PlayerRecovery},
    {{42, 8}, "OwnRecovery", &LevelAndStats::OwnRecovery},
    {{42, 18}, "OwnStats", &LevelAndStats::OwnStats},
    {{42, 33}, "OwnPointsAndMaxima", &LevelAndStats::OwnPointsAndMaxima},
    {{43, 8}, "BoardPostBody", &BoardReplies::BoardPostBody},
    {{43, 13}, "BoardOpen", &BoardReplies::BoardOpen},
    {{44, 2}, "NpcKilledBySpell", &SkillHits::NpcKilledBySpell},
    {{44, 3}, "NpcHitBySpell", &SkillHits::NpcHitBySpell},
    {{44, 16}, "NpcKilledBySpell", &SkillHits::NpcKilledBySpell},
    {{45, 2}, "PrizeAnnouncement", &ServerMessages::PrizeAnnouncement},
    {{45, 10}, "CountdownNotice", &ServerMessages::CountdownNotice},
    {{45, 16}, "PlayerActionNotice", &ServerMessages::PlayerActionNotice},
    {{45, 24}, "FixedNotice", &ServerMessages::FixedNotice},
    {{46, 1}, "WeddingRequest", &PriestReplies::WeddingRequest},
    {{46, 3}, "PriestReply", &PriestReplies::PriestReply},
    {{46, 13}, "PriestOpen", &PriestReplies::PriestOpen},
    {{47, 3}, "LawOfficeReply", &InnReplies::LawOfficeReply},
    {{47, 13}, "LawOfficeOpen", &InnReplies::LawOfficeOpen},
    {{48, 2}, "InformationPage", &StaffReplies::InformationPage},
    {{48, 3}, "HelpRequest", &StaffReplies::HelpRequest},
    {{48, 4}, "HidePlayer", &StaffReplies::HidePlayer},
    {{48, 5}, "UnhidePlayer", &StaffReplies::UnhidePlayer},
    {{48, 6}, "TextPage", &StaffReplies::TextPage},
    {{48, 7}, "TextPageRows", &StaffReplies::TextPageRows},
    {{48, 18}, "PlayerItems", &StaffReplies::PlayerItems},
    {{48, 20}, "PlayerStatistics", &StaffReplies::PlayerStatistics},
    {{48, 220}, "PlayerTranslucent", &StaffReplies::PlayerTranslucent},
    {{49, 1}, "InnNightPrice", &InnReplies::InnNightPrice},
    {{49, 2}, "InnSlept", &InnReplies::InnSlept},
    {{49, 3}, "CitizenshipAnswers", &InnReplies::CitizenshipAnswers},
    {{49, 4}, "CitizenshipGivenUp", &InnReplies::CitizenshipGivenUp},
    {{49, 13}, "InnKeeperOpen", &InnReplies::InnKeeperOpen},
    {{50, 4}, "QuestListRefresh", &QuestReplies::QuestListRefresh},
    {{50, 18}, "QuestReply", &QuestReplies::QuestReply},
    {{50, 21}, "NpcSaysLines", &QuestReplies::NpcSaysLines},
    {{50, 34}, "QuestDialog", &QuestReplies::QuestDialog},
    {{51, 3}, "Book", &BookReplies::Book},
    {{52, 240}, "BossHealth", &ProgressionReplies::BossHealth},
    {{53, 3}, "OwnProgression", &ProgressionReplies::OwnProgression},
    {{53, 8}, "PlayerLevel", &ProgressionReplies::PlayerLevel},
    {{53, 16}, "ExperienceBySource", &ProgressionReplies::ExperienceBySource},
    {{53, 18}, "DisplayNumbers", &ProgressionReplies::DisplayNumbers},
    {{53, 220}, "ProgressionSwitch", &ProgressionReplies::ProgressionSwitch},
    {{200, kEveryAction}, "MorvaneShowOthersTp", &ProgressionReplies::OthersBars},
    {{249, 5}, "CaptchaNewAnswer", &CaptchaReplies::CaptchaNewAnswer},
    {{249, 13}, "CaptchaOpen", &CaptchaReplies::CaptchaOpen},
    {{249, 14}, "CaptchaSolved", &CaptchaReplies::CaptchaSolved},
};
