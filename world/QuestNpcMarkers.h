#pragma once
// The quest markers over quest NPCs: a table of marker kinds by quest key
// that the server sends on request, polled every few seconds while in game.

#include <chrono>
#include <map>
#include <optional>

#include "runtime/system/AnsiString.h"

class QuestNpcMarkers {
public:
    using Clock = std::chrono::steady_clock;

    // Entering the game: no markers, poll at the next game step.
    void Start();
    // Connection lost: no markers, no polling until Start or a quest dialogue.
    void Reset();
    // True when a marker request is due now (the caller sends it); also
    // gives up on a reply that missed its deadline.
    bool ShouldPoll(Clock::time_point now);
    // Takes the marker reply's payload when it is the awaited, well-formed
    // answer; false leaves everything as it was.
    bool AcceptReply(const System::AnsiString& reply, Clock::time_point now);
    // After a quest dialogue the markers may have changed: poll again soon.
    void RefreshAfterDialogue();
    // The marker kind of a quest key; false when there is none.
    bool Get(int questKey, int& kind) const;

private:
    std::optional<std::map<int, int>> table_;
    bool awaitingReply_ = false;
    Clock::time_point nextPoll_ = Clock::time_point::max();
    Clock::time_point replyDeadline_{};
};
