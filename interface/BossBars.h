#pragma once
// The three boss bars: which boss each shows, found by scanning the map's
// NPCs and by the server's health reports, and their drawing stacked
// downwards from (x, y).

#include <array>
#include <memory>

class BossBar;

class BossBars {
public:
    static constexpr int kBars = 3;
    static constexpr int kRowStep = 25;

    BossBars(int x, int y);
    ~BossBars();
    BossBars(const BossBars&) = delete;
    BossBars& operator=(const BossBars&) = delete;

    void Update();
    void RenderNames();
    // The bar holding the NPC's map index takes the percent, clamped to
    // 0..100; without one a free bar (else the last) is given the boss first.
    void ShowHealth(int npcIndex, int npcId, int percent, char killed);
    // A warp leaves the map's bosses behind.
    void HideAll();
    bool IsAnyVisible() const;
    void Draw();

    // The bar holding that map index, or -1.
    int FindBar(int index) const;
    // 0 or 1 when free, else 2, which is then taken over.
    int FindFreeBar() const;
    void ApplyHealth(BossBar& bar, int percent, bool killed);

    std::array<std::unique_ptr<BossBar>, kBars> bars;
    int x;
    int y;

private:
    void ScanNpcs();
};
