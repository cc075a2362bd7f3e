/*
 * Turns polled Tab and Enter keys into focus moves, chat lines and login steps. HandleEditKeys
 * runs once per poll and guards the edit fields for the handlers under it; Enter on a filled chat
 * box goes to HandleChatLine, which tries the client's commands, then plain speech, or a channel
 * chosen by the first character. The chat steps pass no text along: they read the box again
 * through BoxText, so it must stay filled until they are done. Outgoing text is made drunk first
 * where that applies, then censored; the request carries the uncensored text, while the panel and
 * balloon show the censored one.
 */
#include "interface/ChatLine.h"

#include <exception>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "runtime/system/SteadyClock.h"
#include "windows/CaptchaController.h"
#include "windows/MemoController.h"
#include "input/KeyBoard.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/compat/RandomState.h"
#include "runtime/dx/TDIKeyboardState.h"
#include "runtime/system/DateTime.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/Players.h"

namespace {

using System::AnsiString;

// The client's own commands and their replies are kept in stored form, so
// that they cannot be read out of the program.
constexpr auto kFindCommand = Client::ObscureLiteral("/find");
constexpr auto kWhereCommand = Client::ObscureLiteral("/where");
constexpr auto kLocCommand = Client::ObscureLiteral("/loc");
constexpr auto kPingCommand = Client::ObscureLiteral("/ping");
constexpr auto kVersionCommand = Client::ObscureLiteral("/version");
constexpr auto kPlayedCommand = Client::ObscureLiteral("/played");
constexpr auto kGhostCommand = Client::ObscureLiteral("/ghost");
constexpr auto kCaptchaCommand = Client::ObscureLiteral("/captcha");
constexpr auto kPlayedReply = Client::ObscureLiteral("Played: ");
constexpr auto kHoursReply = Client::ObscureLiteral(" hours and ");
constexpr auto kMinutesReply = Client::ObscureLiteral(" minutes.");
// The trailing space is part of the match. It makes this prefix six characters and the next one
// five, which is where the name offsets 7 and 6 in HandleClientCommands come from.
constexpr char kItemCommand[] = "#item ";
constexpr char kNpcCommand[] = "#npc ";
constexpr auto kReplySender = Client::ObscureLiteral("Client");
constexpr auto kVersionReply = Client::ObscureLiteral("Client version ");
constexpr auto kDrawingReply = Client::ObscureLiteral("Drawing: ");
constexpr auto kPlainDrawing = Client::ObscureLiteral("surface copies");
constexpr auto kBitBltDrawing = Client::ObscureLiteral("device-context copies");
constexpr char kVersion[] = "0.3.35";

// The length goes along with the data, so the stored array needs no terminator. Each call builds
// the plain string anew.
template <std::size_t N>
AnsiString Plain(const std::array<char, N>& stored) {
    return Client::DeobfuscateString(AnsiString(stored.data(), N));
}

// These numbers belong to this code alone and differ from ChatController::Tab, where local is 3,
// global 4 and group 5. Pass them only to AddChatLine, which picks the matching adder.
constexpr int kLocalTab = 0;
constexpr int kGroupTab = 1;
constexpr int kGlobalTab = 2;
constexpr int kDefaultIcon = -1;
constexpr int kReplyIcon = 7;

InterfaceController* Panels() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->panelOwner : nullptr;
}

ChatController* Chat() {
    InterfaceController* p = Panels();
    return p != nullptr ? p->chat : nullptr;
}

bool Drunk() { return Chat() != nullptr && Chat()->IsDrunk(); }

// A tab value that is neither group nor global lands in the local tab. The last argument of the
// global adder turns duplicate skipping off, so the player's own repeated line is shown again.
void AddChatLine(int tab, int icon, int colour, const AnsiString& name, const AnsiString& text) {
    ChatController* c = Chat();
    if (c == nullptr) return;
    // The own lines are quiet: they mark no tab unread.
    if (tab == kGroupTab)
        c->AddGroupMessage(icon, colour, name, text, true);
    else if (tab == kGlobalTab)
        c->AddGlobalMessage(icon, colour, name, text, true, false);
    else
        c->AddLocalMessage(icon, colour, name, text, true);
}

// DirectInput scan codes. Right Alt is left Alt's 0x38 with the extended bit 0x80 added, giving
// 0xB8.
constexpr int kDikTab = 0x0F;
constexpr int kDikReturn = 0x1C;
constexpr int kDikLeftAlt = 0x38;
constexpr int kDikRightAlt = 0xB8;

// DirectInput sets the high bit of a key's byte while the key is held. This reports a state and
// not a fresh press, so callers need their own delays against repeats.
bool Down(int dik) { return MainForm->KeyboardState != nullptr && ((*MainForm->KeyboardState)[dik] & 0x80) != 0; }

}  // namespace

// Returns false only when a handler threw; having no usable edit fields counts as success. The
// check on Edits here is what lets HandleTab and HandleEnter use it without testing it again.
bool ChatLine::HandleEditKeys(KeyBoard& keyboard) {
    Edits* edits = MainForm->Edits;
    if (edits == nullptr || edits->GetCount() == 0 || !edits->inputEnabled) return true;
    try {
        // Tab goes first, so when both keys are down Enter acts on the field that the Tab step
        // left focused.
        HandleTab(keyboard);
        HandleEnter(keyboard);
    } catch (const std::exception&) {
        // A fault halfway must not leave walking or an attack set for the
        // polls that follow.
        keyboard.ReleaseModifierKeys();
        return false;
    }
    return true;
}

// Each call counts the delay down by one. With tabDelay at 3, a held Tab is ignored on two polls
// and acts on the third; if the key is up at that moment the count rests at 0 and the next press
// acts at once.
void ChatLine::HandleTab(KeyBoard& keyboard) {
    bool acts = false;
    if (keyboard.tabDelay != 0) {
        --keyboard.tabDelay;
        acts = keyboard.tabDelay == 0 && Down(kDikTab);
    } else {
        acts = Down(kDikTab);
    }
    if (!acts) return;
    // With fewer than two fields there is no focus to move, so Tab toggles the minimap instead.
    // Alt is excluded because Alt+Tab is the system's window switch.
    if (MainForm->Edits->GetCount() < 2) {
        if (!Down(kDikLeftAlt) && !Down(kDikRightAlt) && MainForm->Mouser != nullptr) MainForm->Mouser->ToggleMinimap(true);
    } else {
        MainForm->Edits->FocusNext();
        Play(4);
    }
    // Reloaded even when Alt held the minimap back, so letting go of Alt while Tab stays down does
    // not toggle it on the very next poll.
    keyboard.tabDelay = kKeyDelay;
}

// enterDelay is only counted and reloaded here and blocks nothing in this method. Whether Enter
// may act on the chat is decided by CanSendChat.
void ChatLine::HandleEnter(KeyBoard& keyboard) {
    if (keyboard.enterDelay != 0) --keyboard.enterDelay;
    if (!Down(kDikReturn)) return;
    keyboard.enterDelay = kKeyDelay;
    AnimationController* flow = MainForm->AnimationController;
    // Comes before the chat check, so Enter counts as activity even when no line can be sent.
    if (flow != nullptr && flow->game != nullptr) flow->game->ResetIdleTimer();
    if (flow == nullptr) return;
    // The login fields do not depend on the chat being ready, so they still get their turn.
    if (!flow->CanSendChat()) {
        HandleLogin(keyboard);
        return;
    }
    Edits& edits = *MainForm->Edits;
    edits.TypeLineBreak();
    // The length is tested first, so Enter on an empty box never asks the chat limit and cannot
    // set off its message.
    if (edits.IsFocused(kChatInputId)) {
        // A refused line stays in the box; the limit says why itself.
        if (edits.GetTextLength(kChatInputId) > 0 && flow->IsChatAllowed()) {
            // The delay and the record come before the line is handled, so they stand even if
            // handling throws. Lines that turn out to be client commands are counted too.
            flow->StartChatDelay();
            flow->RecordChatMessage();
            // Must run before the box is emptied, because it reads the line from there.
            HandleChatLine();
            // A line may open a window that takes the focus (the practice
            // captcha): the line still goes from the chat box, where it
            // would lead the next line said aloud.
            if (edits.IsFocused(kChatInputId)) {
                edits.ClearFocusedText();
            } else {
                edits.SetText(kChatInputId, "");
            }
        }
    } else {
        // The delay is what keeps a held Enter from acting on every poll.
        if (edits.IsFocused(kCaptchaId) && flow->captcha != nullptr) flow->captcha->Submit();
        flow->StartChatDelay();
    }
    HandleLogin(keyboard);
}

// Acts on the menu screen only, in one of two states: the login form sends the request, while the
// softpad account form moves on to the password pad. In either case an empty account name does
// nothing.
void ChatLine::HandleLogin(KeyBoard& keyboard) {
    AnimationController* flow = MainForm->AnimationController;
    if (flow == nullptr || flow->menu == nullptr || flow->GetScreenMode() != AnimationController::kMenus) return;
    MenuController& menu = *flow->menu;
    Edits& edits = *MainForm->Edits;
    // Host, port and account are written together or, when the registry or the configuration is
    // absent, not at all.
    auto tellRegistry = [&](const AnsiString& account) {
        if (MainForm->WinRegister == nullptr || MainForm->Config == nullptr) return;
        MainForm->WinRegister->SetServerHost(MainForm->Config->GetHost());
        MainForm->WinRegister->SetServerPort(MainForm->Config->GetPort());
        MainForm->WinRegister->SetAccountName(account);
    };
    const AnsiString account = edits.GetText(kAccountId);
    if (flow->GetSubState() == kLoginSubState && edits.IsFocused(kPasswordId) && menu.loginAllowed &&
        !account.IsEmpty() && edits.GetTextLength(kPasswordId) > 0) {
        // Cleared before sending, so a held Enter cannot send a second request. Nothing in this
        // method sets it again.
        menu.loginAllowed = 0;
        tellRegistry(account);
        Play(2);
        if (MainForm->Client != nullptr) MainForm->Client->Requests().SendLogin(account, edits.GetText(kPasswordId));
        return;
    }
    if (flow->GetSubState() != kSoftpadAccountSubState || !edits.IsFocused(kAccountId) || account.IsEmpty()) return;
    tellRegistry(account);
    menu.padAccountName = Client::Capitalize(account);
    compat::borland::RandomState& random = *compat::borland::ThreadState();
    // Random(4) yields 0 to 3, so the column and the row each fall between 1 and 4.
    menu.padColumn = 1 + random.Random(4);
    menu.padRow = 1 + random.Random(4);
    menu.padText = AnsiString();
    // The account name has already been copied to padAccountName; once the fields are cleared it
    // can no longer be read from them.
    edits.Clear();
    if (MainForm->Client != nullptr) MainForm->Client->failedLogins = 0;
    if (MainForm->GfxController != nullptr) MainForm->GfxController->LoadPasswordScreen();
    keyboard.softpadDelay = kSoftpadDelay;
    flow->SetSubState(kSoftpadPasswordSubState);
    // The comparison ignores case. Zeroing the ticks makes the remembered password good for one
    // use, and it must be filled in after padText was emptied above.
    if (menu.rememberedLoginTicks > 0 && menu.rememberedAccountName.AnsiCompareIC(menu.padAccountName) == 0) {
        menu.rememberedLoginTicks = 0;
        menu.padText = menu.rememberedPassword;
    }
}

AnsiString ChatLine::BoxText() const { return MainForm->Edits->GetText(kChatInputId); }

AnsiString ChatLine::OwnName() const {
    if (MainForm->Players == nullptr || MainForm->Client == nullptr) return {};
    return Client::Capitalize(MainForm->Players->GetName(MainForm->Client->GetPlayerId()));
}

void ChatLine::ShowStatus(int text) const {
    InterfaceController* p = Panels();
    if (p == nullptr) return;
    p->ShowStatusMessage(
        kStatusKind, MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(text) : AnsiString());
}

void ChatLine::Reply(AnsiString text) const { AddChatLine(kLocalTab, kReplyIcon, 0, Plain(kReplySender), text); }

void ChatLine::Play(int sound) const {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(sound);
}

// A plain "hello" tries the client commands, is then said aloud, and falls through
// HandleChannelPrefix untouched. A lone prefix character fails the length test at the end and is
// dropped.
void ChatLine::HandleChatLine() {
    const AnsiString line = BoxText();
    if (line.IsEmpty()) return;
    const char first = line[1];
    if (std::string_view("!~@+&'").find(first) == std::string_view::npos) {
        AnimationController* flow = MainForm->AnimationController;
        // Lines starting with '$' are held to the command delay, except those whose second
        // character is 'v'. Emptying the box during the delay is enough to stop the command,
        // because the steps below read the box again.
        if (line.Length() >= 2 && first == '$' && line[2] != 'v' && flow != nullptr) {
            if (flow->IsCommandDelayed()) {
                MainForm->Edits->SetText(kChatInputId, "");
            } else {
                flow->RestartCommandDelay();
            }
        }
        if (!HandleClientCommands()) SendPublicChat();
    }
    if (BoxText().Length() >= 2) HandleChannelPrefix();
}

// Whole minutes from start to now plus those played before; the day and
// the time of day are counted apart, as the play time has always been.
int ChatLine::PlayedMinutes(System::TDateTime start, System::TDateTime now, int before) {
    const auto day = [](System::TDateTime t) { return static_cast<long long>(static_cast<double>(t)); };
    const auto msOfDay = [&](System::TDateTime t) {
        return static_cast<long long>((static_cast<double>(t) - static_cast<double>(day(t))) * 86400000.0 + 0.5);
    };
    // The difference in time of day may be negative, and the day part makes up for it. From 23:50
    // to 00:20 the next day with 5 minutes before: 1440 - 1410 + 5 = 35.
    return static_cast<int>((day(now) - day(start)) * 1440 + (msOfDay(now) - msOfDay(start)) / 60000 + before);
}

// Returns true when a command matched, which keeps the line from being said aloud. That holds even
// when the command could do nothing, such as an unknown item name.
bool ChatLine::HandleClientCommands() {
    bool handled = false;
    PacketOperator& requests = MainForm->Client->Requests();
    InterfaceController* panels = Panels();
    StatusController* status = panels != nullptr ? panels->status : nullptr;
    AnsiString t = BoxText();
    if (t == Plain(kPlayedCommand)) {
        Play(5);
        const int minutes =
            status != nullptr ? PlayedMinutes(status->playStart, Sysutils::Now(), status->minutesPlayedBefore) : 0;
        // The second number is the remainder of the hours: 135 minutes give 2 hours and 15
        // minutes.
        Reply(Plain(kPlayedReply) + AnsiString(minutes / 60) + Plain(kHoursReply) +
              AnsiString(minutes - 60 * (minutes / 60)) + Plain(kMinutesReply));
        handled = true;
    }
    const AnsiString find = Plain(kFindCommand);
    t = BoxText();
    // The command takes positions 1 to 5 and position 6 is skipped. "/find Bobby" has length 11,
    // so the name is the 5 characters from position 7. Names outside 4 to 16 characters are not
    // sent, yet the line counts as handled.
    if (t.Length() >= 7 && t.SubString(1, 5) == find) {
        const AnsiString name = t.SubString(7, t.Length() - 6);
        if (name.Length() >= 4 && name.Length() <= 16) requests.SendFindPlayer(name);
        handled = true;
    }
    t = BoxText();
    if (t == Plain(kWhereCommand) || t == Plain(kLocCommand)) {
        Play(5);
        AnsiString where =
            MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(kLocationText) : AnsiString();
        if (MainForm->MapController != nullptr) {
            where += AnsiString(MainForm->MapController->GetMapId()) +
                     "  x:" + AnsiString(MainForm->MapController->GetCenterX()) +
                     "  y:" + AnsiString(MainForm->MapController->GetCenterY());
        }
        Reply(where);
        handled = true;
    }
    t = BoxText();
    // The window may take the focus, but BoxText reads the chat box by its id, so the checks below
    // still see the same line.
    if (t == Plain(kCaptchaCommand)) {
        if (MainForm->AnimationController != nullptr && MainForm->AnimationController->captcha != nullptr)
            MainForm->AnimationController->captcha->Show(1, 0);
        handled = true;
    }
    t = BoxText();
    if (t.Length() >= 7 && t.SubString(1, 6) == kItemCommand) {
        if (MainForm->ItemValues != nullptr) {
            // The name is looked up in the client's own data; the request carries the id found
            // there, so an unknown name sends nothing.
            if (const ItemValue* item = MainForm->ItemValues->FindByName(t.SubString(7, t.Length() - 6))) {
                if (MainForm->AnimationController != nullptr) MainForm->AnimationController->memo->ShowItem(*item);
                requests.RequestItemInfo(item->id);
            }
        }
        handled = true;
    }
    t = BoxText();
    if (t.Length() >= 6 && t.SubString(1, 5) == kNpcCommand) {
        if (MainForm->NpcValues != nullptr) {
            if (const NpcValue* npc = MainForm->NpcValues->FindByName(t.SubString(6, t.Length() - 5))) {
                if (MainForm->AnimationController != nullptr) MainForm->AnimationController->memo->ShowNpc(*npc);
                requests.RequestNpcInfo(npc->id);
            }
        }
        handled = true;
    }
    t = BoxText();
    if (t == Plain(kPingCommand)) {
        Play(4);
        if (status != nullptr) {
            // Both start times are taken before the request goes out, so they come before any
            // reply.
            status->pingStart = Sysutils::Now();
            status->pingStartSteady = System::SteadyNanoseconds();
        }
        requests.SendPingRequest(2);
        handled = true;
    }
    t = BoxText();
    if (t == Plain(kGhostCommand)) {
        Play(4);
        AnimationController* flow = MainForm->AnimationController;
        if (flow != nullptr && flow->game != nullptr) flow->game->ToggleGhostWalk();
        handled = true;
    }
    t = BoxText();
    if (t == Plain(kVersionCommand)) {
        Play(5);
        Reply(Plain(kVersionReply) + kVersion);
        const bool bitBlt = MainForm->Config != nullptr && MainForm->Config->GetUseBitBltDraw();
        Reply(Plain(kDrawingReply) + (bitBlt ? Plain(kBitBltDrawing) : Plain(kPlainDrawing)));
        handled = true;
    }
    return handled;
}

// Takes the whole box, prefix included. It also serves as the fallback for channels the player may
// not use: "+hello" below admin level 1 is said aloud as "+hello".
void ChatLine::SendPublicChat() {
    AnsiString text = BoxText();
    if (Drunk()) text = MainForm->Client->MakeDrunkText(text);
    const AnsiString censored = MainForm->Client->CensorText(text);
    if (censored.IsEmpty()) {
        ShowStatus(kEmptyLineText);
        return;
    }
    MainForm->Client->Requests().SendPublicChat(text);
    AddChatLine(kLocalTab, kDefaultIcon, 0, OwnName(), censored);
    if (MainForm->Players != nullptr) MainForm->Players->ShowBalloon(MainForm->Client->GetPlayerId(), censored, -1);
}

// Needs a line of at least two characters, which HandleChatLine checks. A first character that is
// no prefix does nothing.
void ChatLine::HandleChannelPrefix() {
    const AnsiString line = BoxText();
    Client& client = *MainForm->Client;
    PacketOperator& requests = client.Requests();
    const int admin = client.GetAdminLevel();
    AnsiString rest = line.SubString(2, line.Length() - 1);
    // Sends rest (drunk first where the row says so) unless it censors away.
    auto censoredRest = [&](bool drunk, AnsiString& sent) {
        // Gives two texts: sent, for the request, and the censored result, for display. An empty
        // result means the status was already shown and the caller must stop.
        sent = drunk && Drunk() ? client.MakeDrunkText(rest) : rest;
        const AnsiString censored = client.CensorText(sent);
        if (censored.IsEmpty()) ShowStatus(kEmptyLineText);
        return censored;
    };
    AnsiString sent;
    switch (line[1]) {
        case '+': {
            if (admin < 1) {
                SendPublicChat();
                return;
            }
            const AnsiString shown = censoredRest(false, sent);
            if (shown.IsEmpty()) return;
            requests.SendAdminChat(sent);
            AddChatLine(kGroupTab, 12, 5, OwnName(), shown);
            Play(29);
            return;
        }
        case '~': {
            AnimationController* flow = MainForm->AnimationController;
            if (flow != nullptr && !flow->IsGlobalMessageAllowed()) return;
            // Only players without an admin level are recorded, although the check above applies
            // to admins as well. The record comes before censoring, so a line that censors away
            // still counts.
            if (admin <= 0 && flow != nullptr) flow->RecordGlobalMessage();
            const AnsiString shown = censoredRest(true, sent);
            if (shown.IsEmpty()) return;
            requests.SendGlobalChat(sent);
            AddChatLine(kGlobalTab, kDefaultIcon, 0, OwnName(), shown);
            return;
        }
        case '@': {
            if (admin < 2) {
                SendPublicChat();
                return;
            }
            const AnsiString shown = censoredRest(true, sent);
            if (shown.IsEmpty()) return;
            requests.SendAnnouncement(sent);
            for (const int tab : {kLocalTab, kGroupTab, kGlobalTab}) AddChatLine(tab, 4, 4, OwnName(), shown);
            if (MainForm->Players != nullptr) MainForm->Players->ShowBalloon(client.GetPlayerId(), shown, -1);
            Play(14);
            return;
        }
        case '&': {
            InterfaceController* p = Panels();
            if (p == nullptr || p->status == nullptr || !p->status->IsInGuild()) {
                SendPublicChat();
                return;
            }
            const AnsiString shown = censoredRest(true, sent);
            if (shown.IsEmpty()) return;
            requests.SendGuildChat(sent);
            AddChatLine(kGroupTab, 19, 0, OwnName(), shown);
            Play(29);
            return;
        }
        case '\'': {
            InterfaceController* p = Panels();
            // Unlike the guild channel, a party line without a party is dropped and not said
            // aloud.
            if (p == nullptr || p->group == nullptr || p->group->GetMemberCount() == 0) return;
            const AnsiString shown = censoredRest(true, sent);
            if (shown.IsEmpty()) return;
            requests.SendPartyChat(sent);
            AddChatLine(kGroupTab, 11, 0, OwnName(), shown);
            AddChatLine(kLocalTab, 11, 1, OwnName(), shown);
            const int colour = MainForm->Config != nullptr ? MainForm->Config->GetGroupColor() : 0;
            if (MainForm->Players != nullptr) MainForm->Players->ShowBalloon(client.GetPlayerId(), shown, colour);
            return;
        }
        case '!':
            // The '!' stays on, because SendPrivateMessage cuts the line by position.
            SendPrivateMessage(Drunk() ? client.MakeDrunkText(line) : line);
            return;
        default:
            return;
    }
}

// On a private tab the text after '!' goes to that tab's partner; on other tabs the line must read
// "!name message".
void ChatLine::SendPrivateMessage(AnsiString line) {
    Client& client = *MainForm->Client;
    ChatController* chat = Chat();
    AnsiString name;
    AnsiString message;
    // These are ChatController's own tab numbers, where 1 and 2 are the private tabs. Without a
    // panel, 0 selects the form that names the receiver.
    const int tab = chat != nullptr ? chat->GetActiveTab() : 0;
    if (tab == 1 || tab == 2) {
        message = line.SubString(2, line.Length() - 1);
        name = chat->GetPrivatePartner(tab);
        if (client.CensorText(message).IsEmpty()) {
            ShowStatus(kEmptyLineText);
            return;
        }
        if (name.IsEmpty()) return;
    } else {
        // Pos counts from 1 and gives 0 for no match, so a value below 3 means no space or no
        // name. In "!Rook hi" the space is at 6: the name is 4 characters from position 2 and the
        // message 2 characters from position 7.
        const int space = line.Pos(" ");
        if (space < 3) {
            ShowStatus(kNoNameText);
            return;
        }
        name = line.SubString(2, space - 2);
        message = line.SubString(space + 1, line.Length() - space);
        if (client.CensorText(message).IsEmpty()) {
            ShowStatus(kEmptyLineText);
            return;
        }
        // A name outside 4 to 14 characters, or the player's own in any case, ends here without a
        // status message.
        if (name.Length() < 4 || name.Length() > 14 || name.AnsiCompareIC(OwnName()) == 0) return;
    }
    const AnsiString censored = client.CensorText(message);
    Play(19);
    client.Requests().SendPrivateMessage(name.LowerCase(), message);
    if (chat == nullptr) return;
    chat->OpenPrivateTab(name);
    // Opening a tab returns nothing, so the slot is looked up afterwards. The result is a slot, 0
    // or 1, not a tab number; at -1 the message has been sent but is not shown.
    const int found = chat->FindPrivateTab(name);
    if (found >= 0) chat->AddPrivateMessage(found, 1, OwnName(), censored, true);
}
