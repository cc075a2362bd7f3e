#pragma once
// Other players' restored points, sent by the server in one packet for
// everyone in view: the amount shown over each player and the percent as the
// player's bar.

#include "runtime/system/AnsiString.h"

void MorvaneShowOthersTp(int action, System::AnsiString const& payload);
