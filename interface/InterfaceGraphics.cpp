#include "interface/InterfaceGraphics.h"

void InterfaceGraphics::DrawDraggedItem() {}

void InterfaceGraphics::DrawDraggedSpell() {}

void InterfaceGraphics::DrawDraggedSkill() {}

void InterfaceGraphics::RestoreItemDragBackground() {}

void InterfaceGraphics::RestoreSpellDragBackground() {}

void InterfaceGraphics::RestoreSkillDragBackground() {}

void InterfaceGraphics::SaveScreenshot() {}
