#include "world/Effects.h"

void Effects::Animate() {}

void Effects::RemoveFinished() {}

void Effects::Clear() {}
