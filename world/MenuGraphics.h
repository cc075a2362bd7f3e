#pragma once
// The pre-game screens' pictures, made by the graphics controller. So far
// only the background surface the menu frame copies, which is not made yet.

class TDx_DrawSurface;

class MenuGraphics {
public:
    TDx_DrawSurface* background = nullptr;
};
