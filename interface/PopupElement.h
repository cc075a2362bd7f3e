#pragma once
// The pop-up over the viewport. So far only the steps the logic tick calls.

class NpcValue;

// Stand-in until the pop-ups land whole: shows the NPC's weakness pop-up and
// answers the flag a cast on it carries.
inline bool MorvaneShowWeaknessPopup(const NpcValue*) { return false; }

class PopupElement {
public:
    void Tick();
    void Render();
};
