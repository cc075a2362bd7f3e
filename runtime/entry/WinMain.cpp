#include "runtime/entry/WinMain.h"

#include "app/TMainForm.h"
#include "runtime/entry/StandInForm.h"
#include "runtime/forms/TApplication.h"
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
    Forms::TApplication& application = Forms::Application;
    try {
        application.Initialize();
        application.Title = "Tavrin";
#ifdef MORVANE_STANDIN_FORM
        application.FormLoaded(new morvane::entry::StandInForm(&application));
#else
        CreateFormOf(application, &MainForm);
#endif
        application.Run();  // destroys the form at its end
    } catch (Sysutils::Exception& e) {
        application.ShowException(&e);
    }
    ReleaseMutex(instance);
    CloseHandle(instance);
    // A start-up aborted at the data-folder check is a failure, also when no
    // box could be shown and the Abort came by default.
    return TMainForm::StartUpAborted() ? 1 : 0;
}
