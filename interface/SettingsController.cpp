/*
 * Turns mouse presses on the settings panel into changes of stored settings. A press is matched
 * against a table of hit areas, and the button number found there picks a handler. The handler
 * works out the next value, applies it to the running program, puts it into Config and writes it
 * to the setup file. MouseDown checks the form and Config first, and the handlers depend on that
 * check. ValueText reads the values back from Config when the panel is drawn, so a handler has no
 * text to update and just sets dirty.
 */
#include "interface/SettingsController.h"

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FFileLog.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "input/KeyBoard.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"

using System::AnsiString;

namespace {

constexpr int kClickSound = 3;
constexpr int kHintKind = 1, kRefusalKind = 3;
constexpr int kHelpHintText = 14;
constexpr int kOnText = 44, kOffText = 45, kFilterOnText = 46, kFilterStrictText = 47;
constexpr int kFirstLayoutText = 254;
constexpr int kSoundMissingText = 39, kMusicMissingText = 40;
constexpr int kReopenSoundAction = 5, kReopenMusicAction = 6;
constexpr int kHalfVolume = 50, kFullVolume = 100;
constexpr int kLayouts = 4, kLayoutsWithComposition = 5;

// Dereferences the form and Config unchecked. That holds because the handlers calling it are
// reached from MouseDown, which returns early when either one is null.
Config& Settings() { return *MainForm->Config; }

// Gives null when the form or its animation controller is null, and panelOwner itself may be null
// too, so callers test the result before showing a message.
InterfaceController* Panels() {
    if (MainForm == nullptr || MainForm->AnimationController == nullptr) return nullptr;
    return MainForm->AnimationController->panelOwner;
}

SfxController* Sounds() { return MainForm->SfxController; }

// Returns an empty string when there is no string container, so labels come out blank. The form
// itself must exist, since it is not tested here.
AnsiString InterfaceText(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

void RedrawViewport() { MainForm->viewportRedraw = 1; }

// 0 -> 50 -> 100 -> 0; a stored value between steps goes up to the next one.
int NextVolume(int volume) {
    // A value from 1 to 99 gives 100, so 30 goes to 100 just as 50 does. 100 or more wraps to 0,
    // and 0 or a negative value gives 50.
    if (volume >= kFullVolume) return 0;
    return volume <= 0 ? kHalfVolume : kFullVolume;
}

AnsiString OnOff(bool on) { return InterfaceText(on ? kOnText : kOffText); }

AnsiString VolumeText(int volume) {
    // The two ends use the on and off words, and whatever lies between shows as a number: 50
    // becomes "50% vol.". Values beyond the ends read as the end itself.
    if (volume >= kFullVolume) return InterfaceText(kOnText);
    if (volume <= 0) return InterfaceText(kOffText);
    return AnsiString(volume) + "% vol.";
}

AnsiString KeyboardText(int layout) {
    // Layouts 0 to 3 take their names from consecutive interface texts starting at 254, so layout
    // 2 uses text 256. Layout 4 lies outside that run and has a fixed name. The result is the
    // default passed along with a key such as "keyboard.2".
    const AnsiString fallback = layout == 4 ? AnsiString("Portuguese") : InterfaceText(kFirstLayoutText + layout);
    if (MainForm->StringContainer == nullptr) return fallback;
    return MainForm->StringContainer->Message("keyboard." + AnsiString(layout), fallback);
}

// The box that offers to switch a missing device on; typing waits for it.
void OfferDevice(int text, int action) {
    if (MainForm->AnimationController != nullptr && MainForm->AnimationController->game != nullptr)
        MainForm->AnimationController->game->ShowMessageBox(MessageBoxTypes::kYesNo, action, DialogText(text, false),
                                                            DialogText(text, true));
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

}  // namespace

// clang-format off
const SettingsController::Button SettingsController::kButtonAreas[kButtons] = {
    {317, 336, 355, 370},  // sound
    {317, 336, 373, 388},  // music
    {317, 336, 391, 406},  // keyboard layout
    {317, 336, 409, 424},  // language
    {317, 336, 427, 443},  // private messages
    {557, 576, 355, 370},  // smooth walking
    {557, 576, 373, 388},  // shadows
    {557, 576, 391, 406},  // word filter
    {557, 576, 409, 424},  // chat log
    {557, 576, 427, 443},  // requests
    {558, 588, 331, 348},  // help
};
// clang-format on

int SettingsController::ButtonAt(int x, int y) {
    // The table index plus one is the button number, so the rows must stay in the order of the
    // button constants. The point (320, 395) lies in the third row and gives 3, the keyboard
    // button. The point (320, 371) falls between two rows and gives 0.
    for (int i = 0; i < kButtons; ++i) {
        const Button& b = kButtonAreas[i];
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return i + 1;
    }
    return kNone;
}

void SettingsController::MouseDown(int x, int y) {
    // This test covers every handler below, which use the form and Config without testing them
    // again.
    if (MainForm == nullptr || MainForm->Config == nullptr) return;
    const int button = ButtonAt(x, y);
    switch (button) {
        case kSound:
            CycleSound();
            break;
        case kMusic:
            CycleMusic();
            break;
        case kKeyboard:
            CycleKeyboard();
            break;
        case kLanguage:
            NextLanguage();
            break;
        case kPrivateMessages:
            TogglePrivateMessages();
            break;
        // These three differ just in the Config field and the key they write, so they share one
        // handler that needs to be told which button was pressed.
        case kSmoothWalking:
        case kShowShadows:
        case kRequests:
            ToggleSwitch(button);
            break;
        case kWordFilter:
            StepWordFilter();
            break;
        case kChatLog:
            ToggleChatLog();
            break;
        case kHelp:
            if (MainForm->Mouser != nullptr) MainForm->Mouser->OpenHelpPanel(false);
            break;
        default:
            break;
    }
}

void SettingsController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    const int button = ButtonAt(x, y);
    // Placed before the hover test below, so the hint is shown again on each move over the help
    // button, not just on entering it.
    if (button == kHelp && MainForm != nullptr)
        if (InterfaceController* panels = Panels()) panels->ShowStatusMessage(kHintKind, InterfaceText(kHelpHintText));
    // Moves within one button, or outside them all, change nothing on the panel, so they cause no
    // repaint.
    if (button == hovered) return;
    hovered = button;
    dirty = 1;
}

void SettingsController::SaveSetting(const AnsiString& key, int value) {
    ReportSettingsSave(Config::SaveSetting(key, value));
}

void SettingsController::ReportSettingsSave(bool ok) {
    // A successful save is silent. The form is tested again because this method is public and can
    // be called without passing through MouseDown.
    if (ok || MainForm == nullptr) return;
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    const AnsiString fallback = "Could not save config/setup.ini";
    panels->ShowStatusMessage(kRefusalKind, MainForm->StringContainer != nullptr
                                                ? MainForm->StringContainer->Message("settings.saveFailed", fallback)
                                                : fallback);
}

void SettingsController::ClickSound() {
    if (SfxController* sfx = Sounds()) sfx->PlaySfx(kClickSound);
}

void SettingsController::CycleSound() {
    dirty = 1;
    Config& config = Settings();
    // Without a sound device the volume and the file stay as they are. The player gets a question
    // box instead, and its answer is identified by the action number passed along.
    if (config.GetSoundAvailable() <= 0) {
        OfferDevice(kSoundMissingText, kReopenSoundAction);
        return;
    }
    const int volume = NextVolume(config.GetSoundVolume());
    if (volume > 0) {
        // The new volume is applied before the click, so a step from 0 to 50 is already switched
        // on when the click plays. The branch below needs the reverse order.
        config.SetSoundVolume(volume);
        if (SfxController* sfx = Sounds()) sfx->SetSoundEnabled(volume);
        ClickSound();
    } else {
        // The click is heard before the sound goes quiet.
        ClickSound();
        config.SetSoundVolume(0);
        if (SfxController* sfx = Sounds()) {
            sfx->SetSoundEnabled(0);
            sfx->FadeOutAmbientSound();
        }
    }
    // Reached when a device is available, and it writes the same step that was just applied: 0, 50
    // or 100.
    SaveSetting("Sound", volume);
}

void SettingsController::CycleMusic() {
    // The click belongs to the sound volume, not the music, so it can play first whatever the
    // music step turns out to be.
    ClickSound();
    dirty = 1;
    Config& config = Settings();
    if (config.GetMusicAvailable() <= 0) {
        OfferDevice(kMusicMissingText, kReopenMusicAction);
        return;
    }
    const int volume = NextVolume(config.GetMusicVolume());
    if (SfxController* sfx = Sounds()) sfx->SetMusicVolume(volume);
    // The volume step itself is passed on, so 0 stands for off and both 50 and 100 count as on.
    config.SetMusicEnabled(volume);
    SaveSetting("Music", volume);
}

void SettingsController::CycleKeyboard() {
    ClickSound();
    dirty = 1;
    // A dead key typed on the old layout would compose on the new one.
    if (MainForm->KeyBoard != nullptr) MainForm->KeyBoard->deadKeyText = AnsiString();
    const bool composes = MainForm->StringContainer != nullptr && !MainForm->StringContainer->compositions.empty();
    // The fifth layout joins the cycle when compositions are loaded. Layout 3 then goes to 4, but
    // wraps to 0 without them. A stored 4 with no compositions gives 5 % 4 = 1, so the cycle still
    // lands on a valid layout.
    const int layout = (Settings().GetKeyboardLayout() + 1) % (composes ? kLayoutsWithComposition : kLayouts);
    Settings().SetKeyboardLayout(layout);
    SaveSetting("Keyboard", layout);
}

void SettingsController::NextLanguage() {
    ClickSound();
    dirty = 1;
    RedrawViewport();
    ::StringContainer* texts = MainForm->StringContainer;
    if (texts == nullptr) return;
    // Config and the file receive what SetLanguage returns, not what was requested, so they match
    // the container's answer if the two differ.
    const int language = texts->SetLanguage(texts->NextLanguage());
    Settings().SetLanguage(language);
    SaveSetting("Language", language);
}

void SettingsController::TogglePrivateMessages() {
    ClickSound();
    RedrawViewport();
    dirty = 1;
    Config& config = Settings();
    const bool accept = !config.GetAcceptPrivateMessages();
    // The server is told just when there is a client. The setting is changed and saved either way.
    if (MainForm->Client != nullptr) {
        if (accept)
            MainForm->Client->Requests().SendPrivateMessagesOn();
        else
            MainForm->Client->Requests().SendPrivateMessagesOff();
    }
    config.SetAcceptPrivateMessages(accept);
    SaveSetting("HearWhisper", accept ? 1 : 0);
}

void SettingsController::ToggleSwitch(int button) {
    ClickSound();
    RedrawViewport();
    dirty = 1;
    Config& config = Settings();
    bool on = false;
    const char* key = nullptr;
    if (button == kSmoothWalking) {
        on = !config.GetSmoothWalking();
        config.SetSmoothWalking(on);
        key = "SmoothWalking";
    } else if (button == kShowShadows) {
        on = !config.GetShowShadows();
        config.SetShowShadows(on);
        key = "ShowShadows";
    } else {
        // Any button other than the two above ends here. MouseDown passes just kRequests as the
        // third case, and since each branch sets a key, it is not null at the save.
        on = !config.GetAcceptRequests();
        config.SetAcceptRequests(on);
        key = "Interaction";
    }
    SaveSetting(key, on ? 1 : 0);
}

void SettingsController::StepWordFilter() {
    ClickSound();
    dirty = 1;
    Config& config = Settings();
    const bool filter = config.GetFilterEnabled();
    const bool strict = config.GetStrictFilter();
    // off/off -> on/off -> on/on -> off/off. A hand-edited off/on steps to
    // on/off like off/off, or the button would never move again.
    if (!filter) {
        config.SetFilterEnabled(true);
        config.SetStrictFilter(false);
    } else if (!strict) {
        config.SetStrictFilter(true);
    } else {
        config.SetFilterEnabled(false);
        config.SetStrictFilter(false);
    }
    // The filter is held in two flags, so both are saved by one call after both have their new
    // values. A failure is reported the same way as for single keys.
    ReportSettingsSave(config.SaveWordFilter());
}

void SettingsController::ToggleChatLog() {
    ClickSound();
    dirty = 1;
    Config& config = Settings();
    const bool on = !config.GetLogChat();
    // The log is opened or closed at once, so chat logging follows the switch without a restart.
    // Config and the file are updated even if there is no log object.
    if (MainForm->FFileLog != nullptr) {
        if (on)
            MainForm->FFileLog->Open(config.GetChatLogPath());
        else
            MainForm->FFileLog->Close();
    }
    config.SetLogChat(on);
    SaveSetting("LogChat", on ? 1 : 0);
}

AnsiString SettingsController::ValueText(int button) {
    // Called from outside the press handling, so it makes its own test and returns an empty text
    // when there is nothing to read.
    if (MainForm == nullptr || MainForm->Config == nullptr) return AnsiString();
    const Config& config = *MainForm->Config;
    switch (button) {
        case kSound:
            return VolumeText(config.GetSoundVolume());
        case kMusic:
            return VolumeText(config.GetMusicVolume());
        case kKeyboard:
            return KeyboardText(config.GetKeyboardLayout());
        case kLanguage:
            return MainForm->StringContainer != nullptr ? MainForm->StringContainer->LanguageName() : AnsiString();
        case kPrivateMessages:
            return OnOff(config.GetAcceptPrivateMessages());
        case kSmoothWalking:
            return OnOff(config.GetSmoothWalking());
        case kShowShadows:
            return OnOff(config.GetShowShadows());
        case kWordFilter:
            // The strict flag has no say while the filter is off, so a stored off/on pair shows as
            // off.
            if (!config.GetFilterEnabled()) return InterfaceText(kOffText);
            return InterfaceText(config.GetStrictFilter() ? kFilterStrictText : kFilterOnText);
        case kChatLog:
            return OnOff(config.GetLogChat());
        case kRequests:
            return OnOff(config.GetAcceptRequests());
        default:
            return AnsiString();
    }
}
