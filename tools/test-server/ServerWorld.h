#pragma once
// The test server's small world: accounts (created with a signup code,
// logged into, recovered with a code, their passwords changed) and up to
// three characters an account (created, deleted, listed), answered the way
// the client's menus expect, and the way into the demo world: the entry
// reply, the downloads of the map and data files from the server's own
// copies, the character placed in the town with a few others around, and
// a warp to the wood a while later. Around the character the world lives:
// on a timer, other players walk their rounds, turn, emote, come into view
// and leave it, and NPCs stand, walk and speak; a training dummy takes the
// character's blows and fire bolts, hits back and, killed, brings
// experience, a level and points to spend on stats and spells. The client
// is told of those within its view's reach, and again when they come back
// into it; what the character has made of itself (level, points, stats,
// what it carries and wears, where it stands) is kept in the store and
// taken up at the next entry. It works on requests already taken off the
// wire, so it can be driven without a socket, and on a clock it is told.
// The codes a player would get by mail go to the server's log instead;
// passwords go nowhere but into the store's hashes.

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GameFiles.h"
#include "WorldStore.h"
#include "net/PacketPair.h"

namespace testserver {

struct WorldReply {
    morvane::net::PacketPair pair;
    std::string payload;
};

struct WorldAnswer {
    std::vector<WorldReply> replies;
    // Log lines of the world, without the "world " before them.
    std::vector<std::string> notes;
};

class ServerWorld {
public:
    // The reply wait the account form is told, in seconds: the client's
    // least, so that account creation in a test takes no longer than needed.
    static constexpr int kAccountReplySeconds = 10;
    static constexpr int kSignupCodeLength = 7;
    // The demo world: the map entered and where, the map the warp leads to
    // and where it puts the character. They match the synthetic folder's
    // town and wood.
    static constexpr int kEntryMap = 1;
    static constexpr int kEntryX = 10;
    static constexpr int kEntryY = 10;
    static constexpr int kWarpMap = 2;
    static constexpr int kWarpX = 7;
    static constexpr int kWarpY = 11;
    // The automatic warp to the wood is off unless asked for: it would end
    // a newcomer's walk through the town.
    static constexpr int kDefaultWarpAfterMs = 0;
    // The living world's pace: one step of its script this often, the first
    // one a step after entering.
    static constexpr int kDefaultDemoStepMs = 1500;
    static constexpr int kDemoCycle = 8;
    // The guard and the merchant call out in the first cycle and then only
    // every this many cycles (two minutes at the default pace): oftener,
    // their lines push everything else out of the chat.
    static constexpr int kSpeechCycles = 10;
    // Longer than the client's view takes to scroll one step (four steps of
    // 120 ms), with room for a slow build.
    static constexpr std::int64_t kViewScrollMs = 1000;
    // Who lives in the town: a walker on a round of four cells, a player who
    // turns and emotes, a traveller who comes into view and leaves again, a
    // guard who stands and speaks, a merchant who walks and speaks; in the
    // wood a wolf that paces.
    static constexpr int kWalkerId = 2001;
    static constexpr int kEmoterId = 2002;
    static constexpr int kTravellerId = 2003;
    static constexpr int kGuardIndex = 1;
    static constexpr int kMerchantIndex = 2;
    static constexpr int kWolfIndex = 1;
    struct Cell {
        int x;
        int y;
    };
    static constexpr Cell kWalkerRound[4] = {{12, 9}, {13, 9}, {13, 8}, {12, 8}};
    static constexpr Cell kEmoterCell{8, 10};
    static constexpr Cell kTravellerCell{7, 12};
    static constexpr Cell kGuardCell{9, 8};
    // The merchant paces between his cell and the one east of it, off the
    // old woman's cell south of him: on her cell one of the two hid the
    // other.
    static constexpr Cell kMerchantCells[2] = {{13, 11}, {14, 11}};
    static constexpr Cell kWolfCells[2] = {{9, 6}, {10, 6}};
    // The ground items: bread by the walker's round, coins by the emoter.
    static constexpr Cell kBreadCell{11, 11};
    static constexpr Cell kGoldCell{8, 12};
    // The training dummy east of the entry cell: it takes the character's
    // attacks and spells and hits back, never to the death; killed, it
    // drops bread, gives experience and stands again at the next step.
    static constexpr int kDummyIndex = 3;
    static constexpr int kDummyNpc = 4;
    static constexpr Cell kDummyCell{11, 10};
    static constexpr int kDummyFacingEntry = 1;  // west, towards the entry cell
    static constexpr int kTowardsDummy = 3;      // east, from the entry cell
    static constexpr int kDummyHp = 20;
    static constexpr int kAttackDamage = 4;
    static constexpr int kSpellDamage = 7;
    static constexpr int kDummyHitsBack = 1;
    static constexpr int kDummyExp = 60;
    // The banker south-west of the entry, who keeps the character's gold.
    static constexpr int kBankerIndex = 4;
    static constexpr int kBankerNpc = 5;
    static constexpr Cell kBankerCell{9, 12};
    static constexpr int kBankDialog = 88;
    // The open chest and the character's locker, east of the way south.
    static constexpr Cell kOpenChestCell{15, 13};
    static constexpr Cell kLockerCell{14, 14};
    // The character's start and its growth: each level wants this much
    // more experience than the last did, and brings stat and skill points.
    static constexpr int kStartHp = 10;
    static constexpr int kStartMp = 10;
    static constexpr int kStartSp = 10;
    // Enough to pay every service of the town once: the barber, the stone
    // skin, the ballad and the lute, a night at the inn and a song.
    static constexpr int kStartGold = 120;
    static constexpr int kExpPerLevel = 50;
    // One stat point a level: the status panel's raise press spends a lone
    // point at once, where more would first ask how many.
    static constexpr int kStatPointsPerLevel = 1;
    static constexpr int kSkillPointsPerLevel = 1;
    static constexpr int kHpPerLevel = 5;
    static constexpr int kMpPerLevel = 3;
    // The spells known on entering, as in the spell data set: the fire
    // bolt is the one that strikes NPCs.
    static constexpr int kHealSpell = 1;
    static constexpr int kFireBoltSpell = 2;
    static constexpr int kFireBoltMana = 6;
    // The heal, aimed at the own character: its mana and what it restores,
    // as in the spell data set.
    static constexpr int kHealMana = 4;
    static constexpr int kHealAmount = 10;
    // Spent mana comes back this much this often, all of it within a
    // minute or so.
    static constexpr int kManaRegenMs = 3000;
    static constexpr int kManaRegen = 1;
    static constexpr int kMaxWeight = 40;
    // What the server knows of the two maps to judge a step by: their
    // sizes (walls all round), the cells blocked inside, the town's door in
    // its west wall and the cell of the warp to the wood.
    static constexpr int kTownSize = 19;
    static constexpr int kWoodSize = 14;
    static constexpr Cell kTownBlocked[] = {
        {6, 6},   // crate
        {14, 6},  // crate
        {12, 14},  // locked chest
        {9, 16},   // the short wall south of the start
        {10, 16},
        {11, 16},
        {14, 9},  // the notice board
        {15, 13},  // the open chest
        {14, 14},  // the locker
        {4, 8},    // the jukebox
        {15, 12},  // the two houses
        {16, 12},
        {7, 16},  // the hut
    };
    static constexpr Cell kWoodBlocked[] = {{3, 4}, {5, 4}, {9, 4}, {11, 4}};
    static constexpr Cell kTownDoor{0, 10};
    static constexpr Cell kTownWarpCell{10, 2};
    // The wood's way back, a step west and one south of the arrival, leads
    // to the town's start.
    static constexpr Cell kWoodWarpCell{6, 12};
    // How far from a ground item the character may stand to pick it up.
    static constexpr int kPickupReach = 2;
    // Items the character drops get uids from here on, apart from the kills' drops.
    static constexpr int kFirstDroppedUid = 40000;
    static constexpr int kHealingPotion = 6;
    // Armour is made for one gender: a character of gender 1 starts with
    // the men's leather armour instead of the women's, or it could not wear it.
    static constexpr int kWomensArmour = 4;
    static constexpr int kMensArmour = 13;
    static constexpr int kMaleGender = 1;
    static constexpr int kPotionHeals = 30;
    // The mana potion the merchant crafts gives back this much mana, as
    // the item data has it: more than a character of the town holds.
    static constexpr int kManaPotion = 7;
    static constexpr int kPotionMana = 20;
    // The scripted player: always online a few cells west of the entry, it
    // takes every trade request and puts its gold up against whatever the
    // character offers, agreeing as soon as the character offers anything,
    // and it takes a party invitation or a request to join its party.
    static constexpr int kScriptedPlayerId = 2004;
    static constexpr Cell kScriptedPlayerCell{6, 10};
    static constexpr char kScriptedPlayerName[] = "Brannoc";
    static constexpr int kScriptedPlayerLevel = 5;
    static constexpr int kScriptedTradeGold = 30;
    // The lines of the scripted player's book.
    static constexpr const char* kScriptedBookEntries[] = {"Crossed the river ford", "Traded at every stall",
                                                           "Danced at the harvest fair"};
    // The quest giver south-east of the entry: a two-page dialog offers the lost
    // ring, taken with the first answer; the ring lies in the wood, beside
    // the arrival, and the next talk with it in the bag finishes the quest.
    static constexpr int kQuestGiverIndex = 9;
    static constexpr Cell kQuestGiverCell{13, 12};
    static constexpr int kRingQuest = 1;
    static constexpr int kRingQuestReward = 20;  // gold
    static constexpr int kQuestTakeLink = 1, kQuestLaterLink = 2, kQuestFinishLink = 3;
    static constexpr int kRingItem = 12;
    static constexpr int kRingUid = 3;
    static constexpr Cell kRingCell{8, 12};
    // The guild master north-west of the entry, off every walk, and the one
    // guild a character can look up there by its tag.
    static constexpr int kGuildMasterIndex = 10;
    static constexpr int kGuildMasterNpc = 7;
    static constexpr Cell kGuildMasterCell{7, 8};
    static constexpr int kGuildDialog = 61;
    static constexpr char kGuildTag[] = "WAY";
    static constexpr char kGuildName[] = "Wayfarers";
    struct GuildMember {
        int rank;
        const char* name;
        const char* rankName;
    };
    static constexpr GuildMember kGuildMembers[] = {
        {1, "Haldor", "Pathfinder"}, {2, "Isolde", "Scout"}, {9, "Tamsin", "Wanderer"}};
    // The town's service folk, each on a cell of its own off the walks:
    // the innkeeper and the law clerk north-west, the skill master north-east,
    // the priest and the barber east of the entry; the jukebox stands west.
    static constexpr int kInnkeeperIndex = 11;
    static constexpr int kInnkeeperNpc = 8;
    static constexpr Cell kInnkeeperCell{7, 6};
    static constexpr int kSkillMasterIndex = 12;
    static constexpr int kSkillMasterNpc = 9;
    static constexpr Cell kSkillMasterCell{12, 6};
    // What the skill master teaches: the stone skin for gold, and the two
    // spells the character knows from the start, which its window leaves out.
    static constexpr int kSkillDialog = 83;
    static constexpr int kStoneSkinSpell = 3;
    struct SkillOffer {
        int skill, level, classId, cost;
    };
    static constexpr SkillOffer kSkillOffers[] = {
        {kStoneSkinSpell, 1, 0, 20},
        {1, 1, 0, 10},  // the heal
        {2, 1, 0, 15},  // the fire bolt
    };
    // The minstrel south-west of the square teaches the ballad, a bard spell that
    // opens the note grid while the merchant's lute is worn; it opens the
    // same window as the skill master, under a dialog of its own.
    static constexpr int kMinstrelIndex = 16;
    static constexpr int kMinstrelNpc = 13;
    static constexpr Cell kMinstrelCell{5, 13};
    static constexpr int kMinstrelDialog = 86;
    static constexpr int kBalladSpell = 4;
    static constexpr SkillOffer kMinstrelOffers[] = {
        {kBalladSpell, 1, 0, 10},
    };
    // The lute the merchant sells: worn in the weapon slot, it is the
    // instrument whose notes the server hears.
    static constexpr int kLuteItem = 11;
    static constexpr int kLuteInstrument = 1;
    static constexpr int kLutePrice = 10;
    static constexpr int kPriestIndex = 13;
    static constexpr int kPriestNpc = 10;
    static constexpr Cell kPriestCell{16, 8};
    static constexpr int kBarberIndex = 14;
    static constexpr int kBarberNpc = 11;
    static constexpr Cell kBarberCell{17, 11};
    static constexpr int kLawClerkIndex = 15;
    static constexpr int kLawClerkNpc = 12;
    static constexpr Cell kLawClerkCell{8, 6};
    static constexpr Cell kJukeboxCell{4, 8};
    // The jukebox plays a requested song for this long and takes no other
    // request meanwhile; a song costs the price in gold.
    static constexpr int kJukeboxId = 1;
    static constexpr int kJukeboxSongMs = 16000;
    static constexpr int kJukeboxPrice = 25;
    static constexpr int kJukeboxSongs = 20;
    // The priest's offer carries this number; the wedding requests and the
    // vow name it.
    static constexpr int kPriestRequest = 4711;
    // The picture document the demo hands over when asked aloud.
    static constexpr int kTownMapItem = 10;
    static constexpr char kTownMapWords[] = "may I see the town map";
    // The inn: its dialog, the session its requests carry, a night's price;
    // the law office's dialog.
    static constexpr int kInnDialog = 61;
    static constexpr int kInnSession = 77;
    static constexpr int kInnNightPrice = 15;
    static constexpr int kLawDialog = 62;
    // The barber's offer: its dialog id, the styles it shows and what a
    // haircut costs (a base and a price per level).
    static constexpr int kBarberDialog = 77;
    static constexpr int kBarberLastStyle = 20;
    static constexpr int kHaircutBase = 10;
    static constexpr int kHaircutPerLevel = 2;

    // The graphics the body sheets draw for what a player wears.
    struct WornLooks {
        int armor = 0;
        int shield = 0;
        int weapon = 0;
    };

    explicit ServerWorld(WorldStore& store);

    // Every mailed code is this one from now on, so that a scripted run
    // can type it; an empty text goes back to random codes.
    void SetFixedCode(std::string code) { fixedCode_ = std::move(code); }
    // The copies the downloads are served from; without any, the entry
    // reply names files nobody has and their requests are refused.
    void SetGameFiles(GameFiles files) { files_ = std::move(files); }
    // The id the acceptance gave the client: the own character's.
    void SetPlayerId(int id) { playerId_ = id; }
    // How long after entering the game the warp comes; 0 never.
    void SetWarpAfterMs(int ms) { warpAfterMs_ = ms; }
    // How often the living world takes a step; 0 keeps it still.
    void SetDemoStepMs(int ms) { demoStepMs_ = ms; }
    // A new connection: nobody is logged in and no step is pending.
    void Connect();
    WorldAnswer Handle(morvane::net::PacketPair pair, std::string_view payload);
    // The clock moved on to `nowMs`: whatever falls due is answered now.
    WorldAnswer Tick(std::int64_t nowMs);
    // The character of this connection has entered the game.
    bool InGame() const { return session_.inGame; }

private:
    struct Session {
        int id = 0;
        std::string checkedAccount;  // the free name of the last account-name check
        std::string account;         // logged in
        std::string recovering;      // the account of the recovery in progress
        int pendingDelete = 0;
        // The way into the world: selected, then in the game.
        int characterId = 0;
        int entryId = 0;
        bool entering = false;
        bool inGame = false;
        std::int64_t enteredAtMs = 0;
        int mapId = 0;
        // The automatic warp, sent once a connection; the warp sent and not
        // yet done, and the map and cell it leads to.
        bool warpSent = false;
        int warpId = 0;
        int warpMap = 0;
        Cell warpTo{0, 0};
        // The living world's script: the steps taken since entering, when
        // the next is due, and where its movers stand now.
        int demoStep = 0;
        int demoCycles = 0;  // whole cycles of the script since entering
        std::int64_t nextDemoAtMs = 0;
        int walkerAt = 0;    // in the walker's round
        int merchantAt = 0;  // of the merchant's two cells
        int wolfAt = 0;
        bool travellerInView = false;
        // What the client was last told stands within its reach, by kind
        // and id: only these are moved, and anything else that comes into
        // reach is sent.
        std::set<std::pair<int, int>> shown;
        // The fight and the character's growth, for this connection.
        int dummyHp = kDummyHp;
        int hp = kStartHp;
        int mp = kStartMp;
        std::int64_t nextManaAtMs = -1;  // when spent mana next comes back; -1 none is spent
        int level = 1;
        int exp = 0;
        int statPoints = 0;
        int skillPoints = 0;
        int stats[6] = {1, 1, 1, 1, 1, 1};
        int spellLevels[2] = {1, 1};  // the heal and the fire bolt
        // Each kill drops its bread under a uid of its own, after the three
        // items the world starts with, so that an earlier drop not picked up
        // is not overwritten.
        int lastDropUid = kRingUid;
        // The own character, as the server last accepted it, and the cell
        // its last step left with the time of that step: the client's view
        // is still scrolling from there a while after the step.
        Cell at{0, 0};
        Cell cameFrom{0, 0};
        std::int64_t steppedAtMs = std::numeric_limits<std::int64_t>::min() / 2;
        bool doorOpen = false;
        bool breadTaken = false;
        bool goldTaken = false;
        bool ringTaken = false;
        // What the character carries (item id to amount), and what it has
        // dropped on the town's ground, by uid, to pick up again.
        std::map<int, int> carried = {{1, kStartGold}, {2, 2}, {3, 1}, {kWomensArmour, 1}, {6, 3}};
        int bankGold = 100;  // kept by the banker
        // What the open chest and the locker hold (item id to amount).
        std::map<int, int> chest = {{9, 1}};
        std::map<int, int> locker = {{7, 1}};
        struct Dropped {
            int uid, item, amount;
            Cell at;
        };
        std::vector<Dropped> dropped;
        int lastDroppedUid = kFirstDroppedUid - 1;
        bool crierHeard = false;  // the town crier's notice, once a connection
        // What the character wears: the weapon, the armour and the shield.
        int worn[3] = {0, 0, 0};
        // The trade with the scripted player: open, the character's offer
        // (item id to amount) and who has agreed to it; and the party the
        // two are in.
        bool trading = false;
        std::map<int, int> tradeOffer;
        bool tradeAgreed = false;
        bool scriptedAgreed = false;
        bool inScriptedParty = false;
        bool ownLeadsScriptedParty = false;
        // The lost ring: 0 not taken, 1 taken, 2 finished.
        int ringQuest = 0;
        bool stoneSkinKnown = false;  // learned from the skill master
        bool balladKnown = false;     // learned from the minstrel
        // The jukebox's song: when it ends (0 none played yet).
        std::int64_t songEndsAtMs = 0;
        // The captcha the character was last asked, 0 for none open.
        int captchaId = 0;
        std::string captchaAnswer;
    };
    struct Place {
        int mapId;
        int x;
        int y;
    };

    void Greet(WorldAnswer& answer);
    void CheckAccountName(std::string_view payload, WorldAnswer& answer);
    void SendSignupCode(std::string_view payload, WorldAnswer& answer);
    void CreateAccount(std::string_view payload, WorldAnswer& answer);
    void ChangePassword(std::string_view payload, WorldAnswer& answer);
    void Login(std::string_view payload, WorldAnswer& answer);
    void SendRecoveryCode(std::string_view payload, WorldAnswer& answer);
    void CheckRecoveryCode(std::string_view payload, WorldAnswer& answer);
    void ResetPassword(std::string_view payload, WorldAnswer& answer);
    void OpenCharacterForm(std::string_view payload, WorldAnswer& answer);
    void CreateCharacter(std::string_view payload, WorldAnswer& answer);
    void AskCharacterDelete(std::string_view payload, WorldAnswer& answer);
    void DeleteCharacter(std::string_view payload, WorldAnswer& answer);
    void SelectCharacter(std::string_view payload, WorldAnswer& answer);
    void SendGameFile(std::string_view payload, WorldAnswer& answer);
    void EnterGame(std::string_view payload, WorldAnswer& answer);
    void SendWarpMap(std::string_view payload, WorldAnswer& answer);
    void FinishWarp(std::string_view payload, WorldAnswer& answer);
    void StartWarp(WorldAnswer& answer, const Place& to);
    bool IsPendingWarp(std::string_view payload) const;
    void DemoStep(WorldAnswer& answer);
    void DemoTownStep(int k, WorldAnswer& answer);
    void DemoWoodStep(WorldAnswer& answer);
    void Attack(std::string_view payload, WorldAnswer& answer);
    void CastOnNpc(std::string_view payload, WorldAnswer& answer);
    void CastOnPlayer(std::string_view payload, WorldAnswer& answer);
    void RegenerateMana(WorldAnswer& answer);
    void Train(std::string_view payload, WorldAnswer& answer);
    bool CanFightDummy(WorldAnswer& answer, const char* what);
    void DummyHitsBack(WorldAnswer& answer);
    // Experience for a kill; true when it brought a new level.
    bool GainExperience(int amount);
    std::string LevelFields() const;
    std::string DummyDrop();
    int MaxHp() const { return kStartHp + (session_.level - 1) * kHpPerLevel; }
    int MaxMp() const { return kStartMp + (session_.level - 1) * kMpPerLevel; }
    void Walk(std::string_view payload, WorldAnswer& answer);
    // Talk: the town's players answer what the character says aloud, a
    // player whispered to whispers back, and the first words bring the
    // town crier's notice.
    void HearPublicChat(std::string_view payload, WorldAnswer& answer);
    void HearWhisper(std::string_view payload, WorldAnswer& answer);
    // Saying "captcha" in the town asks for a captcha challenge; a right
    // answer earns experience and closes the window.
    void OfferCaptcha(WorldAnswer& answer);
    void AnswerCaptcha(std::string_view payload, WorldAnswer& answer);
    void ReplaceCaptcha(std::string_view payload, WorldAnswer& answer);
    void OpenDoor(std::string_view payload, WorldAnswer& answer);
    void PickUp(std::string_view payload, WorldAnswer& answer);
    void UseItem(std::string_view payload, WorldAnswer& answer);
    void DropItem(std::string_view payload, WorldAnswer& answer);
    void RequestPaperdoll(std::string_view payload, WorldAnswer& answer);
    void EquipItem(std::string_view payload, WorldAnswer& answer);
    void UnequipItem(std::string_view payload, WorldAnswer& answer);
    std::string EquipmentLook() const;
    WornLooks OwnWornLooks() const;
    static WornLooks WornLooksOf(int weapon, int armor, int shield);
    // The character's kept progress: taken up on choosing it, written back
    // while it plays.
    void TakeUpProgress(const WorldProgress& kept, WorldAnswer& answer);
    WorldProgress Progress() const;
    static std::map<int, int> SpellsOf(const Session& session);
    void KeepProgress(WorldAnswer& answer);
    std::string StatBlock() const;
    // The damage range, then the status panel's rows 4, 6 and 5.
    std::string PanelValues() const;
    // The merchant's shop: its offers, and buying and selling at it.
    void OpenShop(std::string_view payload, WorldAnswer& answer);
    void BuyItem(std::string_view payload, WorldAnswer& answer);
    void SellItem(std::string_view payload, WorldAnswer& answer);
    // The innkeeper: the window, the price of a night, the night paid for
    // (gold taken, the character healed), the citizenship questions.
    void OpenInn(std::string_view payload, WorldAnswer& answer);
    void PriceInnNight(std::string_view payload, WorldAnswer& answer);
    void SleepAtInn(std::string_view payload, WorldAnswer& answer);
    void AnswerCitizenship(std::string_view payload, WorldAnswer& answer);
    void GiveUpCitizenship(std::string_view payload, WorldAnswer& answer);
    // The law clerk: the window and its name requests.
    void OpenLawOffice(std::string_view payload, WorldAnswer& answer);
    void LawOfficeRequest(std::string_view payload, WorldAnswer& answer);
    // The banker's bank: its gold, and gold paid in and taken out.
    void OpenBank(std::string_view payload, WorldAnswer& answer);
    void BankDeposit(std::string_view payload, WorldAnswer& answer);
    void BankWithdraw(std::string_view payload, WorldAnswer& answer);
    // The jukebox west of the square: its window, a paid song, and the
    // notes the character plays on an instrument.
    void OpenJukebox(std::string_view payload, WorldAnswer& answer);
    void RequestSong(std::string_view payload, WorldAnswer& answer);
    void HearInstrument(std::string_view payload, WorldAnswer& answer);
    // The open chest and the locker: opened from beside, items put and taken.
    void OpenChest(std::string_view payload, WorldAnswer& answer);
    void PutInChest(std::string_view payload, WorldAnswer& answer);
    void TakeFromChest(std::string_view payload, WorldAnswer& answer);
    void OpenLocker(std::string_view payload, WorldAnswer& answer);
    void PutInLocker(std::string_view payload, WorldAnswer& answer);
    void TakeFromLocker(std::string_view payload, WorldAnswer& answer);
    bool BesideStore(std::string_view payload, std::size_t size, Cell store) const;
    // The barber: the offer on a click, and a haircut for gold.
    void OpenBarber(std::string_view payload, WorldAnswer& answer);
    void BuyHaircut(std::string_view payload, WorldAnswer& answer);
    int HaircutPrice() const { return kHaircutBase + kHaircutPerLevel * session_.level; }
    // The guild master's window and the guild's pages: its information and
    // its member list, asked for by tag.
    void OpenGuild(std::string_view payload, WorldAnswer& answer);
    void SendGuildInfo(std::string_view payload, WorldAnswer& answer);
    void SendGuildMembers(std::string_view payload, WorldAnswer& answer);
    // The skill master's and the minstrel's window, and a skill learned there.
    void OpenSkillMaster(std::string_view payload, WorldAnswer& answer);
    void LearnSkill(std::string_view payload, WorldAnswer& answer);
    // Whether the character knows a spell: the two it starts with, and those
    // it has learned since.
    bool KnowsSpell(int spell) const;
    // The priest: his offer, a wedding with a player of the town, which he
    // marries after the vow, and a refusal for any other name.
    void OpenPriest(std::string_view payload, WorldAnswer& answer);
    void AskWedding(std::string_view payload, WorldAnswer& answer);
    void TakeWeddingVow(std::string_view payload, WorldAnswer& answer);
    // The statistics window's and the ping command's pings, echoed.
    void AnswerPing(std::string_view payload, WorldAnswer& answer);
    // The town map, handed over when the character asks for it aloud.
    bool GiveTownMap(std::string_view payload, WorldAnswer& answer);
    struct ShopOffer {
        int item, buyPrice, sellPrice, limit;
    };
    static constexpr int kShopDialog = 77;
    // Potions to buy, by the piece or several at once; bread and healing
    // potions taken back.
    static constexpr ShopOffer kShopOffers[] = {
        {6, 5, 2, 10},  // healing potion
        {7, 8, 0, 1},   // mana potion
        {2, 0, 1, 5},   // bread
        {kLuteItem, kLutePrice, 0, 1},
    };
    static const ShopOffer* FindOffer(int item);
    // The merchant crafts too: a recipe's parts taken, its item given.
    void CraftItem(std::string_view payload, WorldAnswer& answer);
    struct CraftRecipe {
        int item;
        int parts[4][2];  // item and amount; unused pairs are 0
    };
    static constexpr CraftRecipe kCraftRecipes[] = {
        {7, {{2, 2}, {6, 1}, {0, 0}, {0, 0}}},  // a mana potion of two breads and a healing potion
    };
    static std::string RecipeRecords();
    // The quest giver: its dialog, the answers to it, the character's quest
    // list and history, and giving a quest up.
    void OpenQuestDialog(std::string_view payload, WorldAnswer& answer);
    void AnswerQuestDialog(std::string_view payload, WorldAnswer& answer);
    void SendQuestProgress(std::string_view payload, WorldAnswer& answer);
    void CancelQuest(std::string_view payload, WorldAnswer& answer);
    std::string QuestList() const;
    void SendQuestDialog(WorldAnswer& answer, const std::string& records) const;
    // The town's notice board (board 0): two posts to start with, and each
    // one the character writes after them.
    void OpenBoard(std::string_view payload, WorldAnswer& answer);
    void SendBoardBody(std::string_view payload, WorldAnswer& answer);
    void TakeBoardPost(std::string_view payload, WorldAnswer& answer);
    // The extra sections of an item's or an NPC's information page.
    void SendInformation(std::string_view payload, WorldAnswer& answer);
    struct BoardPost {
        int id;
        std::string author, subject, body;
    };
    static constexpr int kTownBoard = 0;
    std::vector<BoardPost> boardPosts_ = {
        {11, "Gerrit", "Wolves in the wood", "Three of them, by the path. Go armed."},
        {12, "Mirela", "Selling bread", "Fresh every morning at the square."},
    };
    int lastBoardPost_ = 12;
    bool PickUpDropped(int uid, WorldAnswer& answer);
    std::string InventoryRecords() const;
    // What the carried items weigh together, as the item data gives each.
    int CarriedWeight() const;
    bool CarriesRing() const;
    void Refresh(std::string_view payload, WorldAnswer& answer);
    void SendRefresh(WorldAnswer& answer);
    bool Walkable(Cell cell) const;
    // The scripted player's answers: trade requests and the trade's steps,
    // and the party requests.
    void RequestScriptedTrade(std::string_view payload, WorldAnswer& answer);
    void AddTradeItem(std::string_view payload, WorldAnswer& answer);
    void RemoveTradeItem(std::string_view payload, WorldAnswer& answer);
    void AgreeTrade(std::string_view payload, WorldAnswer& answer);
    void CloseTrade(std::string_view payload, WorldAnswer& answer);
    void RequestScriptedParty(std::string_view payload, WorldAnswer& answer);
    // Who is online, the list the party panel asks for, and a member's
    // removal from the party with the scripted player.
    void SendOnlinePlayers(std::string_view payload, WorldAnswer& answer);
    void SendPartyList(std::string_view payload, WorldAnswer& answer);
    void RemoveFromParty(std::string_view payload, WorldAnswer& answer);
    bool CanTrade(WorldAnswer& answer, const char* what);
    std::string TradeOffers() const;
    void SendTradeOffers(WorldAnswer& answer);
    void FinishTrade(WorldAnswer& answer);
    // The scripted player's book, the only one the town keeps.
    void RequestBook(std::string_view payload, WorldAnswer& answer);

    int NewSessionId();
    std::string NewCode();
    bool Save(WorldAnswer& answer);
    WorldAccount* LoggedIn();
    std::string CharacterList(const WorldAccount& account) const;
    std::string EntryHeader(WorldAnswer& answer) const;
    std::string WelcomePayload(const WorldCharacter& character) const;
    std::string EnterPayload(const WorldCharacter& character);
    // The eight news items sent at game entry; empty ones are sent as empty texts.
    static std::vector<std::string> NewsItems();
    // Someone or something on the map and its part of a nearby list.
    static constexpr int kPlayerEntity = 0;
    static constexpr int kNpcEntity = 1;
    static constexpr int kItemEntity = 2;
    struct Presence {
        int kind;
        int id;  // player id, NPC map index or ground item uid
        Cell at;
        std::string text;
    };
    std::vector<Presence> Present(const WorldCharacter& character, const Place& place) const;
    static bool InReach(int kind, Cell at, Cell centre);
    bool Shown(int kind, int id) const;
    static std::string EntitiesPayload(const std::vector<const Presence*>& listed);
    std::string NearbyEntities(const WorldCharacter& character, const Place& place);
    void FollowReach(WorldAnswer& answer);
    void AnswerUnknownPlayer(std::string_view payload, WorldAnswer& answer);
    void AnswerUnknownNpc(std::string_view payload, WorldAnswer& answer);
    void SendAgain(int kind, int id, WorldAnswer& answer);
    const WorldCharacter* EnteredCharacter();

    WorldStore& store_;
    Session session_;
    int lastSessionId_ = 99;
    std::mt19937 random_;
    std::string fixedCode_;
    GameFiles files_;
    int playerId_ = 1000;
    int warpAfterMs_ = kDefaultWarpAfterMs;
    int demoStepMs_ = kDefaultDemoStepMs;
    std::int64_t nowMs_ = 0;
    int lastWarpId_ = 0;
    // Codes outlive a connection, as mail would.
    std::map<std::string, std::string, std::less<>> signupCodes_;
    std::map<std::string, std::string, std::less<>> recoveryCodes_;
};

}  // namespace testserver
