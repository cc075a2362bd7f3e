#pragma once
// One series of attempts to get back into a lost game session: dial, send the
// hello and resume lines, wait for the resume-result line, and dial again
// after a loss or a busy answer until the granted window runs out. Times are
// the host clock in ms, passed in by the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/Transport.h"
#include "net/resume/Grant.h"
#include "net/resume/Loaded.h"

namespace morvane::net::resume {

class Resumer {
public:
    enum State : int { Trying = 0, Resumed = 1, Failed = 2 };

    // Makes the transport of each attempt; none ends the series.
    using Factory = std::function<std::unique_ptr<Transport>()>;

    static constexpr std::uint64_t kFirstDelayMs = 250;
    static constexpr std::uint64_t kFastRetryMs = 250;
    static constexpr std::uint64_t kSlowRetryMs = 1000;
    // Attempts follow each other quickly only within this time after the loss.
    static constexpr std::uint64_t kFastPeriodMs = 10000;

    Resumer(Factory factory, std::string host, int port, std::string client, Grant grant, Loaded loaded,
            std::uint64_t now);
    ~Resumer();
    Resumer(const Resumer&) = delete;
    Resumer& operator=(const Resumer&) = delete;

    int Poll(std::uint64_t now);
    void Retry(std::uint64_t now);
    void Fail(std::string reason);

    int GetState() const { return state_; }
    const std::string& Account() const { return account_; }
    int Character() const { return character_; }
    const std::string& Reason() const { return reason_; }
    int Tries() const { return tries_; }
    std::uint64_t Deadline() const { return deadline_; }
    std::uint64_t NextTry() const { return nextTry_; }
    // The connection of a successful resume, for the game socket.
    std::unique_ptr<Transport> TakeTransport() { return std::move(transport_); }

private:
    void DropTransport();
    // Handles one resume-result line; true when event handling stops.
    bool TakeResult(const std::string& text, std::uint64_t now);

    Factory factory_;
    std::string host_;
    int port_;
    std::string client_;
    Grant grant_;
    Loaded loaded_;
    std::uint64_t start_;
    std::uint64_t deadline_;
    std::uint64_t nextTry_;
    std::unique_ptr<Transport> transport_;
    int state_ = Trying;
    std::string account_;
    int character_ = 0;
    std::string reason_;
    int tries_ = 0;
};

}  // namespace morvane::net::resume
