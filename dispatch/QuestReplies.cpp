/*
 * Turns quest packets into calls on the quests window, the quest dialog, the guild window and the
 * NPC speech. The window handlers look their window up through MainForm and its
 * AnimationController and return without effect when it is missing. List, history and marker
 * replies are told apart by their first number. The dialog reply is walked text by text instead: a
 * header, as many titles as the header counts, then page and link records. That order is fixed,
 * because each call of Text() moves the reader on. Nothing is kept here between packets.
 */
#include "dispatch/QuestReplies.h"

#include <chrono>
#include <string_view>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "dispatch/NpcReplies.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/DialogController.h"
#include "windows/GuildController.h"
#include "windows/QuestController.h"
#include "world/QuestNpcMarkers.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kListCode = 1, kHistoryCode = 2, kMarkerCode = 3;
constexpr int kHousingQuest = 32767, kKeepSessionQuest = 32765;
constexpr int kPageRecord = 1, kLinkRecord = 2;
constexpr std::size_t kSkipped = 3;  // the code and two bytes not read
const AnsiString kSeparator("\xFF");

QuestController* Quests() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->quest : nullptr;
}

DialogController* Dialog() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->dialog : nullptr;
}

// Returns an empty string when nothing follows the skipped bytes. The size test comes first
// because substr throws when the start lies beyond the end.
AnsiString After(std::string_view bytes, std::size_t count) {
    return bytes.size() > count ? AnsiString(bytes.substr(count)) : AnsiString();
}

// Positions count from 1. Each call builds its own reader, so fields can be read in any order and
// no caller's reader moves.
int Number(std::string_view text, std::size_t at, int width) {
    PayloadReader reader(text);
    return reader.NumberAt(at, width);
}

// The page and link records after the titles; one shorter than a record
// ends them.
void ReadRecords(DialogController& dialog, PayloadReader& texts) {
    std::string_view record = texts.Text();
    while (record.size() >= 3) {
        const int type = Number(record, 1, 2);
        record.remove_prefix(2);
        if (type == kPageRecord) {
            dialog.AddPage(AnsiString(record));
        } else if (type == kLinkRecord && record.size() >= 3) {
            // A link spends two bytes on its type and two on its id, so its text begins at the
            // fifth byte. The second size check keeps a link without any text from being added.
            const int link = Number(record, 1, 2);
            record.remove_prefix(2);
            dialog.AddLink(link, AnsiString(record));
        }
        if (record.size() < 3 || texts.Remaining() == 0) return;
        record = texts.Text();
    }
}

// The housing page of the guild window: only over its menu or a housing
// page shown already, else the reply is dropped whole. The session stays
// the window's own; the client's is left as it was.
void ShowHousing(PayloadReader& texts, int count, int session, int firstReply, int secondReply) {
    AnimationController* flow = MainForm->AnimationController;
    GuildController* guild = flow != nullptr ? flow->guild : nullptr;
    if (guild == nullptr || guild->open == 0) return;
    if (guild->mode != GuildController::kMainMenu && guild->mode != GuildController::kHousingView) return;
    // The titles are read only to move past them, so that the next text is the first page or link
    // record.
    for (int k = 0; k < count && texts.Remaining() > 0; ++k) texts.Text();
    guild->OpenHousing(session, firstReply, secondReply);
    while (texts.Remaining() > 0) {
        std::string_view record = texts.Text();
        if (record.size() < 3) return;
        const int type = Number(record, 1, 2);
        record.remove_prefix(2);
        if (type == kPageRecord) {
            guild->AddText(AnsiString(record), false);
        } else if (type == kLinkRecord && record.size() >= 3) {
            const int link = Number(record, 1, 2);
            record.remove_prefix(2);
            guild->AddHousingLink(link, AnsiString(record));
        }
    }
}

}  // namespace

void QuestReplies::QuestListRefresh(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const std::string_view bytes = payload.view();
    QuestController* quests = Quests();
    if (bytes.size() < kSkipped || quests == nullptr) return;
    // A refresh fills a window that is already open and never opens one, unlike the list reply in
    // QuestReply.
    if (Number(bytes, 1, 1) != kListCode || quests->open == 0) return;
    quests->LoadQuestList(After(bytes, kSkipped), kSeparator);
}

void QuestReplies::QuestReply(PacketProcessor&, PacketPair, const AnsiString& payload) {
    const std::string_view bytes = payload.view();
    QuestController* quests = Quests();
    if (bytes.empty() || quests == nullptr) return;
    switch (Number(bytes, 1, 1)) {
        case kListCode: {
            quests->Open();
            const AnsiString rest = After(bytes, kSkipped);
            // The window opens even for an empty list. An empty rest is not loaded, so this
            // handler passes the window no list then.
            if (!rest.IsEmpty()) quests->LoadQuestList(rest, kSeparator);
            break;
        }
        case kHistoryCode: {
            const AnsiString rest = After(bytes, kSkipped);
            // History is taken only while the window is open, so a late answer does not bring it
            // up.
            if (quests->open != 0 && !rest.IsEmpty()) quests->LoadQuestHistory(rest, kSeparator);
            break;
        }
        case kMarkerCode:
            if (MainForm->Client != nullptr &&
                MainForm->Client->questMarkers.AcceptReply(payload, QuestNpcMarkers::Clock::now()))
                MainForm->viewportRedraw = 1;
            break;
        default:
            break;
    }
}

void QuestReplies::NpcSaysLines(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader texts(payload.view());
    // The first text holds the index of the speaker for all the lines after it. An empty line ends
    // the speech.
    const int index = Number(texts.Text(), 1, 2);
    while (texts.Remaining() > 0) {
        const std::string_view line = texts.Text();
        if (line.empty()) return;
        NpcReplies::Speak(index, AnsiString(line));
    }
}

void QuestReplies::QuestDialog(PacketProcessor&, PacketPair, const AnsiString& payload) {
    DialogController* dialog = Dialog();
    if (dialog == nullptr) return;
    PayloadReader texts(payload.view());
    const std::string_view head = texts.Text();
    // The header is one byte of count and then four two-byte numbers at 2, 4, 6 and 8, nine bytes
    // in all.
    const int count = Number(head, 1, 1);
    // The reply ids stand in the header in the other order than the answers
    // send them back.
    const int secondReply = Number(head, 2, 2);
    const int quest = Number(head, 4, 2);
    const int session = Number(head, 6, 2);
    const int firstReply = Number(head, 8, 2);
    // The guild window's housing page reuses this reply.
    if (quest == kHousingQuest) {
        ShowHousing(texts, count, session, firstReply, secondReply);
        return;
    }
    if (count >= 1) {
        // Cleared only when the packet brings titles. With a count of 0 the former list stays, and
        // its first quest names the window below.
        dialog->ClearQuests();
        // Bounded by the texts there are as well as by the count.
        for (int k = 0; k < count && texts.Remaining() > 0; ++k) {
            const std::string_view entry = texts.Text();
            // Two bytes of id and at least one of title. A shorter entry is passed over, yet still
            // uses up one of the counted places.
            if (entry.size() >= 3) dialog->AddQuest(Number(entry, 1, 2), AnsiString(entry.substr(2)));
        }
    }
    dialog->moreQuests = count >= 2;
    // No quest to name the window after: nothing is opened.
    if (dialog->questList.Count() == 0) return;
    dialog->Open(dialog->questList.Get(0));
    // This quest number leaves the client's session id as it was, any other one replaces it with
    // the header's.
    if (quest != kKeepSessionQuest && MainForm->Client != nullptr) MainForm->Client->SetSessionId(session);
    if (texts.Remaining() > 0) ReadRecords(*dialog, texts);
    dialog->questId = quest;
    dialog->firstReplyId = firstReply;
    dialog->secondReplyId = secondReply;
    // Shown last, once the pages, links and reply ids of this packet are all in place.
    dialog->ShowPage();
}
