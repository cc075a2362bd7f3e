#pragma once
// The settings panel. So far only what the screen flow calls of it: its construction.

class SettingsController {
public:
};
