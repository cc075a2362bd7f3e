#include "windows/CaptchaController.h"

void CaptchaController::Update() {}

void CaptchaController::Close() { open = 0; }
