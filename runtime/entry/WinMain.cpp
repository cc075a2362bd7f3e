#include "runtime/entry/WinMain.h"

#include "runtime/entry/StandInForm.h"
#include "runtime/host/Host.h"

int WinMain(void*, void*, char*, int) {
    morvane::entry::StandInForm form(morvane::host::Current());
    form.Run();
    return 0;
}
