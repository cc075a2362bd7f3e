#include "interface/Notification.h"

Notification::Notification(int x, int y) : x(x), y(y) {}

void Notification::Tick() {}
