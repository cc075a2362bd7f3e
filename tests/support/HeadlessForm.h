#pragma once
// A main form for tests, on the fake host, in a scratch data folder that is
// the current directory and holds a setup.ini. MainForm points at it for the
// fixture's lifetime; its game socket runs over a recording transport, so
// what the form sends lands in Link().
//
// Built bare, the form has its components and their events and the 640 x 480
// client area, but no start-up:
// a test asks for the members its handler reads, each made as the create
// handler makes it, together with the members that one is made from:
//
//   HeadlessForm form;
//   form.With<Config>().With<AnimationController>().With<Client>();
//   form->Client->Requests().RequestQuestNpcMarkers();
//
// Drawing code reaches only the settings and the surfaces through the form:
// WithSurfaces(width, height) gives it those, with an off-screen surface of
// the size the test draws on, and Surface(w, h) further surfaces.
//
// Built with StartUp, the real create handler runs instead, and the data-folder
// box (the folder holds only the setup.ini) is answered as asked.
//
// Either way the destructor leaves the process as the fixture found it: the
// scheduler, the primary display, the draw-rate state, the application's
// events, main form and end flag, the key flags, the session-resume state and
// the game thread's random state.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDx_DrawSurface.h"
#include "tests/support/FakeHost.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/TempFolder.h"

namespace morvane::test {

using Settings = std::vector<std::pair<std::string, std::string>>;

class HeadlessForm {
public:
    // Answers of the data-folder box.
    static constexpr int kAbort = 0;
    static constexpr int kIgnore = 1;

    struct StartUp {
        int answer = kIgnore;
    };

    // `settings` go into the setup.ini after defaults that keep the form quiet:
    // no intro, no sound, no music. (Spelt test::Settings in the class, where
    // the accessor Settings() hides the list's name.)
    explicit HeadlessForm(const test::Settings& settings = {});
    HeadlessForm(const test::Settings& settings, StartUp startUp);
    ~HeadlessForm();
    HeadlessForm(const HeadlessForm&) = delete;
    HeadlessForm& operator=(const HeadlessForm&) = delete;

    // Makes the member of that class unless the form has it. Supported: Config,
    // FileThemes, StringContainer, KeyBoard, Mouser, SfxController,
    // AnimationController, MapController, ExtBlts, Players, Npcs, Effects,
    // MapItems, Edits, Client, GfxVault, GfxTransfers, GfxController (without
    // its pictures) and WinRegister. The Client is wired as start-up wires it;
    // its surroundings reach StringContainer, Edits, SfxController and
    // AnimationController only when the path under test calls on them.
    template <class Member>
    HeadlessForm& With();
    // The DirectDraw object with the primary surface (which becomes the
    // display's) and the off-screen surface of that size; the client area
    // stays 640 x 480. The surfaces are made once: asking again for another
    // size is a test failure.
    HeadlessForm& WithSurfaces(int width = 640, int height = 480);
    // A further off-screen surface of that size on the form's DirectDraw
    // object (made at the default size if the form has none yet). It must
    // go before the fixture does.
    std::unique_ptr<TDx_DrawSurface> Surface(int width, int height);

    TMainForm& Form() { return *form_; }
    TMainForm* operator->() { return form_; }
    // The form's settings; With<Config> or WithSurfaces makes them.
    ::Config& Settings() { return *form_->Config; }
    // The off-screen surface; WithSurfaces makes it.
    TDx_DrawSurface& Offscreen() { return *form_->OffscreenSurface; }
    FakeHost& Host() { return host_; }
    const TempFolder& Folder() const { return folder_; }
    // What the game socket's transport was asked to do, and what it plays.
    RecordingTransport::Record& Link() { return *link_; }

    // The process-wide state that forms and their start-up change, put back
    // as a fresh process has it.
    static void ResetProcessState();

private:
    void Prepare(const test::Settings& settings);
    void Build();
    template <class Member>
    void Make();

    FakeHost host_;
    TempFolder folder_;
    std::unique_ptr<CurrentFolder> here_;
    std::shared_ptr<RecordingTransport::Record> link_ = std::make_shared<RecordingTransport::Record>();
    compat::borland::RandomState random_;
    bool startedUp_ = false;
    // What With made, to be deleted last first.
    std::vector<std::function<void()>> undo_;
    TMainForm* form_ = nullptr;
};

}  // namespace morvane::test
