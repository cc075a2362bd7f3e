/*
 * Keeps the records of the characters in view, the creation preview, the select-screen slots and a
 * separate barber preview, and advances the listed ones by one step per Animate call. Start calls
 * leave request flags and targets in a record; Animate picks a request up once the sheet part it
 * waits for is marked in partReady, then moves the cell and counts frames. Changes raise a
 * record's redraw flag, which ConsumeRedraw collects and clears. Each record holds heap-allocated
 * sheets and possibly a balloon, which must be freed before the record leaves the list, as Erase
 * and Clear do.
 */
#include "world/Players.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "net/Client.h"
#include "windows/SocialController.h"
#include "world/Balloon.h"
#include "world/GfxController.h"
#include "world/MagicMapper.h"
#include "world/MapController.h"
#include "world/PlayerResources.h"
#include "world/Saturated.h"
#include "world/SoundMapper.h"
#include "world/ViewProjection.h"
#include "world/WeaponMapper.h"

namespace {

constexpr int kSeatedOnChair = 1;
constexpr int kSeatedOnFloor = 2;
// An arrivalEffect of 2 on a character that is not hidden queues spell effect 3; AnimateEffect
// picks it up on the first tick.
constexpr int kArrivalEffectSign = 2;
constexpr int kArrivalSpellEffect = 3;

// Where the three select-screen slots stand, top to bottom.
constexpr int kSlotX = 390;
// The slots are 124 pixels apart. The array takes its length from kCharacterSlotCount, so raising
// that count without adding values here would put the extra slots at y 0.
constexpr int kSlotY[kCharacterSlotCount] = {71, 195, 319};

}  // namespace

Players::Player::Player(int id, System::AnsiString name, int x, int y, int gender, int skin, int hairStyle,
                        int hairColour)
    : name(std::move(name)),
      id(id),
      x(x),
      y(y),
      skin(skin),
      hairStyle(hairStyle),
      hairColour(hairColour),
      gender(gender) {}

// Setting the pointer to null makes a second call harmless, because delete on null does nothing.
void Players::Player::FreeResources() {
    delete resources;
    resources = nullptr;
}

// Resets the shown flag and the timer along with the pointer, so that AnimateOne does not go on
// counting down for a balloon that is gone.
void Players::Player::CloseBalloon() {
    delete balloon;
    balloon = nullptr;
    balloonShown = false;
    balloonTimer = 0;
    redraw = true;
}

// Going through unsigned char keeps values above 127 positive where plain char is signed.
Players::Players(char preloadGraphics) : preloadGraphics(static_cast<unsigned char>(preloadGraphics)) {}

// Destroying the list alone would not delete the sheets and balloons its records point to, so
// Clear runs first.
Players::~Players() { Clear(); }

// Only stores the point and passes it on to moves. Which character is under the mouse is worked
// out in HoverPass on the next Animate.
void Players::SetMousePosition(int x, int y) {
    mouseX = x;
    mouseY = y;
    moves.Hear(x, y);
}

// The barber preview lives outside the list and needs its own removal; the listed records give up
// their heap objects before the list is emptied.
void Players::Clear() {
    RemoveBarberPreview();
    for (Player& p : list) {
        p.FreeResources();
        p.CloseBalloon();
    }
    list.clear();
}

// The unnamed parameters are accepted but not used. The new record goes to its sorted place at
// once, so pointers obtained from Find before this call must not be kept.
void Players::AddPlayer(int id, System::AnsiString name, System::AnsiString, int positionExtra, int x, int y,
                        int direction, int, System::AnsiString guildTag, int, int gender, int hairStyle, int hairColour,
                        int skin, int, int, int, int, int boots, int, int, int, int armour, int, int hat, int shield,
                        int weapon, int sitState, int hidden, int arrivalEffect) {
    // A repeated id leaves the existing record exactly as it was; none of the new values are
    // merged into it.
    if (HasPlayer(id)) return;
    // Gender and skin arrive as the server has them; only the setters clamp.
    Player p(id, std::move(name), x, y, gender, skin, hairStyle, hairColour);
    p.sheetsDirty = true;
    p.drawGroup = 0;
    p.positionExtra = positionExtra;
    p.direction = direction;
    p.guildTag = std::move(guildTag);
    p.boots = boots;
    p.armour = armour;
    p.hat = hat;
    p.shield = shield;
    p.weapon = weapon;
    p.seatedOnChair = sitState == kSeatedOnChair;
    p.seatedOnFloor = sitState == kSeatedOnFloor;
    p.invisible = hidden == 1;
    // -1 means nothing is pending. With hidden 0 and arrivalEffect 2 this becomes 3; with hidden 1
    // it stays -1 whatever arrivalEffect holds.
    p.pendingEffect = hidden == 0 && arrivalEffect == kArrivalEffectSign ? kArrivalSpellEffect : -1;
    // Allocated after the duplicate check, so the early return cannot leak it. From here on Erase
    // or Clear has to free it.
    p.resources = new PlayerResources;
    list.push_back(std::move(p));
    SortByPosition();
}

void Players::SortByPosition() {
    // Stable, so players on one cell keep the order they came in.
    if (list.size() < 2) return;
    // Orders by y, then x, so (5, 2) comes before (1, 3). The unsigned comparison puts negative
    // coordinates last: -1 counts as 4294967295. The strict less-than is what std::stable_sort
    // requires.
    std::stable_sort(list.begin(), list.end(), [](const Player& a, const Player& b) {
        const auto ay = static_cast<uint32_t>(a.y), by = static_cast<uint32_t>(b.y);
        return ay < by || (ay == by && static_cast<uint32_t>(a.x) < static_cast<uint32_t>(b.x));
    });
}

// The index must be in range. Later records move down by one, so a caller that is looping must
// look at the same index again, and pointers from Find are no longer usable.
void Players::Erase(size_t index) {
    list[index].FreeResources();
    list[index].CloseBalloon();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

// Takes out the record with this id, if there is one. A dying character is left alone here;
// RemoveExpiredPlayers erases it once its death timer has run down.
void Players::RemovePlayer(int id) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id) continue;
        // A dying player stays until its death has played out.
        if (list[i].dead && list[i].deathTimer > 0) return;
        // An open menu that belongs to this character is closed while the record still exists.
        // Each pointer on the way is tested because any of them may be null.
        if (MainForm != nullptr) {
            AnimationController* animation = MainForm->AnimationController;
            if (animation != nullptr && animation->game != nullptr && animation->game->playerMenuOpen &&
                animation->game->playerMenuPlayer == id)
                animation->game->ClosePlayerMenu();
        }
        Erase(i);
        // An erased record can no longer report a redraw through ConsumeRedraw, so the viewport is
        // asked to repaint instead.
        if (MainForm != nullptr) MainForm->viewportRedraw = 1;
        return;
    }
}

// Goes through the whole list even after a hit, since stopping early would leave later flags set
// and cause another redraw next time. The barber preview is not in the list, so its flag is not
// seen here.
bool Players::ConsumeRedraw() {
    bool any = false;
    for (Player& p : list) {
        any = any || p.redraw;
        p.redraw = false;
    }
    return any;
}

// Starts with gender 0, skin 0, hair style 1 and hair colour 0. It is appended without sorting and
// takes its sorted place the next time SortByPosition runs.
void Players::AddPreviewPlayer(int x, int y) {
    if (HasPlayer(kPreviewPlayerId)) return;
    Player p(kPreviewPlayerId, "template", x, y, 0, 0, 1, 0);
    p.sheetsDirty = true;
    p.drawGroup = 1;
    p.resources = new PlayerResources;
    list.push_back(std::move(p));
}

void Players::RemovePreviewPlayer() { RemovePlayer(kPreviewPlayerId); }

// Because it is held apart from the list, this record is not found by id and is not animated,
// hovered or expired. An unknown fromId still makes a preview, with gender, skin and hair at 0.
void Players::AddBarberPreview(int fromId) {
    if (barberPreview_ != nullptr) return;
    const Player* from = Find(fromId);
    auto p = std::make_unique<Player>(0, "", 0, 0, 0, 0, 0, 0);
    if (from != nullptr) {
        p->gender = from->gender;
        p->skin = from->skin;
        p->hairStyle = from->hairStyle;
        p->hairColour = from->hairColour;
        p->armour = from->armour;
        p->weapon = from->weapon;
        p->shield = from->shield;
        p->boots = from->boots;
    }
    p->drawGroup = 1;
    p->sheetsDirty = true;
    p->resources = new PlayerResources;
    barberPreview_ = std::move(p);
}

void Players::RemoveBarberPreview() {
    if (barberPreview_ == nullptr) return;
    barberPreview_->FreeResources();
    barberPreview_->CloseBalloon();
    barberPreview_.reset();
}

// Clearing partReady as well as marking the sheets keeps parts drawn with the previous hair from
// counting as finished.
void Players::SetBarberPreviewHair(int style, int colour) {
    if (barberPreview_ == nullptr) return;
    barberPreview_->hairStyle = style;
    barberPreview_->hairColour = colour;
    barberPreview_->sheetsDirty = true;
    for (bool& ready : barberPreview_->partReady) ready = false;
}

void Players::SetBarberPreviewDirection(int direction) {
    if (barberPreview_ == nullptr) return;
    // Both views are composed already; turning only picks the other one.
    barberPreview_->direction = direction;
    barberPreview_->redraw = true;
}

// Safe to repeat: a slot that is already in the list keeps its contents, and only absent ones are
// added.
void Players::AddCharacterSlots() {
    for (int slot = 0; slot < kCharacterSlotCount; ++slot) {
        const int id = kFirstCharacterSlotId + slot;
        if (HasPlayer(id)) continue;
        // An empty slot has nothing to compose until the list reader fills it.
        Player p(id, "", kSlotX, kSlotY[slot], 0, 0, 0, 0);
        p.drawGroup = 2;
        p.resources = new PlayerResources;
        list.push_back(std::move(p));
    }
}

void Players::SetPreviewPosition(int x, int y) {
    if (Player* p = Find(kPreviewPlayerId)) {
        p->x = x;
        p->y = y;
    }
}

// Like its neighbours for skin and hair, stores the value and nothing more. The sheets are not
// marked here; ReloadGraphics is what marks them and resets the part flags.
void Players::SetPreviewGender(int value) {
    if (Player* p = Find(kPreviewPlayerId)) p->gender = value;
}

void Players::SetPreviewSkin(int value) {
    if (Player* p = Find(kPreviewPlayerId)) p->skin = value;
}

void Players::SetPreviewHairStyle(int value) {
    if (Player* p = Find(kPreviewPlayerId)) p->hairStyle = value;
}

void Players::SetPreviewHairColor(int value) {
    if (Player* p = Find(kPreviewPlayerId)) p->hairColour = value;
}

// Returns a separate record, so changes made to it do not reach the list. An unknown id gives a
// default-constructed one.
Players::Player Players::GetPlayerById(int id) const {
    const Player* p = Find(id);
    return p != nullptr ? *p : Player();
}

System::AnsiString Players::GetName(int id) const {
    const Player* p = Find(id);
    return p != nullptr ? p->name : System::AnsiString();
}

// Searches by characterId, not by the id that Find uses. The first match in list order wins, and
// no match gives an empty name.
System::AnsiString Players::GetNameByCharacterId(int characterId) const {
    for (const Player& p : list)
        if (p.characterId == characterId) return p.name;
    return {};
}

// An unknown id reads as 0, which cannot be told from a stored 0: GetX gives 0 both for a missing
// character and for one in column 0. HasPlayer tells the two apart.
#define MORVANE_PLAYER_GETTER(Name, field)  \
    int Players::Name(int id) const {       \
        const Player* p = Find(id);         \
        return p != nullptr ? p->field : 0; \
    }
MORVANE_PLAYER_GETTER(GetX, x)
MORVANE_PLAYER_GETTER(GetY, y)
MORVANE_PLAYER_GETTER(GetDirection, direction)
MORVANE_PLAYER_GETTER(GetGender, gender)
MORVANE_PLAYER_GETTER(GetSkin, skin)
MORVANE_PLAYER_GETTER(GetHairStyle, hairStyle)
MORVANE_PLAYER_GETTER(GetHairColor, hairColour)
MORVANE_PLAYER_GETTER(GetCharacterId, characterId)
MORVANE_PLAYER_GETTER(GetDrawGroup, drawGroup)
MORVANE_PLAYER_GETTER(GetBoots, boots)
MORVANE_PLAYER_GETTER(GetArmor, armour)
MORVANE_PLAYER_GETTER(GetShield, shield)
MORVANE_PLAYER_GETTER(GetWeapon, weapon)
MORVANE_PLAYER_GETTER(GetPositionExtra, positionExtra)
#undef MORVANE_PLAYER_GETTER

#define MORVANE_PLAYER_STATE(Name, test) \
    bool Players::Name(int id) const {   \
        const Player* p = Find(id);      \
        return p != nullptr && (test);   \
    }
MORVANE_PLAYER_STATE(IsWalking, p->walking)
MORVANE_PLAYER_STATE(IsAttacking, p->attacking || p->attackRequested)
MORVANE_PLAYER_STATE(IsCasting, p->casting || p->castRequested)
MORVANE_PLAYER_STATE(IsEmoting, p->emoting || p->emoteRequested)
MORVANE_PLAYER_STATE(IsEffectPlaying, p->effectPlaying || p->effectStarting)
MORVANE_PLAYER_STATE(IsSittingOnChair, p->seatedOnChair || p->chairSitRequested)
MORVANE_PLAYER_STATE(IsSittingOnFloor, p->seatedOnFloor || p->floorSitRequested)
MORVANE_PLAYER_STATE(HasBalloon, p->balloonShown)
#undef MORVANE_PLAYER_STATE

int Players::FindPlayerAt(int x, int y) const {
    // If several characters share the cell, the first in list order is returned.
    for (const Player& p : list)
        if (p.x == x && p.y == y) return p.id;
    return -1;
}

bool Players::HasPlayerAt(int x, int y) const {
    // Not through FindPlayerAt: a server id may itself be -1.
    for (const Player& p : list)
        if (p.x == x && p.y == y) return true;
    return false;
}

bool Players::HasVisiblePlayerAt(int x, int y) const {
    for (const Player& p : list)
        if (p.x == x && p.y == y) return !p.invisible;
    return false;
}

void Players::SetName(int id, System::AnsiString name) {
    if (Player* p = Find(id)) p->name = std::move(name);
}

void Players::SetGender(int id, int value) {
    // Folds any number into the two values: 2 becomes 1, and 0 or -3 becomes 0.
    // GetAnimatedPosition uses the field as a pixel offset of 0 or 1.
    if (Player* p = Find(id)) p->gender = value > 0 ? 1 : 0;
}

void Players::SetSkin(int id, int value) {
    // The top is capped at 11, so 15 becomes 11; anything up to 11 is stored as given.
    if (Player* p = Find(id)) p->skin = value > 11 ? 11 : value;
}

// The Type argument matters for badgeLevel, a short, which keeps the low 16 bits: 70000 would be
// stored as 4464. An unknown id is ignored, and the sheets are not marked for composing.
#define MORVANE_PLAYER_SETTER(Name, field, Type)                       \
    void Players::Name(int id, int value) {                            \
        if (Player* p = Find(id)) p->field = static_cast<Type>(value); \
    }
MORVANE_PLAYER_SETTER(SetHairStyle, hairStyle, int)
MORVANE_PLAYER_SETTER(SetHairColor, hairColour, int)
MORVANE_PLAYER_SETTER(SetBoots, boots, int)
MORVANE_PLAYER_SETTER(SetArmor, armour, int)
MORVANE_PLAYER_SETTER(SetHat, hat, int)
MORVANE_PLAYER_SETTER(SetShield, shield, int)
MORVANE_PLAYER_SETTER(SetWeapon, weapon, int)
MORVANE_PLAYER_SETTER(SetBadgeLevel, badgeLevel, short)
MORVANE_PLAYER_SETTER(SetDisplayNumber, displayNumber, int)
MORVANE_PLAYER_SETTER(SetCharacterId, characterId, int)
MORVANE_PLAYER_SETTER(SetDrawGroup, drawGroup, int)
#undef MORVANE_PLAYER_SETTER

void Players::ReloadGraphics(int id) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->sheetsDirty = true;
    // With the flags down, new requests to walk, sit, attack, cast or emote wait in the record
    // until the part they need is ready again.
    for (bool& ready : p->partReady) ready = false;
}

void Players::SetDirection(int id, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    if (p->textLabelBlinks) p->textLabelShown = false;
    p->direction = direction;
    // Turning ends sitting at once, without a stand-up request and without changing the cell.
    p->seatedOnChair = false;
    p->seatedOnFloor = false;
    p->redraw = true;
}

// Starts an effect over from its first frame, replacing one that is still playing. The range check
// comes before any use of effect, as it is then passed to the MagicMapper lookups.
void Players::StartEffect(int id, int effect) {
    Player* p = Find(id);
    if (p == nullptr || effect < 0 || effect >= MagicMapper::kEffects) return;
    // Starting and playing are separate states so that AnimateEffect can play the sound once, on
    // the tick that switches from one to the other.
    p->effectStarting = true;
    p->effectPlaying = false;
    p->effect = effect;
    p->effectFrame = 0;
    for (int layer = 0; layer < MagicMapper::kLayers; ++layer)
        p->effectLayers[layer] = MagicMapper::HasLayer(effect, layer);
    // An effect of 6 frames gets a last frame of 4. AnimateEffect lets the counter run one past
    // this value before wrapping, which accounts for the 2.
    p->effectLastFrame = MagicMapper::GetFrameCount(effect) - 2;
    p->effectLoopsLeft = MagicMapper::GetLoopCount(effect);
}

void Players::HideTextLabel(int id) {
    for (Player& p : list)
        if (p.id == id) p.textLabelShown = false;
}

// The pointer leads into the list itself. Adding, erasing or sorting can make it dangle or point
// to another character, so use it at once and do not store it.
Players::Player* Players::Find(int id) {
    for (Player& p : list)
        if (p.id == id) return &p;
    return nullptr;
}

const Players::Player* Players::Find(int id) const {
    for (const Player& p : list)
        if (p.id == id) return &p;
    return nullptr;
}

void Players::SetStaffTranslucency(int id, bool on) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->staffTranslucent = on;
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// Does not hide at once: AnimateOne counts the timer from 9 and sets invisible on the ninth tick.
void Players::HidePlayer(int id) {
    if (Player* p = Find(id)) {
        p->hiding = true;
        p->hideTimer = 9;
    }
}

// A timer of 1 runs out on the next tick, so coming back is immediate where hiding takes nine
// ticks.
void Players::UnhidePlayer(int id) {
    if (Player* p = Find(id)) {
        p->unhiding = true;
        p->unhideTimer = 1;
    }
}

// The timer reaches 0 on the ninth Animate call. Until then RemovePlayer refuses to erase the
// record; afterwards RemoveExpiredPlayers does it.
void Players::KillPlayer(int id) {
    if (Player* p = Find(id)) {
        p->dead = true;
        p->deathTimer = 9;
    }
}

namespace {

// Labels that do not blink stay up when the character moves, until their own timer runs out.
void HideBlinkingLabel(Players::Player& p) {
    if (p.textLabelShown && p.textLabelBlinks) p.textLabelShown = false;
}

// Falls back to id 0 when there is no form or client.
int OwnPlayerId() { return MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

}  // namespace

// The character's cell does not change here. AnimateMoves takes the target over when the walk part
// is ready, and a second call before then simply overwrites the first target.
void Players::StartWalk(int id, int x, int y, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    HideBlinkingLabel(*p);
    p->walkRequested = true;
    p->targetX = x;
    p->targetY = y;
    p->targetWalkDirection = direction;
    p->targetDirection = direction;
}

// Uses the same target fields as walking, sitting and standing up, so the latest of these calls
// decides where a waiting request ends.
void Players::StartJump(int id, int x, int y, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    HideBlinkingLabel(*p);
    p->jumpRequested = true;
    p->targetX = x;
    p->targetY = y;
    p->targetDirection = direction;
}

// The facing changes immediately, while the swing waits for its sheet part. The silent flag covers
// one attack and is cleared when that attack's sound would have played.
void Players::StartAttack(int id, int direction, char silent) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->attackRequested = true;
    p->attackSilent = silent != 0;
    p->direction = direction;
}

void Players::StartSpellCast(int id, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->castRequested = true;
    // 0 keeps the facing: the server sends it for casts without a target.
    if (direction > 0) p->direction = direction;
}

void Players::StartSitOnChair(int id, int x, int y, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    HideBlinkingLabel(*p);
    p->chairSitRequested = true;
    p->chairDirection = direction;
    p->targetX = x;
    p->targetY = y;
    p->targetDirection = direction;
    // Only the player's own character moves the view. The wish is stored here and acted on by
    // Animate after the move has been made.
    if (id == OwnPlayerId()) p->centreAfterMove = true;
}

void Players::StartSitOnFloor(int id, int x, int y, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    HideBlinkingLabel(*p);
    p->floorSitRequested = true;
    p->floorDirection = direction;
    p->targetX = x;
    p->targetY = y;
    p->targetDirection = direction;
}

// Takes no direction: the character keeps the facing it had while seated.
void Players::StartStandUp(int id, int x, int y) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->standUpRequested = true;
    p->targetX = x;
    p->targetY = y;
    if (id == OwnPlayerId()) p->centreAfterMove = true;
}

// Only notes the level-up. AnimateLevelUp holds it back until the character has finished what it
// is doing.
void Players::StartLevelUpEffect(int id) {
    for (Player& p : list)
        if (p.id == id) p.levelUpPending = true;
}

namespace {

// The sheet parts an animation waits for.
constexpr int kWalkPart = 5;
constexpr int kStandPart = 7;
constexpr int kSeatPart = 8;
constexpr int kAttackPart = 9;
constexpr int kCastPart = 11;
constexpr int kEmotePart = 12;

// Walk, jump, attack and cast start at frame -1 and step in the same tick, so they show frames 0
// to 3 on four ticks and end on the fifth.
constexpr int kLastFrame = 3;
// The emote runs seven ticks with frames 0, 1, 2, 3, 0, 1, 2 and is switched off on the eighth.
constexpr int kEmoteSteps = 7;
constexpr int kEmoteFrames = 3;
// Emote 14 is stored as 11 but keeps its own bubble icon, because StartEmote looks the icon up
// with the number it was given.
constexpr int kShownAsFace11 = 14;
constexpr int kLevelUpEmote = 13;
constexpr int kBowEmote = 15;
constexpr int kJumpSound = 32;
constexpr int kLevelUpSound = 60;
// Loudness drops by 200 for each cell of distance, so a character 5 cells away gets -1000.
constexpr int kVolumePerCell = -200;
constexpr int kOutOfViewChecks = 4;
constexpr int kFirstPreviewId = 90000;

// Bubble icons of emotes 1..15; any other emote shows the first.
constexpr int kEmoteIconBases[] = {
    1,   // 1
    29,  // 2
    5,   // 3
    21,  // 4
    13,  // 5
    9,   // 6
    25,  // 7
    17,  // 8
    37,  // 9
    33,  // 10
    41,  // 11
    45,  // 12
    49,  // 13
    53,  // 14
    57,  // 15
};

// The offset a walk or jump frame puts between a character and its cell,
// by direction: 0 down, 1 left, 2 up, 3 right.
void SlideBack(int direction, int f8, int f4, int& x, int& y) {
    // The record already stands on its new cell, so the sprite is drawn back toward the old one
    // and catches up. For direction 0, frame 0 gives +24, -12 and frame 2 gives +8, -4; frame 3
    // gives 0, 0, so ending the move causes no jump. An unknown direction adds nothing.
    switch (direction) {
        case 0:
            x += 24 - f8;
            y += f4 - 12;
            break;
        case 1:
            x += 24 - f8;
            y += 12 - f4;
            break;
        case 2:
            x += f8 - 24;
            y += 12 - f4;
            break;
        case 3:
            x += f8 - 24;
            y += f4 - 12;
            break;
        default:
            break;
    }
}

bool IsRanged(int weapon) {
    return MainForm != nullptr && MainForm->WeaponMapper != nullptr && MainForm->WeaponMapper->IsRangedWeapon(weapon);
}

// Cells from two-byte fields reach 64516; the sound calls take 16 bits.
int16_t SoundCell(int v) { return Saturated::To<int16_t>(v); }

// Clamping before the cast prevents wrapping into a positive number: 200 cells give -40000, which
// becomes -32768. Positive values become 0.
int16_t SoundVolume(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 0)); }

void RequestViewportRedraw() {
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

// One helper serves both lists: true asks about friends, false about ignored names. While the
// controllers do not exist, the answer is false.
bool IsOnList(bool friends, const System::AnsiString& name) {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return false;
    const SocialController* social = MainForm->AnimationController->social;
    if (social == nullptr) return false;
    return friends ? social->IsFriend(name) : social->IsIgnored(name);
}

}  // namespace

void Players::StartEmote(int id, int emote) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->emoteRequested = true;
    // Stops a running emote, so the new one starts cleanly when AnimateEmote takes up the request.
    p->emoting = false;
    p->emoteFrameCount = kEmoteFrames;
    p->emote = emote == kShownAsFace11 ? 11 : emote;
    const int count = static_cast<int>(std::size(kEmoteIconBases));
    // The table starts at emote 1, hence the subtraction: emote 9 reads entry 8, which is 37.
    // Emote 0 or 16 falls outside and gets 1.
    p->emoteIconBase = emote >= 1 && emote <= count ? kEmoteIconBases[emote - 1] : 1;
}

int Players::GetDistanceVolume(int id) const {
    const Player* p = Find(id);
    if (p == nullptr) return 0;
    const Player* own = Find(OwnPlayerId());
    // Distance is counted along x plus along y: from (7, 6) to (10, 4) is 5 cells. If the own
    // character is not in the list, it is measured from (0, 0).
    const int64_t ox = own != nullptr ? own->x : 0, oy = own != nullptr ? own->y : 0;
    const int64_t cells = std::llabs(p->x - ox) + std::llabs(p->y - oy);
    // Far cells would overflow 32 bits; anything past silence is silence.
    return static_cast<int>(std::max<int64_t>(cells * kVolumePerCell, INT32_MIN / 2));
}

// Adds to the position passed in instead of replacing it, so the caller supplies the resting
// position first. The offsets for moving, sitting and attacking add up when several apply.
void Players::Player::GetAnimatedPosition(int& px, int& py) const {
    if (walking) SlideBack(walkDirection, walkFrame.Times(8), walkFrame.Times(4), px, py);
    if (jumping) {
        SlideBack(jumpDirection, 8 * jumpFrame, 4 * jumpFrame, px, py);
        // Lifts the sprite on top of the slide: 14 pixels, then 22, then 14, and back to the
        // ground at frame 3. A jump in direction 0 at frame 1 comes to +16, -30 in all.
        if (jumpFrame == 0 || jumpFrame == 2) py -= 14;
        if (jumpFrame == 1) py -= 22;
    }
    // The conditional binds looser than ||, so the whole test picks between 14 and 16, and the
    // result is added.
    if (seatedOnChair) py += direction == 0 || direction == 3 ? 14 : 16;
    if (seatedOnFloor) {
        if (direction == 0 || direction == 3) {
            py += 19;
        } else {
            if (direction == 1) px += 3;
            if (direction == 2) px -= 3;
            py += 21;
        }
    }
    // Frame 0 of an attack, like any frame outside 1 to 3, is drawn without a shift.
    if (!attacking || attackFrame < 1 || attackFrame > 3) return;
    // Gender is used as a number to move the sprite by one pixel: a melee attack to the left
    // shifts x by -7 for gender 0 and by -6 for gender 1.
    const int g = gender;
    if (!IsRanged(weapon)) {
        switch (attackDirection) {
            case 0:
                px -= 7;
                py += 4;
                break;
            case 1:
                px += g - 7;
                break;
            case 2:
                px += 7 - g;
                break;
            case 3:
                px += 7;
                py += 4;
                break;
            default:
                break;
        }
    } else if (attackFrame <= 2) {
        // A ranged attack shifts the sprite in frames 1 and 2 only. In direction 0 with gender 1
        // that is -3, +1, less than the melee lunge.
        switch (attackDirection) {
            case 0:
                px -= g + 2;
                py += g;
                break;
            case 1:
                px -= 3;
                break;
            case 2:
                px += 3;
                break;
            case 3:
                px += g + 2;
                py += g;
                break;
            default:
                break;
        }
    }
}

void Players::Animate() {
    if (list.empty()) {
        playerHovered = false;
        return;
    }
    // In the loop below, AnimateOne stands to the left of ||; on the right it would be skipped for
    // the remaining characters as soon as one had moved.
    bool moved = false;
    bool centreView = false;
    // By index: a sound or an emote started here never adds or removes records.
    for (size_t i = 0; i < list.size(); ++i) moved = AnimateOne(list[i], centreView) || moved;
    HoverPass();
    // Sorting waits until the loop is over. Reordering during it could advance one character twice
    // in a tick and pass over another.
    if (moved) SortByPosition();
    if (centreView && MainForm != nullptr && MainForm->AnimationController != nullptr &&
        MainForm->AnimationController->game != nullptr)
        MainForm->AnimationController->game->CenterViewOnPlayer(OwnPlayerId());
}

// Advances one character by one tick and returns whether its cell was reassigned, which makes
// Animate sort. Hidden and dead characters go through the same steps.
bool Players::AnimateOne(Player& p, bool& centreView) {
    AnimateTextLabel(p);
    AnimateEmote(p);
    AnimateEffect(p);
    if (p.dead) {
        --p.deathTimer;
        p.redraw = true;
    }
    if (p.hiding) {
        // Counts first and tests afterwards, so the value 9 from HidePlayer lasts nine ticks.
        if (--p.hideTimer <= 0) {
            p.hiding = false;
            p.invisible = true;
        }
        p.redraw = true;
    }
    if (p.unhiding) {
        if (--p.unhideTimer == 0) {
            p.unhiding = false;
            p.invisible = false;
        }
        p.redraw = true;
    }
    bool moved = false;
    AnimateMoves(p, moved, centreView);
    // The result is kept because the last tick of a cast already clears casting; AnimateLevelUp
    // would otherwise take the character for idle in that same tick.
    const bool castRan = AnimateCast(p);
    AnimateBarAndDamage(p);
    AnimateLevelUp(p, castRan);
    if (p.balloonShown) {
        --p.balloonTimer;
        // Closes at 1, not 0: a timer of 10 hides the balloon on the ninth tick.
        if (p.balloonTimer <= 1) p.HideBalloon();
    }
    return moved;
}

void Players::AnimateTextLabel(Player& p) {
    if (!p.textLabelShown) return;
    --p.textLabelTimer;
    // A redraw is requested on odd counts only. From 5, the label asks for one at 3 and at 1, and
    // the test below hides it at -1, on the sixth tick.
    if (p.textLabelBlinks && p.textLabelTimer > 0 && p.textLabelTimer % 2 == 1) {
        p.redraw = true;
        RequestViewportRedraw();
    }
    if (p.textLabelTimer < 0) {
        p.textLabelShown = false;
        RequestViewportRedraw();
    }
}

void Players::AnimateEmote(Player& p) {
    if (p.emoteRequested && p.partReady[kEmotePart]) {
        p.emoteRequested = false;
        p.emoting = true;
        // Starts one short of the first frame because the increment below runs in this same tick.
        p.emoteFrame = -1;
        p.emoteStep = 0;
    }
    if (!p.emoting) return;
    if (++p.emoteFrame > p.emoteFrameCount) p.emoteFrame = 0;
    if (p.emoteStep < kEmoteSteps) {
        ++p.emoteStep;
        if (p.emoteFrameCount >= 1) p.redraw = true;
    } else {
        p.emoting = false;
        p.emoteStep = 0;
        p.redraw = true;
    }
}

void Players::AnimateEffect(Player& p) {
    if (p.effectStarting) {
        p.effectStarting = false;
        p.effectPlaying = true;
        p.effectFrame = 0;
        if (MainForm != nullptr && MainForm->SoundMapper != nullptr)
            MainForm->SoundMapper->PlayEffectSound(p.effect, SoundVolume(GetDistanceVolume(p.id)));
    }
    if (p.effectPlaying) {
        // With 6 frames the last frame is 4: the counter goes 1, 2, 3, 4, 5 and then wraps to 0,
        // using up one loop in six ticks. The effect stops at the wrap that leaves no loops.
        if (p.effectFrame > p.effectLastFrame) {
            --p.effectLoopsLeft;
            p.effectFrame = 0;
            if (p.effectLoopsLeft < 1) p.effectPlaying = false;
        } else {
            ++p.effectFrame;
        }
        p.redraw = true;
    }
    // Handled after the playing step, so a queued effect is only prepared in this tick; its sound
    // and first step follow in the next.
    if (p.pendingEffect >= 0) {
        // Only the arrival effect comes this way, always inside the table.
        const int effect = std::min(p.pendingEffect, MagicMapper::kEffects - 1);
        p.pendingEffect = -1;
        p.effectStarting = true;
        p.effectPlaying = false;
        p.effect = effect;
        p.effectFrame = 0;
        for (int layer = 0; layer < MagicMapper::kLayers; ++layer)
            p.effectLayers[layer] = MagicMapper::HasLayer(effect, layer);
        p.effectLastFrame = MagicMapper::GetFrameCount(effect) - 2;
        p.effectLoopsLeft = MagicMapper::GetLoopCount(effect);
    }
}

// Requests are taken up first and frames advanced afterwards, so an accepted move shows its first
// frame in the same tick. A request whose part is not ready stays set and is tried again next
// tick.
void Players::AnimateMoves(Player& p, bool& moved, bool& centreView) {
    if (p.jumpRequested && p.partReady[kWalkPart]) {
        p.jumpRequested = false;
        p.jumping = true;
        // The cell changes at the start of the move, not the end; lookups by position see the new
        // cell while SlideBack still draws the sprite on its way.
        p.x = p.targetX;
        p.y = p.targetY;
        p.jumpDirection = p.direction = p.targetDirection;
        p.jumpFrame = -1;
        moved = true;
    }
    if (p.walkRequested && p.partReady[kWalkPart]) {
        p.walkRequested = false;
        p.walking = true;
        p.x = p.targetX;
        p.y = p.targetY;
        p.walkDirection = p.targetWalkDirection;
        p.direction = p.targetDirection;
        p.walkFrame.smooth = true;
        p.walkFrame.frames = -1;
        moved = true;
    }
    if (p.jumping) {
        if (p.jumpFrame < kLastFrame) {
            // Frame 0 here is the value from the previous tick, so the sound comes on the second
            // tick of the jump.
            if (p.jumpFrame == 0 && MainForm != nullptr && MainForm->SfxController != nullptr) {
                SfxController& sfx = *MainForm->SfxController;
                sfx.PlaySfxAt(kJumpSound, SoundVolume(sfx.GetDistanceVolume(SoundCell(p.x), SoundCell(p.y))));
            }
            ++p.jumpFrame;
        } else {
            p.jumpFrame = 0;
            p.jumping = false;
        }
        p.seatedOnFloor = false;
        p.redraw = true;
    }
    if (p.walking) {
        // After frame 3 has been shown, one further tick clears the walking state and sets the
        // counter back to 0.
        if (p.walkFrame.frames < kLastFrame) {
            ++p.walkFrame.frames;
        } else {
            p.walkFrame.smooth = false;
            p.walking = false;
            p.walkFrame.frames = 0;
        }
        p.seatedOnFloor = false;
        p.redraw = true;
    }
    if (p.attackRequested && p.partReady[kAttackPart]) {
        p.attackRequested = false;
        p.attacking = true;
        // A copy of the facing, so turning during the swing does not change the direction of its
        // offset.
        p.attackDirection = p.direction;
        p.attackFrame = -1;
    }
    // Chair and floor seats exclude each other. The chair is handled first and clears a waiting
    // floor request, so it wins if both are pending.
    if (p.chairSitRequested && p.partReady[kSeatPart]) {
        p.seatedOnChair = true;
        p.chairSitRequested = p.floorSitRequested = p.seatedOnFloor = false;
        MoveToTarget(p, true);
        // TakeCentreRequest must be on the left of ||, so that its flag is cleared even when
        // another character has already asked for centring.
        centreView = TakeCentreRequest(p) || centreView;
        moved = true;
    }
    if (p.floorSitRequested && p.partReady[kSeatPart]) {
        p.seatedOnFloor = true;
        p.seatedOnChair = p.chairSitRequested = p.floorSitRequested = false;
        MoveToTarget(p, true);
        moved = true;
    }
    if (p.standUpRequested && p.partReady[kStandPart]) {
        p.seatedOnChair = p.seatedOnFloor = p.standUpRequested = false;
        MoveToTarget(p, false);
        centreView = TakeCentreRequest(p) || centreView;
        moved = true;
    }
    AnimateAttack(p);
}

void Players::MoveToTarget(Player& p, bool turn) {
    p.x = p.targetX;
    p.y = p.targetY;
    if (turn) p.direction = p.targetDirection;
    p.redraw = true;
}

// Reads and clears in one step, so each request centres the view once.
bool Players::TakeCentreRequest(Player& p) {
    const bool wanted = p.centreAfterMove;
    p.centreAfterMove = false;
    return wanted;
}

void Players::AnimateAttack(Player& p) {
    if (!p.attacking) return;
    if (p.attackFrame < kLastFrame) {
        // This runs on the attack's second tick, when frame 0 has been shown, and so once per
        // attack.
        if (p.attackFrame == 0) {
            if (!p.attackSilent && MainForm != nullptr && MainForm->SoundMapper != nullptr)
                MainForm->SoundMapper->PlayWeaponSound(p.weapon, SoundVolume(GetDistanceVolume(p.id)));
            p.attackSilent = false;
            // Only places a request. AnimateEmote has already run for this character in this tick,
            // so the emote begins on the next one at the earliest.
            if (p.weapon == 49 || p.weapon == 50) StartEmote(p.id, kBowEmote);
        }
        ++p.attackFrame;
    } else {
        p.attackFrame = 0;
        p.attacking = false;
    }
    p.redraw = true;
}

// Returns true on each tick a cast uses, including the one that ends it, although casting is false
// by then.
bool Players::AnimateCast(Player& p) {
    if (p.castRequested && p.partReady[kCastPart]) {
        p.castRequested = false;
        p.casting = true;
        p.castDirection = p.direction;
        p.castFrame = -1;
    }
    if (!p.casting) return false;
    if (p.castFrame < kLastFrame) {
        ++p.castFrame;
    } else {
        p.casting = false;
        p.castFrame = 0;
    }
    p.redraw = true;
    return true;
}

// The health bar and the damage display work alike: a request shows them only if its timer is
// above 0, and counting starts in that same tick. A timer of 3 is shown for two ticks and goes off
// on the third.
void Players::AnimateBarAndDamage(Player& p) {
    if (p.barRequested) {
        p.barRequested = false;
        if (p.barTimer > 0) {
            p.barShown = true;
            p.redraw = true;
        }
    }
    if (p.barShown && --p.barTimer <= 0) {
        p.barShown = false;
        p.redraw = true;
    }
    if (p.damageRequested) {
        p.damageRequested = false;
        if (p.damageTimer > 0) p.damageShown = true;
    }
    if (p.damageShown) {
        if (--p.damageTimer <= 0) p.damageShown = false;
        p.redraw = true;
    }
}

void Players::AnimateLevelUp(Player& p, bool castRan) {
    if (!p.levelUpPending) return;
    // Waiting matters because StartEmote would cut off an emote in progress. Running effects and
    // sitting do not hold the level-up back.
    const bool busy = p.walkRequested || p.walking || p.jumpRequested || p.jumping || p.attackRequested ||
                      p.attacking || p.emoteRequested || p.emoting || p.castRequested || castRan;
    if (busy) return;
    // Cleared before the sound and the emote, so the celebration happens once.
    p.levelUpPending = false;
    if (MainForm != nullptr && MainForm->SfxController != nullptr) {
        SfxController& sfx = *MainForm->SfxController;
        sfx.PlaySfxAt(kLevelUpSound, SoundVolume(sfx.GetDistanceVolume(SoundCell(p.x), SoundCell(p.y))));
    }
    if (MainForm != nullptr && MainForm->MapController != nullptr) MainForm->MapController->BlockActionsBriefly();
    StartEmote(p.id, kLevelUpEmote);
}

System::AnsiString Players::GetHoverText(const Player& p) {
    const std::string_view tag = p.guildTag.view();
    // The length test comes first, which keeps the reads of the first two characters in bounds. A
    // tag that starts with a space or 0, or has a space second, counts as no tag.
    if (tag.size() < 2 || tag[0] == ' ' || tag[0] == '0' || tag[1] == ' ') return p.name;
    // A three-character tag ending in a space loses it: "AB " is shown as "AB", while "ABC" stays
    // whole.
    const std::string_view shown = tag.size() == 3 && tag[2] == ' ' ? tag.substr(0, 2) : tag;
    return p.name + " " + System::AnsiString(std::string(shown));
}

void Players::HoverPass() {
    // The cell's box, not the animated or shaken sprite's.
    const ViewProjection view = ViewProjection::Now();
    bool claimed = false;
    // Runs from the last record to the first, so where boxes overlap, the character later in the
    // order, with the larger y after sorting, gets the label. The decrement inside the test lets
    // the unsigned index stop at 0.
    for (size_t i = list.size(); i-- > 0;) {
        Player& p = list[i];
        const int left = view.X(p.x, p.y, 309), top = view.Y(p.x, p.y, 102);
        // Both edges count, so the box is 21 pixels wide and 59 high.
        const bool under = mouseX >= left && mouseX <= left + 20 && mouseY >= top && mouseY <= top + 58;
        if (!under || claimed) {
            // Also reached by a character under the mouse when another has already claimed it, so
            // at most one hover label remains.
            if (p.hoverLabelShown) {
                p.hoverLabelShown = false;
                p.redraw = true;
            }
            continue;
        }
        claimed = true;
        // The label is built only when the mouse arrives, not on each tick it stays.
        if (p.hoverLabelShown) continue;
        // Friends are tested first, so a name on both lists gets colour 6, not 1.
        const int colour = IsOnList(true, p.name) ? 6 : IsOnList(false, p.name) ? 1 : 0;
        if (MainForm != nullptr && MainForm->GfxController != nullptr)
            MainForm->GfxController->spriteDrawer.ShowNameLabel(GetHoverText(p), colour, -1);
        p.hoverLabelShown = true;
        p.redraw = true;
    }
    playerHovered = claimed;
}

void Players::RemoveExpiredPlayers(int cx, int cy) {
    // Mended: one look at each record. Starting over after each removal would
    // count the earlier records down again, so a crowd leaving at once would
    // take others with it before their grace was over.
    size_t i = 0;
    // The index moves on only when the record stays. After Erase the next record has slipped into
    // this place and must be looked at too.
    while (i < list.size()) {
        Player& p = list[i];
        bool expired = false;
        if (p.dead) {
            // A dead character is judged by its timer alone, whether or not it is in view.
            expired = p.deathTimer <= 0;
        } else if (InView(p.x, p.y, cx, cy) || p.id > kFirstPreviewId) {
            p.outOfView = false;
        } else if (!p.outOfView) {
            p.outOfView = true;
            // The first check out of view only sets the count to 4. The next four bring it to 3,
            // 2, 1 and 0, so removal comes on the fifth check in a row; one check back in view
            // starts it over.
            p.outOfViewCountdown = kOutOfViewChecks;
        } else {
            expired = --p.outOfViewCountdown <= 0;
        }
        if (!expired) {
            ++i;
            continue;
        }
        p.balloonShown = false;
        p.hoverLabelShown = false;
        Erase(i);
    }
}

bool Players::InView(int x, int y, int cx, int cy) {
    // Widened to 64 bits before subtracting, so distant or negative cells cannot overflow.
    const int64_t dx = int64_t{x} - cx, dy = int64_t{y} - cy;
    // The view reaches two cells further towards the lower screen edge.
    const int64_t limit = dx > 0 && dy > 0 ? 15 : 13;
    // Counts steps along both axes against the limit. An offset of (7, 7) is 14 and below 15, so
    // it is in view; (-7, 7) is also 14 but has a limit of 13 and is not.
    return std::llabs(dx) + std::llabs(dy) < limit;
}
