#pragma once
// The element-weakness pop-up that answers a discover spell cast at an NPC:
// the frame with a heading and the NPC's name, rendered once into a surface
// of its own in the logic step, and the weakness icon beside it.

#include <cstdint>

#include "runtime/system/AnsiString.h"
#include "world/ResourceSurface.h"

struct NpcValue;

// Shows the pop-up for that NPC record; true when a record was given, which
// the cast carries as its flag.
bool MorvaneShowWeaknessPopup(const NpcValue* record);

class PopupElement {
public:
    static constexpr int kWidth = 184;
    static constexpr int kHeight = 38;
    static constexpr uint64_t kShownMs = 1500;
    static constexpr int kLastIcon = 6;
    // Where a discover cast puts it on the screen.
    static constexpr int kScreenX = 230;
    static constexpr int kScreenY = 244;

    void Show(int x, int y, int weakness, System::AnsiString name);
    void Tick();
    void Render();
    void Draw();

    // The heading for that weakness.
    static const char* Heading(int weakness);

    ResourceSurface text;
    unsigned char needsRender = 0;
    unsigned char rendered = 0;
    unsigned char visible = 0;
    int weakness = 0;
    System::AnsiString npcName;
    int x = 0;
    int y = 0;
    uint32_t shownAt = 0;

private:
    void RenderText();
};
