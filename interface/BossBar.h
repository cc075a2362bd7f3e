#pragma once
// One boss health bar over the upper right of the map view: the boss's name
// rendered once into a surface of its own, its rank icons and the health
// line, blinking while the boss dies.

#include <cstdint>

#include "world/ResourceSurface.h"

class BossBar {
public:
    static constexpr int kNameWidth = 190;
    static constexpr int kNameHeight = 14;
    static constexpr uint32_t kTimeoutMs = 5000;
    static constexpr int kBlinkCycle = 8;
    static constexpr int kBlinkOff = 4;

    // Health at or below these shows in the low and the middle colour row.
    static constexpr int kLowHealth = 13;
    static constexpr int kMiddleHealth = 35;
    // Turns the NPC's health-bar length (0..36) into a percent: 2.8 a pixel,
    // in tenths so that 5 pixels give exactly 14 %.
    static constexpr int kPercentTenthsPerLength = 28;

    void Show(int mapIndex, int recordIndex);
    void Hide();
    void RenderName();
    void Update();
    void Draw(int x, int y, int dy);

    // The colour row of a health line: 0 high, 1 middle, 2 low.
    static int HealthRow(int health);

    ResourceSurface name;
    unsigned char needsRender = 0;
    unsigned char rendered = 0;
    unsigned char visible = 0;
    int blinkPhase = 0;
    int rankIcons = 0;
    int npcIndex = -1;     // map index; -1 leaves the bar free
    int recordIndex = -1;  // 0-based into the NPC data set
    int nameWidth = 0;
    int health = 0;
    int healthRow = 0;
    unsigned char healthKnown = 0;
    unsigned char dying = 0;
    int blinkCounter = 0;
    uint32_t lastUpdate = 0;
};
