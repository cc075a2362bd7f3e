#pragma once
// Keeps a game session through a lost connection when the server granted a
// resume: a wait box, a series of resume attempts, then the menus once more
// on the resumed connection (the saved account with no password, the saved
// character) until the game screen is back, with the chat panel as it was.
// Every way out falls back to the ordinary loss handling or ends quietly, and
// says so on standard output. Over TCP the server grants nothing, so the
// driver never starts.

#include <cstdint>
#include <memory>
#include <string>

#include "net/resume/Loaded.h"
#include "net/resume/Resumer.h"

class ChatController;
class TMainForm;

class ReconnectDriver {
public:
    enum Phase : int { kIdle = 0, kTrying = 1, kLoggingIn = 2, kFallingBack = 3 };
    static constexpr std::uint64_t kLoginTimeMs = 30000;

    explicit ReconnectDriver(TMainForm& form);
    ~ReconnectDriver();
    ReconnectDriver(const ReconnectDriver&) = delete;
    ReconnectDriver& operator=(const ReconnectDriver&) = delete;

    // True when the driver takes the loss over: the caller then leaves the
    // socket alone and shows nothing.
    bool MorvaneReconnectInstead();
    // The per-pass step, installed as the session's hook at the first take-over.
    void Tick();

    int phase = kIdle;
    std::unique_ptr<morvane::net::resume::Resumer> resumer;
    std::uint64_t loginDeadline = 0;
    std::string account;
    int character = 0;
    bool loginSent = false;
    bool characterSelected = false;
    morvane::net::resume::Loaded loaded;
    std::uint64_t deadline = 0;
    std::uint64_t start = 0;
    std::unique_ptr<ChatController> savedChat;
    int savedSubState = 0;
    // Makes the transport of each attempt; a new TCP transport unless a test
    // puts its own here.
    morvane::net::resume::Resumer::Factory factory;

private:
    void StartTrying();
    void FallBack(const std::string& reason);
    void Finish(const std::string& message, bool resumed);
    bool SelectCharacter(int id);
    // " (at " + the ms since the loss was taken over + " ms)".
    std::string Since(std::uint64_t from) const;
    void Print(const std::string& text) const;
    void TakeLoaded();
    void RestorePanel(int subState, bool subscribe);

    TMainForm& form_;
    bool hookInstalled_ = false;
};
