// The mouse router's presses on the modal boxes and on the screen buttons
// that are tested when no box and no window is open. The first open box in
// the order message box, large box, input box, input form, amount box takes
// the press alone, even when it misses every button.
#include <cctype>
#include <string>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/MessageBoxKinds.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "data/pub/SkillValues.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "interface/GameBars.h"
#include "interface/GroupController.h"
#include "interface/InventoryController.h"
#include "interface/SettingsController.h"
#include "interface/SkillController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "runtime/classes/TList.h"
#include "runtime/classes/TStringList.h"
#include "runtime/system/Sysutils.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"
#include "windows/ChestController.h"
#include "windows/CrafterController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/JukeboxController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MsgBoardController.h"
#include "windows/PriestController.h"
#include "windows/QuestController.h"
#include "windows/ShopController.h"
#include "windows/SocialController.h"
#include "windows/TradeController.h"
#include "windows/WindowEdits.h"
#include "world/MapController.h"

using System::AnsiString;

namespace {

constexpr int kClickSound = 3;
constexpr int kStatusNotice = 2;
constexpr int kStatusWarning = 3;

// A button's rectangle relative to its box's corner, both ends included.
struct Button {
    int left, right, top, bottom;
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Button kMessageConfirm{90, 178, 83, 109};
constexpr Button kMessageClose{184, 272, 83, 109};
constexpr Button kLargeConfirm{90, 178, 147, 173};
constexpr Button kLargeClose{184, 272, 147, 173};
constexpr Button kInputOk{41, 129, 103, 129};
constexpr Button kInputCancel{134, 222, 103, 129};
// The form's buttons before they move up for a form of fewer than five rows.
constexpr Button kFormOk{73, 161, 194, 220};
constexpr Button kFormCancel{166, 254, 194, 220};
constexpr Button kAmountOk{60, 148, 125, 151};
constexpr Button kAmountCancel{153, 241, 125, 151};

// Screen buttons, in game coordinates.
constexpr Button kStatusWidget{543, 628, 452, 469};
constexpr Button kExitButton{594, 623, 333, 349};
// The bars along the top edge, but for the strip under their middle, which
// belongs to the map view.
constexpr Button kTopBars{55, 563, -32768, 13};
constexpr Button kUnderTopBars{95, 545, 11, 13};

GameController& Game() { return *MainForm->AnimationController->game; }

void ClickSound() {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(kClickSound);
}

void Redraw() { MainForm->viewportRedraw = 1; }

void TypingOn() {
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 1;
}

void TypingOff() {
    if (MainForm->Edits != nullptr) MainForm->Edits->inputEnabled = 0;
}

AnsiString Text(int n) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(n) : AnsiString();
}

AnsiString DialogText(int n, bool body) {
    return MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetDialogText(n, body) : AnsiString();
}

PacketOperator* Requests() { return MainForm->Client != nullptr ? &MainForm->Client->Requests() : nullptr; }

AnsiString EditText(int id) { return MainForm->Edits != nullptr ? MainForm->Edits->GetText(id) : AnsiString(); }

void Logout() { MainForm->AnimationController->panelOwner->Logout(); }

GuildController& Guild() { return *MainForm->AnimationController->guild; }

AnsiString GoldName() { return MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(1) : AnsiString(); }

int HeldGold() { return MainForm->AnimationController->panelOwner->inventory->GetItemAmount(1); }

// A message box of kind 0 over dialog text n with the gold's name after the body.
void ShowGoldNotice(int n) {
    Game().ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(n, false),
                          DialogText(n, true) + " " + GoldName());
    TypingOff();
}

// A one-button box of kind 0 with the two parts of dialog text n; it takes
// the place of whatever the message box showed.
void ShowNotice(int n) {
    Game().ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, DialogText(n, false), DialogText(n, true));
    TypingOff();
}

// Every kind closes its box the same way: some kinds used to leave out the
// redraw, the restore step or the typing switch, which left the fields of
// the boxes beneath hidden and typing off for good.
void CloseMessageBox() {
    Game().messageBoxOpen = 0;
    TypingOn();
    Redraw();
}

void CloseLargeBox() {
    Game().largeBoxOpen = 0;
    TypingOn();
    Redraw();
}

// Switching sound on again: the device lists are made anew and the old
// ones freed (each retry used to leave three lists behind), the device
// opened on the first one found and the setting saved at full volume.
void ReopenSound() {
    TMainForm& form = *MainForm;
    delete form.soundDescriptions;
    delete form.soundModules;
    delete form.soundGuids;
    form.soundDescriptions = new Classes::TStringList;
    form.soundModules = new Classes::TStringList;
    form.soundGuids = new Classes::TList;
    if (form.Dx_Sound1 != nullptr) {
        if (form.Dx_Sound1->Created) form.Dx_Sound1->Destroy();
        if (form.Dx_Sound1->DSEnumerate(nullptr) && form.soundDescriptions->Count() > 0)
            form.Dx_Sound1->Create(static_cast<GUID*>(form.soundGuids->Get(0)));
    }
    form.AnimationController->panelOwner->settings->MarkDirty();
    form.Config->SetSoundVolume(100);
    if (form.SfxController != nullptr) form.SfxController->SetSoundEnabled(100);
    form.Config->SetSoundAvailable(1);
    form.AnimationController->panelOwner->settings->SaveSetting("Sound", 100);
    ClickSound();
}

void ReopenMusic() {
    TMainForm& form = *MainForm;
    if (form.SfxController != nullptr) form.SfxController->InitMidiPlayer();
    ClickSound();
    form.AnimationController->panelOwner->settings->MarkDirty();
    form.Config->SetMusicEnabled(100);
    form.Config->SetMusicAvailable(100);
    if (form.SfxController != nullptr) form.SfxController->SetMusicVolume(100);
    form.AnimationController->panelOwner->settings->SaveSetting("Music", 100);
}

// A name the list took is told on the status line; one it refused, the list
// tells of itself.
void AddSocialName(bool friends, const AnsiString& name) {
    SocialController& social = *MainForm->AnimationController->social;
    if (!(friends ? social.AddFriend(name) : social.AddIgnore(name))) return;
    MainForm->AnimationController->panelOwner->ShowStatusMessage(
        kStatusNotice, Client::Capitalize(name) + " " + Text(friends ? 155 : 20));
}

// Carrying as much as one may: the trade or the purchase is refused with a
// box in place of the one confirmed.
void RefuseForWeight() {
    MainForm->AnimationController->panelOwner->ShowStatusMessage(kStatusWarning, Text(109));
    Game().ShowMessageBox(MessageBoxTypes::kOk, MessageBoxActions::kNone, Text(40), Text(109));
    TypingOff();
}

bool IsOverweight() {
    const StatusController& status = *MainForm->AnimationController->panelOwner->status;
    return status.weight >= status.maxWeight;
}

// The confirmed kinds of the message box: false when the kind confirms
// nothing or put another message box in this one's place.
bool ConfirmMessage(int kind) {
    PacketOperator* requests = Requests();
    AnimationController& flow = *MainForm->AnimationController;
    switch (kind) {
        case MessageBoxActions::kLeaveGame:
            CloseMessageBox();
            ClickSound();
            Logout();
            return true;
        case 3:
            if (requests != nullptr) requests->AcceptPartyJoin(flow.panelOwner->group->GetBoxRequesterId());
            break;
        case 4:
            if (requests != nullptr) requests->AcceptPartyInvite(flow.panelOwner->group->GetBoxRequesterId());
            break;
        case 5:
        case 6:
            CloseMessageBox();
            // A device that cannot be opened leaves sound as it was.
            try {
                kind == 5 ? ReopenSound() : ReopenMusic();
            } catch (...) {
            }
            return true;
        case 7:
            if (IsOverweight()) {
                RefuseForWeight();
                return false;
            }
            if (requests != nullptr) requests->AcceptTrade(flow.panelOwner->GetTradeBoxRequesterId());
            break;
        case TradeController::kAgreeAction:
            flow.trade->ConfirmAgree();
            break;
        case 18:
            flow.panelOwner->spells->TrainConfirmed();
            break;
        case 19:
            flow.panelOwner->skills->TrainConfirmed();
            break;
        case 20:
            if (requests != nullptr) requests->AcceptWeddingRequest(flow.priest->GetRequestId());
            break;
        case 21:
            if (requests != nullptr) requests->ConfirmWeddingVow(flow.priest->GetRequestId());
            break;
        case InnController::kPayForNightAction:
            if (requests != nullptr) requests->ConfirmInnSleep(flow.inn->dialogId);
            break;
        case 25:
            if (requests != nullptr) requests->SendBuyLockerUpgrade();
            break;
        case GuildController::kLeaveConfirm: {
            StatusController& status = *flow.panelOwner->status;
            status.guildTag = "";
            status.guildName = "";
            status.guildRankName = "";
            status.guildRankNumber = 9;
            status.MarkDirty();
            // The tag is already cleared: the server knows whose guild it is.
            if (requests != nullptr) requests->LeaveGuild(flow.guild->dialogId, status.guildTag);
            if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(6);
            break;
        }
        case GuildController::kCreateConfirm:
            if (requests != nullptr)
                requests->SendGuildCreate(flow.guild->dialogId, flow.guild->pendingTag, flow.guild->pendingName,
                                          flow.guild->pendingDescription);
            break;
        case GuildController::kDisbandConfirm:
            if (requests != nullptr) requests->DisbandGuild(flow.guild->dialogId);
            if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(6);
            break;
        case 15:  // an item used only once asked
            if (requests != nullptr) requests->SendUseItem(flow.panelOwner->inventory->rememberedItem);
            break;
        case QuestController::kCancelAction:
            flow.quest->ConfirmCancel();
            CloseMessageBox();
            ClickSound();
            return true;
        case 26:  // destroying the one item of its stack
            if (requests != nullptr) requests->SendJunkItem(flow.panelOwner->inventory->rememberedItem, 1);
            break;
        case ShopController::kBuyConfirmAction: {
            // Asked again: weight and gold may have changed while the box was open.
            const ShopController& shop = *flow.shop;
            if (!ShopController::MayBuy(static_cast<long long>(shop.selectedAmount) * shop.selectedPrice)) return false;
            if (requests != nullptr) requests->SendBuyItem(shop.dialogId, shop.selectedItem, shop.selectedAmount);
            break;
        }
        case ShopController::kSellConfirmAction:
            if (requests != nullptr)
                requests->SendSellItem(flow.shop->dialogId, flow.shop->selectedItem, flow.shop->selectedAmount);
            break;
        case LearnController::kLearnConfirm:
            if (requests != nullptr) requests->SendLearnSkill(flow.learn->dialogId, flow.learn->selectedSkill);
            break;
        case LearnController::kResetConfirm:
            if (requests != nullptr) requests->SendSkillReset(flow.learn->dialogId);
            break;
        case JukeboxController::kRequestConfirmAction:
            // The server knows where its jukebox stands: the point is always (0, 0).
            if (requests != nullptr) requests->SendJukeboxRequest(Windows::TPoint{0, 0}, flow.jukebox->songIndex);
            break;
        case BarberController::kBuyConfirmAction:
            flow.barber->ConfirmBuy();
            break;
        case CrafterController::kCraftAction:
            if (requests != nullptr) requests->SendCraftItem(flow.crafter->dialogId, flow.crafter->resultId);
            break;
        default:
            // Kinds 0 and 1 confirm nothing; the others wait for the windows
            // and panels whose state they send.
            if (kind <= MessageBoxActions::kLogoutOnClose) return false;
            break;
    }
    CloseMessageBox();
    return true;
}

}  // namespace

// True when the restore step is due.
bool Mouser::PressMessageBox(int x, int y) {
    GameController& game = Game();
    game.MouseDown(x, y);
    const int dx = pointerX - game.messageBoxLeft, dy = pointerY - game.messageBoxTop;
    if (kMessageClose.Holds(dx, dy)) {
        ClickSound();
        const int kind = game.messageAction;
        CloseMessageBox();
        if (kind == MessageBoxActions::kLogoutOnClose) Logout();
        return true;
    }
    if (kMessageConfirm.Holds(dx, dy)) return ConfirmMessage(game.messageAction) && game.messageBoxOpen == 0;
    return false;
}

bool Mouser::PressLargeBox(int x, int y) {
    GameController& game = Game();
    game.MouseDown(x, y);
    const int dx = pointerX - game.largeBoxLeft, dy = pointerY - game.largeBoxTop;
    if (kLargeClose.Holds(dx, dy)) {
        ClickSound();
        CloseLargeBox();
        return true;
    }
    if (!kLargeConfirm.Holds(dx, dy)) return false;
    switch (game.largeAction) {
        case 4:  // a wedding offer: ask for the partner's name
            game.largeBoxOpen = 0;
            TypingOn();
            game.OpenInputBox(6, Text(319), 5, 14);
            return true;
        case GuildController::kInviteLargeBox:
        case GuildController::kJoinRequestLargeBox:
            if (PacketOperator* requests = Requests()) {
                // The invitation's number is fixed; the server reads only the player.
                if (game.largeAction == GuildController::kInviteLargeBox) {
                    requests->AcceptGuildInvite(20202, Guild().pendingPlayerId);
                } else {
                    requests->AcceptGuildJoinRequest(Guild().pendingPlayerId);
                }
            }
            CloseLargeBox();
            return true;
        default:
            return false;
    }
}

void Mouser::PressInputBox(int x, int y) {
    GameController& game = Game();
    game.MouseDown(x, y);
    const int dx = pointerX - game.inputBoxLeft, dy = pointerY - game.inputBoxTop;
    if (kInputCancel.Holds(dx, dy)) {
        ClickSound();
        game.CloseInputBox();
        return;
    }
    if (!kInputOk.Holds(dx, dy)) return;
    const AnsiString text = EditText(GameController::kInputEdit);
    PacketOperator* requests = Requests();
    switch (game.inputAction) {
        case GuildController::kLookupInfoInput:
        case GuildController::kMemberListInput:
            // A tag of one letter is refused and the box stays for another.
            if (text.Length() <= 1) {
                ShowNotice(67);
                return;
            }
            if (requests != nullptr) {
                if (game.inputAction == GuildController::kLookupInfoInput) {
                    requests->RequestGuildInfo(Guild().dialogId, text);
                } else {
                    requests->RequestGuildMemberList(Guild().dialogId, text);
                }
            }
            break;
        case GuildController::kDescriptionInput:
            if (requests != nullptr) requests->SetGuildDescription(Guild().dialogId, text);
            break;
        case GuildController::kRemoveMemberInput:
            if (text.Length() <= 3) {
                ShowNotice(2);
                return;
            }
            Guild().memberName = Client::Capitalize(text);
            if (requests != nullptr) requests->RemoveGuildMember(Guild().dialogId, text);
            break;
        case 0:  // a name for the friend list
        case 1:  // a name for the ignore list
            if (text.Length() <= 3) {
                ShowNotice(2);
                return;
            }
            AddSocialName(game.inputAction == 0, text);
            break;
        case 6:  // the partner's name for a wedding; a short one sends nothing
            if (text.Length() > 3 && requests != nullptr)
                requests->RequestWedding(MainForm->AnimationController->priest->GetRequestId(), text);
            break;
        case LearnController::kForgetInput: {
            // Only a skill or spell the player has is asked to be forgotten.
            const SkillValue* skill =
                MainForm->SkillValues != nullptr ? MainForm->SkillValues->FindByName(text) : nullptr;
            if (skill == nullptr || !LearnController::Knows(skill->id)) {
                ShowNotice(128);
                return;
            }
            if (requests != nullptr)
                requests->SendForgetSkill(MainForm->AnimationController->learn->dialogId, skill->id);
            break;
        }
        case LawController::kOption1Input:
        case LawController::kOption2Input: {
            // A name of three letters or fewer is no player's: nothing goes.
            const LawController& law = *MainForm->AnimationController->law;
            if (text.Length() > 3 && requests != nullptr) {
                if (game.inputAction == LawController::kOption1Input) {
                    requests->SendLawMenuOption1Request(law.dialogId, text);
                } else {
                    requests->SendLawMenuOption2Request(law.dialogId, text);
                }
            }
            break;
        }
        case InnController::kCitizenshipInput:
            // The next question reopens the box in this one's place.
            if (MainForm->AnimationController->inn->AnswerQuestion(text)) return;
            break;
        case 10:  // a question to the game staff
            if (requests != nullptr) requests->SendHelpQuestion(text);
            ShowNotice(135);
            break;
        case 12:  // the title a title item lets the player choose
            if (requests != nullptr)
                requests->SendChooseTitle(MainForm->AnimationController->panelOwner->inventory->rememberedItem, text);
            break;
        default:
            break;
    }
    ClickSound();
    game.CloseInputBox();
}

namespace {

// The form's cancel and the kinds that confirm nothing yet close it alike.
void CloseForm() {
    if (MainForm->Edits != nullptr) MainForm->Edits->SetVisible(GameController::kAmountEdit, 1);
    Game().CloseInputForm();
    Redraw();
}

constexpr int kMissingRowNotice = 10;
constexpr int kLowestGuildRank = 9;

// A member's rank as typed: rank "0" is the lowest, 9. A row that does not
// read as a number gives false, where reading it regardless would raise out
// of the click.
bool ReadGuildRank(const AnsiString& row, int& rank) {
    if (row == "0") {
        rank = kLowestGuildRank;
        return true;
    }
    int code = 0;
    rank = Sysutils::ValLong(row, code);
    return code == 0;
}

}  // namespace

namespace {

// The new guild's form: the tag and the name must agree in their first
// letter, and the fee must be held. The form stays for the server's answer.
void PressCreateForm(GameController& game) {
    const AnsiString& tag = game.rowValues[0];
    const AnsiString& name = game.rowValues[1];
    if (tag.IsEmpty()) return ShowNotice(65);
    if (name.IsEmpty()) return ShowNotice(66);
    if (tag.Length() <= 1) return ShowNotice(67);
    if (name.Length() <= 3) return ShowNotice(68);
    if (std::tolower(static_cast<unsigned char>(tag[1])) != std::tolower(static_cast<unsigned char>(name[1])))
        return ShowNotice(78);
    if (HeldGold() < 50000) return ShowGoldNotice(56);
    GuildController& guild = Guild();
    guild.pendingTag = tag;
    guild.pendingName = name;
    guild.pendingDescription = game.rowValues[2];
    if (PacketOperator* requests = Requests()) requests->RequestGuildCreate(guild.dialogId, tag, name);
}

}  // namespace

void Mouser::PressInputForm(int x, int y) {
    GameController& game = Game();
    game.MouseDown(x, y);
    const int shift = game.inputFormRows < GameController::kFormVisibleRows
                          ? 23 * (game.inputFormRows - GameController::kFormVisibleRows)
                          : 0;
    const int dx = pointerX - game.inputFormLeft, dy = pointerY - game.inputFormTop - shift;
    if (kFormCancel.Holds(dx, dy)) {
        ClickSound();
        CloseForm();
        return;
    }
    if (!kFormOk.Holds(dx, dy)) return;
    game.SaveInputFormRows();
    PacketOperator* requests = Requests();
    switch (game.formAction) {
        case 5:  // reporting a player: name and reason
            if (requests != nullptr) requests->SendReportPlayer(game.rowValues[0], game.rowValues[1]);
            game.CloseInputForm();
            ShowNotice(135);
            break;
        case 4: {  // a member's guild rank: name and rank
            int rank = 0;
            if (game.rowValues[0].IsEmpty() || game.rowValues[1].IsEmpty() || !ReadGuildRank(game.rowValues[1], rank)) {
                ShowNotice(kMissingRowNotice);
                return;
            }
            Guild().memberName = Client::Capitalize(game.rowValues[0]);
            if (requests != nullptr) requests->SetGuildMemberRank(Guild().dialogId, game.rowValues[0], rank);
            game.CloseInputForm();
            break;
        }
        case GuildController::kCreateForm:
            PressCreateForm(game);
            break;
        case GuildController::kJoinForm: {
            const AnsiString& tag = game.rowValues[0];
            if (tag.IsEmpty() || game.rowValues[1].IsEmpty()) {
                ShowNotice(tag.IsEmpty() ? 65 : 85);
            } else if (tag.Length() <= 1) {
                ShowNotice(67);
            } else {
                if (requests != nullptr) requests->RequestGuildJoin(Guild().dialogId, tag, game.rowValues[1]);
                game.CloseInputForm();
            }
            break;
        }
        case GuildController::kRankNamesForm: {
            game.SaveInputFormRows();
            const AnsiString* r = game.rowValues;
            if (requests != nullptr)
                requests->SetGuildRankNames(Guild().dialogId, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
            break;
        }
        default:
            CloseForm();
            break;
    }
}

void Mouser::PressAmountBox(int x, int y) {
    GameController& game = Game();
    game.MouseDown(x, y);
    const int dx = pointerX - game.amountBoxLeft, dy = pointerY - game.amountBoxTop;
    bool asked = false;
    if (kAmountOk.Holds(dx, dy)) {
        const AnsiString field = EditText(GameController::kAmountEdit);
        if (field.Length() == 0) return;
        // The field is numeric, but a number too long for int reads as 0
        // rather than throwing out of the click.
        int n = 0;
        try {
            n = std::stoi(field.str());
        } catch (...) {
            n = 0;
        }
        PacketOperator* requests = Requests();
        ShopController& shop = *MainForm->AnimationController->shop;
        switch (game.amountAction) {
            case 1:
                if (n > 0 && requests != nullptr)
                    requests->SendDropItem(game.amountSubject, n, game.amountTileX, game.amountTileY);
                break;
            case 2:
                if (n > 0 && requests != nullptr) requests->SendJunkItem(game.amountSubject, n);
                break;
            case TradeController::kAmountAction: {
                // Mended: the trade may have ended while the box was open.
                const TradeController& trade = *MainForm->AnimationController->trade;
                if (n > 0 && trade.open != 0 && !trade.BothAgreed() && requests != nullptr)
                    requests->SendTradeAddItem(game.amountSubject, n);
                break;
            }
            case ChestController::kPutAmountAction:
                if (n > 0 && requests != nullptr) {
                    const ChestController& chest = *MainForm->AnimationController->chest;
                    requests->SendChestAddItem(Windows::TPoint{chest.cellX, chest.cellY}, game.amountSubject, n);
                }
                break;
            // The field holds 1 to the box's maximum: the bank sends what it says.
            case BankController::kDepositAmountAction:
                if (requests != nullptr) requests->SendBankDeposit(MainForm->AnimationController->bank->dialogId, n);
                break;
            case BankController::kWithdrawAmountAction:
                if (requests != nullptr) requests->SendBankWithdraw(MainForm->AnimationController->bank->dialogId, n);
                break;
            case LockerController::kDepositAmountAction:
                MainForm->AnimationController->locker->SubmitDeposit(game.amountSubject, n);
                break;
            case 12:  // stat points to spend: the stat is the box's detail
                MainForm->AnimationController->panelOwner->status->TrainStat(game.amountDetail, n);
                break;
            case ShopController::kBuyAmountAction:
            case ShopController::kSellAmountAction: {
                if (n <= 0) break;
                const bool buying = game.amountAction == ShopController::kBuyAmountAction;
                shop.selectedAmount = n;
                game.ShowMessageBox(MessageBoxTypes::kYesNo,
                                    buying ? ShopController::kBuyConfirmAction : ShopController::kSellConfirmAction,
                                    Text(buying ? 123 : 124),
                                    ShopController::ConfirmText(buying ? 141 : 142, n, shop.selectedItem,
                                                                static_cast<long long>(n) * shop.selectedPrice));
                asked = true;
                break;
            }
            case GuildController::kDepositAmount:
                if (n < GuildController::kLeastDeposit) {
                    ShowGoldNotice(97);
                    asked = true;
                    break;
                }
                MainForm->AnimationController->guild->bankBalance += n;
                if (requests != nullptr) requests->SendGuildDeposit(MainForm->AnimationController->guild->dialogId, n);
                break;
            default:
                // An amount no window asked for only closes the box.
                break;
        }
    } else if (kAmountCancel.Holds(dx, dy)) {
        ClickSound();
    } else {
        return;
    }
    // The shop's question that followed the amount keeps the keys.
    game.CloseAmountBox(!asked);
}

bool Mouser::PressBoxes(int x, int y) {
    GameController& game = Game();
    bool restore = false;
    if (game.messageBoxOpen != 0) {
        restore = PressMessageBox(x, y);
    } else if (game.largeBoxOpen != 0) {
        restore = PressLargeBox(x, y);
    } else {
        return false;
    }
    if (restore) game.RestoreBoxEdits();
    return true;
}

// Tested on the press itself, in this order.
Mouser::ScreenButton Mouser::PressScreenButtons(int x, int y, int button) {
    const InterfaceController& panels = *MainForm->AnimationController->panelOwner;
    const bool dragging = panels.inventory->dragging != 0 || panels.spells->spellDragging != 0;
    if (button != kLeftButton && kStatusWidget.Holds(x, y)) {
        // With something on the mouse the press is the map view's.
        if (dragging) return ScreenButton::kNone;
        Config& config = *MainForm->Config;
        const int widget = (config.GetStatusWidget() + 1) % 4;
        config.SetStatusWidget(widget);
        MainForm->UpdateSystemMenu();
        if (!Config::SaveSetting("StatusWidget", widget))
            MainForm->AnimationController->panelOwner->ShowStatusMessage(kStatusWarning,
                                                                         "Could not save config/setup.ini");
        return ScreenButton::kStatusWidget;
    }
    if (kExitButton.Holds(x, y)) {
        const MapController* map = MainForm->MapController;
        if (map != nullptr && (map->warpInProgress != 0 || map->mapDownloading == 1)) {
            Logout();
        } else {
            Game().ShowMessageBox(MessageBoxTypes::kYesNo, MessageBoxActions::kLeaveGame, DialogText(36, false),
                                  DialogText(36, true));
            TypingOff();
        }
        return ScreenButton::kOther;
    }
    if (kTopBars.Holds(x, y) && !kUnderTopBars.Holds(x, y)) {
        MainForm->AnimationController->panelOwner->bars->MouseDown(x, y, button);
        return ScreenButton::kOther;
    }
    return ScreenButton::kNone;
}
