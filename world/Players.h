#pragma once
// The characters in view: other players near the own character, the own
// character, and the preview characters of the creation and select screens.

#include <memory>
#include <vector>

#include "app/DrawRate.h"
#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "runtime/win32/Win32Types.h"

class Balloon;
class PlayerResources;

// Ids the preview characters use; real players never come this high.
inline constexpr int kPreviewPlayerId = 999999;
inline constexpr int kFirstCharacterSlotId = 999991;
inline constexpr int kCharacterSlotCount = 3;

class Players {
public:
    // A plain value: copying copies the two owned pointers without taking
    // them, so a copy is a snapshot that must never free them. The list
    // frees them itself before a record leaves it.
    struct Player {
        bool outOfView = false;
        int outOfViewCountdown = 0;
        bool sheetsDirty = false;
        bool sheetsLost = false;
        bool partReady[13] = {};
        bool hoverLabelShown = false;
        System::AnsiString name;
        bool textLabelShown = false;
        bool textLabelBlinks = false;
        int textLabelTimer = 0;
        System::AnsiString guildTag;
        bool dead = false;
        int deathTimer = 0;
        bool hiding = false;
        int hideTimer = 0;
        bool staffTranslucent = false;
        bool unhiding = false;
        unsigned char unhideTimer = 0;
        int characterId = 0;
        int displayNumber = 0;
        bool levelUpPending = false;
        int id = 0;
        int drawGroup = 0;
        bool redraw = false;
        bool emoteRequested = false;
        bool emoting = false;
        int emote = 0;
        int emoteIconBase = 0;
        int emoteStep = 0;
        int emoteFrame = 0;
        int emoteFrameCount = 0;
        bool walkRequested = false;
        bool walking = false;
        int walkDirection = 0;
        MorvaneWalkFrame walkFrame;
        bool jumpRequested = false;
        bool jumping = false;
        int jumpDirection = 0;
        int jumpFrame = 0;
        bool attackRequested = false;
        bool attacking = false;
        int attackDirection = 0;
        int attackFrame = 0;
        bool attackSilent = false;
        bool castRequested = false;
        bool casting = false;
        int castDirection = 0;
        int castFrame = 0;
        bool effectStarting = false;
        int pendingEffect = -1;
        bool effectPlaying = false;
        int effect = 0;
        int effectFrame = 0;
        int effectLastFrame = 0;
        int effectLoopsLeft = 0;
        bool effectLayers[3] = {};
        bool seatedOnChair = false;
        int chairDirection = 0;
        bool seatedOnFloor = false;
        int floorDirection = 0;
        bool chairSitRequested = false;
        bool floorSitRequested = false;
        bool standUpRequested = false;
        bool centreAfterMove = false;
        int targetX = 0;
        int targetY = 0;
        int targetDirection = 0;
        int targetWalkDirection = 0;
        int x = 0;
        int y = 0;
        int positionExtra = 0;
        int direction = 0;
        int boots = 0;
        int armour = 0;
        int hat = 0;
        int shield = 0;
        int weapon = 0;
        int skin = 0;
        int hairStyle = 0;
        int hairColour = 0;
        int gender = 0;
        bool invisible = false;
        bool barShown = false;
        bool barRequested = false;
        unsigned char barKind = 0;
        int barTimer = -1;
        unsigned char barFill[3] = {};
        bool damageShown = false;
        bool damageRequested = false;
        int damageDigits = 0;
        int damageTimer = -1;
        int damageAmount = 0;
        unsigned char damageKind = 0;
        short badgeLevel = 0;
        short balloonTimer = 0;
        bool balloonShown = false;
        PlayerResources* resources = nullptr;
        ::Balloon* balloon = nullptr;

        Player() = default;
        // A character at (x, y) with the given looks.
        Player(int id, System::AnsiString name, int x, int y, int gender, int skin, int hairStyle, int hairColour);

        void FreeResources();
        // Frees the balloon and takes it off the screen.
        void CloseBalloon();

        // The overlays over the character: a new balloon replaces the one
        // shown; each Draw places its overlay about the character's cell.
        void ShowBalloon(System::AnsiString speaker, System::AnsiString text, int kind);
        void DrawBalloon() const;
        void DrawTextLabel() const;
        void DrawHoverLabel() const;
        void DrawEmote() const;
        void HideBalloon() { CloseBalloon(); }
        // The screen point (x, y) of the character's cell moved by where its
        // walk, jump, seat or attack has taken it.
        void GetAnimatedPosition(int& x, int& y) const;
    };

    explicit Players(char preloadGraphics);
    ~Players();
    Players(const Players&) = delete;
    Players& operator=(const Players&) = delete;

    // The pointer over the map view in game coordinates.
    void SetMousePosition(int x, int y);
    void Animate();
    void LoadPendingGraphics();
    void RemoveExpiredPlayers(int cx, int cy);
    void Clear();
    // A player the server reports near the own one, with the values of its
    // nearby-entities record in their order there. A listed id is left as it
    // is: an existing player is never updated by this call.
    void AddPlayer(int id, System::AnsiString name, System::AnsiString text, int positionExtra, int x, int y,
                   int direction, int kept1, System::AnsiString guildTag, int ignored, int gender, int hairStyle,
                   int hairColour, int skin, int kept2, int kept3, int kept4, int kept5, int boots, int kept6,
                   int kept7, int kept8, int armour, int kept9, int hat, int shield, int weapon, int sitState,
                   int hidden, int arrivalEffect);
    // Draw order: by y, then x, as unsigned values; equal cells keep their order.
    void SortByPosition();
    void RemovePlayer(int id);
    // Kept for the dispatcher's call: the composer opens the equipment files
    // itself whenever it composes.
    void ReloadGraphicsLibraries() {}
    // True when any player's redraw flag was set; clears them all.
    bool ConsumeRedraw();
    int GetCount() const { return static_cast<int>(list.size()); }

    // Preview characters of the creation and select screens.
    void AddPreviewPlayer(int x, int y);
    void RemovePreviewPlayer();
    void AddCharacterSlots();
    void SetPreviewPosition(int x, int y);
    void SetPreviewGender(int value);
    void SetPreviewSkin(int value);
    void SetPreviewHairStyle(int value);
    void SetPreviewHairColor(int value);

    // The barber window's figure lives in a slot of its own, outside the
    // list: any id it took in the list could also be a real player's, which
    // the server would then update, move or remove instead.
    void AddBarberPreview(int fromId);
    void RemoveBarberPreview();
    bool HasBarberPreview() const { return barberPreview_ != nullptr; }
    // Nullptr while there is none.
    const Player* GetBarberPreview() const { return barberPreview_.get(); }
    void SetBarberPreviewHair(int style, int colour);
    void SetBarberPreviewDirection(int direction);

    // Snapshots: they point at the entry's sheets but never own them.
    Player GetPlayer(int index) const { return list[static_cast<size_t>(index)]; }
    // The first record with the id; a default record (id 0, empty name, no
    // sheets) when none has it.
    Player GetPlayerById(int id) const;
    bool HasPlayer(int id) const { return Find(id) != nullptr; }
    System::AnsiString GetName(int id) const;
    System::AnsiString GetNameByCharacterId(int characterId) const;
    int GetX(int id) const;
    int GetY(int id) const;
    int GetDirection(int id) const;
    int GetGender(int id) const;
    int GetSkin(int id) const;
    int GetHairStyle(int id) const;
    int GetHairColor(int id) const;
    int GetCharacterId(int id) const;
    int GetDrawGroup(int id) const;
    int GetBoots(int id) const;
    int GetArmor(int id) const;
    int GetShield(int id) const;
    int GetWeapon(int id) const;
    int GetPositionExtra(int id) const;
    // Who stands on a cell: the first in list order; -1 or false for nobody.
    int FindPlayerAt(int x, int y) const;
    bool HasPlayerAt(int x, int y) const;
    bool HasVisiblePlayerAt(int x, int y) const;
    bool IsWalking(int id) const;
    // These count an animation waiting for its sheets as running.
    bool IsAttacking(int id) const;
    bool IsCasting(int id) const;
    bool IsEmoting(int id) const;
    bool IsEffectPlaying(int id) const;
    bool IsSittingOnChair(int id) const;
    bool IsSittingOnFloor(int id) const;
    bool HasBalloon(int id) const;
    // The hover label's text: the name and a guild tag that shows.
    static System::AnsiString GetHoverText(const Player& p);
    // The volume of a sound at the player, in hundredths of a decibel.
    int GetDistanceVolume(int id) const;

    // Setters the character-list reader fills a slot with.
    void SetName(int id, System::AnsiString name);
    void SetGender(int id, int value);
    void SetSkin(int id, int value);
    void SetHairStyle(int id, int value);
    void SetHairColor(int id, int value);
    void SetBoots(int id, int graphic);
    void SetArmor(int id, int graphic);
    void SetHat(int id, int graphic);
    void SetShield(int id, int graphic);
    void SetWeapon(int id, int graphic);
    void SetBadgeLevel(int id, int value);
    void SetDisplayNumber(int id, int value);
    void SetCharacterId(int id, int value);
    void SetDrawGroup(int id, int value);
    void ReloadGraphics(int id);
    // Turns a character; a blinking label goes, as it does when one moves.
    void SetDirection(int id, int direction);
    void SetStaffTranslucency(int id, bool on);
    void HidePlayer(int id);
    void UnhidePlayer(int id);
    void KillPlayer(int id);

    // The starters: each asks for an animation that begins on the first
    // step in which the sheet part it shows is composed.
    void StartWalk(int id, int x, int y, int direction);
    void StartJump(int id, int x, int y, int direction);
    void StartAttack(int id, int direction, char silent);
    void StartSpellCast(int id, int direction);
    void StartSitOnChair(int id, int x, int y, int direction);
    void StartSitOnFloor(int id, int x, int y, int direction);
    void StartStandUp(int id, int x, int y);
    void StartEmote(int id, int emote);
    // Starts spell effect 0..239 on the player; other numbers do nothing.
    void StartEffect(int id, int effect);
    void StartLevelUpEffect(int id);
    void HideTextLabel(int id);

    // Speech balloons, shown only while balloons are switched on; an empty
    // speaker is the player's name, a negative kind shows none.
    void ShowBalloon(int id, System::AnsiString text, int kind);
    void ShowBalloonFrom(int id, System::AnsiString speaker, System::AnsiString text, int kind);
    // A label under the character for `duration` steps.
    void ShowTextLabel(int id, System::AnsiString text, int colour, bool blinks, int duration);
    // A damage number or a bar shows from the next step on.
    void ShowDamage(int id, int amount, char kind);
    void ShowHealthBar(int id, int percent, int duration);
    void ShowManaBar(int id, int percent, int duration);
    void ShowBar(int id, int kind, int percent, int duration);
    // The fill width 0..36 of a bar at a percent, for players and NPCs alike.
    static constexpr int kFullBar = 36;
    static unsigned char BarFill(int percent);

    unsigned char preloadGraphics;
    bool playerHovered = false;
    std::vector<Player> list;
    int mouseX = 0;
    int mouseY = 0;
    MoveTrace moves;  // the router's moves the players heard
    // The composer's equipment files, one per kind and gender, and those of
    // the character being composed, both in the kind order hair, boots,
    // armour, hat, weapon, shield.
    HMODULE equipmentFiles[6][2] = {};
    HMODULE selectedFiles[6] = {};

private:
    // One step of a record's animations, in the order they run; true when
    // the record moved to a new cell.
    bool AnimateOne(Player& p, bool& centreView);
    static void AnimateTextLabel(Player& p);
    void AnimateEmote(Player& p);
    void AnimateEffect(Player& p);
    void AnimateMoves(Player& p, bool& moved, bool& centreView);
    void AnimateAttack(Player& p);
    // True when a cast ran in this step.
    static bool AnimateCast(Player& p);
    static void AnimateBarAndDamage(Player& p);
    void AnimateLevelUp(Player& p, bool castRan);
    static void MoveToTarget(Player& p, bool turn);
    static bool TakeCentreRequest(Player& p);
    void HoverPass();
    Player* Find(int id);
    const Player* Find(int id) const;
    // Whether a cell lies in the range kept around the centre of the view.
    static bool InView(int x, int y, int cx, int cy);
    // Frees the entry's sheets and balloon, then erases it keeping the order.
    void Erase(size_t index);
    // Composes the parts of one record still to do; false once the call's
    // share of parts is used up.
    bool ComposePending(Player& p, bool active, bool fullscreen, int ownId, int& composed);

    std::unique_ptr<Player> barberPreview_;
};
