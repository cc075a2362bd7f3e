/*
 * Carries the client's side of the game protocol over one socket, from the first request to the
 * message shown when the connection ends. SendInitRequest goes out unscrambled; the answer comes
 * back through ReceiveData, which cuts the byte stream into frames and splits raw replies, marked
 * by two 0xFF bytes, from scrambled packets that are decoded and handed on. The acceptance reply
 * brings the sequence start and the two multiples, and requests made before a send multiple is
 * known wait in a queue. Refusal and ban replies mostly just set flags, which HandleDisconnect
 * reads later to choose its message, so those flags must survive until then.
 */
#include "net/Client.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "data/ByteScrambler.h"
#include "data/Config.h"
#include "data/NumberCodec.h"
#include "data/ScreenModes.h"
#include "dispatch/PacketProcessor.h"
#include "net/TClientSocket.h"
#include "runtime/compat/RandomState.h"
#include "runtime/system/DateTime.h"
#include "runtime/win32/SystemInfo.h"

using morvane::pub::NumberCodec;
using System::AnsiString;

namespace {

constexpr unsigned char kRawMarker = 0xFF;
constexpr int kInitFixedField = 112;
constexpr std::size_t kMaxMachineIdLength = 32;
constexpr int kActionSpacing = 43;  // centiseconds that still refuse
constexpr int kCentisecondsPerDay = 8640000;
constexpr int kBanSound = 7;

// The suffix of the temporary-ban message, kept in its stored form.
constexpr auto kBanSuffixStored = Client::ObscureLiteral(" hours.");

// Ties a raw reply code to the packet it stands in for. HandleRawCode passes the bytes after the
// code to the handler of that pair, so such a reply reaches the same handlers as a scrambled
// packet.
struct RawDispatchRow {
    int code;
    morvane::net::PacketPair pair;
};

// Raw reply codes that carry a payload for the packet dispatcher.
constexpr RawDispatchRow kRawDispatch[] = {
    {4, {19, 8}},   {5, {5, 240}}, {6, {5, 241}}, {7, {5, 242}}, {8, {5, 243}},
    {12, {5, 244}}, {9, {22, 18}}, {10, {19, 6}}, {11, {22, 3}},
};

// Does no bounds check: callers compare the body's size with the position first. Positions are one
// higher than the offsets given to substr, so At(body, 4) and substr(3, 1) read the same byte.
unsigned char At(const std::string& body, std::size_t position) {  // 1-based
    return static_cast<unsigned char>(body[position - 1]);
}

AnsiString VersionString(int major, int minor, int build) {
    return AnsiString(major) + "." + AnsiString(minor) + "." + AnsiString(build);
}

}  // namespace

// The client owns the dispatcher through a plain pointer; copying is deleted in the header, so it
// is freed once.
Client::Client() : dispatcher(new PacketProcessor()) { LoadWordFilter(); }

// The game's client lives as long as the process and never freed its
// dispatcher; freeing it here changes nothing for the game and lets tests
// make clients of their own without leaking.
Client::~Client() { delete dispatcher; }

// Takes effect with the next SendInitRequest, where a positive build number from the settings
// still goes before the one set here.
void Client::SetVersions(short major, short minor, short build) {
    versionMajor_ = major;
    versionMinor_ = minor;
    versionBuild_ = build;
}

AnsiString Client::EncodeNumber(unsigned int value, int width) {
    return AnsiString(NumberCodec::EncodeNumber(value, width));
}
int Client::DecodeNumber(const AnsiString& field) { return NumberCodec::DecodeNumber(field.view()); }
int Client::DecodeLength(const AnsiString& field) { return NumberCodec::DecodeLength(field.view()); }

AnsiString Client::ScrambleBytes(int multiple, const char* first, const char* last) {
    return ByteScrambler::Scramble(multiple, first, last);
}

AnsiString Client::UnscrambleBytes(int multiple, const char* first, const char* last) {
    return ByteScrambler::Unscramble(multiple, first, last);
}

// Flips the top bit of each byte, so 0x41 becomes 0xC1 and a second call brings it back. 0x80 is
// left alone because flipping it would put a zero byte into the text.
AnsiString Client::FlipHighBits(AnsiString text) {
    std::string bytes = text.str();
    for (char& c : bytes) {
        if (static_cast<unsigned char>(c) != 0x80) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x80);
    }
    return AnsiString(std::move(bytes));
}

// The body ends at its first zero byte; whatever follows is not sent. Scrambling comes first and
// flipping second, and DispatchNormal undoes the two in the opposite order, so neither side can be
// changed alone.
AnsiString Client::EncryptPacket(int multiple, AnsiString body) {
    std::string_view bytes = body.view();
    bytes = bytes.substr(0, bytes.find('\0'));
    return FlipHighBits(ScrambleBytes(multiple, bytes.data(), bytes.data() + bytes.size()));
}

// Builds a whole frame: two length digits, then the scrambled action, family, sequence digit and
// payload. An empty result means that no frame was made, and the sequence counter then stands
// where it was before the call.
AnsiString Client::BuildPacket(int multiple, int action, int family, AnsiString payload) {
    if ((action & 0xFF) == 0 || (family & 0xFF) == 0) return AnsiString();
    // The scrambler divides by the multiple; 0 (no acceptance yet) gives no frame.
    if (multiple == 0) return AnsiString();
    // Kept so that a frame that is given up uses no sequence number; otherwise the next frame sent
    // would skip one.
    const int before = sequenceCounter;
    try {
        std::string plain;
        plain += static_cast<char>(action & 0xFF);
        plain += static_cast<char>(family & 0xFF);
        // The counter runs from 0 to 9 and is raised before use: after 9 comes 0, and the first
        // frame after a reset to 0 carries the start plus 1.
        sequenceCounter = sequenceCounter + 1 == 10 ? 0 : sequenceCounter + 1;
        plain += NumberCodec::EncodeNumber(static_cast<unsigned int>(sequenceStart + sequenceCounter), 1);
        plain += payload.view();
        const AnsiString wire = EncryptPacket(multiple, AnsiString(std::move(plain)));
        // A longer body needs a third length digit, which the server never
        // reads: the stream would lose its frame boundaries.
        if (wire.Length() > kMaxBodyLength) {
            sequenceCounter = before;
            return AnsiString();
        }
        // The length counts the scrambled body without its own two digits, which is why
        // ReceiveData adds 2 when it steps over a frame.
        return EncodeNumber(static_cast<unsigned int>(wire.Length()), 2) + wire;
    } catch (const std::exception&) {
        sequenceCounter = before;
        return AnsiString();
    }
}

bool Client::SocketActive() const { return socket_ != nullptr && socket_->GetActive(); }

// Uses socket_ without a null check, so callers must have seen SocketActive return true. An empty
// frame is BuildPacket's refusal and is dropped without a word.
void Client::SendNow(int action, int family, const AnsiString& payload) {
    const AnsiString frame = BuildPacket(sendMultiple, action, family, payload);
    if (frame.IsEmpty()) return;
    try {
        socket_->GetSocket()->SendText(frame);
    } catch (const std::exception&) {
        // The caller learns nothing of a failed send.
    }
}

// Without an active socket the request is dropped, not queued. With one, it goes out at once or,
// while there is no send multiple, joins the queue; when 256 requests already wait, a further one
// is dropped.
void Client::SendPacket(int action, int family, AnsiString payload) {
    if (!SocketActive()) return;
    // BuildPacket refuses these too, but checking here keeps a request that can never be sent from
    // taking a place in the queue.
    if ((action & 0xFF) == 0 || (family & 0xFF) == 0) return;
    if (sendMultiple == 0) {
        // Without a multiple nothing can be scrambled: the request waits for
        // the acceptance instead of being lost.
        if (static_cast<int>(waiting_.size()) < kMaxWaitingSends)
            waiting_.push_back({action, family, std::move(payload)});
        return;
    }
    SendNow(action, family, payload);
}

// Sends the queue oldest first and checks the socket again before each request. Requests left when
// the socket goes inactive stay queued until the queue is sent or cleared.
void Client::SendWaiting() {
    while (sendMultiple != 0 && !waiting_.empty() && SocketActive()) {
        const WaitingSend next = std::move(waiting_.front());
        // The request leaves the queue before it is sent, so it cannot go out twice.
        waiting_.pop_front();
        SendNow(next.action, next.family, next.payload);
    }
}

// Raising the epoch tells a ReceiveData call further up the stack that its offset no longer fits
// the buffer. Emptying the buffer without it would leave that loop subtracting a stale offset from
// a smaller size.
void Client::ClearReceiveBuffer() {
    receiveBuffer_.clear();
    ++receiveEpoch_;
}

void Client::HandOff(int action, int family, const AnsiString& payload) {
    if (PacketHandOff) {
        PacketHandOff(action, family, payload);
    } else {
        dispatcher->DispatchPacket(action, family, payload);
    }
}

void Client::DispatchNormal(const char* body, std::size_t length) {
    // Without a multiple the body cannot be read, and a body of fewer than
    // two bytes names no packet; both are dropped.
    if (receiveMultiple == 0 || length < 2) return;
    // Undoes EncryptPacket: the high bits first, then the scrambling.
    const AnsiString flipped = FlipHighBits(AnsiString(body, length));
    const AnsiString plain = UnscrambleBytes(receiveMultiple, flipped.data(), flipped.data() + flipped.Length());
    const std::string& p = plain.str();
    // Received packets carry no sequence digit, so the payload starts at the third byte, while in
    // a sent packet that byte is the sequence digit.
    HandOff(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
            AnsiString(std::string_view(p).substr(2)));
}

// Appends the new bytes, handles every complete frame and returns how many bytes stay behind for
// the next call. A frame may arrive in pieces over several calls, and one call may bring several
// frames.
int Client::ReceiveData(Scktcomp::TCustomWinSocket* socket, AnsiString data) {
    receiveBuffer_ += data.view();
    // A buffer grown past the limit ends the connection and loses its content, complete frames
    // included. The socket may be null, in which case the buffer is just emptied.
    if (receiveBuffer_.size() > static_cast<std::size_t>(kMaxBufferedBytes)) {
        if (socket != nullptr) socket->Close();
        ClearReceiveBuffer();
        return 0;
    }

    // Frames are cut off by moving `used` before each is handed on, and the
    // buffer is shortened once on the way out, even when a handler throws:
    // a frame is never read twice, and a long buffer is not shifted per frame.
    std::size_t used = 0;
    const unsigned epoch = receiveEpoch_;
    // Refers to `used` itself, so it sees the final offset, but holds a copy of the epoch. If a
    // handler emptied the buffer, the bytes now in it are not the ones counted by `used`, and
    // nothing is erased.
    struct Trim {
        Client& self;
        std::size_t& used;
        unsigned epoch;
        ~Trim() {
            if (self.receiveEpoch_ == epoch) self.receiveBuffer_.erase(0, used);
        }
    } trim{*this, used, epoch};

    // Three bytes are the two length digits and at least one more. With 12 bytes buffered and a
    // first length of 5, the frame takes 7; if the next length is 9, it needs 11 of the remaining
    // 5, so the loop ends and 5 is returned.
    while (receiveEpoch_ == epoch && receiveBuffer_.size() - used >= 3) {
        const std::size_t length =
            static_cast<std::size_t>(NumberCodec::DecodeLength(std::string_view(receiveBuffer_).substr(used, 2)));
        if (receiveBuffer_.size() - used < length + 2) break;
        // The body is a copy because a handler may empty the receive buffer while the frame is
        // still in use.
        const std::string body = receiveBuffer_.substr(used + 2, length);
        used += length + 2;
        if (HandleRawPacket(AnsiString(body))) continue;
        DispatchNormal(body.data(), body.size());
    }
    // After a clear, `used` may exceed the buffer's size, and the subtraction below would wrap
    // around.
    if (receiveEpoch_ != epoch) return static_cast<int>(receiveBuffer_.size());
    // The result is worked out before Trim's destructor shortens the buffer, so `used` still has
    // to be taken off here.
    return static_cast<int>(receiveBuffer_.size() - used);
}

// Undoes ObscureLiteral, which mirrors each character by its position and then reverses the text.
// Reversing first brings the characters back to their plain positions, where the same mirroring
// cancels itself. For the seven characters of " hours." the even positions mirror over the whole
// range and the odd ones within their part of it; characters outside the range stay as they are.
AnsiString Client::DeobfuscateString(AnsiString text) {
    std::string bytes(text.view().rbegin(), text.view().rend());
    const int n = static_cast<int>(bytes.size());
    for (int i = 1; i <= n; ++i)
        bytes[static_cast<std::size_t>(i - 1)] = ReflectAt(bytes[static_cast<std::size_t>(i - 1)], i, n);
    return AnsiString(std::move(bytes));
}

// Opens the handshake with a raw body that is not scrambled, since the multiples arrive with the
// answer. A failure on the way is swallowed, so the caller is not told.
void Client::SendInitRequest() {
    // A new stream starts: nothing of the old one may be read as its start.
    ClearReceiveBuffer();
    waiting_.clear();
    try {
        auto* random = compat::borland::ThreadState();
        random->Randomize();
        DWORD serial = 0;
        GetVolumeInformationA("c:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
        std::string machineId = std::to_string(serial);
        // A 32-bit serial has at most ten decimal digits, so the cap is not reached with this id;
        // it bounds the length sent ahead of it if the id is ever made another way.
        if (machineId.size() > kMaxMachineIdLength) machineId.resize(kMaxMachineIdLength);
        // Gives 0 to 999999. The value is kept in the member because the acceptance brings back an
        // answer to it.
        challenge = random->Random(1000000);

        int build = versionBuild_;
        if (config_ != nullptr && config_->GetBuildVersion() > 0) build = config_->GetBuildVersion();
        std::string body;
        body += static_cast<char>(kRawMarker);
        body += static_cast<char>(kRawMarker);
        body += NumberCodec::EncodeNumber(static_cast<unsigned int>(challenge), 3);
        body += NumberCodec::EncodeNumber(static_cast<unsigned int>(versionMajor_), 1);
        body += NumberCodec::EncodeNumber(static_cast<unsigned int>(versionMinor_), 1);
        body += NumberCodec::EncodeNumber(static_cast<unsigned int>(build), 1);
        body += NumberCodec::EncodeNumber(kInitFixedField, 1);
        body += NumberCodec::EncodeNumber(static_cast<unsigned int>(machineId.size()), 1);
        body += machineId;
        const std::string frame = NumberCodec::EncodeNumber(static_cast<unsigned int>(body.size()), 2) + body;
        // Starts the count anew, so the first packet built on this stream carries the sequence
        // start plus 1.
        sequenceCounter = 0;
        if (socket_ != nullptr) socket_->GetSocket()->SendText(AnsiString(frame));
    } catch (const std::exception&) {
    }
}

void Client::SetConnectionKeys(int start, int receiveMultipleValue, int sendMultipleValue) {
    sequenceStart = start;
    receiveMultiple = receiveMultipleValue;
    sendMultiple = sendMultipleValue;
    // Must come last: the waiting requests are built with the three values just stored.
    SendWaiting();
}

// True means that the frame was raw, even when its code is unknown or its handler threw.
// ReceiveData then keeps it away from DispatchNormal, which would unscramble bytes that were never
// scrambled.
bool Client::HandleRawPacket(AnsiString body) {
    const std::string& bytes = body.str();
    if (bytes.size() < 2 || At(bytes, 1) != kRawMarker || At(bytes, 2) != kRawMarker) return false;
    try {
        HandleRawCode(bytes);
    } catch (const std::exception&) {
        // The frame still counts as handled.
    }
    return true;
}

void Client::HandleRawCode(const std::string& body) {
    if (body.size() < 3) return;
    const unsigned char code = At(body, 3);
    // Code 1 has two meanings told apart by size: exactly three bytes is a refusal at connect, six
    // or more is a version refusal with three numbers. Four or five bytes do nothing.
    if (code == 1 && body.size() == 3) refusedAtConnect = 1;
    if (code == 3 && body.size() >= 4) {
        banned = 1;
        // The fourth byte tells the kind of ban and the fifth, if there, its length. A body of FF
        // FF 03 01 06 gives a temporary ban shown with "6 hours."; a fourth byte of 2 or more
        // makes it permanent.
        if (At(body, 4) >= 2) permanentBan = 1;
        if (body.size() >= 5) banLength = At(body, 5);
    }
    if (code == 20 && body.size() >= 4) {
        incompatible = 1;
        Call(screens_.clearInputFlag);
        const int protocol = NumberCodec::DecodeNumber(std::string_view(body).substr(3, 1));
        ShowMenuMessage(DialogText(11, false), AnsiString("Incompatible server protocol ( ") + AnsiString(protocol) +
                                                   " ) Use the latest client to connect this server.");
    }
    if (code == 1 && body.size() >= 6) {
        incompatible = 1;
        ShowVersionRefusal(body);
    }
    // Twelve bytes are the least HandleAcceptance reads: two markers, the code, two bytes for the
    // sequence start, the two multiples, two digits of player id and three of the challenge
    // answer.
    if (code == 2 && body.size() >= 12) HandleAcceptance(body);
    // The table's codes are distinct and none is handled above, so a reply is handed on at most
    // once, without its markers and code.
    for (const auto& row : kRawDispatch) {
        if (row.code == code) HandOff(row.pair.action, row.pair.family, AnsiString(std::string_view(body).substr(3)));
    }
}

void Client::ShowVersionRefusal(const std::string& body) {
    const std::string_view v(body);
    const int major = NumberCodec::DecodeNumber(v.substr(3, 1));
    const int minor = NumberCodec::DecodeNumber(v.substr(4, 1));
    const int build = NumberCodec::DecodeNumber(v.substr(5, 1));
    Call(screens_.clearInputFlag);
    AnsiString text;
    // Three zeros mean that the server named no version, so a general text is shown instead of
    // "0.0.0".
    if (major != 0 || minor != 0 || build != 0) {
        text = DialogText(11, true) + " " + VersionString(major, minor, build) + ".";
    } else {
        text = "This server requires the latest Tavrin client. Please update your client.";
    }
    ShowMenuMessage(DialogText(11, false), text);
}

void Client::HandleAcceptance(const std::string& body) {
    const std::string_view v(body);
    // The keys are stored directly because SetConnectionKeys would send the waiting requests at
    // once, ahead of the reply built below.
    sequenceStart = morvane::values::AcceptanceSequenceStart(At(body, 4), At(body, 5));
    receiveMultiple = At(body, 6);
    sendMultiple = At(body, 7);
    playerId = NumberCodec::DecodeNumber(v.substr(7, 2));
    challengeAnswer = NumberCodec::DecodeNumber(v.substr(9, 3));
    // What an earlier connection left in these members must not carry over into this one.
    progressionFlag = 0;
    idSet.reset();
    characterOverrides.clear();

    AnsiString payload = EncodeNumber(static_cast<unsigned int>(sendMultiple), 2) +
                         EncodeNumber(static_cast<unsigned int>(receiveMultiple), 2) +
                         EncodeNumber(static_cast<unsigned int>(playerId), 2);
    // The token must be the whole rest of the body after the twelfth byte; with anything else
    // there, or nothing, the reply goes out without the capability text.
    if (v.substr(12) == kProgressionToken) {
        payload += AnsiString(morvane::values::kCapabilityServerDomain) + kCapabilitySuffix;
    }
    accepted = 1;
    ShowPendingScreen();
    // Goes straight out past the queue, since the send multiple was set above, and so becomes the
    // first packet of the connection.
    SendPacket(2, 1, payload);
    // Requests made while the connection was being accepted follow the reply.
    SendWaiting();
}

void Client::ShowPendingScreen() {
    if (ScreenMode() != ScreenModes::kMenus) return;
    Call(screens_.showPendingScreen);
}

void Client::ShowMenuMessage(const AnsiString& title, const AnsiString& text) {
    if (screens_.showMenuMessage) screens_.showMenuMessage(title, text);
}

void Client::ShowMenuDialog(int dialog) {
    Call(screens_.clearInputFlag);
    ShowMenuMessage(DialogText(dialog, false), DialogText(dialog, true));
}

// Used when the connection ends before it was accepted. The permanent flag chooses between the two
// messages, so it is cleared last, unlike the others.
void Client::ShowBanMessage() {
    accepted = 0;
    banned = 0;
    loginRefusal1 = 0;
    loginRefusal2 = 0;
    if (screens_.playClientSound) screens_.playClientSound(kBanSound);
    if (permanentBan != 0) {
        ShowMenuDialog(16);
    } else {
        Call(screens_.clearInputFlag);
        const AnsiString suffix = DeobfuscateString(AnsiString(kBanSuffixStored.data(), kBanSuffixStored.size()));
        ShowMenuMessage(DialogText(17, false), DialogText(17, true) + " " + AnsiString(banLength) + suffix);
    }
    permanentBan = 0;
}

// Clears what belonged to the connection, then picks one course by screen mode and flags. The
// flags are reset after the messages that depend on them, so moving a reset up would change what
// the player is told.
void Client::HandleDisconnect() {
    Call(screens_.closeCaptcha);
    Call(screens_.resetQuestMarkers);
    itemBuffs.clear();
    itemBuffRevision = 0;
    ++disconnectCount;
    Call(screens_.requestViewportRedraw);
    // The stream ended: its leftovers and the requests that waited for it go.
    ClearReceiveBuffer();
    waiting_.clear();

    // When a reconnect takes over, no message is shown, and the flags and the socket are left as
    // they are.
    if (screens_.reconnectInstead && screens_.reconnectInstead()) return;

    // The incompatibility message was already shown when the reply arrived, so no second one
    // covers it.
    if (incompatible == 0) {
        const int mode = ScreenMode();
        if (accepted != 0) {
            if (mode == ScreenModes::kGame) {
                if (screens_.showGameMessage) screens_.showGameMessage(DialogText(35, false), DialogText(35, true));
                Call(screens_.clearInputFlag);
            }
            if (mode == ScreenModes::kMenus) {
                Call(screens_.leaveEnteringGame);
                Call(screens_.returnToMainMenu);
                if (refusedAtConnect != 0) ShowMenuDialog(109);
                // The first reason that applies wins: the ban, then the login refusals in order,
                // then the general dialog 15. After a refusal at connect, shown just above, the
                // login refusals are passed over.
                if (banned != 0) {
                    ShowMenuDialog(12);
                } else if (refusedAtConnect == 0) {
                    if (loginRefusal1 != 0) {
                        ShowMenuDialog(13);
                    } else if (loginRefusal2 != 0) {
                        Call(screens_.rememberLogin);
                        ShowMenuDialog(14);
                    } else if (loginRefusal3 != 0) {
                        Call(screens_.clearInputFlag);
                        ShowMenuMessage("Login Refused",
                                        "Too many account lookups from this connection. Try again in a few minutes.");
                    } else if (loginRefusal4 != 0) {
                        Call(screens_.clearInputFlag);
                        ShowMenuMessage("Server Busy",
                                        "The server is very busy at this moment. Please try again shortly.");
                    } else {
                        ShowMenuDialog(15);
                    }
                }
                permanentBan = 0;
                loginRefusal1 = loginRefusal2 = loginRefusal3 = loginRefusal4 = 0;
                accepted = 0;
                banned = 0;
                Call(screens_.closeMenuWindows);
            }
        } else if (mode == ScreenModes::kMenus) {
            Call(screens_.returnToMainMenu);
            // A connection can be both refused and banned; both messages are then raised, the ban
            // second.
            if (refusedAtConnect != 0) {
                refusedAtConnect = 0;
                accepted = 0;
                ShowMenuDialog(109);
                if (banned != 0) ShowBanMessage();
            } else if (banned != 0) {
                ShowBanMessage();
            } else {
                accepted = 0;
                ShowMenuDialog(18);
            }
        }
    }

    // Reached in every screen mode unless a reconnect took over, so the next connection starts
    // without these flags.
    accepted = 0;
    banned = 0;
    incompatible = 0;
    Call(screens_.clearPendingScreens);
    if (socket_ != nullptr) socket_->SetActive(false);
}

bool Client::IsIpAddress(const AnsiString& text) {
    if (text.IsEmpty()) return false;
    int dots = 0;
    int run = 0;
    for (char c : text.view()) {
        if (c == '.') {
            ++dots;
            run = 0;
        } else if (c >= '0' && c <= '9') {
            if (++run > 3) return false;
        } else {
            return false;
        }
    }
    return dots == 3;
}

// The tokenizer is a payload reader over its own copy of the text, so that a
// handler's texts are cut by the same bounds-checked code as its fields.
void Client::BeginTokens(AnsiString text, char separator) {
    // The text must be in the member before the reader is made from a view of it, as the parameter
    // ends with this call. There is one reader per client, so starting a new text gives up the
    // rest of the last one.
    tokenText_ = std::move(text);
    tokens_ = morvane::net::PayloadReader(tokenText_.view(), separator);
}

AnsiString Client::NextToken() { return AnsiString(tokens_.Text()); }

AnsiString Client::RemainingTokens() { return AnsiString(tokens_.Rest()); }

// Asking does not start the wait: the time is merely noted, and CommitActionTime must follow once
// the action is really made. The clock's milliseconds since midnight are cut to centiseconds.
bool Client::CanAct() {
    const int now = Sysutils::DateTimeToTimeStamp(Sysutils::Now()).Time / 10;
    // The starting value lies beyond any time of day: the first action passes.
    if (lastActionTime < kCentisecondsPerDay) {
        // With a last action at 8639990 and now at 20, this gives -8639970, and the added day
        // makes it 30, which still refuses; at 34 it comes to 44 and passes.
        int elapsed = now - lastActionTime;
        // The time of day starts again at midnight: without the day added
        // back, a player whose last step came before 20:50 could not act
        // again until that time of the next day.
        if (elapsed < 0) elapsed += kCentisecondsPerDay;
        if (elapsed <= kActionSpacing) return false;
    }
    pendingActionTime = now;
    return true;
}
