#include "windows/BarberController.h"

#include <cstdint>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "world/GfxController.h"
#include "world/Players.h"

void BarberController::Open(int id, int last, int base, int perLevel) {
    // The offer's number is signed 16-bit: a larger one wraps below 20 and
    // shows the fewest.
    const auto wrapped = static_cast<std::int16_t>(static_cast<std::uint16_t>(last));
    lastStyle = wrapped > kFewestStyles ? wrapped : static_cast<short>(kFewestStyles);
    if (MainForm != nullptr && MainForm->Players != nullptr && MainForm->Client != nullptr) {
        const int own = MainForm->Client->GetPlayerId();
        selectedStyle = MainForm->Players->GetHairStyle(own);
        selectedColour = MainForm->Players->GetHairColor(own);
    }
    if (MainForm != nullptr && MainForm->GfxController != nullptr) {
        MainForm->GfxController->CreateBarberGraphics();
        MainForm->GfxController->LoadBarberGraphics();
    }
    basePrice = base > 0 ? base : 0;
    pricePerLevel = perLevel > 0 ? perLevel : 0;
    int level = 0;
    if (MainForm != nullptr && MainForm->AnimationController != nullptr &&
        MainForm->AnimationController->panelOwner != nullptr)
        level = MainForm->AnimationController->panelOwner->status->level;
    price = pricePerLevel > 0 ? basePrice + pricePerLevel * level : basePrice;
    page = 0;
    barberId = id;
    open = 1;
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}

void BarberController::Close() {
    open = 0;
    barberId = -1;
    if (MainForm != nullptr && MainForm->GfxController != nullptr) MainForm->GfxController->FreeBarberGraphics();
    if (MainForm != nullptr) MainForm->viewportRedraw = 1;
}
