#pragma once
// The application object: its title, its main form, its application-level
// events, and Run, the single-threaded main loop of the whole program.

#include <functional>

#include "runtime/classes/TComponent.h"
#include "runtime/forms/Property.h"
#include "runtime/system/AnsiString.h"
#include "runtime/system/Exception.h"

namespace Forms {

class TForm;

class TApplication : public Classes::TComponent {
public:
    using TIdleEvent = std::function<void(System::TObject* sender, bool& done)>;
    using TExceptionEvent = std::function<void(System::TObject* sender, Sysutils::Exception* e)>;

    TApplication() : TComponent(nullptr) {}

    void Initialize() {}
    // Runs passes of the main loop until Terminated, then destroys the main form.
    void Run();
    void Terminate() { Terminated = true; }
    bool GetActive() const { return active_; }
    void SetActiveState(bool active) { active_ = active; }
    System::AnsiString GetExeName() const { return ".\\Morvane.exe"; }
    void* GetHandle() { return this; }
    // Runs the form's OnCreate and MorvaneAfterCreate, then makes it the main
    // form when there is none yet.
    void FormLoaded(TForm* form);
    void ShowException(Sysutils::Exception* e);

    System::AnsiString GetTitle() const { return FTitle; }
    void SetTitle(const System::AnsiString& title) { FTitle = title; }

    TIdleEvent OnIdle;
    Classes::TNotifyEvent OnMinimize;
    Classes::TNotifyEvent OnRestore;
    Classes::TNotifyEvent OnActivate;
    Classes::TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    compat::Property<TApplication, System::AnsiString, &TApplication::GetTitle, &TApplication::SetTitle> Title{this};
    TForm* MainForm = nullptr;
    bool Terminated = false;

private:
    System::AnsiString FTitle;
    bool active_ = true;
};

// The application-events components first, each with a handler; when none
// had one, the application's OnException, else ShowException.
void HandleException(TApplication* application, Sysutils::Exception* e);

extern TApplication Application;

}  // namespace Forms
