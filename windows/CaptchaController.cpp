#include "windows/CaptchaController.h"

#include <utility>

void CaptchaController::Update() {}

void CaptchaController::Close() { open = 0; }

void CaptchaController::Open(int id, System::AnsiString text, int promised) {
    open = 1;
    captchaId = id;
    answer = std::move(text);
    reward = promised;
}

void CaptchaController::SetAnswer(int id, System::AnsiString text) {
    captchaId = id;
    answer = std::move(text);
}
