/*
 * Connects the caches to the application's active state and the main form's vault, passing module
 * handles on as integer table numbers.
 */
#include "world/GraphicCache.h"

#include "app/TMainForm.h"
#include "runtime/forms/TApplication.h"
#include "runtime/win32/HandleTable.h"
#include "world/GfxVault.h"

bool GraphicQueueing::Refused() { return fullscreen && !Forms::Application.GetActive(); }

int OpenGraphicsFile(int number) {
    if (MainForm == nullptr || MainForm->GfxVault == nullptr) return 0;
    return static_cast<int>(morvane::legacy::HandleIndex(MainForm->GfxVault->OpenLibrary(number)));
}
