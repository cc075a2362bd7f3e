/*
 * Runs a single-threaded loopback TCP server that serves one client at a time, answering its
 * frames from a script and then from an optional game world. Listen must succeed before Run, which
 * hands each accepted socket to Serve; Serve gathers bytes, TakeFrames cuts them into frames, and
 * HandleInit or HandleFrame logs and answers each one. Between reads, Serve also advances the
 * world and, when asked for, a timed flood of hostile packets. Outgoing data ends in SendBytes,
 * and a failed send or a scripted close only sets closing_, which the callers test so that Serve
 * alone closes the client socket.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "ServerWire.h"
#include "net/RequestTable.h"
#include "runtime/ProjectValues.h"

namespace testserver {

namespace {

namespace values = morvane::values;
using morvane::net::PacketPair;

struct PacketName {
    PacketPair pair;
    const char* name;
};

// Names of the server's frames in the log; a pair not listed is logged
// without one. Client frames take their names from the client's request
// table, which is data only.
constexpr PacketName kServerPacketNames[] = {
    {{1, 8}, "ConnectionPing"},
    {{35, 241}, "PingReply"},
    {{2, 2}, "SignupCodeReply"},
    {{2, 3}, "AccountReply"},
    {{2, 220}, "AccountFormSettings"},
    {{3, 3}, "CharacterReply"},
    {{3, 8}, "CharacterDeleteQuestion"},
    {{4, 2}, "RecoveryCodeReply"},
    {{4, 3}, "LoginReply"},
    {{4, 5}, "NewPasswordReply"},
    {{4, 6}, "RecoveryReply"},
    {{5, 3}, "EntryReply"},
    {{5, 240}, "MapFile"},
    {{5, 241}, "ItemFilePart"},
    {{5, 242}, "NpcFilePart"},
    {{5, 243}, "SkillFilePart"},
    {{5, 244}, "ClassFilePart"},
    {{6, 8}, "PlayerStep"},
    {{7, 8}, "PlayerTurn"},
    {{9, 8}, "PlayerEmote"},
    {{19, 1}, "WarpRequest"},
    {{19, 5}, "WarpDone"},
    {{19, 8}, "WarpMapFile"},
    {{22, 4}, "PlayerRemoved"},
    {{22, 5}, "EntitiesInView"},
    {{26, 8}, "NpcActions"},
    {{26, 34}, "NpcSpeech"},
};

// Families whose payloads carry passwords: their bytes never reach the log.
constexpr int kRedactedFamilies[] = {2, 4};

// This pair is counted when sent and the next one when received; HandleFrame compares the two
// totals to tell when the client has caught up after a flood.
constexpr PacketPair kConnectionPing{1, 8};
constexpr PacketPair kConnectionPong{1, 240};
// The hostile flood starts this long after the character enters, when its
// entry has been drawn; the last ping's two numbers.
constexpr std::chrono::milliseconds kHostileSettle{1000};
constexpr int kHostilePingFirst = 7;
constexpr int kHostilePingSecond = 3;

// Linear search over [first, last), where the first match wins. A null result means the pair is
// not listed, and SendFrame then leaves the name field out.
const char* NameOf(const PacketName* first, const PacketName* last, PacketPair pair) {
    for (const PacketName* p = first; p != last; ++p) {
        if (p->pair == pair) return p->name;
    }
    return nullptr;
}

bool Redacted(int family) {
    for (int f : kRedactedFamilies) {
        if (f == family) return true;
    }
    return false;
}

}  // namespace

// The log stream is borrowed: the destructor closes the sockets but not the stream, so it must
// outlive the server.
TestServer::TestServer(const ServerOptions& options, ServerScript script, std::FILE* log)
    : options_(options), script_(std::move(script)), log_(log) {}

// A negative descriptor means nothing is open. Serve puts client_ back to -1 after closing it, so
// the same descriptor is not closed twice.
TestServer::~TestServer() {
    if (client_ >= 0) ::close(client_);
    if (listener_ >= 0) ::close(listener_);
}

void TestServer::Log(std::string_view who, std::string_view what, const std::vector<Field>& fields) {
    std::string line(who);
    line += ' ';
    line += what;
    for (const auto& f : fields) {
        line += ' ';
        line += f.key;
        line += '=';
        line += f.value;
    }
    line += '\n';
    std::fputs(line.c_str(), log_);
    std::fflush(log_);
}

// On failure this fills error and returns false. A socket that was created but could not be bound
// stays in listener_ for the destructor to close.
bool TestServer::Listen(std::string& error) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // Lets a restarted server bind the same port while connections of the previous run are still
    // in TIME_WAIT.
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " + std::strerror(errno);
        return false;
    }
    // Port 0 asks the system to pick a free port, so the bound address is read back and the real
    // number is logged rather than the option.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    Log("server", "listen", {{"address", "127.0.0.1:" + std::to_string(ntohs(address.sin_port))}});
    return true;
}

// The 100 ms poll bounds how long a change of stop can go unnoticed while no client connects.
// Timeouts, interrupted polls and failed accepts all go round the loop again. Serve blocks until
// its client is gone, so further clients wait in the listen backlog.
int TestServer::Run(const volatile int& stop) {
    while (!stop) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Serve(client, stop);
        if (options_.once) break;
    }
    return 0;
}

// Takes ownership of the descriptor and closes it on leaving. The per-connection state is reset
// first, so leftover bytes, sequence numbers and ping counts of an earlier client cannot affect
// this one.
void TestServer::Serve(int client, const volatile int& stop) {
    client_ = client;
    closing_ = false;
    buffer_.clear();
    counter_ = 0;
    start_ = 0;
    pingsSent_ = 0;
    pongsReceived_ = 0;
    // The flood needs a world to tell when the character is in the game. Without one the state is
    // Off, which is why TickHostile can use world_ unchecked.
    hostile_ = options_.hostileSeconds > 0 && world_ != nullptr ? Hostile::Waiting : Hostile::Off;
    if (world_ != nullptr) world_->Connect();
    Log("server", "connect", {});
    char chunk[4096];
    while (!stop && !closing_) {
        pollfd p{client_, POLLIN, 0};
        // Normally the loop wakes at least every 100 ms to tick the world and test stop. During a
        // flood it wakes for the next packet: one due in 2 ms gives a wait of 2, and one overdue
        // by 5 ms gives 0.
        int waitMs = 100;
        if (hostile_ == Hostile::Flooding) {
            const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(nextHostileAt_ -
                                                                                   std::chrono::steady_clock::now());
            waitMs = static_cast<int>(std::clamp<std::int64_t>(due.count(), 0, 100));
        }
        const int ready = ::poll(&p, 1, waitMs);
        // Both ticks run before the read and even when nothing arrived, so timed events reach a
        // silent client. Either may fail to send, hence the checks of closing_ before going on.
        TickWorld();
        if (!closing_) TickHostile();
        if (closing_) break;
        if (ready <= 0) continue;
        const ssize_t n = ::recv(client_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the client closed its side; a negative result other than an interruption is a
        // socket error. Both end the connection.
        if (n <= 0) break;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        if (!TakeFrames()) break;
    }
    ::close(client_);
    client_ = -1;
    Log("server", "disconnect", {});
}

// TCP keeps no frame borders, so one read may hold part of a frame or several. A length of 5 needs
// 7 buffered bytes, counting the two length bytes; until then the partial frame stays in buffer_
// for the next read. Returns false only when the connection is to close.
bool TestServer::TakeFrames() {
    while (buffer_.size() >= 3) {
        const std::size_t length =
            static_cast<std::size_t>(ServerWire::ReadLength(std::string_view(buffer_).substr(0, 2)));
        if (buffer_.size() < length + 2) break;
        // The body is copied because the erase below shifts the buffer, which would invalidate a
        // view into it.
        const std::string body = buffer_.substr(2, length);
        buffer_.erase(0, length + 2);
        if (body.size() >= 2 && body.compare(0, 2, "\xFF\xFF") == 0) {
            HandleInit(body);
        } else {
            HandleFrame(body);
        }
        if (closing_) return false;
    }
    return true;
}

// The size test comes first so that byte 9, the id length, can be read. The body must then match
// exactly: an id of 4 bytes needs a body of 14. A malformed init is logged and gets no reply, but
// the connection stays open.
void TestServer::HandleInit(std::string_view body) {
    // FF FF, challenge (3), three versions, the fixed 112, id length, id.
    if (body.size() < 10 || body.size() != 10 + static_cast<std::size_t>(ServerWire::ReadNumber(body.substr(9, 1)))) {
        Log("client", "bad-init", {{"bytes", ServerWire::Hex(body)}});
        return;
    }
    // Kept for the Accept reply, which hashes it to form the answer.
    challenge_ = ServerWire::ReadNumber(body.substr(2, 3));
    counter_ = 0;
    const std::string version = std::to_string(ServerWire::ReadNumber(body.substr(5, 1))) + "." +
                                std::to_string(ServerWire::ReadNumber(body.substr(6, 1))) + "." +
                                std::to_string(ServerWire::ReadNumber(body.substr(7, 1)));
    Log("client", "init",
        {{"challenge", std::to_string(challenge_)},
         {"version", version},
         {"fixed", std::to_string(ServerWire::ReadNumber(body.substr(8, 1)))},
         {"id", std::string(body.substr(10))}});
    for (const ScriptReply* reply : script_.RepliesToInit()) {
        if (!Reply(*reply, {}, false)) return;
    }
}

// Decodes one ordinary frame, checks its sequence number, logs it, and then lets the script answer
// before the world. The multiples are named from the client's side, so incoming frames are decoded
// with clientSendMultiple and outgoing ones encoded with clientReceiveMultiple.
void TestServer::HandleFrame(std::string_view body) {
    const std::string plain = ServerWire::Unscramble(options_.clientSendMultiple, ServerWire::Flip(body));
    if (plain.size() < 3) {
        Log("client", "short-frame", {{"bytes", ServerWire::Hex(body)}});
        return;
    }
    // The frame carries the action byte before the family byte.
    const PacketPair pair{static_cast<unsigned char>(plain[1]), static_cast<unsigned char>(plain[0])};
    // The sequence field is one digit while start + counter stays below 253,
    // which the sequence-start rules keep.
    const int seq = ServerWire::ReadNumber(std::string_view(plain).substr(2, 1));
    // The counter advances before the comparison, so with start_ at 50 the first frame after an
    // init should carry 51, the ninth 59, the tenth 50 and the next 51 again. A mismatch is only
    // logged as "want"; the frame is still handled.
    counter_ = (counter_ + 1) % 10;
    const int want = start_ + counter_;
    const std::string payload = plain.substr(3);

    std::vector<Field> fields;
    const std::string name = morvane::net::RequestName(pair);
    if (!name.empty()) fields.push_back({"name", name});
    fields.push_back({"seq", std::to_string(seq)});
    if (seq != want) fields.push_back({"want", std::to_string(want)});
    if (Redacted(pair.family)) {
        fields.push_back({"payload", "redacted(" + std::to_string(payload.size()) + ")"});
    } else {
        fields.push_back({"payload", ServerWire::Hex(payload)});
    }
    Log("client", pair.Text(), fields);
    // Counted before the test below, so that the pong arriving now can be the one that completes
    // the total.
    if (pair == kConnectionPong) ++pongsReceived_;
    if (hostile_ == Hostile::Pinged && pongsReceived_ >= pingsSent_) {
        hostile_ = Hostile::Answered;
        Log("server", "hostile ping-answered",
            {{"packets", std::to_string(flood_->Sent())},
             {"pairs", std::to_string(flood_->PairsCovered()) + "/" + std::to_string(HostileFlood::Pairs().size())},
             {"seed", std::to_string(flood_->Seed())}});
    }
    for (const ScriptReply* reply : script_.RepliesTo(pair)) {
        if (!Reply(*reply, payload, Redacted(pair.family))) return;
    }
    if (world_ == nullptr) return;
    // Brings the world's clock up to now and sends what was already due, so those packets go out
    // ahead of the answer to this frame.
    TickWorld();
    if (closing_) return;
    SendAnswer(world_->Handle(pair, payload));
}

void TestServer::TickWorld() {
    if (world_ == nullptr) return;
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    SendAnswer(world_->Tick(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

// Moves the flood through its states: Waiting until the character is in the game, Flooding until
// the time is up, then Pinged. HandleFrame makes the last move, to Answered. flood_ is created on
// leaving Waiting, so the later states can rely on it.
void TestServer::TickHostile() {
    const auto now = std::chrono::steady_clock::now();
    if (hostile_ == Hostile::Waiting && world_->InGame()) {
        flood_ = std::make_unique<HostileFlood>(
            options_.hostileSeed, std::vector<int>{options_.playerId, ServerWorld::kWalkerId, ServerWorld::kEmoterId,
                                                   ServerWorld::kTravellerId, ServerWorld::kScriptedPlayerId});
        // The end is measured from the first packet's due time, so the settling delay does not
        // shorten the flood.
        nextHostileAt_ = now + kHostileSettle;
        floodEnds_ = nextHostileAt_ + std::chrono::seconds(options_.hostileSeconds);
        hostile_ = Hostile::Flooding;
        Log("server", "hostile start",
            {{"seed", std::to_string(options_.hostileSeed)},
             {"seconds", std::to_string(options_.hostileSeconds)},
             {"rate", std::to_string(HostileFlood::kPacketsPerSecond)},
             {"pairs", std::to_string(HostileFlood::Pairs().size())}});
        return;
    }
    if (hostile_ != Hostile::Flooding) return;
    constexpr auto kStep = std::chrono::microseconds(1000000 / HostileFlood::kPacketsPerSecond);
    // A server held up for long (a slow machine) does not make up for the
    // lost time in one burst; a short delay is made up.
    if (now - nextHostileAt_ > 25 * kStep) nextHostileAt_ = now;
    // Each packet moves the due time one step, so a wake-up 10 steps late sends 11 packets at
    // once. At 30 steps late the due time has just been moved to now, and a single packet goes
    // out.
    while (now >= nextHostileAt_ && nextHostileAt_ < floodEnds_ && !closing_) {
        SendHostile(flood_->Next());
        nextHostileAt_ += kStep;
    }
    // TCP keeps order, so the client meets this closing ping after all the flood's packets, and
    // its answer shows that it is still reading and replying.
    if (nextHostileAt_ >= floodEnds_ && !closing_) {
        hostile_ = Hostile::Pinged;
        Log("server", "hostile end",
            {{"packets", std::to_string(flood_->Sent())},
             {"pairs", std::to_string(flood_->PairsCovered()) + "/" + std::to_string(HostileFlood::Pairs().size())}});
        SendPing(kHostilePingFirst, kHostilePingSecond);
    }
}

void TestServer::SendHostile(const HostilePacket& packet) {
    // One short line a packet: the seed makes the payloads again.
    Log("server", "hostile " + packet.pair.Text(),
        {{"kind", packet.kind},
         {"bytes", std::to_string(packet.payload.size())},
         {"raw", std::to_string(packet.rawCode)}});
    // Pings within the flood count too, as the client may answer them; otherwise their pongs could
    // make the closing ping look answered too early.
    if (packet.pair == kConnectionPing) ++pingsSent_;
    // A non-zero raw code builds a frame that starts with FF FF and the code, sent without the
    // multiple; zero means an ordinary frame for the packet's pair.
    if (packet.rawCode != 0) {
        SendBytes(ServerWire::Frame(std::string("\xFF\xFF") + static_cast<char>(packet.rawCode) + packet.payload));
    } else {
        SendBytes(ServerWire::ServerFrame(options_.clientReceiveMultiple, packet.pair.family, packet.pair.action,
                                          packet.payload));
    }
}

// Sends a ping that also moves the sequence start. counter_ is not reset: with counter_ at 4 and a
// new start of 40, the next frame should carry 45.
void TestServer::SendPing(int first, int second) {
    const std::string payload = ServerWire::Number(static_cast<std::uint32_t>(first), 2) +
                                ServerWire::Number(static_cast<std::uint32_t>(second), 1);
    // Frames after this one count from the new start.
    start_ = values::PingSequenceStart(first, second);
    ++pingsSent_;
    Log("server", "1/8",
        {{"name", "ConnectionPing"}, {"start", std::to_string(start_)}, {"payload", ServerWire::Hex(payload)}});
    SendBytes(ServerWire::ServerFrame(options_.clientReceiveMultiple, 1, 8, payload));
}

// Notes are logged before anything is sent, so they appear even if the first send fails. Replies
// left over after a failure are dropped.
void TestServer::SendAnswer(const WorldAnswer& answer) {
    for (const std::string& note : answer.notes) Log("world", note, {});
    for (const WorldReply& reply : answer.replies) {
        SendFrame(reply.pair, reply.payload);
        if (closing_) return;
    }
}

// send may take only part of the data: if 600 of 1000 bytes go, the next pass offers the other
// 400. The socket is blocking, so a client that stops reading holds up the whole server here.
// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that would
// end the process.
void TestServer::SendBytes(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closing_ = true;
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// Redaction affects only the log, where a 12-byte payload shows as "redacted(12)"; the client
// still gets the full bytes.
void TestServer::SendFrame(PacketPair pair, std::string_view payload, bool redacted) {
    std::vector<Field> fields;
    const char* name = NameOf(std::begin(kServerPacketNames), std::end(kServerPacketNames), pair);
    if (name != nullptr) fields.push_back({"name", name});
    fields.push_back(
        {"payload", redacted ? "redacted(" + std::to_string(payload.size()) + ")" : ServerWire::Hex(payload)});
    Log("server", pair.Text(), fields);
    if (pair == kConnectionPing) ++pingsSent_;
    SendBytes(ServerWire::ServerFrame(options_.clientReceiveMultiple, pair.family, pair.action, payload));
}

// Carries out one scripted reply and returns false once the connection is to close, which tells
// the caller to skip the remaining replies. Only Echo uses the request's payload; HandleInit
// passes an empty one, so an echo there sends no payload.
bool TestServer::Reply(const ScriptReply& reply, std::string_view requestPayload, bool requestRedacted) {
    switch (reply.kind) {
        case ScriptReply::Accept: {
            // Uses the challenge stored by the latest HandleInit, so an Accept makes sense only
            // after the client's init.
            const int answer = values::HashChallenge(challenge_);
            std::string body = "\xFF\xFF\x02";
            body += static_cast<char>(options_.startByte4);
            body += static_cast<char>(options_.startByte5);
            body += static_cast<char>(options_.clientReceiveMultiple);
            body += static_cast<char>(options_.clientSendMultiple);
            body += ServerWire::Number(static_cast<std::uint32_t>(options_.playerId), 2);
            body += ServerWire::Number(static_cast<std::uint32_t>(answer), 3);
            if (reply.progression) body += "Tavrin-Progression/1";
            // Derived from the same two bytes the client receives, so both sides count from the
            // same start.
            start_ = values::AcceptanceSequenceStart(options_.startByte4, options_.startByte5);
            Log("server", "raw-accept",
                {{"start", std::to_string(start_)},
                 {"client-receive", std::to_string(options_.clientReceiveMultiple)},
                 {"client-send", std::to_string(options_.clientSendMultiple)},
                 {"player", std::to_string(options_.playerId)},
                 {"answer", std::to_string(answer)},
                 {"token", reply.progression ? "progression" : "none"}});
            // This frame tells the client its multiples, so it goes out through Frame, which takes
            // none.
            SendBytes(ServerWire::Frame(body));
            break;
        }
        // The scripted bytes are the whole body, with no pair added and no multiple applied,
        // unlike Send.
        case ScriptReply::Raw:
            Log("server", "raw", {{"bytes", ServerWire::Hex(reply.bytes)}});
            SendBytes(ServerWire::Frame(reply.bytes));
            break;
        case ScriptReply::Send:
            SendFrame(reply.pair, reply.bytes);
            break;
        case ScriptReply::Echo:
            // Without this, echoing a login would write its password to the log.
            SendFrame(reply.pair, requestPayload, requestRedacted);
            break;
        case ScriptReply::Ping:
            SendPing(reply.first, reply.second);
            break;
        case ScriptReply::Close:
            Log("server", "close", {});
            // Only marks the connection; Serve closes the socket once the calls have returned, so
            // no caller is left using a closed descriptor.
            closing_ = true;
            break;
    }
    return !closing_;
}

}  // namespace testserver
