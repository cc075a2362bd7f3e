#pragma once
// The connection and protocol object of the game: handshake flags, keys and
// send sequence, the frame builder and the receive path, the player's and
// session's ids, the tokenizer over payloads and the action rate limit. The
// main form makes one and keeps it for the life of the process; it runs on
// the game thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "net/ConnectionScreens.h"
#include "net/PacketOperator.h"
#include "net/PayloadReader.h"
#include "runtime/ProjectValues.h"
#include "runtime/classes/TStringList.h"
#include "runtime/system/AnsiString.h"
#include "world/QuestNpcMarkers.h"

class Config;
class PacketProcessor;

namespace Scktcomp {
class TClientSocket;
class TCustomWinSocket;
}  // namespace Scktcomp

class Client {
public:
    using AnsiString = System::AnsiString;

    // Filled in by the packet dispatcher's buff handlers: an item's timed
    // effect, shown in its tooltip; a set flag lets a use go straight out.
    struct ItemBuffDetails {
        AnsiString text;
        bool flag = false;
    };

    static constexpr int kMaxBodyLength = 64008;  // two length digits
    static constexpr int kMaxBufferedBytes = 400000;
    static constexpr int kMaxWaitingSends = 256;
    static constexpr int kFirstActionTime = 9000000;  // more than a day of centiseconds
    static constexpr char kProgressionToken[] = "Tavrin-Progression/1";
    static constexpr char kCapabilitySuffix[] = "/og-game-client ExtendedProgressionV1";

    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Wiring by the main form: the game socket, the settings, the screens.
    void AttachSocket(Scktcomp::TClientSocket* socket) { socket_ = socket; }
    void AttachConfig(const Config* config) { config_ = config; }
    ConnectionScreens& Screens() { return screens_; }
    // The three version numbers of the init request, held by the main form.
    void SetVersions(short major, short minor, short build);
    // Where normal frames go; empty hands them to the packet dispatcher.
    // Tests record what arrives here.
    std::function<void(int action, int family, const AnsiString& payload)> PacketHandOff;

    // Number code.
    static AnsiString EncodeNumber(unsigned int value, int width);
    static int DecodeNumber(const AnsiString& field);
    static int DecodeLength(const AnsiString& field);
    static int ByteValue(unsigned char b) { return b; }

    // Frames.
    void SendPacket(int action, int family, AnsiString payload);
    AnsiString BuildPacket(int multiple, int action, int family, AnsiString payload);
    static AnsiString EncryptPacket(int multiple, AnsiString body);
    static AnsiString FlipHighBits(AnsiString text);
    static AnsiString ScrambleBytes(int multiple, const char* first, const char* last);
    static AnsiString UnscrambleBytes(int multiple, const char* first, const char* last);
    int ReceiveData(Scktcomp::TCustomWinSocket* socket, AnsiString data);
    static AnsiString DeobfuscateString(AnsiString text);

    // The stored form of a text that DeobfuscateString gives back, made
    // while compiling, so the plain text never appears in the program.
    template <std::size_t N>
    static constexpr std::array<char, N - 1> ObscureLiteral(const char (&text)[N]) {
        constexpr int n = static_cast<int>(N - 1);
        std::array<char, N - 1> mapped{};
        for (int i = 1; i <= n; ++i) mapped[static_cast<std::size_t>(i - 1)] = ReflectAt(text[i - 1], i, n);
        std::array<char, N - 1> stored{};
        for (int i = 0; i < n; ++i) stored[static_cast<std::size_t>(i)] = mapped[static_cast<std::size_t>(n - 1 - i)];
        return stored;
    }

    // Handshake and connection end.
    void SendInitRequest();
    bool HandleRawPacket(AnsiString body);
    void SetConnectionKeys(int start, int receiveMultiple, int sendMultiple);
    static int HashChallenge(int challenge) { return morvane::values::HashChallenge(challenge); }
    void ShowPendingScreen();
    void HandleDisconnect();
    static bool IsIpAddress(const AnsiString& text);

    // Identity, level and sequence.
    void SetPlayerId(int id) { playerId = id; }
    int GetPlayerId() const { return playerId; }
    void SetSessionId(int id) { sessionId = id; }
    int GetSessionId() const { return sessionId; }
    void SetAdminLevel(int level) { adminLevel = level; }
    int GetAdminLevel() const { return adminLevel; }
    void SetSequenceStart(int start) { sequenceStart = start; }

    // Tokenizer over a payload text.
    void BeginTokens(AnsiString text, char separator);
    AnsiString NextToken();
    AnsiString RemainingTokens();

    // Action rate limit: at most one walk, attack or cast per 0.44 s.
    bool CanAct();
    void CommitActionTime() { lastActionTime = pendingActionTime; }

    // Text helpers, word filter and tile ranges (net/ClientText.cpp) and the
    // request sender (net/PacketOperator.cpp); grouped here by their owner.
    void LoadWordFilter();
    AnsiString CensorText(AnsiString text);
    AnsiString MakeDrunkText(AnsiString text);
    static AnsiString Capitalize(AnsiString text);
    static bool IsWithinReach(int x1, int y1, int x2, int y2);
    static bool IsInSoundRange(int x1, int y1, int x2, int y2);
    static bool IsWallInDrawRange(int x1, int y1, int x2, int y2);
    static bool IsObjectInDrawRange(int x1, int y1, int x2, int y2);
    static bool IsTallObjectInDrawRange(int x1, int y1, int x2, int y2);
    static bool IsInDrawRange(int x1, int y1, int x2, int y2);
    static int GetAdjacentDirection(int x1, int y1, int x2, int y2);
    PacketOperator& Requests() { return *requestSender; }
    // Made with the client: the word list and the request sender. The
    // constructor reads the filter into the list once every member exists
    // (the reader uses the tokenizer, declared further down).
    std::unique_ptr<Classes::TStringList> wordList = std::make_unique<Classes::TStringList>();
    std::unique_ptr<PacketOperator> requestSender = std::make_unique<PacketOperator>(*this);

    // Fields in the order of the game's object.
    unsigned char refusedAtConnect = 0;
    unsigned char accepted = 0;
    unsigned char banned = 0;
    unsigned char loginRefusal1 = 0, loginRefusal2 = 0, loginRefusal3 = 0, loginRefusal4 = 0;
    unsigned char permanentBan = 0;
    int banLength = 1;
    int failedLogins = 0;
    unsigned char incompatible = 0;
    unsigned char progressionFlag = 0;
    std::optional<std::set<int>> idSet;
    std::unordered_map<int, int> characterOverrides;
    std::unordered_map<int, ItemBuffDetails> itemBuffs;
    unsigned itemBuffRevision = 0;  // raised by one for each store into itemBuffs
    QuestNpcMarkers questMarkers;
    int disconnectCount = 0;
    int challengeAnswer = 0;
    int challenge = 0;
    int lastActionTime = kFirstActionTime;
    int pendingActionTime = 0;
    PacketProcessor* dispatcher;
    int sequenceStart = 0;
    int sequenceCounter = 0;
    int receiveMultiple = 0;
    int sendMultiple = 0;
    int playerId = 0;
    int sessionId = 0;
    int adminLevel = 0;
    // The hats that hide a player's hair, as the server lists them; absent,
    // the sprite composition's own rule decides.
    std::optional<std::set<int>> hairHidingHats;

    // Bytes received and not yet framed.
    const std::string& ReceiveBuffer() const { return receiveBuffer_; }

private:
    struct WaitingSend {
        int action;
        int family;
        AnsiString payload;
    };

    static constexpr char ReflectAt(char c, int position, int length) {
        const int low = morvane::values::kObscuredTextLow;
        const int split = morvane::values::kObscuredTextSplit;
        const int high = morvane::values::kObscuredTextHigh;
        const int code = static_cast<unsigned char>(c);
        if (code < low || code > high) return c;
        if (position % 2 == (length + 1) % 2) return static_cast<char>(low + high - code);
        if (code < split) return static_cast<char>(low + split - 1 - code);
        return static_cast<char>(split + high - code);
    }

    bool SocketActive() const;
    void SendNow(int action, int family, const AnsiString& payload);
    void SendWaiting();
    void ClearReceiveBuffer();
    void DispatchNormal(const char* body, std::size_t length);
    void HandOff(int action, int family, const AnsiString& payload);
    void HandleRawCode(const std::string& body);
    void HandleAcceptance(const std::string& body);
    void ShowVersionRefusal(const std::string& body);
    void ShowBanMessage();
    void ShowMenuDialog(int dialog);
    void ShowMenuMessage(const AnsiString& title, const AnsiString& text);
    int ScreenMode() const { return screens_.screenMode ? screens_.screenMode() : 0; }
    AnsiString DialogText(int dialog, bool body) const {
        return screens_.dialogText ? screens_.dialogText(dialog, body) : AnsiString();
    }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }

    Scktcomp::TClientSocket* socket_ = nullptr;
    const Config* config_ = nullptr;
    ConnectionScreens screens_;
    short versionMajor_ = 0, versionMinor_ = 3, versionBuild_ = 29;
    std::string receiveBuffer_;
    // Changes whenever the buffer is emptied, so that a receive loop whose
    // handler ended the connection stops instead of reading freed bytes.
    unsigned receiveEpoch_ = 0;
    std::deque<WaitingSend> waiting_;
    AnsiString tokenText_;
    morvane::net::PayloadReader tokens_{std::string_view(), ':'};
};
