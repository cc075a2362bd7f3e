#include "world/GfxTransfers.h"
