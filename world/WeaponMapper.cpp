#include "world/WeaponMapper.h"
