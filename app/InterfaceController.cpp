#include "app/InterfaceController.h"

InterfaceController::InterfaceController()
    : chat(new ChatController),
      status(new StatusController),
      playerlist(new PlayerlistController),
      group(new GroupController),
      settings(new SettingsController),
      newslist(new NewslistController),
      help(new HelpController),
      inventory(new InventoryController),
      spells(new SpellController),
      skills(new SkillController),
      bars(new GameBars) {}

InterfaceController::~InterfaceController() {
    delete bars;
    delete skills;
    delete spells;
    delete inventory;
    delete help;
    delete newslist;
    delete settings;
    delete group;
    delete playerlist;
    delete status;
    delete chat;
}

void InterfaceController::ShowStatusMessage(int kind, System::AnsiString text) {
    statusKind = kind;
    statusText = std::move(text);
}

void InterfaceController::UpdateScreenEffects() {}

void InterfaceController::OnTimer() {
    if (screenshotCooldown > 0) --screenshotCooldown;
    if (playerListCooldown > 0 && --playerListCooldown == 0) panelClicksAllowed = 1;
}

void InterfaceController::Logout() {}

void InterfaceController::Invalidate() {}

void InterfaceController::InvalidateActivePanel() {}
