#include "world/MagicMapper.h"
