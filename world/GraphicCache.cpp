#include "world/GraphicCache.h"

#include "runtime/forms/TApplication.h"

bool GraphicQueueing::Refused() { return fullscreen && !Forms::Application.GetActive(); }

int OpenGraphicsFile(int) { return 0; }
