#include "interface/EditCanvas.h"

void EditCanvas::LoadResource() {}
