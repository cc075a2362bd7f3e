#include "windows/PriestController.h"
