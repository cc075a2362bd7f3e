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
    // The sheets' loaders, each given an open graphics file and a bitmap id.
    void LoadPanelBackground(int, int) {}
    void LoadHudBackground(int, int) {}
    void LoadClockBackground(int, int) {}
    void LoadTooltipBackground(int, int) {}
    void LoadChatInputBackground(int, int) {}
    void LoadSmallIcons(int, int) {}
    void LoadChatTabs(int, int) {}
    void LoadCornerButton(int, int) {}
    void LoadSmallButtons(int, int) {}
    void LoadInventoryButtons(int, int) {}
    void LoadChatModeIcons(int, int) {}
    void LoadTabButtons(int, int) {}
    void LoadListIcons(int, int) {}
    void LoadTileCursor(int, int) {}
    void LoadControlSheet(int, int) {}
    void LoadScrollIcons(int, int) {}
    void LoadMapLoadingBox(int, int) {}
    void LoadEmoteSheet(int, int) {}
    void LoadWeaponEffects(int, int) {}
    void LoadGroupIcons(int, int) {}
    void LoadMinimapTiles(int, int) {}
    void LoadStatusIcons(int, int) {}
    void LoadHudIcons(int, int) {}
    void LoadHudSheet(int, int) {}
    void LoadElementIcons(int, int) {}
    void LoadPopupIcons(int, int) {}
    void ClearChatPanel() {}
};
