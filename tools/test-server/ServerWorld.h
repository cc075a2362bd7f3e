#pragma once
// The test server's small world: accounts (created with a signup code,
// logged into, recovered with a code, their passwords changed) and up to
// three characters an account (created, deleted, listed), answered the way
// the client's menus expect. It works on requests already taken off the
// wire, so it can be driven without a socket. The codes a player would get
// by mail go to the server's log instead; passwords go nowhere but into
// the store's hashes.

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "WorldStore.h"
#include "net/PacketPair.h"

namespace testserver {

struct WorldReply {
    morvane::net::PacketPair pair;
    std::string payload;
};

struct WorldAnswer {
    std::vector<WorldReply> replies;
    // Log lines of the world, without the "world " before them.
    std::vector<std::string> notes;
};

class ServerWorld {
public:
    // The reply wait the account form is told, in seconds: the client's
    // least, so that account creation in a test takes no longer than needed.
    static constexpr int kAccountReplySeconds = 10;
    static constexpr int kSignupCodeLength = 7;

    explicit ServerWorld(WorldStore& store);

    // Every mailed code is this one from now on, so that a scripted run
    // can type it; an empty text goes back to random codes.
    void SetFixedCode(std::string code) { fixedCode_ = std::move(code); }
    // A new connection: nobody is logged in and no step is pending.
    void Connect();
    WorldAnswer Handle(morvane::net::PacketPair pair, std::string_view payload);

private:
    struct Session {
        int id = 0;
        std::string checkedAccount;  // the free name of the last account-name check
        std::string account;         // logged in
        std::string recovering;      // the account of the recovery in progress
        int pendingDelete = 0;
    };

    void Greet(WorldAnswer& answer);
    void CheckAccountName(std::string_view payload, WorldAnswer& answer);
    void SendSignupCode(std::string_view payload, WorldAnswer& answer);
    void CreateAccount(std::string_view payload, WorldAnswer& answer);
    void ChangePassword(std::string_view payload, WorldAnswer& answer);
    void Login(std::string_view payload, WorldAnswer& answer);
    void SendRecoveryCode(std::string_view payload, WorldAnswer& answer);
    void CheckRecoveryCode(std::string_view payload, WorldAnswer& answer);
    void ResetPassword(std::string_view payload, WorldAnswer& answer);
    void OpenCharacterForm(std::string_view payload, WorldAnswer& answer);
    void CreateCharacter(std::string_view payload, WorldAnswer& answer);
    void AskCharacterDelete(std::string_view payload, WorldAnswer& answer);
    void DeleteCharacter(std::string_view payload, WorldAnswer& answer);
    void SelectCharacter(std::string_view payload, WorldAnswer& answer);

    int NewSessionId();
    std::string NewCode();
    bool Save(WorldAnswer& answer);
    WorldAccount* LoggedIn();
    std::string CharacterList(const WorldAccount& account) const;
    std::string WelcomePayload(const WorldCharacter& character) const;

    WorldStore& store_;
    Session session_;
    int lastSessionId_ = 99;
    std::mt19937 random_;
    std::string fixedCode_;
    // Codes outlive a connection, as mail would.
    std::map<std::string, std::string, std::less<>> signupCodes_;
    std::map<std::string, std::string, std::less<>> recoveryCodes_;
};

}  // namespace testserver
