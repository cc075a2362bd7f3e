#pragma once
// The HUD bars. So far only what the screen flow calls of it: its timer step.

class GameBars {
public:
    void Tick();
    void ShowAllTexts() {}
    void RequestQuestProgress(bool) {}
};
