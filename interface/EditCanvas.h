#pragma once
// Draws the edit boxes. So far only the resource load that start-up calls.

class EditCanvas {
public:
    void LoadResource();
};
