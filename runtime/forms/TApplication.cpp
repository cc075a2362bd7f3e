/*
 * Drives the main loop, introduces loaded forms and routes exceptions to their handlers.
 * Terminated is tested between passes, so setting it does not cut a pass short.
 */
#include "runtime/forms/TApplication.h"

#include <string>

#include "runtime/forms/MainLoop.h"
#include "runtime/forms/TApplicationEvents.h"
#include "runtime/forms/TForm.h"
#include "runtime/host/Host.h"

namespace Forms {

TApplication Application;

void TApplication::Run() {
    MainLoop loop(*this);
    loop.Start();
    while (!Terminated) loop.RunPass();
    loop.Finish();
}

void TApplication::FormLoaded(TForm* form) {
    // MainForm is assigned after both creation hooks, so they cannot rely on it naming this form.
    if (form->OnCreate) form->OnCreate(form);
    form->MorvaneAfterCreate();
    if (MainForm == nullptr) MainForm = form;
}

void TApplication::ShowException(Sysutils::Exception* e) {
    const std::string text = e ? e->Message.str() : std::string();
    morvane::host::Current().ShowMessage(FTitle.str(), text);
}

void HandleException(TApplication* application, Sysutils::Exception* e) {
    bool handled = false;
    for (Appevnts::TApplicationEvents* events : Appevnts::TApplicationEvents::Snapshot()) {
        if (!Appevnts::TApplicationEvents::Exists(events) || !events->OnException) continue;
        events->OnException(application, e);
        // The walk goes on after a handler has run: each component with one gets the exception,
        // and a single one suffices to skip the application's own handling.
        handled = true;
    }
    if (handled) return;
    if (application->OnException)
        application->OnException(application, e);
    else
        application->ShowException(e);
}

}  // namespace Forms
