#pragma once
// The paperdoll window: a character's seven texts, its icons and the sixteen
// equipment slots with the pictures of what is worn. Only the own paperdoll
// takes drops and clicks on its slots. The record of what the own character
// wears lives here too, whichever paperdoll is shown.

#include <array>

#include "input/MoveTrace.h"
#include "interface/Tooltip.h"
#include "runtime/system/AnsiString.h"

class PaperdollController {
public:
    // What the own character wears, for the carried weight and the attack
    // and spell checks, whatever the window shows. The shown slots use the
    // same order.
    enum OwnSlot {
        kHead,
        kNecklace,
        kArmor,
        kWeapon,
        kShield,
        kBelt,
        kGloves,
        kBoots,
        kRing1,
        kRing2,
        kArmlet1,
        kArmlet2,
        kBracer1,
        kBracer2,
        kAccessory,
        kBadge,
        kOwnSlots
    };

    static constexpr int kWidth = 405, kHeight = 290;
    static constexpr int kRaceWinnerHover = 17;

    // One slot of the window: its number (1..16), the item type it holds,
    // the inclusive hit box relative to the corner, where its picture goes,
    // its name text (0 for the badge) and the tooltip anchor.
    enum class Placement { kFixed, kHead, kBox, kScaledBadge };
    struct SlotBox {
        int number;
        OwnSlot slot;
        int type;
        int left, right, top, bottom;
        Placement placement;
        int pictureX, pictureY;
        int nameText;
        int anchorX, anchorY;
        bool second;  // the second slot of a pair: sub-slot 1 in requests
        bool Holds(int rx, int ry) const { return rx >= left && rx <= right && ry >= top && ry <= bottom; }
    };
    static const SlotBox* SlotAt(int rx, int ry, bool withBadge);
    static const SlotBox& Box(OwnSlot slot);
    struct Offset {
        int x, y;
    };
    static Offset GetPaperdollSlotOffset(int size);
    // Where a slot's picture of that size goes, relative to the corner.
    static Offset PicturePosition(const SlotBox& box, int size);

    void Open(int backgroundFrame, const System::AnsiString& text1, const System::AnsiString& text2,
              const System::AnsiString& text3, const System::AnsiString& text4, const System::AnsiString& text5,
              const System::AnsiString& text6, const System::AnsiString& text7, int iconNumber, int value,
              bool ownPaperdoll);
    void Close();

    void SetSlot(OwnSlot slot, int id);
    void SetHeadSlot(int id) { SetSlot(kHead, id); }
    void SetNecklaceSlot(int id) { SetSlot(kNecklace, id); }
    void SetArmorSlot(int id) { SetSlot(kArmor, id); }
    void SetWeaponSlot(int id) { SetSlot(kWeapon, id); }
    void SetShieldSlot(int id) { SetSlot(kShield, id); }
    void SetBeltSlot(int id) { SetSlot(kBelt, id); }
    void SetGlovesSlot(int id) { SetSlot(kGloves, id); }
    void SetBootsSlot(int id) { SetSlot(kBoots, id); }
    void SetRing1Slot(int id) { SetSlot(kRing1, id); }
    void SetRing2Slot(int id) { SetSlot(kRing2, id); }
    void SetArmlet1Slot(int id) { SetSlot(kArmlet1, id); }
    void SetArmlet2Slot(int id) { SetSlot(kArmlet2, id); }
    void SetBracer1Slot(int id) { SetSlot(kBracer1, id); }
    void SetBracer2Slot(int id) { SetSlot(kBracer2, id); }
    void SetAccessorySlot(int id) { SetSlot(kAccessory, id); }
    void SetBadgeSlot(int id) { SetSlot(kBadge, id); }

    void RefreshItemGraphics();
    bool RemoveCursedItems();
    void EquipDroppedItem(int itemId, int x, int y);
    void MouseDown(int x, int y, int rightButton);
    void MouseMove(int x, int y);
    void MouseUp() { windowDragging = 0; }
    bool IsBadgeSlot(int x, int y) const;
    bool SetHoveredSlot(int slot);
    bool HasHoveredSlot() const { return hoveredSlot > 0; }
    // Open, with a race-winner text, and a small-icon sheet that holds the
    // icon's row (the HUD graphics say whether the loaded one does).
    bool HasRaceWinnerIcon() const;
    bool UpdateRaceWinnerIcon();
    static int RaceWinnerBob(long long monotonicNs);
    // The small icon beside the texts for an icon number.
    static int SmallIconFor(int iconNumber);

    System::AnsiString raceWinnerText;
    int raceWinnerBob = 0;
    unsigned char closeHover = 0;
    unsigned char open = 0;  // the window is shown
    int left = 120, top = 16;
    std::array<System::AnsiString, 7> texts;
    int classId = 0;
    int iconNumber = 0;
    int backgroundFrame = 0;
    int value = 0;
    std::array<int, kOwnSlots> slotItems{};
    std::array<int, kOwnSlots> slotPictures{};
    std::array<int, kOwnSlots> slotSizes{};
    int ownEquipment[kOwnSlots] = {};
    // The server offers badges: set by the welcome reply and by the own-badge
    // reply.
    unsigned char badgeWorn = 0;
    unsigned char ownPaperdoll = 0;
    int hoveredSlot = -1;
    unsigned char windowDragging = 0;
    int grabX = 0, grabY = 0;
    // What the slot tooltip shows: an item, or the race-winner text, at an
    // anchor; item 0 and an empty text when hidden.
    int tooltipItem = 0;
    System::AnsiString tooltipText;
    int tooltipX = 0, tooltipY = 0;
    // The box drawn over the window for the hovered slot.
    Tooltip slotTooltip = MakeSlotTooltip();
    MoveTrace moves;  // the router's moves the window heard

private:
    static Tooltip MakeSlotTooltip();
    void HideTooltip();
    void ShowSlotInfo(int nameText, int itemId, int anchorX, int anchorY);
    void Refuse();
    void Equip(int itemId, int type, int subSlot);
    void StartWindowDrag(int x, int y);
};
