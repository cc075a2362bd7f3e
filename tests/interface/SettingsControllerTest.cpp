/*
 * Checks the in-game settings panel by clicking the middle of its buttons and following each
 * change to the places it must reach. A click alters the Config in memory, writes config/setup.ini
 * and, depending on the button, also reaches the sound controller, the keyboard, the chat log or
 * the server. The panel then marks itself dirty until TestAndClearDirty is called. The fixture
 * therefore reads the saved file back as well as the Config, so that a change that stays in memory
 * is noticed.
 */
#include "interface/SettingsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameController.h"
#include "data/FFileLog.h"
#include "input/KeyBoard.h"
#include "input/Mouser.h"
#include "tests/dispatch/DispatchForm.h"

namespace {

using SC = SettingsController;

// The middle of a button's hit area.
struct Point {
    int x, y;
};
Point Centre(int button) {
    // Button numbers start at 1 and the table at 0. A number without an area, such as kNone, must
    // not be passed in.
    const SC::Button& b = SC::kButtonAreas[button - 1];
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

struct SettingsPanel : morvane::test::DispatchForm {
    SettingsPanel() {
        form.With<Mouser>().With<KeyBoard>();
        form->AnimationController->SetScreenMode(AnimationController::kGame);
    }
    SC& Panel() { return *form->AnimationController->panelOwner->settings; }
    Config& Settings() { return form.Settings(); }
    void Click(int button) {
        const Point p = Centre(button);
        Panel().MouseDown(p.x, p.y);
    }
    // The value of the key's last line in setup.ini, the key compared as
    // the reader compares it; "(none)" when no line holds it.
    std::string Saved(const std::string& key) {
        // The file is read anew on every call, so a check after a click sees what that click
        // wrote.
        const std::string file = form.Folder().Read("config/setup.ini");
        std::string found = "(none)";
        std::size_t at = 0;
        while (at < file.size()) {
            std::size_t end = file.find('\n', at);
            // The last line may lack a line break; it then ends with the file.
            if (end == std::string::npos) end = file.size();
            const std::string line = file.substr(at, end - at);
            at = end + 1;
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string k;
            // Spaces are dropped and letters raised in the key alone. The value is returned
            // exactly as it stands after the equals sign.
            for (char c : line.substr(0, eq))
                if (c != ' ') k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            std::string want;
            for (char c : key) want += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // The loop runs on after a match, so a later line with the same key wins.
            if (k == want) found = line.substr(eq + 1);
        }
        return found;
    }
    std::string Status() { return form->AnimationController->panelOwner->GetStatusMessage().str(); }
};

TEST(SettingsPanelButtons, HitAreasIncludeTheirEdgesAndNothingElse) {
    struct Row {
        const char* name;
        int x, y, button;
    };
    // Both corners of an area belong to it: the sound button covers x 317 to 336 and y 355 to 370,
    // so y 371 already lies in the gap above music.
    const Row kRows[] = {
        {"sound, top left corner", 317, 355, SC::kSound},
        {"sound, bottom right corner", 336, 370, SC::kSound},
        {"between sound and music", 320, 371, SC::kNone},
        {"private messages reach down to 443", 330, 443, SC::kPrivateMessages},
        {"left of the left column", 316, 360, SC::kNone},
        {"smooth walking", 557, 355, SC::kSmoothWalking},
        {"word filter", 576, 406, SC::kWordFilter},
        {"requests", 570, 443, SC::kRequests},
        {"help, top left", 558, 331, SC::kHelp},
        {"help, bottom right", 588, 348, SC::kHelp},
        {"above help", 570, 330, SC::kNone},
    };
    for (const Row& r : kRows) EXPECT_EQ(SC::ButtonAt(r.x, r.y), r.button) << r.name;
}

TEST(SettingsPanelClicks, VolumesStepThroughOffHalfAndFull) {
    struct Row {
        const char* name;
        int button;
        int start;
        std::vector<int> steps;
    };
    // The steps are 0 to 50, 50 to 100 and 100 to 0. A value between them goes to full first: 30
    // gives 100, and the next click 0.
    const Row kRows[] = {
        {"sound from full", SC::kSound, 100, {0, 50, 100, 0}},
        {"sound from a hand-set 30", SC::kSound, 30, {100, 0}},
        {"music from half", SC::kMusic, 50, {100, 0, 50}},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        SettingsPanel s;
        Config& c = s.Settings();
        const bool sound = r.button == SC::kSound;
        const char* key = sound ? "Sound" : "Music";
        // The device has to be marked as available, or the click would open the question tested
        // below and leave the volume alone.
        if (sound) {
            c.SetSoundAvailable(1);
            c.SetSoundVolume(r.start);
        } else {
            c.SetMusicAvailable(1);
            c.SetMusicEnabled(r.start);
        }
        for (int want : r.steps) {
            s.Click(r.button);
            EXPECT_EQ(sound ? c.GetSoundVolume() : c.GetMusicVolume(), want);
            EXPECT_EQ(s.Saved(key), std::to_string(want));
            // The new volume must be the same in three places: the Config, the saved file and the
            // sound controller that plays it.
            EXPECT_EQ((sound ? s.form->SfxController->GetSoundVolume() : s.form->SfxController->GetMusicVolume()),
                      want);
            // Reading the flag clears it, so each click has to set it again.
            EXPECT_TRUE(s.Panel().TestAndClearDirty());
        }
    }
}

TEST(SettingsPanelClicks, AMissingDeviceOffersToSwitchItOnAndWritesNothing) {
    struct Row {
        const char* name;
        int button;
        const char* key;
        int action;
    };
    const Row kRows[] = {
        {"sound", SC::kSound, "Sound", 5},
        {"music", SC::kMusic, "Music", 6},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        SettingsPanel s;  // the fixture's setup.ini has neither device
        // Compared again after the click, because the offer alone must not write the setting; the
        // key may equally have no line at all.
        const std::string before = s.Saved(r.key);
        s.Click(r.button);
        const GameController& game = *s.form->AnimationController->game;
        EXPECT_EQ(game.messageBoxOpen, 1);
        EXPECT_EQ(game.messageType, 3);
        // The action number tells the two questions apart, 5 for sound and 6 for music. While the
        // box is open, the edit boxes take no input.
        EXPECT_EQ(game.messageAction, r.action);
        EXPECT_EQ(s.form->Edits->inputEnabled, 0);
        EXPECT_EQ(s.Saved(r.key), before);
    }
}

TEST(SettingsPanelClicks, SwitchesFlipWriteAndApply) {
    struct Row {
        const char* name;
        int button;
        const char* key;
        bool (Config::*get)() const;
        const char* sent;  // family/action of the request the switch sends, or ""
    };
    const Row kRows[] = {
        {"private messages", SC::kPrivateMessages, "HearWhisper", &Config::GetAcceptPrivateMessages, "17/8"},
        {"smooth walking", SC::kSmoothWalking, "SmoothWalking", &Config::GetSmoothWalking, ""},
        {"shadows", SC::kShowShadows, "ShowShadows", &Config::GetShowShadows, ""},
        {"chat log", SC::kChatLog, "LogChat", &Config::GetLogChat, ""},
        {"requests", SC::kRequests, "Interaction", &Config::GetAcceptRequests, ""},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        SettingsPanel s;
        Config& c = s.Settings();
        // The start value is read, not assumed, so the row holds for either default. The second
        // click must restore it in memory and in the file.
        const bool start = (c.*r.get)();
        s.Click(r.button);
        EXPECT_EQ((c.*r.get)(), !start);
        EXPECT_EQ(s.Saved(r.key), !start ? "1" : "0");
        s.Click(r.button);
        EXPECT_EQ((c.*r.get)(), start);
        EXPECT_EQ(s.Saved(r.key), start ? "1" : "0");
        // The frames of both clicks are gathered together: switching private messages off sends
        // 17/8 and switching them on again 17/4, while the other switches must send nothing.
        std::string sent;
        for (const morvane::test::Frame& f : s.Sent())
            sent += std::to_string(f.family) + "/" + std::to_string(f.action) + " ";
        // Private messages are on by default: off first, then on again.
        EXPECT_EQ(sent, *r.sent != 0 ? std::string(r.sent) + " 17/4 " : "");
    }
}

TEST(SettingsPanelClicks, TheChatLogOpensAndClosesWithItsSwitch) {
    SettingsPanel s;
    s.form.Folder().Write("chatlog.txt", "");
    FFileLog log(false, "chatlog.txt");
    s.form->FFileLog = &log;
    s.Click(SC::kChatLog);
    EXPECT_TRUE(log.open);
    s.Click(SC::kChatLog);
    EXPECT_FALSE(log.open);
    // log is destroyed before s, so the form must let go of it first.
    s.form->FFileLog = nullptr;
}

TEST(SettingsPanelClicks, TheWordFilterStepsOutOfEveryStoredState) {
    struct Row {
        const char* name;
        bool filter, strict;
        bool nextFilter, nextStrict;
    };
    // Two flags hold three regular states, with strict meaning something only while the filter is
    // on. Each click goes to the next state and the third returns to off.
    const Row kRows[] = {
        {"off/off to on/off", false, false, true, false},
        {"on/off to on/on", true, false, true, true},
        {"on/on to off/off", true, true, false, false},
        // Hand-edited: left where it was, the button would never move again.
        {"off/on to on/off", false, true, true, false},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        SettingsPanel s;
        s.Settings().SetFilterEnabled(r.filter);
        s.Settings().SetStrictFilter(r.strict);
        s.Click(SC::kWordFilter);
        EXPECT_EQ(s.Settings().GetFilterEnabled(), r.nextFilter);
        EXPECT_EQ(s.Settings().GetStrictFilter(), r.nextStrict);
        // Both keys are checked even when one flag stays as it was, since the pair makes up the
        // state.
        EXPECT_EQ(s.Saved("Filter"), r.nextFilter ? "1" : "0");
        EXPECT_EQ(s.Saved("FilterAll"), r.nextStrict ? "1" : "0");
    }
}

TEST(SettingsPanelClicks, TheKeyboardCyclesFourLayoutsOrFiveWithCompositions) {
    for (bool compositions : {false, true}) {
        SCOPED_TRACE(compositions ? "with compositions" : "without");
        SettingsPanel s;
        // One entry is enough to make the fifth layout, number 4, available.
        if (compositions) s.form->StringContainer->compositions["^a"] = "x";
        // Stands for a dead key still waiting for its letter. Changing the layout must drop it, or
        // it would join a letter typed under the new layout.
        s.form->KeyBoard->deadKeyText = "^";
        std::string seen;
        for (int i = 0; i < 5; ++i) {
            s.Click(SC::kKeyboard);
            seen += std::to_string(s.Settings().GetKeyboardLayout());
            // Layout numbers have one digit, so the last character of seen is the current layout.
            EXPECT_EQ(s.Saved("Keyboard"), seen.substr(seen.size() - 1));
        }
        // Counting starts from layout 0: without compositions 3 wraps to 0, with them 4 does.
        EXPECT_EQ(seen, compositions ? "12340" : "12301");
        EXPECT_TRUE(s.form->KeyBoard->deadKeyText.IsEmpty());
    }
}

TEST(SettingsPanelClicks, AFailedWriteKeepsTheChangeAndSaysSo) {
    SettingsPanel s;
    s.form.Folder().MakeFolder("config/setup.ini.tmp");  // the writer cannot put its file there
    const std::string before = s.form.Folder().Read("config/setup.ini");
    const bool shadows = s.Settings().GetShowShadows();
    s.Click(SC::kShowShadows);
    EXPECT_EQ(s.Settings().GetShowShadows(), !shadows);
    // The old file survives whole, so the switch holds in memory while the disk keeps the former
    // value.
    EXPECT_EQ(s.form.Folder().Read("config/setup.ini"), before);
    EXPECT_NE(s.Status().find("Could not save config/setup.ini"), std::string::npos) << s.Status();
}

TEST(SettingsPanelHover, OnlyAChangeOfButtonRedrawsAndTheHelpButtonHints) {
    SettingsPanel s;
    const Point sound = Centre(SC::kSound);
    s.Panel().MouseMove(sound.x, sound.y);
    EXPECT_EQ(s.Panel().hovered, SC::kSound);
    EXPECT_TRUE(s.Panel().TestAndClearDirty());
    // One pixel further is still the same button, so no redraw is asked for.
    s.Panel().MouseMove(sound.x + 1, sound.y + 1);
    EXPECT_FALSE(s.Panel().TestAndClearDirty());
    s.Panel().MouseMove(100, 100);
    EXPECT_EQ(s.Panel().hovered, SC::kNone);
    EXPECT_TRUE(s.Panel().TestAndClearDirty());
    const Point help = Centre(SC::kHelp);
    s.Panel().MouseMove(help.x, help.y);
    EXPECT_EQ(s.Panel().hovered, SC::kHelp);
    // Hovering the help button also puts a new text in the status line.
    EXPECT_EQ(s.form->AnimationController->panelOwner->TakeStatusChange(), InterfaceController::kStatusNew);
}

TEST(SettingsPanelClicks, TheHelpButtonOpensTheHelpIndex) {
    SettingsPanel s;
    // Starting from another sub-state makes the 16 below the work of the click.
    s.form->AnimationController->SetSubState(15);
    s.Click(SC::kHelp);
    EXPECT_EQ(s.form->AnimationController->GetSubState(), 16);
    EXPECT_EQ(s.form->AnimationController->panelOwner->help->pageName.str(), "index");
}

}  // namespace
