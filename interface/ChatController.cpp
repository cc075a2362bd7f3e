#include "interface/ChatController.h"

#include <utility>

void ChatController::OnTimer() {}

void ChatController::ResetChat() {
    added.clear();
    textDirty = 0;
    scrollbarDirty = 0;
}

namespace {

void Keep(ChatController& chat, ChatController::AddedLine line) {
    std::deque<ChatController::AddedLine>& lines = chat.added;
    chat.textDirty = 1;
    lines.push_back(std::move(line));
    if (lines.size() > ChatController::kKeptLines) lines.pop_front();
}

}  // namespace

void ChatController::AddLocalMessage(int icon, int colour, System::AnsiString sender, System::AnsiString text,
                                     bool quiet) {
    Keep(*this, {kLocalTab, icon, colour, std::move(sender), std::move(text), quiet});
}

void ChatController::AddGlobalMessage(int icon, int colour, System::AnsiString sender, System::AnsiString text,
                                      bool quiet, bool skipRepeated) {
    if (skipRepeated) {
        for (const AddedLine& line : added) {
            if (line.tab == kGlobalTab && line.text == text) return;
        }
    }
    Keep(*this, {kGlobalTab, icon, colour, std::move(sender), std::move(text), quiet});
}

void ChatController::AddSystemMessage(int icon, int colour, System::AnsiString text, bool quiet) {
    Keep(*this, {kSystemTab, icon, colour, System::AnsiString(), std::move(text), quiet});
}
