#include "world/Players.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/TMainForm.h"
#include "net/Client.h"
#include "world/Balloon.h"
#include "world/MagicMapper.h"
#include "world/PlayerResources.h"

namespace {

constexpr int kSeatedOnChair = 1;
constexpr int kSeatedOnFloor = 2;
constexpr int kArrivalEffectSign = 2;
constexpr int kArrivalSpellEffect = 3;

// Where the three select-screen slots stand, top to bottom.
constexpr int kSlotX = 390;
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

void Players::Player::FreeResources() {
    delete resources;
    resources = nullptr;
}

void Players::Player::CloseBalloon() {
    delete balloon;
    balloon = nullptr;
}

Players::Players(char preloadGraphics) : preloadGraphics(static_cast<unsigned char>(preloadGraphics)) {}

Players::~Players() { Clear(); }

void Players::SetMousePosition(int x, int y) {
    mouseX = x;
    mouseY = y;
    moves.Hear(x, y);
}

void Players::Animate() {}

void Players::LoadPendingGraphics() {}

void Players::RemoveExpiredPlayers(int, int) {}

void Players::Clear() {
    for (Player& p : list) {
        p.FreeResources();
        p.CloseBalloon();
    }
    list.clear();
}

void Players::AddPlayer(int id, System::AnsiString name, System::AnsiString, int positionExtra, int x, int y,
                        int direction, int, System::AnsiString guildTag, int, int gender, int hairStyle,
                        int hairColour, int skin, int, int, int, int, int boots, int, int, int, int armour, int,
                        int hat, int shield, int weapon, int sitState, int hidden, int arrivalEffect) {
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
    p.pendingEffect = hidden == 0 && arrivalEffect == kArrivalEffectSign ? kArrivalSpellEffect : -1;
    p.resources = new PlayerResources;
    list.push_back(std::move(p));
    SortByPosition();
}

void Players::SortByPosition() {
    // Stable, so players on one cell keep the order they came in.
    if (list.size() < 2) return;
    std::stable_sort(list.begin(), list.end(), [](const Player& a, const Player& b) {
        const auto ay = static_cast<uint32_t>(a.y), by = static_cast<uint32_t>(b.y);
        return ay < by || (ay == by && static_cast<uint32_t>(a.x) < static_cast<uint32_t>(b.x));
    });
}

void Players::Erase(size_t index) {
    list[index].FreeResources();
    list[index].CloseBalloon();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

void Players::RemovePlayer(int id) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id) continue;
        // A dying player stays until its death has played out.
        if (list[i].dead && list[i].deathTimer > 0) return;
        if (MainForm != nullptr) {
            AnimationController* animation = MainForm->AnimationController;
            if (animation != nullptr && animation->game != nullptr && animation->game->playerMenuOpen &&
                animation->game->playerMenuPlayer == id)
                animation->game->ClosePlayerMenu();
        }
        Erase(i);
        if (MainForm != nullptr) MainForm->viewportRedraw = 1;
        return;
    }
}

bool Players::ConsumeRedraw() {
    bool any = false;
    for (Player& p : list) {
        any = any || p.redraw;
        p.redraw = false;
    }
    return any;
}

void Players::AddPreviewPlayer(int x, int y) {
    if (HasPlayer(kPreviewPlayerId)) return;
    Player p(kPreviewPlayerId, "template", x, y, 0, 0, 1, 0);
    p.sheetsDirty = true;
    p.drawGroup = 1;
    p.resources = new PlayerResources;
    list.push_back(std::move(p));
}

void Players::RemovePreviewPlayer() { RemovePlayer(kPreviewPlayerId); }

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

Players::Player Players::GetPlayerById(int id) const {
    const Player* p = Find(id);
    return p != nullptr ? *p : Player();
}

System::AnsiString Players::GetName(int id) const {
    const Player* p = Find(id);
    return p != nullptr ? p->name : System::AnsiString();
}

System::AnsiString Players::GetNameByCharacterId(int characterId) const {
    for (const Player& p : list)
        if (p.characterId == characterId) return p.name;
    return {};
}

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

#define MORVANE_PLAYER_STATE(Name, test)      \
    bool Players::Name(int id) const {        \
        const Player* p = Find(id);           \
        return p != nullptr && (test);        \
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
    if (Player* p = Find(id)) p->gender = value > 0 ? 1 : 0;
}

void Players::SetSkin(int id, int value) {
    if (Player* p = Find(id)) p->skin = value > 11 ? 11 : value;
}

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
    for (bool& ready : p->partReady) ready = false;
}

void Players::SetDirection(int id, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    if (p->textLabelBlinks) p->textLabelShown = false;
    p->direction = direction;
    p->seatedOnChair = false;
    p->seatedOnFloor = false;
    p->redraw = true;
}

void Players::StartEffect(int id, int effect) {
    Player* p = Find(id);
    if (p == nullptr || effect < 0 || effect >= MagicMapper::kEffects) return;
    p->effectStarting = true;
    p->effectPlaying = false;
    p->effect = effect;
    p->effectFrame = 0;
    for (int layer = 0; layer < MagicMapper::kLayers; ++layer) p->effectLayers[layer] = MagicMapper::HasLayer(effect, layer);
    p->effectLastFrame = MagicMapper::GetFrameCount(effect) - 2;
    p->effectLoopsLeft = MagicMapper::GetLoopCount(effect);
}

void Players::HideTextLabel(int id) {
    if (Player* p = Find(id)) p->textLabelShown = false;
}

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

void Players::HidePlayer(int id) {
    if (Player* p = Find(id)) {
        p->hiding = true;
        p->hideTimer = 9;
    }
}

void Players::UnhidePlayer(int id) {
    if (Player* p = Find(id)) {
        p->unhiding = true;
        p->unhideTimer = 1;
    }
}

void Players::KillPlayer(int id) {
    if (Player* p = Find(id)) {
        p->dead = true;
        p->deathTimer = 9;
    }
}

namespace {

void HideBlinkingLabel(Players::Player& p) {
    if (p.textLabelShown && p.textLabelBlinks) p.textLabelShown = false;
}

int OwnPlayerId() { return MainForm != nullptr && MainForm->Client != nullptr ? MainForm->Client->GetPlayerId() : 0; }

}  // namespace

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

void Players::StartJump(int id, int x, int y, int direction) {
    Player* p = Find(id);
    if (p == nullptr) return;
    HideBlinkingLabel(*p);
    p->jumpRequested = true;
    p->targetX = x;
    p->targetY = y;
    p->targetDirection = direction;
}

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

void Players::StartStandUp(int id, int x, int y) {
    Player* p = Find(id);
    if (p == nullptr) return;
    p->standUpRequested = true;
    p->targetX = x;
    p->targetY = y;
    if (id == OwnPlayerId()) p->centreAfterMove = true;
}

void Players::StartLevelUpEffect(int id) {
    for (Player& p : list)
        if (p.id == id) p.levelUpPending = true;
}
