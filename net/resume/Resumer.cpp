/*
 * Drives the attempts from Poll, which the caller repeats with the current time. Each attempt gets
 * a fresh transport from the factory, sends its lines once connected, and lives until a result, a
 * loss or the deadline. Retry drops the transport and sets the next dial time, whereas Fail ends
 * the series for good. After a success the transport stays open for TakeTransport.
 */
#include "net/resume/Resumer.h"

#include <climits>
#include <utility>

#include "net/resume/Line.h"

namespace morvane::net::resume {

// With now at 1000 and a window of 30, the first dial is due at 1250 and the deadline is 31000. A
// window of 0 or less puts the deadline at now, so the first Poll fails with "timeout".
Resumer::Resumer(Factory factory, std::string host, int port, std::string client, Grant grant, Loaded loaded,
                 std::uint64_t now)
    : factory_(std::move(factory)),
      host_(std::move(host)),
      port_(port),
      client_(std::move(client)),
      grant_(std::move(grant)),
      loaded_(loaded),
      start_(now),
      deadline_(now + static_cast<std::uint64_t>(grant_.window > 0 ? grant_.window : 0) * 1000u),
      nextTry_(now + kFirstDelayMs) {}

Resumer::~Resumer() { DropTransport(); }

void Resumer::DropTransport() {
    if (!transport_) return;
    transport_->Close();
    transport_.reset();
}

int Resumer::Poll(std::uint64_t now) {
    if (state_ != Trying) return state_;
    // Checked before all else, so an attempt still waiting for its answer is cut off too.
    if (now >= deadline_) {
        Fail("timeout");
        return state_;
    }
    if (!transport_) {
        if (now < nextTry_) return state_;
        ++tries_;
        transport_ = factory_ ? factory_() : nullptr;
        // No transport from the factory is final, unlike the answer "unavailable" from the server,
        // which is tried again.
        if (!transport_) {
            Fail("unavailable");
            return state_;
        }
        transport_->Connect(host_, port_);
    }
    for (const TransportEvent& event : transport_->Poll()) {
        if (event.kind == TransportEvent::Connected) {
            transport_->SendText(HelloLine(client_));
            transport_->SendText(ResumeLine(grant_, loaded_));
        } else if (event.kind == TransportEvent::TextLine) {
            if (TakeResult(event.bytes, now)) break;
        } else if (event.kind == TransportEvent::Closed || event.kind == TransportEvent::Error) {
            // This destroys the transport, so the loop must end here. The events are a separate
            // list and do not depend on it.
            Retry(now);
            break;
        }
    }
    return state_;
}

bool Resumer::TakeResult(const std::string& text, std::uint64_t now) {
    Line line = ParseLine(text);
    if (line.word != "resume-result") return false;
    auto account = line.Key("account");
    auto character = line.Key("character");
    // An "ok" that lacks the account or the character is no success. Unless it gives a reason, it
    // ends the series as "bad_message".
    if (line.HasPositional("ok") && account && character) {
        account_ = *account;
        auto id = ParseDecimal(*character);
        // A character that is no number, or is above INT_MAX, becomes 0, but the resume still
        // succeeds.
        character_ = (id && *id >= INT_MIN && *id <= INT_MAX) ? static_cast<int>(*id) : 0;
        state_ = Resumed;
        return true;
    }
    std::string reason = line.Key("reason").value_or("bad_message");
    // These two answers may change with time, so they lead to another attempt; any other reason is
    // final.
    if (reason == "in_use" || reason == "unavailable") {
        reason_ = reason;
        Retry(now);
    } else {
        Fail(reason);
    }
    return true;
}

void Resumer::Retry(std::uint64_t now) {
    DropTransport();
    // For a series started at 1000, a loss at 5000 is redialled at 5250, but one at 11000, when
    // the 10000 ms are over, waits until 12000.
    nextTry_ = now + (now - start_ < kFastPeriodMs ? kFastRetryMs : kSlowRetryMs);
}

void Resumer::Fail(std::string reason) {
    DropTransport();
    reason_ = std::move(reason);
    state_ = Failed;
}

}  // namespace morvane::net::resume
