#include "world/PathFinder.h"

void PathFinder::FollowPath() {}

void PathFinder::CancelPath() {}
