#include "interface/PopupElement.h"

void PopupElement::Tick() {}

void PopupElement::Render() {}
