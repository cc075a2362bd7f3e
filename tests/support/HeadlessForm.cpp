/*
 * Builds a main form in a scratch folder and puts the process-wide state back afterwards. Both
 * constructors go through Prepare, which saves the random state and writes the settings, and then
 * Build; the start-up one goes on to load the form. With fills one pointer of the form through
 * Slot and Make, which calls With again for what that member needs, and notes in undo_ how to
 * delete it. The destructor runs those notes backwards and only then deletes the form.
 */
#include "tests/support/HeadlessForm.h"

#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "app/DrawRate.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "input/KeyBoard.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/forms/TApplication.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Keyboard.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FreshResumeSession.h"
#include "tests/support/OffscreenSurface.h"
#include "tests/support/SettingsWriter.h"
#include "world/Effects.h"
#include "world/ExtBlts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace morvane::test {

HeadlessForm::HeadlessForm(const test::Settings& settings) {
    Prepare(settings);
    Build();
}

// startedUp_ is set in the initialiser because Build reads it. The box's answer is in place before
// the form is built, so it is ready whenever start-up asks.
HeadlessForm::HeadlessForm(const test::Settings& settings, StartUp startUp) : startedUp_(true) {
    Prepare(settings);
    host_.AnswerWith(startUp.answer);
    Build();
    Forms::Application.FormLoaded(form_);
}

void HeadlessForm::Prepare(const test::Settings& settings) {
    // Saved before anything is built, so random numbers drawn by the form or the test don't carry
    // over to the next one.
    random_ = *compat::borland::ThreadState();
    ResetProcessState();
    SettingsWriter writer;
    writer.Line("[Morvane]").Set("SkipIntro", "on").Set("Sound", "0").Set("Music", "0");
    for (const auto& [key, value] : settings) writer.Set(key, value);
    writer.Write(folder_.Path());
    // Entered before Build, so that relative paths the form uses resolve inside the scratch
    // folder.
    here_ = std::make_unique<CurrentFolder>(folder_.Path());
}

void HeadlessForm::Build() {
    BuildMainForm(Forms::Application, &MainForm, new RecordingTransport(link_));
    form_ = MainForm;
    if (startedUp_) return;
    // The client area start-up leaves, so that window and game coordinates
    // agree.
    form_->SetClientWidth(640);
    form_->SetClientHeight(480);
    // As the hand-over to the application does, so that closing the form
    // ends the application.
    Forms::Application.MainForm = form_;
}

HeadlessForm::~HeadlessForm() {
    Forms::TApplication& app = Forms::Application;
    // The application must not keep a pointer to a form about to be deleted.
    if (app.MainForm == form_) app.MainForm = nullptr;
    // A started form runs its destroy handler, as the end of the main loop
    // does; a bare one has nothing for it to do.
    if (startedUp_ && form_->OnDestroy) form_->OnDestroy(form_);
    // Runs while the form still exists, since the steps use its pointers. With<StringContainer> on
    // a bare form records Config and then itself, so the container is deleted before its settings.
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) (*undo)();
    delete form_;
    // After the delete, so that whatever the form's destructor changes is reset too; the random
    // state comes last for the same reason.
    ResetProcessState();
    *compat::borland::ThreadState() = random_;
}

// Runs at both ends of a fixture: first to clear what earlier code left, then to drop handlers
// that would otherwise outlive the form.
void HeadlessForm::ResetProcessState() {
    Forms::TApplication& app = Forms::Application;
    app.OnMinimize = app.OnRestore = app.OnActivate = app.OnDeactivate = nullptr;
    app.MainForm = nullptr;
    app.Terminated = false;
    legacy::Scheduler::Instance().Reset();
    legacy::Display::Instance().Reset();
    legacy::Keyboard::Instance().Reset();
    drawrate::Reset();
    ClearResumeSession();
}

namespace {

// The form's member for each class the fixture can make.
template <class Member>
Member*& Slot(TMainForm& form);

// Returns the form's pointer by reference, so that With can test it and the undo step can set it
// back to null.
#define MORVANE_HEADLESS_SLOT(Class)            \
    template <>                                 \
    ::Class*& Slot<::Class>(TMainForm & form) { \
        return form.Class;                      \
    }
MORVANE_HEADLESS_SLOT(Config)
MORVANE_HEADLESS_SLOT(FileThemes)
MORVANE_HEADLESS_SLOT(StringContainer)
MORVANE_HEADLESS_SLOT(KeyBoard)
MORVANE_HEADLESS_SLOT(Mouser)
MORVANE_HEADLESS_SLOT(GfxController)
MORVANE_HEADLESS_SLOT(WinRegister)
MORVANE_HEADLESS_SLOT(SfxController)
MORVANE_HEADLESS_SLOT(AnimationController)
MORVANE_HEADLESS_SLOT(MapController)
MORVANE_HEADLESS_SLOT(ExtBlts)
MORVANE_HEADLESS_SLOT(Players)
MORVANE_HEADLESS_SLOT(Npcs)
MORVANE_HEADLESS_SLOT(Effects)
MORVANE_HEADLESS_SLOT(MapItems)
MORVANE_HEADLESS_SLOT(Edits)
MORVANE_HEADLESS_SLOT(Client)
MORVANE_HEADLESS_SLOT(GfxVault)
MORVANE_HEADLESS_SLOT(GfxTransfers)
#undef MORVANE_HEADLESS_SLOT

}  // namespace

template <class Member>
HeadlessForm& HeadlessForm::With() {
    Member*& slot = Slot<Member>(*form_);
    // A member the form already has gets no undo step, so asking twice can't delete it twice.
    if (slot != nullptr) return *this;
    Make<Member>();
    // Pushed after Make, whose own With calls have by then recorded what the member depends on; in
    // reverse order those are deleted later.
    undo_.push_back([&slot] {
        delete slot;
        slot = nullptr;
    });
    return *this;
}

HeadlessForm& HeadlessForm::WithSurfaces(int width, int height) {
    // A different size is recorded as a failure, but the existing surface stays. Make<ExtBlts>
    // asks for the default, so after WithSurfaces(32, 32) it reports one, as 32 is not 640.
    if (form_->Dx_Draw1->Created) {
        const auto& offscreen = form_->OffscreenSurface->Buffer;
        if (offscreen != nullptr && (offscreen->width != width || offscreen->height != height))
            ADD_FAILURE() << "the form's off-screen surface is " << offscreen->width << " x " << offscreen->height
                          << " already, not " << width << " x " << height;
        return *this;
    }
    With<::Config>();
    // The off-screen surface takes the window's size when DirectDraw opens;
    // start-up opens it at 640 x 480 and sizes the window afterwards.
    form_->SetWidth(width);
    form_->SetHeight(height);
    form_->OpenDirectDraw();
    form_->SetClientWidth(640);
    form_->SetClientHeight(480);
    // Before the form goes: its components go last first, and DirectDraw's
    // destroy event reaches back to surfaces that went before it.
    undo_.push_back([form = form_] {
        if (form->Dx_Draw1->Created) form->Dx_Draw1->Destroy();
    });
    return *this;
}

std::unique_ptr<TDx_DrawSurface> HeadlessForm::Surface(int width, int height) {
    // Asked only when nothing is open, so that a form with another off-screen size isn't compared
    // with the default.
    if (!form_->Dx_Draw1->Created) WithSurfaces();
    return OffscreenSurface(*form_->Dx_Draw1, width, height);
}

// Each member as the create handler makes it, after what it is made from.

template <>
void HeadlessForm::Make<::Config>() {
    form_->Config = new ::Config();
}

// Config and FileThemes stand above the members that ask for them through With, because a
// specialisation must be declared before a use that would instantiate it.
template <>
void HeadlessForm::Make<::FileThemes>() {
    form_->FileThemes = new ::FileThemes(".\\gfx\\themes\\", 0, 3);
}

template <>
void HeadlessForm::Make<::StringContainer>() {
    With<::Config>();
    ::Config& config = *form_->Config;
    form_->StringContainer = new ::StringContainer(config.GetLanguage(), "data");
    // The language the container answers with goes back into the settings. Layout 4 needs the
    // container's key list, so only now can it be judged; with an empty list the layout becomes 0.
    config.SetLanguage(form_->StringContainer->SetLanguage(config.GetLanguage()));
    if (config.GetKeyboardLayout() == 4 && form_->StringContainer->keyboardKeys.empty()) config.SetKeyboardLayout(0);
}

template <>
void HeadlessForm::Make<::KeyBoard>() {
    form_->KeyBoard = new ::KeyBoard();
    form_->WireKeyBoard();
}

template <>
void HeadlessForm::Make<::Mouser>() {
    form_->Mouser = new ::Mouser();
}

template <>
void HeadlessForm::Make<::SfxController>() {
    With<::Config>();
    form_->CreateSfxController();
}

template <>
void HeadlessForm::Make<::AnimationController>() {
    With<::Config>();
    form_->AnimationController = new ::AnimationController(form_->Config->GetSkipIntro());
}

template <>
void HeadlessForm::Make<::MapController>() {
    form_->MapController = new ::MapController();
}

template <>
void HeadlessForm::Make<::ExtBlts>() {
    WithSurfaces();
    // The constructor is handed the surface pointer, so WithSurfaces has to come first.
    form_->ExtBlts = new ::ExtBlts(form_->OffscreenSurface);
}

template <>
void HeadlessForm::Make<::Players>() {
    With<::Config>();
    form_->Players = new ::Players(form_->Config->GetPreloadCharacterGfx());
}

template <>
void HeadlessForm::Make<::Npcs>() {
    With<::Config>();
    form_->Npcs = new ::Npcs(form_->Config->GetPreloadCharacterGfx());
}

template <>
void HeadlessForm::Make<::Effects>() {
    form_->Effects = new ::Effects();
}

template <>
void HeadlessForm::Make<::MapItems>() {
    form_->MapItems = new ::MapItems();
}

template <>
void HeadlessForm::Make<::Edits>() {
    With<::FileThemes>();
    // EDITS is read from the themes object right here, so that object must exist already.
    form_->Edits = new ::Edits(static_cast<int>(form_->FileThemes->EDITS));
}

template <>
void HeadlessForm::Make<::Client>() {
    With<::Config>();
    form_->Client = new ::Client();
    form_->WireClient();
}

template <>
void HeadlessForm::Make<::GfxVault>() {
    With<::Config>();
    form_->GfxVault = new ::GfxVault(form_->Config);
}

template <>
void HeadlessForm::Make<::GfxTransfers>() {
    With<::Config>();
    form_->GfxTransfers = new ::GfxTransfers();
}

template <>
void HeadlessForm::Make<::GfxController>() {
    With<::Config>();
    form_->GfxController =
        new ::GfxController(form_->Config->GetPreloadTileGfx(), form_->Config->GetPreloadMapGfx());
}

template <>
void HeadlessForm::Make<::WinRegister>() {
    form_->WinRegister = new ::WinRegister();
}

// With is defined in this file, so other files can link only to the classes instantiated here. A
// new class needs a slot, a Make specialisation and a line in this list.
template HeadlessForm& HeadlessForm::With<::Config>();
template HeadlessForm& HeadlessForm::With<::FileThemes>();
template HeadlessForm& HeadlessForm::With<::StringContainer>();
template HeadlessForm& HeadlessForm::With<::KeyBoard>();
template HeadlessForm& HeadlessForm::With<::Mouser>();
template HeadlessForm& HeadlessForm::With<::SfxController>();
template HeadlessForm& HeadlessForm::With<::AnimationController>();
template HeadlessForm& HeadlessForm::With<::MapController>();
template HeadlessForm& HeadlessForm::With<::ExtBlts>();
template HeadlessForm& HeadlessForm::With<::Players>();
template HeadlessForm& HeadlessForm::With<::Npcs>();
template HeadlessForm& HeadlessForm::With<::Effects>();
template HeadlessForm& HeadlessForm::With<::MapItems>();
template HeadlessForm& HeadlessForm::With<::Edits>();
template HeadlessForm& HeadlessForm::With<::Client>();
template HeadlessForm& HeadlessForm::With<::GfxVault>();
template HeadlessForm& HeadlessForm::With<::GfxTransfers>();
template HeadlessForm& HeadlessForm::With<::GfxController>();
template HeadlessForm& HeadlessForm::With<::WinRegister>();

}  // namespace morvane::test
