#pragma once
// The overlay half of the game screen's viewport frame: after the world
// layers, everything drawn over the map in the order it stacks on screen
// (the own character once more, markers, tints, minimap, labels, the row of
// status icons, the HUD's pop-ups, the player menu, the open windows from the
// bottom one to the top one, the modal boxes, the status bars and the corner
// button). What comes later covers what came earlier. One object lives for
// one frame.
//
// Several layers belong to objects whose drawing comes with later work (the
// windows, the minimap, the labels); their steps
// stand here in their place and draw what those objects carry so far.

#include <array>

#include "app/WorldLayers.h"
#include "runtime/system/AnsiString.h"

class InterfaceController;
class TMainForm;

class ViewportOverlays {
public:
    // The row of status icons at the foot of the map view.
    static constexpr int kStatusIconY = 282;
    static constexpr int kStatusIconAlpha = 140;
    static constexpr int kFirstStatusIconX = 18;
    static constexpr int kTargetIconX = 602;
    enum StatusIcon { kWeaponIcon = 0, kShieldIcon = 1, kTargetIcon = 2, kArenaIcon = 3, kBossIcon = 4, kZoneIcon = 5 };
    struct PlacedIcon {
        int icon;
        int x;
    };
    struct StatusIconInputs {
        bool boss = false;
        int mapType = 0;
        int mapAttribute = 0;
        int minimapMode = 0;  // 0 none, 1 full map, 2 radar
        int radarPosition = 0;
        bool shield = false;  // the own character holds one
        bool weapon = false;
        bool targetShown = false;  // the spell panel's target icon
    };
    struct StatusIconRow {
        std::array<PlacedIcon, 6> icons{};
        int count = 0;
    };
    // Which icons the row shows and where, left to right.
    static StatusIconRow PlaceStatusIcons(const StatusIconInputs& in);

    // The amount box's slider: the knob's offset from x + 25 and its icon of
    // the HUD scroll-icon sheet, and the slider offset written back into the
    // game controller.
    static constexpr int kSliderTravel = 107;
    static constexpr int kKnobIcon = 5;
    static constexpr int kKnobHeldIcon = 6;
    struct AmountKnob {
        int icon;
        int offset;  // from x + 25
        int slider;
    };
    static AmountKnob PlaceAmountKnob(bool dragged, int slider, const System::AnsiString& amountText, int maximum,
                                      bool hovered);

    ViewportOverlays(TMainForm& form, int shake, const WorldLayers::OwnPlayerSeen& own);

    // Every step in order, then the present request.
    void Draw();

private:
    void DrawOwnPlayerAgain();
    void DrawQuestMarkers();
    void DrawTints();
    void AgeCaches();
    void DrawMinimap();
    void DrawNameLabels();
    void DrawStatusIcons();
    void DrawHudOverlays();
    void DrawPlayerMenu();
    void DrawWindows();
    void DrawStatusBars();
    void DrawCornerButton();
    InterfaceController* PanelOwner() const;

    TMainForm& form_;
    int shake_;
    WorldLayers::OwnPlayerSeen own_;
};
