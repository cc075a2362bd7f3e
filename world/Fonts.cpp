#include "world/Fonts.h"

Fonts::Fonts(char drawsOffscreen) : drawsOffscreen(static_cast<uint8_t>(drawsOffscreen)) {}

bool Fonts::BeginOffscreen() { return false; }

void Fonts::End() {}

void Fonts::DrawString(short, short, System::AnsiString) { underline = 0; }
