#pragma once
// A main form built by the real start-up in a scratch data folder, on the
// fake host. The folder holds only a setup.ini, so the data-folder check
// fails; the fixture answers Ignore and start-up goes on with what is there
// (or Abort, when asked to).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DrawRate.h"
#include "app/TMainForm.h"
#include "runtime/forms/TApplication.h"
#include "runtime/legacy/Display.h"
#include "runtime/legacy/Scheduler.h"
#include "tests/support/FakeHost.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/TempFolder.h"

namespace morvane::test {

using Settings = std::vector<std::pair<std::string, std::string>>;

class FormFixture {
public:
    static constexpr int kAbort = 0;
    static constexpr int kIgnore = 1;

    explicit FormFixture(const Settings& settings = {}, int answer = kIgnore) {
        legacy::Scheduler::Instance().Reset();
        drawrate::Reset();
        SettingsWriter writer;
        writer.Line("[Morvane]").Set("SkipIntro", "on").Set("Sound", "0").Set("Music", "0");
        for (const auto& [key, value] : settings) writer.Set(key, value);
        writer.Write(folder_.Path());
        here_ = std::make_unique<CurrentFolder>(folder_.Path());
        host_.AnswerWith(answer);
        CreateFormOf(Forms::Application, &MainForm);
        form_ = MainForm;
    }

    ~FormFixture() {
        Forms::TApplication& app = Forms::Application;
        if (app.MainForm == form_) app.MainForm = nullptr;
        if (form_->OnDestroy) form_->OnDestroy(form_);
        delete form_;
        app.OnMinimize = app.OnRestore = app.OnActivate = app.OnDeactivate = nullptr;
        app.Terminated = false;
        legacy::Scheduler::Instance().Reset();
        legacy::Display::Instance().ClearPrimary();
        drawrate::Reset();
    }

    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    TMainForm& Form() { return *form_; }
    FakeHost& Host() { return host_; }
    const TempFolder& Folder() const { return folder_; }

private:
    FakeHost host_;
    TempFolder folder_;
    std::unique_ptr<CurrentFolder> here_;
    TMainForm* form_ = nullptr;
};

}  // namespace morvane::test
