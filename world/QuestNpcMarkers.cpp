/*
 * Keeps a table of quest markers fresh by polling, and replaces it only as a whole. ShouldPoll
 * lets one request be outstanding at a time and sets its deadline; AcceptReply checks and decodes
 * the answer; Get reads the last table accepted. The first two are handed the time by the caller,
 * so both must be given readings of the same clock.
 */
#include "world/QuestNpcMarkers.h"

#include <string_view>

#include "data/NumberCodec.h"

using morvane::pub::NumberCodec;

namespace {

constexpr auto kPollSpacing = std::chrono::seconds(3);
constexpr auto kReplyWait = std::chrono::seconds(8);
constexpr int kReplyFamily = 3;
constexpr int kReplyAction = 1;

}  // namespace

void QuestNpcMarkers::Start() {
    table_.reset();
    awaitingReply_ = false;
    nextPoll_ = Clock::time_point::min();
}

void QuestNpcMarkers::Reset() {
    table_.reset();
    awaitingReply_ = false;
    // No ordinary clock reading reaches this value, so ShouldPoll keeps answering false.
    nextPoll_ = Clock::time_point::max();
}

bool QuestNpcMarkers::ShouldPoll(Clock::time_point now) {
    if (!awaitingReply_) {
        if (now < nextPoll_) return false;
        awaitingReply_ = true;
        // Counted from the request, not from the reply: an answer after 1 second leaves 2 to wait,
        // one after 5 seconds lets the next poll go at once.
        nextPoll_ = now + kPollSpacing;
        replyDeadline_ = now + kReplyWait;
        return true;
    }
    if (now < replyDeadline_) return false;
    // No answer in time: the markers go until polling is started again.
    Reset();
    return false;
}

bool QuestNpcMarkers::AcceptReply(const System::AnsiString& reply, Clock::time_point now) {
    if (!awaitingReply_ || now >= replyDeadline_) return false;
    const std::string_view bytes = reply.view();
    if (bytes.size() < 4) return false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) == 0 || static_cast<unsigned char>(c) == 255) return false;
    if (NumberCodec::DecodeNumber(bytes.substr(0, 1)) != kReplyFamily ||
        NumberCodec::DecodeNumber(bytes.substr(1, 1)) != kReplyAction) {
        return false;
    }
    const int count = NumberCodec::DecodeNumber(bytes.substr(2, 2));
    // The length must fit the count exactly: two entries need 2 * 3 + 4 = 10 bytes.
    if (count < 0 || bytes.size() != static_cast<std::size_t>(count) * 3 + 4) return false;
    // Filled aside, so a bad entry halfway through leaves the markers in use untouched.
    std::map<int, int> table;
    for (int i = 0; i < count; ++i) {
        const std::string_view entry = bytes.substr(4 + 3 * static_cast<std::size_t>(i), 3);
        const int key = NumberCodec::DecodeNumber(entry.substr(0, 2));
        const int kind = NumberCodec::DecodeNumber(entry.substr(2, 1));
        if (key <= 0 || (kind != 1 && kind != 2)) return false;
        table[key] = kind;  // a key given twice keeps its last kind
    }
    table_ = std::move(table);
    awaitingReply_ = false;
    return true;
}

void QuestNpcMarkers::RefreshAfterDialogue() {
    if (table_) nextPoll_ = Clock::time_point::min();
}

bool QuestNpcMarkers::Get(int questKey, int& kind) const {
    kind = 0;
    if (!table_) return false;
    const auto it = table_->find(questKey);
    if (it == table_->end()) return false;
    kind = it->second;
    return true;
}
