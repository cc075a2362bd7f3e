#include "runtime/entry/WinMain.h"

#include "runtime/entry/StandInForm.h"
#include "runtime/host/Host.h"
#include "runtime/win32/LastError.h"
#include "runtime/win32/Mutexes.h"

int WinMain(void*, void*, char*, int) {
    // The names live inside the process, so another running copy of the
    // program is never refused; only a second run in this one is.
    HANDLE instance = CreateMutexA(nullptr, TRUE, "MVINST-1");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        instance = CreateMutexA(nullptr, TRUE, "MVINST-2");
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            if (instance != nullptr) CloseHandle(instance);
            return 0;
        }
    }
    {
        morvane::entry::StandInForm form(morvane::host::Current());
        form.Run();
    }
    ReleaseMutex(instance);
    CloseHandle(instance);
    return 0;
}
