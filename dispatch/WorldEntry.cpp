/*
 * Takes the player from character selection into the game, driven by the two-byte code that leads
 * each reply. Code 1 stores the session, entry and map ids, marks which local files differ from
 * the server's and puts up the loading box. Code 2 clears the menus and the old world, fills
 * inventory, spells, chat and nearby entities, and loads the map whose id code 1 stored, so it
 * relies on code 1 having come first. Codes 3 and 4 free the game graphics and show a refusal. The
 * reply timeout that code 1 starts is stopped by the other three.
 */
#include "dispatch/WorldEntry.h"

#include <array>
#include <string_view>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileThemes.h"
#include "data/StringContainer.h"
#include "data/WinRegister.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "dispatch/FileDownloads.h"
#include "dispatch/NearbyEntities.h"
#include "dispatch/PacketProcessor.h"
#include "dispatch/WarpReplies.h"
#include "interface/ChatController.h"
#include "interface/Edits.h"
#include "interface/HotkeysController.h"
#include "interface/NewslistController.h"
#include "interface/SpellController.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "net/PayloadReader.h"
#include "runtime/compat/RandomState.h"
#include "windows/SocialController.h"
#include "world/Effects.h"
#include "world/GfxController.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Players.h"

using morvane::net::PacketPair;
using System::AnsiString;

namespace {

constexpr int kAccepted = 1;
constexpr int kEntered = 2;
constexpr int kRefused = 3;
constexpr int kRefusedOther = 4;

constexpr int kChatSubState = 11;
constexpr int kNewsSubState = 18;
constexpr int kNewsItems = 8;
// The fixed fields end just before this byte: the last file version starts at 36 and takes six
// bytes, 36 to 41.
constexpr int kFirstWelcomeByte = 42;

// The loading box's tip by a draw of 0 to 8.
constexpr int kLoadingTips[9] = {369, 370, 371, 372, 373, 374, 375, 382, 383};

// Form, Flow and Menu are followed without a test, so their callers need the main form, the game
// flow and the menu in place; Panels may give null and is tested where it is used.
TMainForm& Form() { return *MainForm; }
AnimationController& Flow() { return *Form().AnimationController; }
MenuController& Menu() { return *Flow().menu; }
InterfaceController* Panels() { return Flow().panelOwner; }

AnsiString Text(int n) { return Form().StringContainer != nullptr ? Form().StringContainer->GetText(n) : AnsiString(); }
AnsiString Dialog(int n, bool body) {
    return Form().StringContainer != nullptr ? Form().StringContainer->GetDialogText(n, body) : AnsiString();
}

// --- code 1 ----------------------------------------------------------------

// A data file's three version numbers as the server announces them.
struct FileVersion {
    int identity1 = 0;
    int identity2 = 0;
    int recordCount = 0;
};

// A version is three numbers of two bytes each: the items' version at 18 is read at 18, 20 and 22,
// and the NPCs' follows at 24.
FileVersion VersionAt(morvane::net::PayloadReader& reader, int position) {
    const auto p = static_cast<std::size_t>(position);
    return {reader.NumberAt(p, 2), reader.NumberAt(p + 2, 2), reader.NumberAt(p + 4, 2)};
}

template <class Set>
bool CheckDataFile(Set* set, const morvane::pub::Format& format, const FileVersion& version) {
    if (set == nullptr) return false;
    // The header has to be read before HeaderRecordCount is asked. The answer of BeginPubDownload
    // becomes the file's needed mark in the menu.
    set->ReadHeader();
    return FileDownloads::BeginPubDownload(*set, format, version.identity1, version.identity2, version.recordCount,
                                           set->HeaderRecordCount());
}

void CheckMap(morvane::net::PayloadReader& reader, int mapId) {
    MapController* map = Form().MapController;
    if (map == nullptr) return;
    const int checksum1 = reader.NumberAt(11, 2);
    const int checksum2 = reader.NumberAt(13, 2);
    const int size = reader.NumberAt(15, 3);
    // Brings in the checksums and size of the local file for this map, which are then set against
    // the server's; one difference among the three is enough.
    map->ReadMapChecksum(mapId);
    // Matching numbers leave an earlier mark as it was.
    if (map->fileChecksum1 != checksum1 || map->fileChecksum2 != checksum2 || map->fileSize != size) {
        map->expectedFileSize = size;
        Menu().SetMapNeeded(1);
    }
}

void OpenLoadingBox() {
    MenuController& menu = Menu();
    menu.messageBoxOpen = 0;
    menu.formWindowOpen = 0;
    for (unsigned char& hover : menu.selectButtonHover) hover = 0;
    menu.loadingBoxOpen = 1;
    menu.loadingFrame = 0;
    // The draw must stay in step with the table: 0 gives text 369, 7 gives 382, and the top draw
    // of 8 gives 383, the last entry.
    menu.loadingText = Text(kLoadingTips[compat::borland::ThreadState()->Random(9)]);
}

void AcceptCharacter(PacketProcessor& processor, const AnsiString& payload) {
    TMainForm& form = Form();
    // Emptied before the version checks below, which can begin new downloads, so that nothing from
    // an earlier fetch is left in the receivers.
    for (morvane::pub::Receiver& receiver : processor.receivers) receiver.Clear();
    morvane::net::PayloadReader reader(payload.view());
    if (form.Client != nullptr) form.Client->SetSessionId(reader.NumberAt(3, 2));
    // Four bytes can exceed the int range and read as negative; the cast turns that back into the
    // unsigned value.
    Menu().entryId = static_cast<uint32_t>(reader.NumberAt(5, 4));
    const int mapId = reader.NumberAt(9, 2);
    // Both ids: the map file arrives under the one, the map loads by the other.
    if (MapController* map = form.MapController) {
        map->targetMapId = mapId;
        map->mapId = mapId;
    }
    CheckMap(reader, mapId);
    MenuController& menu = Menu();
    menu.SetItemFileNeeded(CheckDataFile(form.ItemValues, morvane::pub::Items, VersionAt(reader, 18)) ? 1 : 0);
    menu.SetNpcFileNeeded(CheckDataFile(form.NpcValues, morvane::pub::Npcs, VersionAt(reader, 24)) ? 1 : 0);
    menu.SetSkillFileNeeded(CheckDataFile(form.SkillValues, morvane::pub::Skills, VersionAt(reader, 30)) ? 1 : 0);
    menu.SetClassFileNeeded(CheckDataFile(form.ClassValues, morvane::pub::Classes, VersionAt(reader, 36)) ? 1 : 0);
    processor.ParseWelcomeCharacter(payload.SubString(kFirstWelcomeByte, payload.Length()));
    Flow().StartReplyTimeout();
    OpenLoadingBox();
    if (GfxController* gfx = form.GfxController) {
        gfx->CreateGameGraphics();
        gfx->LoadGameGraphics();
    }
    if (InterfaceController* panels = Panels()) panels->goldDropConfirm = 1;
    if (SocialController* social = Flow().social) {
        social->LoadIgnoreList();
        social->LoadFriendList();
    }
    processor.downloadWatch.Progress();
}

// --- code 2 ----------------------------------------------------------------

// Everything the entry carries, read before anything is cleared, so that a
// cut packet cannot leave the world half emptied.
struct Entry {
    AnsiString loginMessage;
    std::array<AnsiString, kNewsItems> news;
    AnsiString inventory;
    AnsiString spells;
    NearbyEntities nearby;
};

Entry ReadEntry(const AnsiString& payload) {
    Entry entry;
    morvane::net::PayloadReader reader(payload.view());
    // The first text holds the reply code, which has already been acted on; it is read only to
    // reach the login message.
    reader.Text();
    entry.loginMessage = AnsiString(reader.Text());
    // All eight places are read even when some are empty, because stopping early would take a news
    // text for the inventory.
    for (AnsiString& item : entry.news) item = AnsiString(reader.Text());
    entry.inventory = AnsiString(reader.Text());
    entry.spells = AnsiString(reader.Text());
    // Mended: a rest without even the player count used to end the entry
    // half done, in game but without centring, greeting or the private
    // messages setting; it adds nobody and every step runs.
    entry.nearby = NearbyEntities::Read(reader.Rest());
    return entry;
}

// A name with a tab or line break would split the registry file's lines
// once it is part of a key.
AnsiString KeyName(const AnsiString& name) {
    std::string kept;
    for (const char c : name.view()) {
        // Unsigned, so that letters above 127 are kept: byte E9 is 233 here, but as a signed char
        // it would be -23 and fall below 32.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b != 127) kept.push_back(c);
    }
    return AnsiString(std::move(kept));
}

void LeaveMenus() {
    TMainForm& form = Form();
    if (form.Client != nullptr) form.Client->questMarkers.Start();
    if (WinRegister* registry = form.WinRegister) {
        // The name is cleaned before the key paths are built from it, and both are done before the
        // hotkeys are loaded.
        registry->SetCharacterName(KeyName(registry->characterName));
        registry->BuildKeyPaths();
    }
    if (AnimationController* flow = form.AnimationController; flow != nullptr && flow->hotkeys != nullptr)
        flow->hotkeys->LoadHotkeys();
    Flow().StopReplyTimeout();
    Menu().loadingBoxOpen = 0;
    if (form.Edits != nullptr) form.Edits->Clear();
    // The old world can go now because the new one is already held in the Entry; EnterGame applies
    // it after the map is loaded.
    if (form.Players != nullptr) form.Players->Clear();
    if (form.Effects != nullptr) form.Effects->Clear();
    if (form.MapItems != nullptr) form.MapItems->ClearAll();
}

// Judges by the lines the list holds, so it speaks for this packet only once its news has been
// added. The loaded panel, the sub-state and the later repaint all rest on this answer.
bool HasNews() {
    const InterfaceController* panels = Panels();
    return panels != nullptr && panels->newslist != nullptr && panels->newslist->GetLineCount() > 0;
}

void OpenNewsOrChat(const Entry& entry) {
    InterfaceController* panels = Panels();
    NewslistController* news = panels != nullptr ? panels->newslist : nullptr;
    if (news != nullptr) {
        // Lines from an earlier entry would otherwise count as news and open the news panel.
        news->Clear();
        for (const AnsiString& item : entry.news) news->AddNewsItem(item);
    }
    const bool hasNews = HasNews();
    if (GfxController* gfx = Form().GfxController) {
        if (hasNews) {
            gfx->LoadNewsPanel();
        } else {
            gfx->LoadChatPanel();
        }
    }
    Flow().SetSubState(hasNews ? kNewsSubState : kChatSubState);
}

// Has to follow LeaveMenus, which clears the edits and would take this field away with those of
// the menus.
void AddChatInput() {
    Edits* edits = Form().Edits;
    if (edits == nullptr) return;
    constexpr int id = Edits::kChatInputId;
    edits->AddEdit(id, AnimationController::kGame, 120, 309, 470, 20);
    if (Form().FileThemes != nullptr) edits->SetTextColor(id, static_cast<int>(Form().FileThemes->CHATEDIT));
    edits->SetMaxLength(id, 128);
    edits->SetBackgroundVisible(id, 0);
    edits->SetBorderVisible(id, 0);
}

// Needs the map loaded first, since the opening line carries its name. A nameless map or an empty
// login message just leaves out its line, while the two global messages are added either way.
void GreetInChat(const Entry& entry) {
    InterfaceController* panels = Panels();
    ChatController* chat = panels != nullptr ? panels->chat : nullptr;
    if (chat == nullptr) return;
    if (MapController* map = Form().MapController; map != nullptr && !map->GetName().empty()) {
        chat->AddSystemMessage(3, 0, Text(32) + " " + AnsiString(map->GetName()), false);
    }
    if (!entry.loginMessage.IsEmpty()) chat->AddLocalMessage(1, 2, Text(119), entry.loginMessage, false);
    chat->AddGlobalMessage(1, 2, Text(119), Text(153), true, false);
    chat->AddGlobalMessage(1, 2, Text(119), Text(154), true, false);
}

// The news panel opens with its scroll hint, the chat panel as it stands.
void RepaintFirstPanel(InterfaceController& panels) {
    if (HasNews()) {
        panels.newslist->StartScrollHint();
        panels.Invalidate();
        panels.newslist->MarkTextDirty();
    } else {
        panels.Invalidate();
        if (panels.chat != nullptr) panels.chat->Invalidate();
    }
}

void EnterGame(PacketProcessor& processor, const AnsiString& payload) {
    TMainForm& form = Form();
    const Entry entry = ReadEntry(payload);
    LeaveMenus();
    OpenNewsOrChat(entry);
    // Both texts are parsed before the layouts are restored below, which place the items and
    // spells these calls loaded.
    processor.ParseInventory(entry.inventory);
    processor.ParseSpellList(entry.spells);
    InterfaceController* panels = Panels();
    // The grid starts empty and takes the loaded stacks back to their saved cells.
    if (panels != nullptr && panels->inventory != nullptr) {
        panels->inventory->Clear();
        panels->inventory->PlaceLoadedItems();
    }
    if (panels != nullptr && panels->spells != nullptr) panels->spells->RestoreLayout();
    Flow().SetScreenMode(AnimationController::kGame);
    if (panels != nullptr) panels->RequestFullRedraw(3);
    AddChatInput();
    // The menu graphics go only after the screen mode has left the menus.
    if (GfxController* gfx = form.GfxController) gfx->FreeMenuGraphics();
    if (form.SfxController != nullptr) form.SfxController->StopMusic();
    MapController* map = form.MapController;
    // The id comes from the accepted reply, as ReadEntry takes none from this packet.
    if (map != nullptr) map->LoadMap(map->mapId);
    WarpReplies::SwitchOffForbiddenMinimap();
    // Players go in before the view is centred, because centring looks for the own player by id.
    entry.nearby.Apply();
    if (form.Client != nullptr) Flow().game->CenterViewOnPlayer(form.Client->GetPlayerId());
    GreetInChat(entry);
    if (panels != nullptr) {
        RepaintFirstPanel(*panels);
        panels->ShowStatusMessage(3, Dialog(47, true));
        // Cleared once shown, so the notice appears again only if something sets it anew.
        if (panels->welcomeNotice != 0) {
            Flow().game->ShowMessageBox(1, 0, Dialog(62, false), Dialog(62, true));
            panels->welcomeNotice = 0;
        }
    }
    if (form.Client != nullptr && form.Config != nullptr && !form.Config->GetAcceptPrivateMessages()) {
        form.Client->Requests().SendPrivateMessagesOff();
    }
}

// --- codes 3 and 4 ---------------------------------------------------------

void RefuseEntry(int dialog) {
    // What the accepted reply set up is undone here, graphics, timeout and loading box, before the
    // refusal is shown over the menu.
    if (GfxController* gfx = Form().GfxController) gfx->FreeGameGraphics();
    Flow().StopReplyTimeout();
    Menu().loadingBoxOpen = 0;
    if (Form().Edits != nullptr) Form().Edits->inputEnabled = 0;
    Menu().ShowMessageBox(MenuController::kMessageBox, Dialog(dialog, false), Dialog(dialog, true));
}

}  // namespace

void WorldEntry::WorldEntryReply(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    morvane::net::PayloadReader reader(payload.view());
    // A code outside 1 to 4 changes nothing. The two refusals differ only in their dialog, 19 or
    // 20.
    switch (reader.NumberAt(1, 2)) {
        case kAccepted:
            AcceptCharacter(processor, payload);
            break;
        case kEntered:
            EnterGame(processor, payload);
            break;
        case kRefused:
            RefuseEntry(19);
            break;
        case kRefusedOther:
            RefuseEntry(20);
            break;
        default:
            break;
    }
}
