#pragma once

#include <cstdint>

#include "runtime/classes/TComponent.h"

class TDx_Draw;

// A clipper only marks a surface: blits onto it are cut to the client area
// of the windowed primary, and fast blits are refused.
class TDx_DrawClipper : public Classes::TComponent {
public:
    explicit TDx_DrawClipper(Classes::TComponent* owner) : TComponent(owner) {}

    bool Create(TDx_Draw* draw);
    bool SetHWnd(void* window);

    bool Created = false;
    uint32_t LastResult = 0;
    void* Window = nullptr;
};
