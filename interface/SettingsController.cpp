#include "interface/SettingsController.h"
