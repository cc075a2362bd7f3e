#pragma once
// The test server's loop: one loopback listener, one client at a time. It
// takes the raw init, answers by its script, checks the send sequence of
// every client frame and writes one log line for everything that passes.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "HostileFlood.h"
#include "ServerScript.h"
#include "ServerWorld.h"
#include "net/PacketPair.h"

namespace testserver {

struct ServerOptions {
    int port = 0;
    bool once = false;
    // The multiples from the client's side: it unscrambles what it receives
    // with the first and scrambles what it sends with the second.
    int clientReceiveMultiple = 5;
    int clientSendMultiple = 2;
    int startByte4 = 3;
    int startByte5 = 1;
    int playerId = 1000;
    // With a world: once the character is in the game, this many seconds of
    // hostile packets (0: none), drawn from the seed, then a ping.
    int hostileSeconds = 0;
    std::uint32_t hostileSeed = 0;
};

class TestServer {
public:
    TestServer(const ServerOptions& options, ServerScript script, std::FILE* log);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // With a world, requests are answered by it after the script's rules.
    void SetWorld(ServerWorld* world) { world_ = world; }
    bool Listen(std::string& error);
    // Serves until stopped (or after one connection with `once`).
    int Run(const volatile int& stop);

private:
    struct Field {
        std::string key;
        std::string value;
    };

    void Serve(int client, const volatile int& stop);
    bool TakeFrames();
    void HandleInit(std::string_view body);
    void HandleFrame(std::string_view body);
    // The world's clock runs from the server's start; what falls due is sent.
    void TickWorld();
    void SendAnswer(const WorldAnswer& answer);
    // A request payload that held a password is logged redacted wherever an
    // echo sends it back.
    bool Reply(const ScriptReply& reply, std::string_view requestPayload, bool requestRedacted);
    void SendFrame(morvane::net::PacketPair pair, std::string_view payload, bool redacted = false);
    void SendBytes(const std::string& bytes);
    // The hostile mode's steps: the flood once the character is in the game,
    // then the ping, whose answer is logged.
    void TickHostile();
    void SendHostile(const HostilePacket& packet);
    void SendPing(int first, int second);
    void Log(std::string_view who, std::string_view what, const std::vector<Field>& fields);

    ServerOptions options_;
    ServerScript script_;
    std::FILE* log_;
    ServerWorld* world_ = nullptr;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int listener_ = -1;

    int client_ = -1;
    bool closing_ = false;
    std::string buffer_;
    int challenge_ = 0;
    int start_ = 0;
    int counter_ = 0;
    // Connection pings sent and their answers received on this connection.
    int pingsSent_ = 0;
    int pongsReceived_ = 0;

    enum class Hostile { Off, Waiting, Flooding, Pinged, Answered };
    Hostile hostile_ = Hostile::Off;
    std::unique_ptr<HostileFlood> flood_;
    std::chrono::steady_clock::time_point floodEnds_;
    std::chrono::steady_clock::time_point nextHostileAt_;
};

}  // namespace testserver
