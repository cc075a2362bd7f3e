#pragma once
// The pop-up over the viewport. So far only the steps the logic tick calls.

class PopupElement {
public:
    void Tick();
    void Render();
};
