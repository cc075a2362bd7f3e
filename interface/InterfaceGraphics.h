#pragma once
// The HUD's and the bottom panel's pictures. So far only the calls of the drawing pass: the
// dragged things and the screenshot.

class InterfaceGraphics {
public:
    void DrawDraggedItem();
    void DrawDraggedSpell();
    void DrawDraggedSkill();
    void RestoreItemDragBackground();
    void RestoreSpellDragBackground();
    void RestoreSkillDragBackground();
    void SaveScreenshot();
};
