#include "windows/BookController.h"

void BookController::Close() { open = 0; }
