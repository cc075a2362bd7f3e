#pragma once
// The boss bars over the viewport. So far only their place and the steps the logic tick calls.

class BossBars {
public:
    BossBars(int x, int y);
    void Update();
    void RenderNames();

    int x;
    int y;
};
