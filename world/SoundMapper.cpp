#include "world/SoundMapper.h"
