#pragma once
// The boss bars over the viewport. So far only their place and the steps the logic tick calls.

class BossBars {
public:
    BossBars(int x, int y);
    void Update();
    void RenderNames();

    // The bar showing that key, else the first free one, shows the boss of
    // that NPC data id at the percent, clamped to 0..100; defeated sets it to
    // 0 and starts the defeated display. With every bar taken by another key
    // nothing changes.
    void ShowHealth(int key, int npcId, int percent, char defeated);
    // Leaving a map leaves its bosses behind.
    void HideAll() {
        for (Bar& bar : bars) bar.shown = false;
    }

    struct Bar {
        bool shown = false;
        int key = 0;
        int npcId = 0;
        int percent = 0;
        bool defeated = false;
    };
    static constexpr int kBars = 3;

    int x;
    int y;
    Bar bars[kBars];
};
