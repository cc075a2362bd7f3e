#pragma once
// The settings panel: ten settings in two columns, each with a small button
// that toggles or cycles it, applies it at once and writes it to
// config/setup.ini, and the button that opens the help panel. The values
// live in Config; the panel holds only its hover and its redraw flag.

#include "input/MoveTrace.h"
#include "interface/DirtyFlag.h"
#include "runtime/system/AnsiString.h"

class SettingsController {
public:
    static constexpr int kNone = 0;
    static constexpr int kSound = 1, kMusic = 2, kKeyboard = 3, kLanguage = 4, kPrivateMessages = 5;
    static constexpr int kSmoothWalking = 6, kShowShadows = 7, kWordFilter = 8, kChatLog = 9, kRequests = 10;
    static constexpr int kHelp = 11;
    static constexpr int kButtons = 11;

    // A button's hit area, both ends included.
    struct Button {
        int left, right, top, bottom;
    };
    static const Button kButtonAreas[kButtons];
    // The button under the point, 0 for none.
    static int ButtonAt(int x, int y);

    void MouseDown(int x, int y);
    void MouseMove(int x, int y);

    // Writes one key and reports a failed write on the status line.
    void SaveSetting(const System::AnsiString& key, int value);
    void ReportSettingsSave(bool ok);

    // What the bottom panel repaints: the markers and texts.
    bool TestAndClearDirty() { return TestAndClear(dirty); }
    void MarkDirty() { dirty = 1; }

    // The value text of a button as the panel shows it.
    static System::AnsiString ValueText(int button);

    int hovered = kNone;
    unsigned char dirty = 0;

    MoveTrace moves;  // the router's moves the panel heard

private:
    void ClickSound();
    void CycleSound();
    void CycleMusic();
    void CycleKeyboard();
    void NextLanguage();
    void TogglePrivateMessages();
    void ToggleSwitch(int button);
    void StepWordFilter();
    void ToggleChatLog();
};
