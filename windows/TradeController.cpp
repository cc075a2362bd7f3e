#include "windows/TradeController.h"

void TradeController::Tick() {}
