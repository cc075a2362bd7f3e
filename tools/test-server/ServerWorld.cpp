/*
 * Plays the game world for one session at a time, answering each request with packets and log
 * notes gathered in a WorldAnswer. Handle finds the handler by pair, runs it and lets KeepProgress
 * write the character when something it keeps has changed, while Tick does the same for what time
 * alone brings about. The handlers share session_, which Connect starts afresh and which Login,
 * SelectCharacter and EnterGame fill in that order before requests inside the game are accepted.
 * What the client currently holds of its surroundings is tracked in session_.shown, and movements
 * are sent only for what is in there. Accounts, sent codes and board posts lie outside the session
 * and outlast it.
 */
#include "ServerWorld.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "ServerWire.h"

namespace testserver {

namespace {

using morvane::net::PacketPair;

// What each kind of request is answered with.
constexpr PacketPair kAccountFormSettings{2, 220};
constexpr PacketPair kSignupCodeReply{2, 2};
constexpr PacketPair kAccountReply{2, 3};
constexpr PacketPair kCharacterReply{3, 3};
constexpr PacketPair kDeleteQuestion{3, 8};
constexpr PacketPair kRecoveryCodeReply{4, 2};
constexpr PacketPair kLoginReply{4, 3};
constexpr PacketPair kNewPasswordReply{4, 5};
constexpr PacketPair kRecoveryReply{4, 6};
constexpr PacketPair kEntryReply{5, 3};
constexpr PacketPair kMapFile{5, 240};
// Kinds 2 to 5 of the download request go out as 5/241 to 5/244.
constexpr int kFirstDataFileAction = 241;
constexpr PacketPair kWarpRequest{19, 1};
constexpr PacketPair kWarpDone{19, 5};
constexpr PacketPair kWarpMapFile{19, 8};
// The living world's packets.
constexpr PacketPair kPlayerStep{6, 8};
constexpr PacketPair kPlayerTurn{7, 8};
constexpr PacketPair kPlayerEmote{9, 8};
constexpr PacketPair kPlayerRemoved{22, 4};
constexpr PacketPair kEntitiesInView{22, 5};
constexpr PacketPair kNpcActions{26, 8};
constexpr PacketPair kNpcSpeech{26, 34};
// The fight with the training dummy and what it brings.
constexpr PacketPair kNpcKilledWithLevel{26, 2};
constexpr PacketPair kNpcHit{26, 3};
constexpr PacketPair kNpcsInView{26, 5};
constexpr PacketPair kNpcKilled{26, 16};
constexpr PacketPair kSpellKilledWithLevel{44, 2};
constexpr PacketPair kSpellHit{44, 3};
constexpr PacketPair kSpellKilled{44, 16};
constexpr PacketPair kSkillLevel{16, 2};
constexpr PacketPair kStatSpent{16, 8};
constexpr PacketPair kRefreshReply{25, 3};
constexpr PacketPair kOwnRecovery{42, 8};
constexpr PacketPair kOwnSpellOnPlayer{12, 30};
constexpr PacketPair kDoorOpened{34, 13};
constexpr PacketPair kPickedUp{14, 27};

// Reply codes, by what they tell the menus.
constexpr int kAccountNameTaken = 1;
// A code has its meaning only within its reply pair: 1 is a taken name in the account reply 2/3,
// but a wrong password in the login reply 4/3. A new code therefore has to be free only among
// those of its own pair.
constexpr int kAccountNameRefused = 2;
constexpr int kAccountCreated = 3;
constexpr int kPasswordNotChanged = 5;
constexpr int kPasswordChanged = 6;
constexpr int kWrongSignupCode = 8;
constexpr int kSignupCodeSent = 1;
constexpr int kSignupBusy = 2;
constexpr int kWrongPassword = 1;
constexpr int kNoSuchAccount = 2;
constexpr int kLoggedIn = 3;
constexpr int kCharacterNameTaken = 1;
constexpr int kTooManyCharacters = 2;
constexpr int kCharacterNameRefused = 4;
constexpr int kCharacterCreated = 5;
constexpr int kCharacterDeleted = 6;
constexpr int kEntryAccepted = 1;
constexpr int kEnteringGame = 2;
constexpr int kEntryRefused = 3;
constexpr int kMapKind = 1;
constexpr int kOtherMapWarp = 2;
constexpr int kRecoveryUnknownAccount = 0;
constexpr int kRecoveryCodeSent = 1;

// SelectCharacter compares this byte for byte with all that follows the four-byte character id,
// and the request must end where it ends. A change here must be matched by the client, or no
// character can be entered.
constexpr std::string_view kSelectTail = "MVT-OG-PUB-RELOAD";
constexpr char kSeparator = static_cast<char>(255);

// The width is only a least, so a value too large for it makes the field longer and shifts
// everything behind it: N(253, 1) is two bytes, 1 and 2. One-place fields take 0 to 252 and
// two-place fields 0 to 64008. A negative value would turn into a huge one through the cast, so
// callers must pass values from 0 up.
std::string N(int value, int width) { return ServerWire::Number(static_cast<std::uint32_t>(value), width); }

std::string CodeOnly(int code) { return N(code, 2); }

// Each separator splits and empty pieces are kept, so two separators always give three texts. The
// loop runs one step past the end to add the last piece, which means that even an empty payload
// yields one empty text and texts[0] can be read without a test. The views point into the payload
// and are good only as long as it is.
std::vector<std::string_view> Texts(std::string_view payload) {
    std::vector<std::string_view> texts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= payload.size(); ++i) {
        if (i == payload.size() || payload[i] == kSeparator) {
            texts.push_back(payload.substr(start, i - start));
            start = i + 1;
        }
    }
    return texts;
}

// The cast to unsigned char is needed because tolower is undefined for a negative char, which
// bytes above 127 are on platforms with a signed char.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Both length limits are inclusive. Bytes above 127 are refused before the character test is
// asked, so the outcome for them does not hang on the locale.
bool AllOf(std::string_view text, std::size_t least, std::size_t most, int (*allowed)(int)) {
    if (text.size() < least || text.size() > most) return false;
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b > 127 || !allowed(b)) return false;
    }
    return true;
}

int IsLowerAlnum(int c) { return std::islower(c) || std::isdigit(c); }
int IsLetter(int c) { return std::isalpha(c); }
int IsMailCharacter(int c) { return std::isgraph(c); }

// Capitals fail this test, yet a client may type them: the account handlers put the name through
// Lower first, so "Anna" is checked, stored and looked up as "anna".
bool ValidAccountName(std::string_view name) { return AllOf(name, 4, 16, IsLowerAlnum); }
bool ValidCharacterName(std::string_view name) { return AllOf(name, 4, 14, IsLetter); }
bool ValidEmail(std::string_view email) {
    return AllOf(email, 3, 64, IsMailCharacter) && email.find('@') != std::string_view::npos && email != "-";
}
// Any byte but the separator may be a password; an empty one is refused.
bool ValidPassword(std::string_view password) { return !password.empty() && password.size() <= 64; }

// A field past the end reads 0.
// Only a valid name reaches the log: whatever else was typed there, a
// password by mistake or bytes that would break the log's lines, does not.
std::string Logged(const std::string& name) { return ValidAccountName(name) ? name : "(not a valid name)"; }

// substr cuts at the payload's end, so a field that is only partly there is read from the bytes
// that remain. Handlers rely on this when they decode their fields first and test the payload's
// size afterwards. A zero byte counts as the digit -1, so a one-place field can come out as -1,
// and a value used as an index needs a lower bound too.
int NumberAt(std::string_view payload, std::size_t at, std::size_t width) {
    if (at >= payload.size()) return 0;
    return ServerWire::ReadNumber(payload.substr(at, width));
}

}  // namespace

ServerWorld::ServerWorld(WorldStore& store) : store_(store), random_(std::random_device{}()) {}

// Replacing the whole session logs the client out and drops everything it did that was not written
// to the store. The counters for session, warp and post ids are not part of it and run on, so a
// new connection does not get the number the last one had.
void ServerWorld::Connect() { session_ = Session{}; }

// The table is searched from the top and the first row with the pair wins. A pair without a row
// gets an empty answer, with neither reply nor note. Handlers do not return anything: they append
// to the answer, and the order in which they append is the order of the replies.
WorldAnswer ServerWorld::Handle(PacketPair pair, std::string_view payload) {
    using Handler = void (ServerWorld::*)(std::string_view, WorldAnswer&);
    struct Row {
        PacketPair pair;
        Handler handler;
    };
    // A new request needs a row here and a member with the handlers' signature, nothing else. One
    // handler may serve several pairs, as Walk does for its three, but it is not told which of
    // them arrived.
    static constexpr Row kRows[] = {
        {{2, 1}, &ServerWorld::CheckAccountName},
        {{2, 2}, &ServerWorld::SendSignupCode},
        {{2, 5}, &ServerWorld::ChangePassword},
        {{2, 6}, &ServerWorld::CreateAccount},
        {{3, 1}, &ServerWorld::OpenCharacterForm},
        {{3, 4}, &ServerWorld::DeleteCharacter},
        {{3, 6}, &ServerWorld::CreateCharacter},
        {{3, 9}, &ServerWorld::AskCharacterDelete},
        {{4, 1}, &ServerWorld::Login},
        {{4, 2}, &ServerWorld::CheckRecoveryCode},
        {{4, 5}, &ServerWorld::ResetPassword},
        {{4, 6}, &ServerWorld::SendRecoveryCode},
        {{5, 1}, &ServerWorld::SelectCharacter},
        {{5, 5}, &ServerWorld::SendGameFile},
        {{5, 15}, &ServerWorld::EnterGame},
        {{11, 10}, &ServerWorld::Attack},
        {{12, 31}, &ServerWorld::CastOnNpc},
        {{16, 7}, &ServerWorld::Train},
        {{6, 8}, &ServerWorld::Walk},
        {{6, 16}, &ServerWorld::Walk},
        {{6, 17}, &ServerWorld::Walk},
        {{14, 27}, &ServerWorld::PickUp},
        {{14, 10}, &ServerWorld::UseItem},
        {{14, 24}, &ServerWorld::DropItem},
        {{30, 1}, &ServerWorld::RequestPaperdoll},
        {{30, 7}, &ServerWorld::EquipItem},
        {{30, 4}, &ServerWorld::UnequipItem},
        {{13, 13}, &ServerWorld::OpenShop},
        {{13, 11}, &ServerWorld::BuyItem},
        {{13, 12}, &ServerWorld::SellItem},
        {{13, 6}, &ServerWorld::CraftItem},
        {{49, 13}, &ServerWorld::OpenInn},
        {{49, 1}, &ServerWorld::PriceInnNight},
        {{49, 2}, &ServerWorld::SleepAtInn},
        {{49, 3}, &ServerWorld::AnswerCitizenship},
        {{49, 4}, &ServerWorld::GiveUpCitizenship},
        {{47, 13}, &ServerWorld::OpenLawOffice},
        {{47, 1}, &ServerWorld::LawOfficeRequest},
        {{36, 13}, &ServerWorld::OpenBank},
        {{36, 7}, &ServerWorld::BankDeposit},
        {{36, 9}, &ServerWorld::BankWithdraw},
        {{21, 13}, &ServerWorld::OpenJukebox},
        {{21, 15}, &ServerWorld::RequestSong},
        {{21, 10}, &ServerWorld::HearInstrument},
        {{33, 13}, &ServerWorld::OpenChest},
        {{33, 7}, &ServerWorld::PutInChest},
        {{33, 9}, &ServerWorld::TakeFromChest},
        {{37, 13}, &ServerWorld::OpenLocker},
        {{37, 7}, &ServerWorld::PutInLocker},
        {{37, 9}, &ServerWorld::TakeFromLocker},
        {{38, 13}, &ServerWorld::OpenBarber},
        {{38, 11}, &ServerWorld::BuyHaircut},
        {{39, 13}, &ServerWorld::OpenGuild},
        {{39, 21}, &ServerWorld::SendGuildInfo},
        {{39, 20}, &ServerWorld::SendGuildMembers},
        {{16, 13}, &ServerWorld::OpenSkillMaster},
        {{16, 9}, &ServerWorld::LearnSkill},
        {{43, 13}, &ServerWorld::OpenBoard},
        {{43, 9}, &ServerWorld::SendBoardBody},
        {{43, 6}, &ServerWorld::TakeBoardPost},
        {{48, 9}, &ServerWorld::SendInformation},
        {{25, 1}, &ServerWorld::Refresh},
        {{34, 13}, &ServerWorld::OpenDoor},
        {{19, 2}, &ServerWorld::FinishWarp},
        {{19, 9}, &ServerWorld::SendWarpMap},
        {{18, 21}, &ServerWorld::HearPublicChat},
        {{18, 20}, &ServerWorld::HearWhisper},
        {{32, 1}, &ServerWorld::RequestScriptedTrade},
        {{32, 7}, &ServerWorld::AddTradeItem},
        {{32, 4}, &ServerWorld::RemoveTradeItem},
        {{32, 5}, &ServerWorld::AgreeTrade},
        {{32, 14}, &ServerWorld::CloseTrade},
        {{24, 1}, &ServerWorld::RequestScriptedParty},
        {{51, 1}, &ServerWorld::RequestBook},
        {{22, 1}, &ServerWorld::SendOnlinePlayers},
        {{24, 9}, &ServerWorld::SendPartyList},
        {{24, 4}, &ServerWorld::RemoveFromParty},
        {{50, 10}, &ServerWorld::OpenQuestDialog},
        {{50, 2}, &ServerWorld::AnswerQuestDialog},
        {{50, 18}, &ServerWorld::SendQuestProgress},
        {{50, 4}, &ServerWorld::CancelQuest},
        {{249, 3}, &ServerWorld::AnswerCaptcha},
        {{249, 1}, &ServerWorld::ReplaceCaptcha},
        {{46, 13}, &ServerWorld::OpenPriest},
        {{46, 1}, &ServerWorld::AskWedding},
        {{46, 10}, &ServerWorld::TakeWeddingVow},
        {{35, 240}, &ServerWorld::AnswerPing},
        {{27, 1}, &ServerWorld::AnswerUnknownPlayer},
        {{28, 1}, &ServerWorld::AnswerUnknownNpc},
    };
    WorldAnswer answer;
    // The client's first frame answers the acceptance: the session starts.
    if (pair == PacketPair{1, 2}) {
        // Returns before KeepProgress, as the greeting changes nothing that a character keeps.
        Greet(answer);
        return answer;
    }
    for (const Row& row : kRows) {
        if (row.pair == pair) {
            (this->*row.handler)(payload, answer);
            // Runs after the handler so that its changes are written before the replies are handed
            // back. If the write fails, the note about it joins this same answer.
            KeepProgress(answer);
            return answer;
        }
    }
    return answer;
}

void ServerWorld::Greet(WorldAnswer& answer) {
    // The confirm mode on: account creation goes through the signup code.
    answer.replies.push_back({kAccountFormSettings, N(kAccountReplySeconds, 2) + N(1, 1)});
}

int ServerWorld::NewSessionId() {
    // Ids stay two places wide and above the reply codes.
    lastSessionId_ = lastSessionId_ >= 60000 ? 100 : lastSessionId_ + 1;
    // 253 * 253 is 64009, the first number that needs three places, so the limit of 60000 keeps an
    // id within two. Each call replaces the session's former id, and a request that still quotes
    // the old one is refused from then on.
    session_.id = lastSessionId_;
    return session_.id;
}

// A fixed code, when one is set, is returned as it is, whatever its length. Otherwise the digits
// are drawn one at a time into a text, not a number, so that a code such as 004213 keeps its
// leading zeros when it is compared.
std::string ServerWorld::NewCode() {
    if (!fixedCode_.empty()) return fixedCode_;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < kSignupCodeLength; ++i) code += static_cast<char>('0' + digit(random_));
    return code;
}

// A failure is only noted here. What the caller changed in memory stays changed unless the caller
// puts it back, as CreateCharacter, DeleteCharacter and KeepProgress do, so each caller has to
// decide what the client is told and what is undone.
bool ServerWorld::Save(WorldAnswer& answer) {
    std::string error;
    if (store_.Save(error)) return true;
    answer.notes.push_back("save-failed " + error);
    return false;
}

// The session keeps the account's name, not a pointer, and looks it up on each call. The result is
// null both before a login and when the store has no such account, and it should be used within
// the current handler only, as later changes to the store may move the record.
WorldAccount* ServerWorld::LoggedIn() {
    return session_.account.empty() ? nullptr : store_.FindAccount(session_.account);
}

// First step of the signup. A free name is remembered together with a new session id, and
// SendSignupCode and CreateAccount later compare both with what the client sends back. Checking
// another name replaces them, which makes the earlier name useless for the later steps.
void ServerWorld::CheckAccountName(std::string_view payload, WorldAnswer& answer) {
    const std::string name = Lower(payload);
    if (!ValidAccountName(name)) {
        answer.notes.push_back("account-check refused: not a valid name");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameRefused)});
        return;
    }
    if (store_.FindAccount(name) != nullptr) {
        answer.notes.push_back("account-check account=" + name + " taken");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameTaken)});
        return;
    }
    session_.checkedAccount = name;
    const int id = NewSessionId();
    answer.notes.push_back("account-check account=" + name + " free session=" + std::to_string(id));
    // The id takes the place where a refusal carries its code. It can be told apart from one
    // because ids lie above the codes.
    answer.replies.push_back({kAccountReply, N(id, 2)});
}

// Needs three texts, although only the session and the name are used. A malformed request gets a
// note and no reply, while one that does not fit the checked name is told that the signup is busy.
void ServerWorld::SendSignupCode(std::string_view payload, WorldAnswer& answer) {
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 3 || texts[0].size() != 2) {
        answer.notes.push_back("signup-code refused: malformed");
        return;
    }
    const std::string name = Lower(texts[1]);
    // An id of 0 is refused on its own account: a request with 0 in that field would otherwise
    // match a session that has not been given an id yet.
    if (NumberAt(texts[0], 0, 2) != session_.id || session_.id == 0 || name != session_.checkedAccount) {
        answer.notes.push_back("signup-code refused: not the checked account of this session");
        answer.replies.push_back({kSignupCodeReply, CodeOnly(kSignupBusy)});
        return;
    }
    const std::string code = NewCode();
    // Asking again overwrites the former code, so only the latest one counts. It is filed under
    // the name and not in the session, so it also outlasts a broken connection.
    signupCodes_[name] = code;
    answer.notes.push_back("signup-code account=" + name + " code=" + code);
    answer.replies.push_back({kSignupCodeReply, CodeOnly(kSignupCodeSent)});
}

void ServerWorld::CreateAccount(std::string_view payload, WorldAnswer& answer) {
    // session, name, password, two texts, e-mail, computer, serial, code.
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 9 || texts[0].size() != 2) {
        answer.notes.push_back("account-create refused: malformed");
        return;
    }
    // The name is lowered as in CheckAccountName, so that both steps compare the same spelling
    // however the client sends it.
    const std::string name = Lower(texts[1]);
    const std::string_view password = texts[2];
    const std::string_view email = texts[5];
    const std::string_view code = texts[8];
    if (NumberAt(texts[0], 0, 2) != session_.id || session_.id == 0 || name != session_.checkedAccount) {
        answer.notes.push_back("account-create refused: not the checked account of this session");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameRefused)});
        return;
    }
    // Asked once more although the name was free at the check, because an account may have been
    // made since then. AddAccount must not run for a name that exists.
    if (store_.FindAccount(name) != nullptr) {
        answer.notes.push_back("account-create account=" + name + " taken");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameTaken)});
        return;
    }
    // Comes before the test of the code, so a refused password or address leaves the code unspent
    // and the client can try again with it.
    if (!ValidPassword(password) || !ValidEmail(email)) {
        answer.notes.push_back("account-create account=" + name + " refused: password or e-mail not valid");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameRefused)});
        return;
    }
    // Once a code was sent for the name, only that code activates it.
    const auto sent = signupCodes_.find(name);
    if (sent != signupCodes_.end() && sent->second != code) {
        answer.notes.push_back("account-create account=" + name + " wrong code");
        answer.replies.push_back({kAccountReply, CodeOnly(kWrongSignupCode)});
        return;
    }
    store_.AddAccount(name, password, email);
    if (!Save(answer)) {
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameRefused)});
        return;
    }
    // Taking the code and the checked name away closes this signup: the code does not work twice,
    // and a repeat of the same request no longer names the checked account.
    if (sent != signupCodes_.end()) signupCodes_.erase(sent);
    session_.checkedAccount.clear();
    answer.notes.push_back("account-created account=" + name);
    answer.replies.push_back({kAccountReply, CodeOnly(kAccountCreated)});
}

// Works without a login, since the old password proves the right to change it. Name, old and new
// password are read in that order. An unknown account, a wrong old password and a new one that is
// not valid all get the same code, and only the log note can tell a malformed request from them.
void ServerWorld::ChangePassword(std::string_view payload, WorldAnswer& answer) {
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 3) {
        answer.notes.push_back("password-change refused: malformed");
        return;
    }
    const std::string name = Lower(texts[0]);
    WorldAccount* account = store_.FindAccount(name);
    // The order matters: CheckPassword is given the account itself, so the null test must stand in
    // front of it.
    if (account == nullptr || !WorldStore::CheckPassword(*account, texts[1]) || !ValidPassword(texts[2])) {
        answer.notes.push_back("password-change account=" + Logged(name) + " refused");
        answer.replies.push_back({kAccountReply, CodeOnly(kPasswordNotChanged)});
        return;
    }
    WorldStore::SetPassword(*account, texts[2]);
    if (!Save(answer)) {
        answer.replies.push_back({kAccountReply, CodeOnly(kPasswordNotChanged)});
        return;
    }
    answer.notes.push_back("password-changed account=" + name);
    answer.replies.push_back({kAccountReply, CodeOnly(kPasswordChanged)});
}

void ServerWorld::Login(std::string_view payload, WorldAnswer& answer) {
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 2) {
        answer.notes.push_back("login refused: malformed");
        return;
    }
    // Unlike the password change, a login tells an unknown name and a wrong password apart with
    // two codes, because the account is looked up before the password is compared.
    const std::string name = Lower(texts[0]);
    WorldAccount* account = store_.FindAccount(name);
    if (account == nullptr) {
        answer.notes.push_back("login account=" + Logged(name) + " unknown");
        answer.replies.push_back({kLoginReply, CodeOnly(kNoSuchAccount)});
        return;
    }
    if (!WorldStore::CheckPassword(*account, texts[1])) {
        answer.notes.push_back("login account=" + name + " wrong password");
        answer.replies.push_back({kLoginReply, CodeOnly(kWrongPassword)});
        return;
    }
    // From here on LoggedIn finds the account. The name is set only once the password was right,
    // so a failed attempt leaves the session's account as it was.
    session_.account = name;
    NewSessionId();
    answer.notes.push_back("login account=" + name + " characters=" + std::to_string(account->characters.size()));
    answer.replies.push_back({kLoginReply, CodeOnly(kLoggedIn) + CharacterList(*account)});
}

// First of the recovery steps. The name goes into the session because the next request, which
// CheckRecoveryCode takes, carries nothing but the code. A second request for the same name
// replaces the code sent before.
void ServerWorld::SendRecoveryCode(std::string_view payload, WorldAnswer& answer) {
    const std::string name = Lower(payload);
    if (!ValidAccountName(name) || store_.FindAccount(name) == nullptr) {
        answer.notes.push_back("recovery refused: no such account");
        answer.replies.push_back({kRecoveryReply, CodeOnly(kRecoveryUnknownAccount)});
        return;
    }
    const std::string code = NewCode();
    recoveryCodes_[name] = code;
    session_.recovering = name;
    answer.notes.push_back("recovery-code account=" + name + " code=" + code);
    answer.replies.push_back({kRecoveryReply, CodeOnly(kRecoveryCodeSent)});
}

// Only tells the client whether the code is right. The code is not spent here, and nothing records
// that the check passed, since ResetPassword asks for the name and the code again and compares
// them itself.
void ServerWorld::CheckRecoveryCode(std::string_view payload, WorldAnswer& answer) {
    const auto sent = recoveryCodes_.find(session_.recovering);
    const bool right = sent != recoveryCodes_.end() && sent->second == payload;
    answer.notes.push_back(std::string("recovery-code-check ") + (right ? "right" : "wrong"));
    answer.replies.push_back({kRecoveryCodeReply, CodeOnly(right ? 1 : 0)});
}

void ServerWorld::ResetPassword(std::string_view payload, WorldAnswer& answer) {
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 3) {
        answer.notes.push_back("password-reset refused: malformed");
        return;
    }
    const std::string name = Lower(texts[0]);
    const auto sent = recoveryCodes_.find(name);
    WorldAccount* account = store_.FindAccount(name);
    // As the handler checks everything on its own, it depends neither on a login nor on an earlier
    // CheckRecoveryCode. The tests are in this order because the code can be compared only after
    // an entry for the name was found.
    if (account == nullptr || sent == recoveryCodes_.end() || sent->second != texts[1] || !ValidPassword(texts[2])) {
        answer.notes.push_back("password-reset account=" + Logged(name) + " refused");
        answer.replies.push_back({kNewPasswordReply, CodeOnly(0)});
        return;
    }
    WorldStore::SetPassword(*account, texts[2]);
    if (!Save(answer)) {
        answer.replies.push_back({kNewPasswordReply, CodeOnly(0)});
        return;
    }
    // The code is spent only after the new password was saved. After a failed save the client can
    // send the same request again, and it still finds its code.
    recoveryCodes_.erase(sent);
    session_.recovering.clear();
    answer.notes.push_back("password-reset account=" + name);
    answer.replies.push_back({kNewPasswordReply, CodeOnly(1)});
}

// Hands out the session id that CreateCharacter must quote, and refuses early when the account is
// full so that the client need not fill in the form. CreateCharacter tests the limit again and
// does not rely on this answer.
void ServerWorld::OpenCharacterForm(std::string_view, WorldAnswer& answer) {
    WorldAccount* account = LoggedIn();
    if (account == nullptr) {
        answer.notes.push_back("character-form refused: not logged in");
        return;
    }
    if (account->characters.size() >= WorldStore::kMaxCharacters) {
        answer.notes.push_back("character-form account=" + account->name + " full");
        answer.replies.push_back({kCharacterReply, CodeOnly(kTooManyCharacters)});
        return;
    }
    const int id = NewSessionId();
    answer.notes.push_back("character-form account=" + account->name + " session=" + std::to_string(id));
    answer.replies.push_back({kCharacterReply, N(id, 2)});
}

void ServerWorld::CreateCharacter(std::string_view payload, WorldAnswer& answer) {
    // Five two-place numbers, then the name between separators.
    WorldAccount* account = LoggedIn();
    // Bytes 0 and 1 hold the session, then come gender, hair style, hair colour and skin at 2, 4,
    // 6 and 8, a separator at 10 and the name from 11 on. The size is tested before byte 10 is
    // read, and it also makes sure that the cut at 11 lies within the payload.
    if (account == nullptr || payload.size() < 11 || payload[10] != kSeparator) {
        answer.notes.push_back(account == nullptr ? "character-create refused: not logged in"
                                                  : "character-create refused: malformed");
        return;
    }
    if (NumberAt(payload, 0, 2) != session_.id) {
        answer.notes.push_back("character-create refused: not this session");
        return;
    }
    // A name of no bytes still gives one text, so texts[0] exists; ValidCharacterName then refuses
    // it for its length.
    const std::vector<std::string_view> texts = Texts(payload.substr(11));
    const std::string_view name = texts[0];
    WorldCharacter character;
    character.name = name;
    character.gender = NumberAt(payload, 2, 2);
    character.hairStyle = NumberAt(payload, 4, 2);
    character.hairColor = NumberAt(payload, 6, 2);
    character.skin = NumberAt(payload, 8, 2);
    // Looks beyond one byte would not fit the character list.
    const bool looksFit =
        character.gender < 253 && character.hairStyle < 253 && character.hairColor < 253 && character.skin < 253;
    // The first test that fails decides the code: a full account before a bad name or look, and
    // that before a taken name. So the store is asked about names only when they are valid.
    int code = kCharacterCreated;
    if (account->characters.size() >= WorldStore::kMaxCharacters) {
        code = kTooManyCharacters;
    } else if (!ValidCharacterName(name) || !looksFit) {
        code = kCharacterNameRefused;
    } else if (store_.CharacterNameTaken(name)) {
        code = kCharacterNameTaken;
    }
    if (code != kCharacterCreated) {
        answer.notes.push_back("character-create account=" + account->name + " refused code=" + std::to_string(code));
        answer.replies.push_back({kCharacterReply, CodeOnly(code)});
        return;
    }
    const WorldCharacter& made = store_.AddCharacter(*account, character);
    // Copied at once because the reference may point to the very record that RemoveCharacter takes
    // away if the save fails.
    const int madeId = made.id;
    if (!Save(answer)) {
        // Without this step a character that was never written would show up in the list and block
        // its name until the server stops.
        store_.RemoveCharacter(*account, madeId);
        answer.replies.push_back({kCharacterReply, CodeOnly(kTooManyCharacters)});
        return;
    }
    answer.notes.push_back("character-created account=" + account->name + " id=" + std::to_string(madeId) +
                           " name=" + character.name);
    answer.replies.push_back({kCharacterReply, CodeOnly(kCharacterCreated) + CharacterList(*account)});
}

// First half of a deletion: remembers the character and sends its id back with the session's.
// DeleteCharacter removes it only if the client repeats both. The account is tested for null
// before FindCharacter gets it.
void ServerWorld::AskCharacterDelete(std::string_view payload, WorldAnswer& answer) {
    WorldAccount* account = LoggedIn();
    const int id = NumberAt(payload, 0, 4);
    if (account == nullptr || payload.size() != 4 || WorldStore::FindCharacter(*account, id) == nullptr) {
        answer.notes.push_back("character-delete refused: not a character of the logged-in account");
        return;
    }
    session_.pendingDelete = id;
    answer.notes.push_back("character-delete-asked account=" + account->name + " id=" + std::to_string(id));
    answer.replies.push_back({kDeleteQuestion, N(session_.id, 2) + N(id, 4)});
}

void ServerWorld::DeleteCharacter(std::string_view payload, WorldAnswer& answer) {
    WorldAccount* account = LoggedIn();
    if (account == nullptr || payload.size() < 4) {
        answer.notes.push_back("character-delete refused: malformed or not logged in");
        return;
    }
    // The session stands in bytes 0 and 1, the character in 2 and 3. An id of 0 is refused below
    // because pendingDelete is 0 while no question is open, and the two would match.
    const int id = NumberAt(payload, 2, 2);
    // Only the character the question named, and only in its session.
    if (NumberAt(payload, 0, 2) != session_.id || id != session_.pendingDelete || id == 0) {
        answer.notes.push_back("character-delete refused: not the character asked about");
        return;
    }
    // A copy of the whole account, not just of the character, so that a failed save can put the
    // list back with every character in its old position.
    const WorldAccount before = *account;
    store_.RemoveCharacter(*account, id);
    if (!Save(answer)) {
        *account = before;
        return;
    }
    // The question is answered. A repeat of the request finds 0 here and is refused.
    session_.pendingDelete = 0;
    answer.notes.push_back("character-deleted account=" + account->name + " id=" + std::to_string(id));
    answer.replies.push_back({kCharacterReply, CodeOnly(kCharacterDeleted) + CharacterList(*account)});
}

// Begins an entry: it loads the character into the session and answers with the file header and
// the character's own values. The client may then fetch files through SendGameFile, and EnterGame
// ends the phase. Sent again later, it takes the character out of the game and starts over from
// what was kept.
void ServerWorld::SelectCharacter(std::string_view payload, WorldAnswer& answer) {
    WorldAccount* account = LoggedIn();
    const int id = NumberAt(payload, 0, 4);
    // Null both without a login and for an id that is not among the account's characters, so one
    // test covers the two cases and a character of another account cannot be entered.
    WorldCharacter* character = account == nullptr ? nullptr : WorldStore::FindCharacter(*account, id);
    if (payload.size() != 4 + kSelectTail.size() || payload.substr(4) != kSelectTail || character == nullptr) {
        answer.notes.push_back("enter refused: not a character of the logged-in account");
        answer.replies.push_back({kEntryReply, CodeOnly(kEntryRefused)});
        return;
    }
    // The entry gets an id of its own. SendGameFile and EnterGame compare it, so requests left
    // over from an earlier entry do not fit.
    const int session = NewSessionId();
    answer.notes.push_back("enter account=" + account->name + " character=" + character->name +
                           " id=" + std::to_string(id) + " session=" + std::to_string(session));
    session_.characterId = id;
    session_.entryId = id;
    // Entering and being in the game exclude each other: entering opens the downloads and
    // EnterGame, while the handlers of the world test inGame and refuse until EnterGame has turned
    // both around.
    session_.entering = true;
    session_.inGame = false;
    // Lets the automatic warp in Tick happen again, since it comes once for each entry.
    session_.warpSent = false;
    // Must run before the header and the welcome are built. They name the map the character stands
    // on and its level, health and points, and those are read from the session this call fills.
    TakeUpProgress(character->progress, answer);
    // A new man's starting pack holds the armour he can wear; a kept pack is
    // left as it was kept.
    if (!character->progress.items && character->gender == kMaleGender && session_.carried.erase(kWomensArmour) == 1)
        session_.carried[kMensArmour] = 1;
    const std::string header = EntryHeader(answer);
    answer.replies.push_back({kEntryReply, header + WelcomePayload(*character)});
}

// The numbers the client compares its copies with: a file the server has
// no copy of is announced as all zeros, which no real file matches.
std::string ServerWorld::EntryHeader(WorldAnswer& answer) const {
    // Sixteen bytes follow for the map and the session: code 2, session 2, entry 4, map id 2, then
    // in the block below two checksums of 2 each. The size comes last in 3 places, which hold up
    // to 16,194,276.
    std::string p = N(kEntryAccepted, 2) + N(session_.id, 2) + N(session_.entryId, 4) + N(session_.mapId, 2);
    std::string problem;
    const std::optional<ServedMap> map = files_.Map(session_.mapId, problem);
    if (map) {
        p += N(map->checksum1, 2) + N(map->checksum2, 2) + N(static_cast<int>(map->bytes.size()), 3);
    } else {
        answer.notes.push_back("enter-files " + problem);
        p += N(0, 2) + N(0, 2) + N(0, 3);
    }
    // Six bytes for each kind, in the order of GameFiles::Kind. SendGameFile counts the same kinds
    // from 2, because 1 is the map: kind 0 here is asked for as 2 there. A missing file costs a
    // note and zeros, and the entry goes on.
    for (int kind = 0; kind < GameFiles::kKindCount; ++kind) {
        const std::optional<ServedDataFile> file = files_.DataFile(static_cast<GameFiles::Kind>(kind), problem);
        if (file) {
            p += N(file->identity1, 2) + N(file->identity2, 2) + N(file->recordCount, 2);
        } else {
            answer.notes.push_back("enter-files " + problem);
            p += N(0, 2) + N(0, 2) + N(0, 2);
        }
    }
    return p;
}

// Finds the character chosen by SelectCharacter even when the game has not begun, so a result
// other than null does not mean that it is in the game. Handlers therefore test session_.inGame as
// well.
const WorldCharacter* ServerWorld::EnteredCharacter() {
    WorldAccount* account = LoggedIn();
    return account == nullptr ? nullptr : WorldStore::FindCharacter(*account, session_.characterId);
}

// Kind, session, then the map's id or the data file's next part number.
void ServerWorld::SendGameFile(std::string_view payload, WorldAnswer& answer) {
    const int kind = NumberAt(payload, 0, 1);
    // One byte of kind and two of session come first. A map id adds two bytes, which makes 5, and
    // a part number adds one, which makes 4.
    const std::size_t want = kind == kMapKind ? 5 : 4;
    if (payload.size() != want || kind < kMapKind || kind > kMapKind + GameFiles::kKindCount) {
        answer.notes.push_back("download refused: malformed");
        return;
    }
    // Files are given out only between SelectCharacter and EnterGame. The map of a warp goes
    // through SendWarpMap instead.
    if (!session_.entering || NumberAt(payload, 1, 2) != session_.id) {
        answer.notes.push_back("download refused: no entry of this session");
        return;
    }
    std::string problem;
    if (kind == kMapKind) {
        // The id is taken from the request and need not be that of the session's own map.
        const int id = NumberAt(payload, 3, 2);
        const std::optional<ServedMap> map = files_.Map(id, problem);
        if (!map) {
            answer.notes.push_back("download refused: " + problem);
            return;
        }
        answer.notes.push_back("download map=" + std::to_string(id) + " bytes=" + std::to_string(map->bytes.size()));
        answer.replies.push_back({kMapFile, map->bytes});
        return;
    }
    // A traced request: kind 3 and part 2 give the second GameFiles kind and its second part,
    // parts[1]. It goes out as 5/242, because 241 + 3 - 2 is 242, and its first byte is 3, one
    // above the part.
    const auto fileKind = static_cast<GameFiles::Kind>(kind - 2);
    const int part = NumberAt(payload, 3, 1);
    const std::optional<ServedDataFile> file = files_.DataFile(fileKind, problem);
    if (!file) {
        answer.notes.push_back("download refused: " + problem);
        return;
    }
    // Parts are counted from 1 on the wire and from 0 in the vector. The lower bound is needed as
    // much as the upper one, since a part of 0 would give the index -1.
    if (part < 1 || part > static_cast<int>(file->parts.size())) {
        answer.notes.push_back("download refused: kind " + std::to_string(kind) + " has no part " +
                               std::to_string(part));
        return;
    }
    answer.notes.push_back("download kind=" + std::to_string(kind) + " part=" + std::to_string(part) + " of " +
                           std::to_string(file->parts.size()));
    // The part number goes as a raw byte, one above it.
    const std::string& bytes = file->parts[static_cast<std::size_t>(part - 1)];
    answer.replies.push_back({{5, kFirstDataFileAction + kind - 2}, std::string(1, static_cast<char>(part + 1)) + bytes});
}

// Session and the entry identifier the entry reply gave.
void ServerWorld::EnterGame(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* character = EnteredCharacter();
    // The session id takes three places here and two elsewhere; the padding byte 254 ends a
    // number, so both forms read the same. With the four places of the entry id this makes 7
    // bytes.
    if (payload.size() != 7 || !session_.entering || character == nullptr || NumberAt(payload, 0, 3) != session_.id ||
        NumberAt(payload, 3, 4) != session_.entryId) {
        answer.notes.push_back("enter-game refused: not the entry of this session");
        return;
    }
    // From now on downloads and a second EnterGame are refused, and the handlers of the world open
    // up.
    session_.entering = false;
    session_.inGame = true;
    // The time is that of the last Tick, as handlers have no clock of their own. The automatic
    // warp and the first demo step are both counted from it.
    session_.enteredAtMs = nowMs_;
    session_.nextDemoAtMs = nowMs_ + demoStepMs_;
    answer.notes.push_back("enter-game character=" + character->name + " map=" + std::to_string(session_.mapId) +
                           " x=" + std::to_string(session_.at.x) + " y=" + std::to_string(session_.at.y));
    answer.replies.push_back({kEntryReply, EnterPayload(*character)});
}

// Must be called regularly for the world to live: it moves the figures, starts the automatic warp
// and gives mana back. The order is fixed: first the new time, then the saving of what is still
// unwritten, then the warp, and after it the demo step, which finds the warp already under way and
// moves nobody.
WorldAnswer ServerWorld::Tick(std::int64_t nowMs) {
    // Stored before anything else, because the steps below and all handlers until the next tick
    // measure against it.
    nowMs_ = nowMs;
    WorldAnswer answer;
    // Whatever the last step changed is on disk before the next one runs.
    KeepProgress(answer);
    if (session_.inGame && !session_.warpSent && warpAfterMs_ > 0 && session_.mapId == kEntryMap &&
        nowMs_ - session_.enteredAtMs >= warpAfterMs_) {
        StartWarp(answer, {kWarpMap, kWarpX, kWarpY});
    }
    // One step at a time: a clock that jumped ahead does not send a burst.
    if (session_.inGame && demoStepMs_ > 0 && nowMs_ >= session_.nextDemoAtMs) {
        // Set from the present time and before the step runs, so the distance between two steps is
        // never shorter than demoStepMs_, even after a late tick.
        session_.nextDemoAtMs = nowMs_ + demoStepMs_;
        DemoStep(answer);
    }
    // Mana is not part of what Progress keeps, so giving it back causes no write to the store.
    if (session_.inGame) RegenerateMana(answer);
    return answer;
}

// The wait starts at the first tick that finds mana spent: timed from an
// earlier one, a clock that jumped ahead would give the first point back
// at once.
void ServerWorld::RegenerateMana(WorldAnswer& answer) {
    // nextManaAtMs is -1 while no wait is running. Full mana stops the wait, so that the next
    // spending begins a whole new one and does not profit from time that passed before it.
    if (session_.mp >= MaxMp()) {
        session_.nextManaAtMs = -1;
        return;
    }
    if (session_.nextManaAtMs < 0) session_.nextManaAtMs = nowMs_ + kManaRegenMs;
    if (nowMs_ < session_.nextManaAtMs) return;
    // Counted from now and not from the time that was due: a tick that comes late gives one
    // portion back, not several.
    session_.nextManaAtMs = nowMs_ + kManaRegenMs;
    session_.mp = std::min(MaxMp(), session_.mp + kManaRegen);
    // Carries health too, although only mana changed, because the packet has places for both.
    answer.replies.push_back({kOwnRecovery, N(session_.hp, 2) + N(session_.mp, 2)});
}

// Kind 2, the map, its checksums and size, then the warp's id, which the
// client's answers must repeat. A warp taken stands for the automatic one.
void ServerWorld::StartWarp(WorldAnswer& answer, const Place& to) {
    // Set before the map is looked up. If its file is missing, the automatic warp would otherwise
    // be tried again, and noted again, at every tick.
    session_.warpSent = true;
    std::string problem;
    const std::optional<ServedMap> map = files_.Map(to.mapId, problem);
    if (!map) {
        answer.notes.push_back("warp not sent: " + problem);
        return;
    }
    // Ids run from 1 to 250 and start over. 0 is left out because a warpId of 0 means that no warp
    // is under way, and many handlers decide by that.
    lastWarpId_ = lastWarpId_ >= 250 ? 1 : lastWarpId_ + 1;
    session_.warpId = lastWarpId_;
    // Only the goal is noted down. The character's map and cell stay the old ones until
    // FinishWarp, and most requests are refused in between by the test of warpId.
    session_.warpMap = to.mapId;
    session_.warpTo = {to.x, to.y};
    answer.notes.push_back("warp map=" + std::to_string(to.mapId) + " warp=" + std::to_string(session_.warpId));
    answer.replies.push_back({kWarpRequest, N(kOtherMapWarp, 1) + N(to.mapId, 2) + N(map->checksum1, 2) +
                                                N(map->checksum2, 2) + N(static_cast<int>(map->bytes.size()), 3) +
                                                N(session_.warpId, 2)});
}

// Map id and warp id: they must be those of the warp in progress.
bool ServerWorld::IsPendingWarp(std::string_view payload) const {
    // The test for 0 is not covered by the comparison: without it a request that names warp 0
    // could match after a warp has ended, since warpMap keeps its last value.
    return payload.size() == 4 && session_.inGame && session_.warpId != 0 &&
           NumberAt(payload, 0, 2) == session_.warpMap && NumberAt(payload, 2, 2) == session_.warpId;
}

// Changes nothing in the session, so the client may skip this request, or send it more than once,
// before it reports the warp as done.
void ServerWorld::SendWarpMap(std::string_view payload, WorldAnswer& answer) {
    if (!IsPendingWarp(payload)) {
        answer.notes.push_back("warp-map refused: not the warp in progress");
        return;
    }
    std::string problem;
    const std::optional<ServedMap> map = files_.Map(session_.warpMap, problem);
    if (!map) {
        answer.notes.push_back("warp-map refused: " + problem);
        return;
    }
    answer.notes.push_back("warp-map map=" + std::to_string(session_.warpMap) +
                           " bytes=" + std::to_string(map->bytes.size()));
    answer.replies.push_back({kWarpMapFile, map->bytes});
}

void ServerWorld::FinishWarp(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* character = EnteredCharacter();
    if (!IsPendingWarp(payload) || character == nullptr) {
        answer.notes.push_back("warp-done refused: not the warp in progress");
        return;
    }
    // Taken from the session's notes and not from the request, so the client can confirm the warp
    // but cannot choose where it arrives.
    const Place arrival{session_.warpMap, session_.warpTo.x, session_.warpTo.y};
    // Ends the warp. Requests that wait for warpId to be 0 are accepted again, and a second report
    // of the same warp is refused.
    session_.warpId = 0;
    session_.mapId = arrival.mapId;
    session_.at = session_.warpTo;
    // Both cells are set to the arrival. The cell left behind belongs to another map, and
    // FollowReach would measure distances from it while the view still counts as scrolling.
    session_.cameFrom = session_.at;
    answer.notes.push_back("warp-done map=" + std::to_string(arrival.mapId) + " x=" + std::to_string(arrival.x) +
                           " y=" + std::to_string(arrival.y));
    // No arrival effect: the synthetic folder draws none for it.
    answer.replies.push_back(
        {kWarpDone, N(kOtherMapWarp, 1) + N(arrival.mapId, 2) + N(0, 1) + NearbyEntities(*character, arrival)});
}

// Each character takes a separator, its name, another separator and 20 bytes. The count in front
// has one place. The list follows the code in the replies to a login, a creation and a deletion,
// so all three change together.
std::string ServerWorld::CharacterList(const WorldAccount& account) const {
    std::string list = N(static_cast<int>(account.characters.size()), 1);
    for (const WorldCharacter& c : account.characters) {
        list += kSeparator;
        list += c.name;
        list += kSeparator;
        // id, level, gender, hair style, hair colour, skin, badge, then
        // boots, armour, hat, shield and weapon.
        const Session start;
        // A character that never entered the game has no level or worn things on record. An
        // untouched Session supplies the level it would start with, so the list agrees with what
        // SelectCharacter will load.
        const int level = c.progress.level.value_or(start.level);
        const std::array<int, 3> worn = c.progress.worn.value_or(std::array<int, 3>{});
        // The worn array is ordered weapon, armour, shield, as in the session, while the list
        // below wants armour, shield, weapon. WornLooksOf does the sorting.
        const WornLooks looks = WornLooksOf(worn[0], worn[1], worn[2]);
        list += N(c.id, 4) + N(level, 1) + N(c.gender, 1) + N(c.hairStyle, 1) + N(c.hairColor, 1) + N(c.skin, 1) +
                N(0, 1);
        list += N(0, 2) + N(looks.armor, 2) + N(0, 2) + N(looks.shield, 2) + N(looks.weapon, 2);
    }
    return list;
}

std::string ServerWorld::WelcomePayload(const WorldCharacter& character) const {
    std::string p = character.name;
    p += kSeparator;  // title
    p += kSeparator;  // guild
    p += kSeparator;  // rank
    p += kSeparator;
    // The three blanks fill a field of fixed width. Everything from here on is read by position,
    // so each width counts: a missing byte would shift all the values that follow.
    std::string block = N(0, 1) + "   " + N(0, 1) + N(session_.level, 1) + N(session_.exp, 4) + N(0, 4);
    block += N(session_.hp, 2) + N(MaxHp(), 2) + N(session_.mp, 2) + N(MaxMp(), 2) + N(kStartSp, 2);
    block += N(session_.statPoints, 2) + N(session_.skillPoints, 2) + N(1000, 2);  // points, karma
    block += PanelValues();
    // The six statistics, the second and third swapped.
    const int* stats = session_.stats;
    block += N(stats[0], 2) + N(stats[2], 2) + N(stats[1], 2) + N(stats[3], 2) + N(stats[4], 2) + N(stats[5], 2);
    // Equipment: boots, gloves, accessory, armour, belt, necklace, head,
    // shield, weapon, then the rings and the rest.
    const int equipment[15] = {0, 0, 0, session_.worn[1], 0, 0, 0, session_.worn[2], session_.worn[0]};
    for (const int item : equipment) block += N(item, 2);
    block += N(0, 1) + N(0, 2) + std::string(4, '\x01');
    for (int i = 0; i < 4; ++i) block += N(0, 2);
    block += N(0, 1);
    return p + block;
}

// The news and the login message, what the character carries and knows,
// then who and what stands around the entry cell.
std::string ServerWorld::EnterPayload(const WorldCharacter& character) {
    // Ends the entry that SelectCharacter began. Its parts are told apart by separators only, and
    // the empty news items send theirs as well, which keeps the number of texts at the same count
    // whatever the news say.
    std::string p = N(kEnteringGame, 2);
    p += kSeparator;
    p += "Welcome to the demo world.";
    p += kSeparator;
    for (const std::string& item : NewsItems()) {
        p += item;
        p += kSeparator;
    }
    // Weight and its most, what is carried; then two known spells.
    p += N(CarriedWeight(), 1) + N(kMaxWeight, 1) + InventoryRecords();
    p += kSeparator;
    // Heal and fire bolt are sent for every character, in the order of spellLevels. The two spells
    // that can be learned follow only when known and always have level 1. Each record is 4 bytes,
    // and the separator behind them ends the list.
    p += N(kHealSpell, 2) + N(session_.spellLevels[0], 2) + N(kFireBoltSpell, 2) + N(session_.spellLevels[1], 2);
    if (session_.stoneSkinKnown) p += N(kStoneSkinSpell, 2) + N(1, 2);
    if (session_.balladKnown) p += N(kBalladSpell, 2) + N(1, 2);
    p += kSeparator;
    // The call also resets what the client is taken to hold, so this payload has to be sent once
    // it is built.
    return p + NearbyEntities(character, {session_.mapId, session_.at.x, session_.at.y});
}

namespace {

// A player record as the nearby list carries it: 47 bytes.
std::string PlayerRecord(int id, int x, int y, int direction, const WorldCharacter& looks,
                         const ServerWorld::WornLooks& worn) {
    // The first line makes 14 bytes, the looks 4, the eight kept values 16, the five worn fields
    // 10 and the last three 3, which is 47. A player's x and y have two places each, while NPCs
    // and items get by with one.
    std::string r = N(id, 2) + N(0, 2) + N(x, 2) + N(y, 2) + N(direction, 1) + N(0, 1) + "   " + N(0, 1);
    r += N(looks.gender, 1) + N(looks.hairStyle, 1) + N(looks.hairColor, 1) + N(looks.skin, 1);
    // Kept values, boots, kept values, armour, kept value, hat, shield, weapon.
    for (int i = 0; i < 8; ++i) r += N(0, 2);
    r += N(worn.armor, 2) + N(0, 2) + N(0, 2) + N(worn.shield, 2) + N(worn.weapon, 2);
    return r + N(0, 1) + N(0, 1) + N(0, 1);
}

// The index is the NPC's number on this map, by which later packets and requests name it, and
// npcId is its kind in the NPC data. The record has 6 bytes, and x and y must stay below 253 to
// fit their single place.
std::string NpcRecord(int index, int npcId, int x, int y, int direction) {
    return N(index, 1) + N(npcId, 2) + N(x, 1) + N(y, 1) + N(direction, 1);
}

// Nine bytes. The uid names this one thing on the ground, the item id what it is; two loaves on
// the ground share the item id and differ in the uid.
std::string ItemRecord(int uid, int itemId, int x, int y, int amount) {
    return N(uid, 2) + N(itemId, 2) + N(x, 1) + N(y, 1) + N(amount, 3);
}

// Who lives in the town, by their looks (gender, hair style and colour, skin).
const WorldCharacter kWalker{0, "Ostrel", 0, 2, 1, 0};
// The first value of these records, 0, is never sent. AddPlayer gets the id that goes on the wire
// as an argument of its own and takes only the name and the looks from here.
const WorldCharacter kEmoter{0, "Maelis", 1, 4, 2, 1};
const WorldCharacter kTraveller{0, "Corvin", 0, 1, 3, 2};
const WorldCharacter kScriptedPlayer{0, ServerWorld::kScriptedPlayerName, 0, 3, 0, 1};
// The NPC data set's ids of the guard, the merchant and the wolf.
constexpr int kGuardNpc = 1;
constexpr int kMerchantNpc = 2;
constexpr int kWolfNpc = 3;
constexpr int kQuestGiverNpc = 6;
constexpr int kBreadItem = 2;
constexpr int kGoldItem = 1;
constexpr int kBreadUid = 1;
constexpr int kGoldUid = 2;
constexpr int kBreadAmount = 1;
constexpr int kGoldAmount = 25;
// Each item's weight, by item id, as the synthetic item data has it; the rest weigh nothing.
constexpr std::pair<int, int> kItemWeights[] = {
    {2, 1},                           // bread
    {3, 2},                           // wooden sword
    {ServerWorld::kWomensArmour, 4},  // leather armour
    {ServerWorld::kMensArmour, 4},
    {6, 1},  // healing potion
    {ServerWorld::kLuteItem, 2},
};

// The cell one step from `from` in a walk direction: down, left, up, right.
ServerWorld::Cell StepFrom(ServerWorld::Cell from, int direction) {
    // y grows downwards. Whatever is not 0, 1 or 2 counts as a step to the right, so a caller that
    // gets the direction from outside must check its range, as Walk does for values above 3.
    switch (direction) {
        case 0: return {from.x, from.y + 1};
        case 1: return {from.x - 1, from.y};
        case 2: return {from.x, from.y - 1};
        default: return {from.x + 1, from.y};
    }
}

bool Same(ServerWorld::Cell a, ServerWorld::Cell b) { return a.x == b.x && a.y == b.y; }

// The direction of a step from one cell to the next beside it.
int DirectionOf(ServerWorld::Cell from, ServerWorld::Cell to) {
    // The reverse of StepFrom for neighbouring cells: from (4, 4) to (4, 5) is 0, to (3, 4) is 1.
    // The vertical difference is looked at first, so a diagonal pair would count as up or down,
    // and two equal cells give 3.
    if (to.y > from.y) return 0;
    if (to.x < from.x) return 1;
    if (to.y < from.y) return 2;
    return 3;
}

// The second separator closes the record. Since EntitiesPayload puts the NPC records right behind
// the last player, it is the only mark between the two.
void AddPlayer(std::string& p, int id, ServerWorld::Cell at, int direction, const WorldCharacter& looks,
               const ServerWorld::WornLooks& worn = {}) {
    p += looks.name;
    p += kSeparator;
    p += PlayerRecord(id, at.x, at.y, direction, looks, worn);
    p += kSeparator;
}

std::string Cells(ServerWorld::Cell c) { return "x=" + std::to_string(c.x) + " y=" + std::to_string(c.y); }

// What the guard and the merchant say, in turn.
constexpr const char* kGuardLines[] = {"Keep to the road, traveller.", "The wood is no place after dark."};
constexpr const char* kMerchantLines[] = {"Fresh bread, still warm!", "Coins for bread, bread for coins."};

}  // namespace

// Everyone and everything on the map, wherever it stands: the own
// character first, then the other players, the NPCs and the ground items.
std::vector<ServerWorld::Presence> ServerWorld::Present(const WorldCharacter& character, const Place& place) const {
    // Reads the session and changes nothing, and it does not look at distances: each caller picks
    // what is in reach. The id stored with an entry is what session_.shown is keyed by, so it must
    // be the player's id, the NPC's map index or the item's uid. Each entry carries its finished
    // record, which saves the callers from knowing the formats.
    std::vector<Presence> all;
    auto player = [&](int id, Cell at, int direction, const WorldCharacter& looks, const WornLooks& worn = {}) {
        std::string text;
        AddPlayer(text, id, at, direction, looks, worn);
        all.push_back({kPlayerEntity, id, at, text});
    };
    auto npc = [&](int index, int npcId, Cell at, int direction) {
        all.push_back({kNpcEntity, index, at, NpcRecord(index, npcId, at.x, at.y, direction)});
    };
    auto item = [&](int uid, int itemId, Cell at, int amount) {
        all.push_back({kItemEntity, uid, at, ItemRecord(uid, itemId, at.x, at.y, amount)});
    };
    // What the character wears goes with it, or a warp or a refresh would
    // draw it bare.
    player(playerId_, {place.x, place.y}, 0, character, OwnWornLooks());
    // The world has two maps, and whatever is not the town is treated as the wood, which holds the
    // wolf and, until it is picked up, the ring.
    if (place.mapId != kEntryMap) {
        npc(kWolfIndex, kWolfNpc, kWolfCells[session_.wolfAt], 2);
        if (!session_.ringTaken) item(kRingUid, kRingItem, kRingCell, 1);
        return all;
    }
    player(kWalkerId, kWalkerRound[session_.walkerAt], 1, kWalker);
    player(kEmoterId, kEmoterCell, 3, kEmoter);
    // Switching travellerInView is all it takes to bring him in or send him away: FollowReach
    // compares this list with what the client holds and sends the difference.
    if (session_.travellerInView) player(kTravellerId, kTravellerCell, 2, kTraveller);
    player(kScriptedPlayerId, kScriptedPlayerCell, 3, kScriptedPlayer);
    npc(kGuardIndex, kGuardNpc, kGuardCell, 0);
    npc(kMerchantIndex, kMerchantNpc, kMerchantCells[session_.merchantAt], 3);
    // A dummy without health is left out, so a refresh or a new entry does not show one that was
    // just killed. DemoTownStep gives it its health back.
    if (session_.dummyHp > 0) npc(kDummyIndex, kDummyNpc, kDummyCell, kDummyFacingEntry);
    npc(kBankerIndex, kBankerNpc, kBankerCell, 0);
    npc(kQuestGiverIndex, kQuestGiverNpc, kQuestGiverCell, 0);
    npc(kGuildMasterIndex, kGuildMasterNpc, kGuildMasterCell, 0);
    npc(kInnkeeperIndex, kInnkeeperNpc, kInnkeeperCell, 0);
    npc(kSkillMasterIndex, kSkillMasterNpc, kSkillMasterCell, 0);
    npc(kPriestIndex, kPriestNpc, kPriestCell, 1);
    npc(kBarberIndex, kBarberNpc, kBarberCell, 1);
    npc(kLawClerkIndex, kLawClerkNpc, kLawClerkCell, 0);
    npc(kMinstrelIndex, kMinstrelNpc, kMinstrelCell, 0);
    if (!session_.breadTaken) item(kBreadUid, kBreadItem, kBreadCell, kBreadAmount);
    if (!session_.goldTaken) item(kGoldUid, kGoldItem, kGoldCell, kGoldAmount);
    // Only the town's branch lists dropped things, which fits DropItem, as it lets things be
    // dropped only there.
    for (const Session::Dropped& d : session_.dropped) item(d.uid, d.item, d.at, d.amount);
    return all;
}

namespace {

// How far the client keeps each kind from its view centre: cells of
// distance below the first limit, or below the second towards the lower
// right of the screen. Beyond it the client lets the thing go.
struct Reach {
    // With the limit of 13 and the lower-right limit of 15, a player 7 cells right and 7 down is
    // at distance 14 and is kept. One 7 cells left and 7 down is at 14 too, but falls under the
    // first limit and is let go.
    int limit;
    int lowerRightLimit;
};
// Indexed directly by the entity kind, so the rows must stay in the order player, NPC, ground
// item, like kKindNames in FollowReach.
constexpr Reach kReach[] = {
    {13, 15},  // players
    {13, 16},  // NPCs
    {13, 13},  // ground items
};

}  // namespace

// The distance is the sum of both differences, and it must be smaller than the limit, not equal to
// it. The wider limit needs both differences above 0: a thing straight to the right or straight
// below is measured by the first.
bool ServerWorld::InReach(int kind, Cell at, Cell centre) {
    const int dx = at.x - centre.x;
    const int dy = at.y - centre.y;
    const Reach& reach = kReach[kind];
    return std::abs(dx) + std::abs(dy) < (dx > 0 && dy > 0 ? reach.lowerRightLimit : reach.limit);
}

// Kind and id together form the key, because a player's id, an NPC's index and an item's uid may
// well be the same number.
bool ServerWorld::Shown(int kind, int id) const { return session_.shown.count({kind, id}) != 0; }

// The players' count, then each player's name and record; the NPC records;
// the ground-item records.
std::string ServerWorld::EntitiesPayload(const std::vector<const Presence*>& listed) {
    // Only players are counted. NPC and item records have a fixed size of 6 and 9 bytes, so the
    // end of their section is enough. A section without entries stays empty, and its separator is
    // sent all the same.
    std::string players, npcs, items;
    int count = 0;
    for (const Presence* p : listed) {
        if (p->kind == kPlayerEntity) {
            players += p->text;
            ++count;
        } else {
            (p->kind == kNpcEntity ? npcs : items) += p->text;
        }
    }
    return N(count, 1) + kSeparator + players + npcs + kSeparator + items;
}

// The client's collections start again from this list: what it names is
// what the client has.
std::string ServerWorld::NearbyEntities(const WorldCharacter& character, const Place& place) {
    // The list holds pointers into this vector, so it must stay alive and unchanged until
    // EntitiesPayload has read them.
    const std::vector<Presence> all = Present(character, place);
    session_.shown.clear();
    std::vector<const Presence*> listed;
    for (const Presence& p : all) {
        // Measured from the place handed in. The callers give the cell at which the client's view
        // will stand once it has the packet: the entry cell, the arrival of a warp or the present
        // cell.
        if (!InReach(p.kind, p.at, {place.x, place.y})) continue;
        listed.push_back(&p);
        session_.shown.insert({p.kind, p.id});
    }
    return EntitiesPayload(listed);
}

// After the character or those around it moved: what came into reach is
// sent, and a player who left it is taken off, so that the client is told
// only of movements of those it holds. A party member stays listed (its
// removal would end the party); NPCs and ground items the client lets go
// of on its own.
void ServerWorld::FollowReach(WorldAnswer& answer) {
    const WorldCharacter* character = EnteredCharacter();
    // During a warp the client has no map on which it could show anything, and FinishWarp sends a
    // whole new list anyway.
    if (!session_.inGame || session_.warpId != 0 || character == nullptr) return;
    const std::vector<Presence> all = Present(*character, {session_.mapId, session_.at.x, session_.at.y});
    // The client lets go of what lies beyond reach of its view's centre,
    // which follows a step only as the view scrolls: until then what is in
    // reach of both cells is what it surely holds. Sent on the step alone,
    // a figure the lagging view then dropped was moved and asked after.
    const bool scrolling = nowMs_ - session_.steppedAtMs < kViewScrollMs;
    // An example with one step right, from x 10 to 11: a ground item at x 23 in the same row is 12
    // cells from the new cell but 13 from the old one. While the view scrolls it is not sent. A
    // later call, from the next walk or demo step, finds both cells equal and sends it.
    const Cell behind = scrolling ? session_.cameFrom : session_.at;
    std::set<std::pair<int, int>> inReach;
    std::vector<const Presence*> arrived;
    for (const Presence& p : all) {
        if (!InReach(p.kind, p.at, session_.at) || !InReach(p.kind, p.at, behind)) continue;
        inReach.insert({p.kind, p.id});
        // What is in reach and already held needs no packet; its own movements are sent by the
        // demo steps.
        if (!Shown(p.kind, p.id)) arrived.push_back(&p);
    }
    static constexpr const char* kKindNames[] = {"player", "npc", "item"};
    std::string left;
    // Entries are taken out while the set is walked, so the iterator goes on from what erase
    // returns. Stepping on from an erased entry would be undefined.
    for (auto it = session_.shown.begin(); it != session_.shown.end();) {
        if (inReach.count(*it) != 0) {
            ++it;
            continue;
        }
        const auto [kind, id] = *it;
        left += std::string(left.empty() ? "" : ",") + kKindNames[kind] + ":" + std::to_string(id);
        // No removal is sent for the party member, but it is erased from shown below like the
        // others. So it gets no steps while it is away, and it is sent anew when it comes back
        // into reach.
        const bool partyMember = id == kScriptedPlayerId && session_.inScriptedParty;
        if (kind == kPlayerEntity && !partyMember) answer.replies.push_back({kPlayerRemoved, N(id, 2)});
        it = session_.shown.erase(it);
    }
    std::string came;
    for (const Presence* p : arrived) {
        came += std::string(came.empty() ? "" : ",") + kKindNames[p->kind] + ":" + std::to_string(p->id);
        // Noted as held before the packet is built, since from now on the demo steps may send
        // movements for it.
        session_.shown.insert({p->kind, p->id});
    }
    if (!left.empty() || !came.empty())
        answer.notes.push_back("reach in=" + (came.empty() ? "-" : came) + " out=" + (left.empty() ? "-" : left));
    // The removals were appended above, so the client drops what left before it receives what
    // came.
    if (!arrived.empty()) answer.replies.push_back({kEntitiesInView, EntitiesPayload(arrived)});
}

// The client asks for a player (27/1, its id) or an NPC (28/1, a count of
// one and its map index) that something named and it does not hold; one
// within reach is sent again.
void ServerWorld::AnswerUnknownPlayer(std::string_view payload, WorldAnswer& answer) {
    // A payload of the wrong size becomes the id -1, which SendAgain refuses together with the
    // other cases. So both requests share one place for their checks and notes.
    SendAgain(kPlayerEntity, payload.size() == 2 ? NumberAt(payload, 0, 2) : -1, answer);
}

void ServerWorld::AnswerUnknownNpc(std::string_view payload, WorldAnswer& answer) {
    // The second test is for the separator between the count and the index. A request for more
    // than one NPC at once is not answered.
    const bool one = payload.size() == 3 && NumberAt(payload, 0, 1) == 1 && payload[1] == kSeparator;
    SendAgain(kNpcEntity, one ? NumberAt(payload, 2, 1) : -1, answer);
}

void ServerWorld::SendAgain(int kind, int id, WorldAnswer& answer) {
    const char* what = kind == kPlayerEntity ? "player" : "npc";
    const WorldCharacter* character = EnteredCharacter();
    if (!session_.inGame || session_.warpId != 0 || character == nullptr || id < 0) {
        answer.notes.push_back(std::string("unknown-") + what + " refused: malformed or not in the game");
        return;
    }
    // Only things that are present and in reach of the present cell are sent, so a question about
    // a killed dummy or a player who walked off gets a note and no packet.
    const std::vector<Presence> all = Present(*character, {session_.mapId, session_.at.x, session_.at.y});
    for (const Presence& p : all) {
        if (p.kind != kind || p.id != id || !InReach(p.kind, p.at, session_.at)) continue;
        // The client did not have it, whatever the set says, and has it after this reply. Entering
        // it again does no harm when it is in there already.
        session_.shown.insert({p.kind, p.id});
        answer.notes.push_back(std::string("unknown-") + what + " id=" + std::to_string(id) + " sent again");
        answer.replies.push_back({kEntitiesInView, EntitiesPayload({&p})});
        return;
    }
    answer.notes.push_back(std::string("unknown-") + what + " id=" + std::to_string(id) + " refused: not in reach");
}

void ServerWorld::DemoStep(WorldAnswer& answer) {
    const int k = session_.demoStep;
    // k goes from 0 to kDemoCycle - 1, and demoCycles counts the full rounds for the speeches.
    // Both move on during a warp, although nothing is shown then, so a warp does not stop the
    // clock of the town.
    session_.demoStep = (k + 1) % kDemoCycle;
    if (session_.demoStep == 0) ++session_.demoCycles;
    // While a warp is under way the client has no map to show them on.
    if (session_.warpId != 0) return;
    if (session_.mapId == kEntryMap) {
        DemoTownStep(k, answer);
    } else {
        DemoWoodStep(answer);
    }
    // Runs after the figures have moved, so that those who walked into or out of reach in this
    // very step are sent or taken off at once.
    FollowReach(answer);
}

void ServerWorld::DemoTownStep(int k, WorldAnswer& answer) {
    // A killed dummy stands again, whole.
    if (session_.dummyHp <= 0) {
        // A killed dummy is down until the next demo step. Without running demo steps it would
        // stay down, since nothing else gives it health back.
        session_.dummyHp = kDummyHp;
        answer.notes.push_back("dummy stands again");
        if (InReach(kNpcEntity, kDummyCell, session_.at)) {
            // Entered here because the NPC packet below already brings it. FollowReach, which runs
            // after this step, would otherwise send the dummy a second time.
            session_.shown.insert({kNpcEntity, kDummyIndex});
            answer.replies.push_back({kNpcsInView, N(1, 1) + NpcRecord(kDummyIndex, kDummyNpc, kDummyCell.x,
                                                                       kDummyCell.y, kDummyFacingEntry)});
        }
    }
    // The walker: one cell of its round each step.
    const Cell from = kWalkerRound[session_.walkerAt];
    // The round has four cells, and the index goes back to 0 after the last. The cell before the
    // step is taken first, because the packet needs the direction between the two.
    session_.walkerAt = (session_.walkerAt + 1) % 4;
    const Cell to = kWalkerRound[session_.walkerAt];
    answer.notes.push_back("demo step=" + std::to_string(k) + " walker " + Cells(to));
    // Only those the client holds are moved; the step that takes the walker
    // out of reach is still its own, and the reach that follows the step
    // tells the rest.
    if (Shown(kPlayerEntity, kWalkerId))
        answer.replies.push_back(
            {kPlayerStep, N(kWalkerId, 2) + N(DirectionOf(from, to), 1) + N(to.x, 1) + N(to.y, 1)});

    // The emoter: an emote on even steps, a turn on odd ones.
    if (Shown(kPlayerEntity, kEmoterId)) {
        // k 0, 2 and 4 show the emotes 1, 2 and 3, and the modulo keeps the number within 1 to 14.
        // On odd steps k % 4 can only be 1 or 3, so she looks left and right by turns.
        if (k % 2 == 0) {
            answer.replies.push_back({kPlayerEmote, N(kEmoterId, 2) + N(1 + (k / 2) % 14, 1)});
        } else {
            answer.replies.push_back({kPlayerTurn, N(kEmoterId, 2) + N(k % 4, 1)});
        }
    }

    // The traveller comes into view, and later leaves it.
    if (k == 1 && !session_.travellerInView) {
        // Nothing is sent here. FollowReach sees that he is now among those present, or no longer,
        // and sends his record or his removal.
        session_.travellerInView = true;
    } else if (k == 5 && session_.travellerInView) {
        session_.travellerInView = false;
    }

    // The merchant walks between its two cells on even steps and, in a
    // cycle of speech, calls out its wares at its start; the guard speaks
    // half way. Each takes its next line the next time.
    const bool speaking = session_.demoCycles % kSpeechCycles == 0;
    const int line = session_.demoCycles / kSpeechCycles % 2;
    if (k % 2 == 0) {
        const Cell at = kMerchantCells[session_.merchantAt];
        // 1 - merchantAt switches between the cells 0 and 1. It happens even when the client does
        // not hold the merchant, so he stands in the right place when he comes into reach.
        session_.merchantAt = 1 - session_.merchantAt;
        const Cell next = kMerchantCells[session_.merchantAt];
        // The packet has four sections with separators between them: walks, blows, speech, and the
        // own health and mana. A section with nothing in it is left empty, as the blows and the
        // health are here. DummyHitsBack fills the second and the fourth of the same packet.
        std::string walk = N(kMerchantIndex, 1) + N(next.x, 1) + N(next.y, 1) + N(DirectionOf(at, next), 1);
        std::string speech;
        if (k == 0 && speaking) {
            const std::string words = kMerchantLines[line];
            // The length has one place, so a line must have fewer than 253 bytes. The guard's
            // speech below needs no length, as his packet carries only one.
            speech = N(kMerchantIndex, 1) + N(static_cast<int>(words.size()), 1) + words;
        }
        if (Shown(kNpcEntity, kMerchantIndex))
            answer.replies.push_back({kNpcActions, walk + kSeparator + kSeparator + speech + kSeparator});
    }
    if (k == 4 && speaking && Shown(kNpcEntity, kGuardIndex))
        answer.replies.push_back({kNpcSpeech, N(kGuardIndex, 2) + kGuardLines[line]});
}

void ServerWorld::DemoWoodStep(WorldAnswer& answer) {
    const Cell at = kWolfCells[session_.wolfAt];
    // As with the merchant, the wolf moves whether or not the client holds it, and only the packet
    // is left out. Present reads the same index, so lists and steps always agree on its cell.
    session_.wolfAt = 1 - session_.wolfAt;
    const Cell next = kWolfCells[session_.wolfAt];
    answer.notes.push_back("demo wolf " + Cells(next));
    if (!Shown(kNpcEntity, kWolfIndex)) return;
    answer.replies.push_back({kNpcActions, N(kWolfIndex, 1) + N(next.x, 1) + N(next.y, 1) +
                                               N(DirectionOf(at, next), 1) + kSeparator + kSeparator + kSeparator});
}

// The server does not follow the character's steps: the dummy is within
// reach from the entry cell, in the town, while it stands.
bool ServerWorld::CanFightDummy(WorldAnswer& answer, const char* what) {
    // Attack and CastOnNpc both ask here first, and the word in what tells the log which of them
    // was refused. A refusal sends no packet, so the client keeps the health and mana it shows.
    if (!session_.inGame || session_.mapId != kEntryMap || session_.warpId != 0) {
        answer.notes.push_back(std::string(what) + " refused: not in the town");
        return false;
    }
    if (session_.dummyHp <= 0) {
        answer.notes.push_back(std::string(what) + " refused: the dummy is down");
        return false;
    }
    return true;
}

namespace {
// Multiplies before it divides, or every value below the maximum would give 0: 7 of 30 is 700 /
// 30, which is 23. Negative values count as 0, and a maximum of 0 gives 0 instead of a division by
// zero.
int Percent(int value, int most) { return most <= 0 ? 0 : std::max(0, value) * 100 / most; }
}  // namespace

// Its blow never takes the last point of health: a training dummy does
// not kill.
void ServerWorld::DummyHitsBack(WorldAnswer& answer) {
    // With one point left, hp - 1 is 0 and the blow does no damage. The lower bound of 0 keeps the
    // difference from turning into a gain of health if hp were ever below 1.
    const int damage = std::min(kDummyHitsBack, session_.hp - 1);
    session_.hp -= std::max(0, damage);
    // Built after the damage was taken off, because it ends with the percentage of health that is
    // left. Index, a fixed 1, direction, target, damage in three places and the percentage make 9
    // bytes.
    const std::string blow = N(kDummyIndex, 1) + N(1, 1) + N(kDummyFacingEntry, 1) + N(playerId_, 2) +
                             N(std::max(0, damage), 3) + N(Percent(session_.hp, MaxHp()), 1);
    answer.notes.push_back("dummy hits back damage=" + std::to_string(std::max(0, damage)) +
                           " hp=" + std::to_string(session_.hp));
    answer.replies.push_back({kNpcActions, std::string(1, kSeparator) + blow + kSeparator + kSeparator +
                                               N(session_.hp, 2) + N(session_.mp, 2)});
}

bool ServerWorld::GainExperience(int amount) {
    // Experience is a running total and does not go back to 0 with a new level. The loop leaves
    // level 1 at kExpPerLevel, level 2 at three times that and level 3 at six times. It is a loop
    // because one large gain, such as the captcha's reward, may be worth several levels.
    session_.exp += amount;
    bool levelled = false;
    // Each level wants kExpPerLevel more than the one before it.
    while (session_.exp >= kExpPerLevel * session_.level * (session_.level + 1) / 2) {
        ++session_.level;
        session_.statPoints += kStatPointsPerLevel;
        session_.skillPoints += kSkillPointsPerLevel;
        levelled = true;
    }
    if (levelled) {
        // A new level restores health and mana. A caller that has to report the mana left after a
        // spell must read it before this call, as CastOnNpc does.
        session_.hp = MaxHp();
        session_.mp = MaxMp();
    }
    return levelled;
}

// Level, stat points, skill points and the three maxima, as a kill with a
// new level carries them.
std::string ServerWorld::LevelFields() const {
    // Eleven bytes with the values after the rise, so it may be called only once GainExperience
    // has returned. The attack and the spell both append it to their kill packets.
    return N(session_.level, 1) + N(session_.statPoints, 2) + N(session_.skillPoints, 2) + N(MaxHp(), 2) +
           N(MaxMp(), 2) + N(kStartSp, 2);
}

// Uid, item, cell and amount of the bread a kill leaves.
std::string ServerWorld::DummyDrop() {
    // Each call takes a new uid, so it must be called once for each kill. After 60000 the count
    // starts over just above the ring's uid, which keeps it within two places and away from the
    // ring's number.
    session_.lastDropUid = session_.lastDropUid >= 60000 ? kRingUid + 1 : session_.lastDropUid + 1;
    return N(session_.lastDropUid, 2) + N(kBreadItem, 2) + N(kDummyCell.x, 1) + N(kDummyCell.y, 1) + N(1, 4);
}

// Direction and the attack's time.
void ServerWorld::Attack(std::string_view payload, WorldAnswer& answer) {
    // One byte of direction and three of the attack's time, which is not used.
    if (payload.size() != 4) {
        answer.notes.push_back("attack refused: malformed");
        return;
    }
    const int direction = NumberAt(payload, 0, 1);
    if (!CanFightDummy(answer, "attack")) return;
    // A blow in another direction is only noted. It costs the dummy nothing and draws no blow in
    // return.
    if (direction != kTowardsDummy) {
        answer.notes.push_back("attack direction=" + std::to_string(direction) + " misses");
        return;
    }
    session_.dummyHp -= kAttackDamage;
    // Hit and kill begin with the same 5 bytes: attacker, direction and the dummy's index.
    const std::string head = N(playerId_, 2) + N(direction, 1) + N(kDummyIndex, 2);
    if (session_.dummyHp > 0) {
        answer.notes.push_back("attack dummy damage=" + std::to_string(kAttackDamage) +
                               " hp=" + std::to_string(session_.dummyHp));
        answer.replies.push_back({kNpcHit, head + N(kAttackDamage, 3) + N(Percent(session_.dummyHp, kDummyHp), 2)});
        // Appended after the hit, so the client learns of its own blow first and then of the
        // answer to it. A killed dummy does not strike back.
        DummyHitsBack(answer);
        return;
    }
    // Must come before the packet is put together, which carries the new total of experience and,
    // after a rise, the new level's values.
    const bool levelled = GainExperience(kDummyExp);
    answer.notes.push_back("attack dummy killed exp=" + std::to_string(session_.exp) +
                           " level=" + std::to_string(session_.level));
    std::string p = head + DummyDrop() +
                    N(kAttackDamage, 3) + N(session_.exp, 4);
    // The two kill packets differ only in the level's fields at the end, and the pair tells the
    // client whether to expect them.
    answer.replies.push_back({levelled ? kNpcKilledWithLevel : kNpcKilled, levelled ? p + LevelFields() : p});
}

// Kind 2 (an NPC), the attack's time, spell, the NPC's map index, the time;
// kind 1 names a player instead.
void ServerWorld::CastOnNpc(std::string_view payload, WorldAnswer& answer) {
    // Eleven bytes: kind 1, time 3, spell 2 at offset 4, target 2 at offset 6, time 3. Both kinds
    // share this layout, so the payload is handed on as it is.
    if (payload.size() == 11 && NumberAt(payload, 0, 1) == 1) {
        CastOnPlayer(payload, answer);
        return;
    }
    if (payload.size() != 11 || NumberAt(payload, 0, 1) != 2) {
        answer.notes.push_back("cast refused: malformed or not on an NPC");
        return;
    }
    const int spell = NumberAt(payload, 4, 2);
    const int npc = NumberAt(payload, 6, 2);
    if (!CanFightDummy(answer, "cast")) return;
    if (spell != kFireBoltSpell || npc != kDummyIndex) {
        answer.notes.push_back("cast spell=" + std::to_string(spell) + " npc=" + std::to_string(npc) + " refused");
        return;
    }
    // Mana is tested after the target, so a spell that cannot be cast here costs nothing and is
    // refused for the reason that matters.
    if (session_.mp < kFireBoltMana) {
        answer.notes.push_back("cast spell=" + std::to_string(spell) + " refused: no mana");
        return;
    }
    session_.mp -= kFireBoltMana;
    // A trained fire bolt burns harder.
    const int damage = kSpellDamage + (session_.spellLevels[1] - 1) * 2;
    // Each level above the first adds two points: at level 3 the bolt takes kSpellDamage + 4.
    session_.dummyHp -= damage;
    const std::string head = N(spell, 2) + N(playerId_, 2) + N(kTowardsDummy, 1) + N(kDummyIndex, 2);
    if (session_.dummyHp > 0) {
        answer.notes.push_back("cast spell=" + std::to_string(spell) + " dummy damage=" + std::to_string(damage) +
                               " hp=" + std::to_string(session_.dummyHp));
        answer.replies.push_back(
            {kSpellHit, head + N(damage, 3) + N(Percent(session_.dummyHp, kDummyHp), 2) + N(session_.mp, 2)});
        DummyHitsBack(answer);
        return;
    }
    // Read before the experience is added, because a new level fills the mana up. The packet
    // reports what the spell left.
    const int mpLeft = session_.mp;
    const bool levelled = GainExperience(kDummyExp);
    answer.notes.push_back("cast spell=" + std::to_string(spell) + " dummy killed exp=" + std::to_string(session_.exp) +
                           " level=" + std::to_string(session_.level));
    std::string p = head + DummyDrop() +
                    N(damage, 3) + N(mpLeft, 2) + N(session_.exp, 4);
    answer.replies.push_back({levelled ? kSpellKilledWithLevel : kSpellKilled, levelled ? p + LevelFields() : p});
}

// Only the heal is cast on a player, and only the own character takes it.
void ServerWorld::CastOnPlayer(std::string_view payload, WorldAnswer& answer) {
    const int spell = NumberAt(payload, 4, 2);
    const int target = NumberAt(payload, 6, 2);
    const std::string what = "cast spell=" + std::to_string(spell) + " player=" + std::to_string(target);
    // A heal is possible on either map, as it does not need the dummy, but not during a warp. The
    // comparison with playerId_ makes the own character its only target.
    if (!session_.inGame || session_.warpId != 0 || spell != kHealSpell || target != playerId_) {
        answer.notes.push_back(what + " refused");
        return;
    }
    if (session_.mp < kHealMana) {
        answer.notes.push_back(what + " refused: no mana");
        return;
    }
    session_.mp -= kHealMana;
    // The heal's amount is shown even where less was missing.
    const int heal = kHealAmount + (session_.spellLevels[0] - 1) * 2;
    // Health stops at its maximum. With 3 points missing and a heal worth 10, the character gains
    // 3 while the packet still says 10; the percentage and the health that follow it are the true
    // ones.
    session_.hp = std::min(MaxHp(), session_.hp + heal);
    answer.notes.push_back(what + " heal=" + std::to_string(heal) + " hp=" + std::to_string(session_.hp) +
                           " mp=" + std::to_string(session_.mp));
    answer.replies.push_back({kOwnSpellOnPlayer, N(target, 2) + N(spell, 2) + N(heal, 4) +
                                                     N(Percent(session_.hp, MaxHp()), 1) + N(session_.hp, 2) +
                                                     N(session_.mp, 2)});
}

// Kind 1 spends a stat point on stat 1 to 6; kind 2 a skill point on a
// known spell.
void ServerWorld::Train(std::string_view payload, WorldAnswer& answer) {
    // One byte of kind and two of the statistic or spell.
    if (payload.size() != 3 || !session_.inGame) {
        answer.notes.push_back("train refused: malformed or not in the game");
        return;
    }
    const int kind = NumberAt(payload, 0, 1);
    const int what = NumberAt(payload, 1, 2);
    if (kind == 1) {
        // The bounds also protect the array: what - 1 is the index, so only 1 to 6 may pass.
        if (what < 1 || what > 6 || session_.statPoints <= 0) {
            answer.notes.push_back("train stat=" + std::to_string(what) + " refused");
            return;
        }
        --session_.statPoints;
        ++session_.stats[what - 1];
        answer.notes.push_back("train stat=" + std::to_string(what) + " now=" + std::to_string(session_.stats[what - 1]) +
                               " points=" + std::to_string(session_.statPoints));
        // Takes the six statistics in their stored order, while WelcomePayload swaps the second
        // and the third. The maxima follow because a statistic may have raised them.
        std::string p = N(session_.statPoints, 2);
        for (int stat : session_.stats) p += N(stat, 2);
        p += N(MaxHp(), 2) + N(MaxMp(), 2) + N(kStartSp, 2) + N(kMaxWeight, 2) + PanelValues();
        answer.replies.push_back({kStatSpent, p});
        return;
    }
    // Only the two spells every character starts with can be trained. The learned ones are kept as
    // known or not known and have no level to raise.
    const bool known = what == kHealSpell || what == kFireBoltSpell;
    if (kind != 2 || !known || session_.skillPoints <= 0) {
        answer.notes.push_back("train kind=" + std::to_string(kind) + " skill=" + std::to_string(what) + " refused");
        return;
    }
    --session_.skillPoints;
    // Uses the spell's id less one as the index. It works because slot 0 is the heal and slot 1
    // the fire bolt, so their ids must stay 1 and 2.
    int& level = session_.spellLevels[what - 1];
    ++level;
    answer.notes.push_back("train skill=" + std::to_string(what) + " level=" + std::to_string(level) +
                           " points=" + std::to_string(session_.skillPoints));
    answer.replies.push_back({kSkillLevel, N(session_.skillPoints, 2) + N(what, 2) + N(level, 2)});
}

// Judges by the map the session is on, so mapId has to be set before a cell of that map is tested;
// TakeUpProgress takes care to do so.
bool ServerWorld::Walkable(Cell cell) const {
    const bool town = session_.mapId == kEntryMap;
    // The open door is let through before the tests for walls and blocked cells, either of which
    // might refuse its cell.
    if (town && session_.doorOpen && Same(cell, kTownDoor)) return true;
    // The walls stand on row and column 0 and on the map's size.
    const int size = town ? kTownSize : kWoodSize;
    // On a map of size 20 the cells 1 to 19 can be walked on.
    if (cell.x <= 0 || cell.y <= 0 || cell.x >= size || cell.y >= size) return false;
    if (town) {
        for (Cell blocked : kTownBlocked)
            if (Same(cell, blocked)) return false;
    } else {
        for (Cell blocked : kWoodBlocked)
            if (Same(cell, blocked)) return false;
    }
    return true;
}

// What the client sees is put back to what the server holds: the own
// character where the server last let it stand.
void ServerWorld::SendRefresh(WorldAnswer& answer) {
    const WorldCharacter* character = EnteredCharacter();
    if (character == nullptr) return;
    // NearbyEntities starts the set of held things over along with the list, so client and server
    // agree again after this packet. Walk sends it after each refused step, since the client may
    // have moved its figure already.
    answer.replies.push_back({kRefreshReply, NearbyEntities(*character, {session_.mapId, session_.at.x, session_.at.y})});
}

namespace {

constexpr morvane::net::PacketPair kPlayerSpeech{18, 8};
constexpr morvane::net::PacketPair kWhisper{18, 20};
constexpr morvane::net::PacketPair kTabClosing{18, 3};
constexpr morvane::net::PacketPair kServerNotice{18, 23};
constexpr int kNoSuchPlayer = 1;
// The crier's text is sent once in a session, after the first plain chat in the town.
constexpr std::string_view kCrierNotice = "The town crier calls: the market opens at noon.";

}  // namespace

namespace {

constexpr morvane::net::PacketPair kCaptchaNewAnswer{249, 5};
constexpr morvane::net::PacketPair kCaptchaOpen{249, 13};
constexpr morvane::net::PacketPair kCaptchaSolved{249, 14};
constexpr std::string_view kCaptchaWord = "captcha";
constexpr int kCaptchaReward = 150;
constexpr int kFirstCaptchaId = 41;
// The answers the town asks in turn; letters the client's box takes.
constexpr const char* kCaptchaAnswers[] = {"MAPLE", "TOWER", "BREAD", "RIVER"};

}  // namespace

void ServerWorld::HearPublicChat(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* me = EnteredCharacter();
    if (!session_.inGame || me == nullptr || payload.empty()) {
        answer.notes.push_back("chat refused: not in the game");
        return;
    }
    answer.notes.push_back("chat public '" + std::string(payload) + "'");
    // Stands before the test of the map, so the words work in the wood too. When they were said,
    // the chat is dealt with and nobody answers it.
    if (GiveTownMap(payload, answer)) return;
    if (session_.mapId != kEntryMap) return;
    // Compared in lower case, so "Captcha" works as well. The word takes the place of an answer
    // from the townsfolk.
    if (Lower(payload) == kCaptchaWord) {
        OfferCaptcha(answer);
        return;
    }
    // Maelis stands beside the entry cell and answers whoever speaks, when
    // she is near enough to hear.
    if (Shown(kPlayerEntity, kEmoterId))
        answer.replies.push_back({kPlayerSpeech, N(kEmoterId, 2) + "Well met, " + me->name + "!"});
    // Marked before the notice is sent, so the following chats of the session bring only Maelis's
    // answer.
    if (!session_.crierHeard) {
        session_.crierHeard = true;
        answer.replies.push_back({kServerNotice, std::string(kCrierNotice)});
    }
}

// Id, a three-place reward and the answer: the 10-byte form.
void ServerWorld::OfferCaptcha(WorldAnswer& answer) {
    // The first captcha has the id 41, and 41 % 4 is 1, so it asks for TOWER. Saying the word
    // again while it is open gives 42 and asks for BREAD. Once solved, the id is 0 and the next
    // one starts at 41 again.
    const int id = session_.captchaId == 0 ? kFirstCaptchaId : session_.captchaId + 1;
    session_.captchaId = id;
    session_.captchaAnswer = kCaptchaAnswers[id % std::size(kCaptchaAnswers)];
    answer.notes.push_back("captcha offered id=" + std::to_string(id) + " reward=" + std::to_string(kCaptchaReward) +
                           " answer=" + session_.captchaAnswer);
    answer.replies.push_back({kCaptchaOpen, N(id, 2) + N(kCaptchaReward, 3) + session_.captchaAnswer});
}

// Id and the typed answer.
void ServerWorld::AnswerCaptcha(std::string_view payload, WorldAnswer& answer) {
    if (!session_.inGame || payload.size() < 2) {
        answer.notes.push_back("captcha answer refused: malformed or not in the game");
        return;
    }
    // Two bytes of id, and all that follows is the typed text, which may be empty.
    const int id = NumberAt(payload, 0, 2);
    const std::string typed(payload.substr(2));
    // The text must match exactly, capitals included. An open captcha has an id other than 0, so
    // the first test keeps a request with id 0 from matching when none is open. A wrong answer
    // gets no packet and leaves the captcha open for another try.
    const bool right = session_.captchaId != 0 && id == session_.captchaId && typed == session_.captchaAnswer;
    answer.notes.push_back("captcha id=" + std::to_string(id) + " answer=" + typed + (right ? " right" : " wrong"));
    if (!right) return;
    GainExperience(kCaptchaReward);
    // Closed before the reply, so the same answer sent twice earns the reward once.
    session_.captchaId = 0;
    session_.captchaAnswer.clear();
    answer.replies.push_back({kCaptchaSolved, N(session_.exp, 4)});
}

// Five misses ask for another answer to the same window.
void ServerWorld::ReplaceCaptcha(std::string_view payload, WorldAnswer& answer) {
    if (session_.captchaId == 0 || payload.size() != 2) {
        answer.notes.push_back("captcha renewal refused: none open or malformed");
        return;
    }
    // Looks up where the present answer stands and takes the one after it: TOWER is followed by
    // BREAD, and RIVER by MAPLE again. The id stays, because the client's window is still the same
    // one.
    std::size_t turn = 0;
    while (turn < std::size(kCaptchaAnswers) && session_.captchaAnswer != kCaptchaAnswers[turn]) ++turn;
    session_.captchaAnswer = kCaptchaAnswers[(turn + 1) % std::size(kCaptchaAnswers)];
    answer.notes.push_back("captcha renewed id=" + std::to_string(session_.captchaId) +
                           " answer=" + session_.captchaAnswer);
    answer.replies.push_back({kCaptchaNewAnswer, N(session_.captchaId, 2) + session_.captchaAnswer});
}

// The name in lower case, byte 255, the text.
void ServerWorld::HearWhisper(std::string_view payload, WorldAnswer& answer) {
    // Only the first separator counts. One inside the text stays part of it and is sent back with
    // the rest.
    const std::size_t cut = payload.find(kSeparator);
    if (!session_.inGame || cut == std::string_view::npos) {
        answer.notes.push_back("whisper refused: malformed or not in the game");
        return;
    }
    const std::string to = Lower(payload.substr(0, cut));
    const std::string_view text = payload.substr(cut + 1);
    answer.notes.push_back("chat whisper to=" + to + " '" + std::string(text) + "'");
    // These three answer wherever they are, on either map and out of view, since a whisper needs
    // no reach. Any other name, the scripted player's included, counts as not found.
    for (const WorldCharacter* who : {&kWalker, &kEmoter, &kTraveller}) {
        if (Lower(who->name) != to) continue;
        answer.replies.push_back({kWhisper, who->name + kSeparator + "I hear you: " + std::string(text)});
        return;
    }
    // The name is sent back in lower case, as it was compared, so that the client can tell which
    // of its tabs is meant.
    answer.replies.push_back({kTabClosing, N(kNoSuchPlayer, 2) + to});
}

void ServerWorld::Refresh(std::string_view, WorldAnswer& answer) {
    if (!session_.inGame || session_.warpId != 0) {
        answer.notes.push_back("refresh refused: not in the game");
        return;
    }
    // A refresh changes nothing in the world. It is refused during a warp, because the list would
    // describe the map that is being left.
    answer.notes.push_back("refresh " + Cells(session_.at));
    SendRefresh(answer);
}

// Direction, the client's action time, then the cell stepped onto.
void ServerWorld::Walk(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 6) {
        answer.notes.push_back("walk refused: malformed");
        return;
    }
    if (!session_.inGame || session_.warpId != 0) {
        answer.notes.push_back("walk refused: not in the game");
        return;
    }
    const int direction = NumberAt(payload, 0, 1);
    // One byte of direction and three of the action time come first, so the cell stands at 4 and
    // 5. The time is not used.
    const Cell to{NumberAt(payload, 4, 1), NumberAt(payload, 5, 1)};
    const std::string asked = "dir=" + std::to_string(direction) + " " + Cells(to);
    // The server keeps its own position and lets the client only name the next cell. Standing at
    // (10, 10), a step with direction 0 must name (10, 11). If the two have drifted apart, the
    // refresh puts the client back where the server holds it.
    if (direction > 3 || !Same(to, StepFrom(session_.at, direction))) {
        answer.notes.push_back("walk refused " + asked + ": not a step from " + Cells(session_.at));
        SendRefresh(answer);
        return;
    }
    if (!Walkable(to)) {
        answer.notes.push_back("walk refused " + asked + ": blocked");
        SendRefresh(answer);
        return;
    }
    // Old cell and time of the step are noted before the position changes. FollowReach measures
    // from both cells while the client's view is still scrolling.
    session_.cameFrom = session_.at;
    session_.steppedAtMs = nowMs_;
    session_.at = to;
    answer.notes.push_back("walk " + asked);
    // The map changes only in FinishWarp, so at most one of the two tests can be true for a step.
    if (session_.mapId == kEntryMap && Same(to, kTownWarpCell)) StartWarp(answer, {kWarpMap, kWarpX, kWarpY});
    if (session_.mapId == kWarpMap && Same(to, kWoodWarpCell)) StartWarp(answer, {kEntryMap, kEntryX, kEntryY});
    // Does nothing when the step has just started a warp. If the warp could not be sent for want
    // of a map file, it brings the surroundings up to date as after any other step. An accepted
    // step has no reply of its own.
    FollowReach(answer);
}

// The door's cell; only the town's door, and only from beside it.
void ServerWorld::OpenDoor(std::string_view payload, WorldAnswer& answer) {
    const Cell door{NumberAt(payload, 0, 1), NumberAt(payload, 1, 1)};
    // The sum of both differences, so 1 means straight beside it and a diagonal neighbour is too
    // far. Distance 0 is allowed, for a character that stands in the doorway.
    const int distance = std::abs(door.x - session_.at.x) + std::abs(door.y - session_.at.y);
    if (payload.size() != 2 || !session_.inGame || session_.warpId != 0 || session_.mapId != kEntryMap ||
        !Same(door, kTownDoor) || distance > 1) {
        answer.notes.push_back("door refused " + Cells(door));
        return;
    }
    // Stays open for the rest of the session, and Walkable lets the door's cell through from now
    // on. Opening it again is answered in the same way.
    session_.doorOpen = true;
    answer.notes.push_back("door " + Cells(door));
    answer.replies.push_back({kDoorOpened, N(door.x, 1) + N(door.y, 1)});
}

// The ground item's uid; it goes to the inventory and leaves the ground.
void ServerWorld::PickUp(std::string_view payload, WorldAnswer& answer) {
    const int uid = NumberAt(payload, 0, 2);
    // Things the character dropped are looked up first. A true result means that the uid belonged
    // to one of them and the answer is complete, even if it was a refusal.
    if (PickUpDropped(uid, answer)) return;
    // The world's own ground items: where each lies, and whether it still does.
    struct Lying {
        int uid, item, amount, mapId;
        Cell cell;
        bool* taken;
    };
    // Each row points to the flag that says whether the thing is gone, so one piece of code can
    // serve all three. The table is built on each call, as the flags live in the session.
    const Lying lying[] = {
        {kBreadUid, kBreadItem, kBreadAmount, kEntryMap, kBreadCell, &session_.breadTaken},
        {kGoldUid, kGoldItem, kGoldAmount, kEntryMap, kGoldCell, &session_.goldTaken},
        {kRingUid, kRingItem, 1, kWarpMap, kRingCell, &session_.ringTaken},
    };
    const Lying* found = nullptr;
    for (const Lying& l : lying)
        if (l.uid == uid && !*l.taken) found = &l;
    // The larger of the two differences, so a diagonal neighbour is 1 away, unlike at the door.
    // With nothing found it is 0, and the null test below refuses the request.
    const int reach = found != nullptr ? std::max(std::abs(found->cell.x - session_.at.x),
                                                  std::abs(found->cell.y - session_.at.y))
                                       : 0;
    // The null test must come before the map's, which reads through the pointer.
    if (payload.size() != 2 || !session_.inGame || session_.warpId != 0 || found == nullptr ||
        session_.mapId != found->mapId || reach > kPickupReach) {
        answer.notes.push_back("pickup refused uid=" + std::to_string(uid));
        return;
    }
    *found->taken = true;
    const int amount = found->amount;
    const int item = found->item;
    // The entry is made with 0 if the character had none. The weight has to be counted after this
    // line, as it goes into the reply.
    session_.carried[item] += amount;
    // Gold weighs nothing; each bread one.
    const int weight = CarriedWeight();
    answer.notes.push_back("pickup uid=" + std::to_string(uid) + " item=" + std::to_string(item) +
                           " amount=" + std::to_string(amount));
    answer.replies.push_back({kPickedUp, N(uid, 2) + N(item, 2) + N(amount, 3) + N(weight, 1) + N(kMaxWeight, 1)});
}

// Long enough to scroll the news panel, so that its down arrow blinks, with
// one item wider than the panel, so that it wraps.
std::vector<std::string> ServerWorld::NewsItems() {
    return {"Demo world news",
            "A wood lies north of the town.",
            "The training dummy east of the entry takes any blow without complaint; strike it as often as you "
            "like, and watch your experience grow while it stands.",
            "The merchant walks the square and tells of his wares.",
            "Help on walking, fighting and chat is one click away on the settings panel.",
            "",
            "",
            ""};
}

// What the character carries, as the world entry lists it: item and amount.
std::string ServerWorld::InventoryRecords() const {
    // Entries with an amount of 0 stay in the map after things are used up or sold, and they are
    // left out here. Gold is the exception and is listed even at 0.
    std::string p;
    for (const auto& [item, amount] : session_.carried)
        if (amount > 0 || item == kGoldItem) p += N(item, 2) + N(amount, 4);
    return p;
}

int ServerWorld::CarriedWeight() const {
    // Summed in a wide type, because an amount times a weight could pass the range of an int
    // before the limit is applied. Three loaves and a wooden sword make 3 * 1 + 2, which is 5.
    // Worn things do not count, since putting them on takes them out of the pack.
    long long sum = 0;
    for (const auto& [item, amount] : session_.carried)
        for (const auto& [id, weight] : kItemWeights)
            if (id == item && amount > 0) sum += static_cast<long long>(weight) * amount;
    // One byte carries it, and the client counts no further either.
    return static_cast<int>(std::min<long long>(sum, 250));
}

// Looks at the amount and not just for an entry, as one with 0 remains after the ring was dropped.
bool ServerWorld::CarriesRing() const {
    const auto ring = session_.carried.find(kRingItem);
    return ring != session_.carried.end() && ring->second > 0;
}

// Only the potions have a use here: the healing potion heals and the mana
// potion gives back mana, each up to the most.
void ServerWorld::UseItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    auto held = session_.carried.find(item);
    // Everything that is not one of the two potions is refused before anything is taken from the
    // pack.
    const bool potion = item == kHealingPotion || item == kManaPotion;
    if (payload.size() != 2 || !session_.inGame || !potion || held == session_.carried.end() || held->second <= 0) {
        answer.notes.push_back("use refused item=" + std::to_string(item));
        return;
    }
    // The potion is used up even when health or mana was full already. The entry stays with what
    // is left, and that number, possibly 0, goes into the reply.
    --held->second;
    if (item == kHealingPotion) {
        session_.hp = std::min(MaxHp(), session_.hp + kPotionHeals);
    } else {
        session_.mp = std::min(MaxMp(), session_.mp + kPotionMana);
    }
    const int weight = CarriedWeight();
    answer.notes.push_back("use item=" + std::to_string(item) + " hp=" + std::to_string(session_.hp) +
                           " mp=" + std::to_string(session_.mp));
    answer.replies.push_back({{14, 3}, N(3, 1) + N(item, 2) + N(held->second, 4) + N(weight, 1) + N(kMaxWeight, 1) +
                                           N(0, 4) + N(session_.hp, 2) + N(session_.mp, 2)});
}

// Item, amount, then the cell or two bytes 255 for the character's own.
// Dropped things lie on the town's ground until picked up again.
void ServerWorld::DropItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    const int amount = NumberAt(payload, 2, 3);
    const bool ownCell = payload.size() == 7 && payload[5] == kSeparator && payload[6] == kSeparator;
    // Two separators stand for the character's own cell. Read as numbers they would give a cell of
    // 254, far out of reach.
    const Cell cell = ownCell ? session_.at : Cell{NumberAt(payload, 5, 1), NumberAt(payload, 6, 1)};
    const int reach = std::max(std::abs(cell.x - session_.at.x), std::abs(cell.y - session_.at.y));
    auto held = session_.carried.find(item);
    if (payload.size() != 7 || !session_.inGame || session_.warpId != 0 || session_.mapId != kEntryMap ||
        held == session_.carried.end() || amount <= 0 || amount > held->second || reach > kPickupReach) {
        answer.notes.push_back("drop refused item=" + std::to_string(item));
        return;
    }
    // Taken from the pack first, then laid on the ground under a new uid. An amount of 0 or below
    // was refused above, so dropping cannot add to the pack.
    held->second -= amount;
    session_.lastDroppedUid = session_.lastDroppedUid >= 60000 ? kFirstDroppedUid : session_.lastDroppedUid + 1;
    // Present lists these for every later refresh or entry into reach, and PickUpDropped takes
    // them out again.
    session_.dropped.push_back({session_.lastDroppedUid, item, amount, cell});
    session_.shown.insert({kItemEntity, session_.lastDroppedUid});  // the reply lays it down
    const int weight = CarriedWeight();
    answer.notes.push_back("drop item=" + std::to_string(item) + " amount=" + std::to_string(amount) +
                           " uid=" + std::to_string(session_.lastDroppedUid) + " " + Cells(cell));
    answer.replies.push_back({{14, 24}, N(item, 2) + N(amount, 3) + N(held->second, 4) +
                                            N(session_.lastDroppedUid, 2) + N(cell.x, 1) + N(cell.y, 1) +
                                            N(weight, 1) + N(kMaxWeight, 1)});
}

void ServerWorld::OpenShop(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kMerchantIndex) {
        answer.notes.push_back("shop refused");
        return;
    }
    // Nine bytes for each offer: item 2, buying price 3, selling price 3 and the largest amount
    // for one purchase 1. They are sent in a section of their own, with the recipes behind a
    // separator.
    std::string offers;
    for (const ShopOffer& o : kShopOffers)
        offers += N(o.item, 2) + N(o.buyPrice, 3) + N(o.sellPrice, 3) + N(o.limit, 1);
    answer.notes.push_back("shop open dialog=" + std::to_string(kShopDialog));
    answer.replies.push_back({{13, 13}, N(kShopDialog, 2) + "Merchant" + kSeparator + offers + kSeparator +
                                            RecipeRecords() + kSeparator + kSeparator});
}

// Recipes with one-byte amounts, 14 bytes each.
std::string ServerWorld::RecipeRecords() {
    std::string records;
    for (const CraftRecipe& r : kCraftRecipes) {
        // Every recipe sends all its parts, the unused ones too, because the records have no
        // separators and are told apart only by their length.
        records += N(r.item, 2);
        for (const auto& part : r.parts) records += N(part[0], 2) + N(part[1], 1);
    }
    return records;
}

void ServerWorld::CraftItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    const int dialog = NumberAt(payload, 2, 4);
    const CraftRecipe* recipe = nullptr;
    for (const CraftRecipe& r : kCraftRecipes)
        if (r.item == item) recipe = &r;
    // All parts are looked at before any is taken, so a recipe that lacks its last part leaves the
    // pack untouched. The loop ends at the first part that is missing, and without a recipe it
    // does not start.
    bool held = recipe != nullptr;
    for (int k = 0; held && k < 4; ++k) {
        const auto found = session_.carried.find(recipe->parts[k][0]);
        if (recipe->parts[k][0] > 0 &&
            (found == session_.carried.end() || found->second < recipe->parts[k][1]))
            held = false;
    }
    if (payload.size() != 6 || !session_.inGame || dialog != kShopDialog || !held) {
        answer.notes.push_back("craft refused item=" + std::to_string(item));
        return;
    }
    std::string parts;
    for (const auto& part : recipe->parts) {
        if (part[0] <= 0) continue;
        // A reference into the pack, so the amount sent for each part is what is left after it was
        // taken.
        int& amount = session_.carried[part[0]];
        amount -= part[1];
        parts += N(part[0], 2) + N(amount, 4);
    }
    // The made thing is added after its parts are gone and before the weight is counted for the
    // reply, which therefore takes in both changes.
    session_.carried[item] += 1;
    answer.notes.push_back("craft item=" + std::to_string(item) + " dialog=" + std::to_string(dialog));
    answer.replies.push_back({{13, 6}, N(item, 2) + N(CarriedWeight(), 1) + N(kMaxWeight, 1) + parts});
}

void ServerWorld::OpenBoard(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kTownBoard) {
        answer.notes.push_back("board refused");
        return;
    }
    // Id, author and subject only. The text of a post is fetched one at a time through
    // SendBoardBody, which keeps this packet short.
    std::string posts;
    for (const BoardPost& p : boardPosts_)
        posts += N(p.id, 2) + kSeparator + p.author + kSeparator + p.subject + kSeparator;
    answer.notes.push_back("board open board=" + std::to_string(kTownBoard) +
                           " posts=" + std::to_string(boardPosts_.size()));
    answer.replies.push_back(
        {{43, 13}, N(kTownBoard, 1) + N(static_cast<int>(boardPosts_.size()), 1) + posts});
}

void ServerWorld::SendBoardBody(std::string_view payload, WorldAnswer& answer) {
    // A payload of the wrong size gives -1, which no post has as its id, so the loop finds nothing
    // and the refusal below serves all cases.
    const int post = payload.size() == 4 ? NumberAt(payload, 2, 2) : -1;
    for (const BoardPost& p : boardPosts_) {
        if (p.id != post || NumberAt(payload, 0, 2) != kTownBoard || !session_.inGame) continue;
        answer.notes.push_back("board read post=" + std::to_string(post));
        answer.replies.push_back({{43, 8}, N(p.id, 2) + p.body});
        return;
    }
    answer.notes.push_back("board read refused");
}

// The request is board (2), byte 255, subject, byte 255, body, byte 255.
void ServerWorld::TakeBoardPost(std::string_view payload, WorldAnswer& answer) {
    std::vector<std::string_view> texts;
    // The cut at 3 skips the board and the first separator. It is made only for a longer payload,
    // since cutting behind the end would throw; a shorter one leaves texts empty and is refused.
    if (payload.size() > 3) texts = Texts(payload.substr(3));
    if (!session_.inGame || payload.size() < 3 || NumberAt(payload, 0, 2) != kTownBoard ||
        payload[2] != kSeparator || texts.size() < 2 || texts[0].empty() || texts[1].empty()) {
        answer.notes.push_back("board post refused");
        return;
    }
    // The post gets the next number and stays on the board after the session. No packet answers
    // it: the client sees it when it opens the board again.
    boardPosts_.push_back({++lastBoardPost_, "you", std::string(texts[0]), std::string(texts[1])});
    answer.notes.push_back("board post board=" + std::to_string(kTownBoard) + " subject=" + std::string(texts[0]) +
                           " body=" + std::string(texts[1]));
}

// Null means that the merchant does not deal in the item. Buying and selling share the offer, so
// each must also look at its own price.
const ServerWorld::ShopOffer* ServerWorld::FindOffer(int item) {
    for (const ShopOffer& o : kShopOffers) {
        if (o.item == item) return &o;
    }
    return nullptr;
}

void ServerWorld::BuyItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    const int amount = NumberAt(payload, 2, 4);
    const int dialog = NumberAt(payload, 6, 4);
    const ShopOffer* offer = FindOffer(item);
    // Item 1 is gold, and the brackets make an entry of 0 if there is none. The reference has to
    // survive the addition of another item below, which a std::map grants.
    int& gold = session_.carried[1];
    // The limit on the amount stands before the price is worked out, so the product stays small
    // however large a number was sent. A buying price of 0 marks something the merchant does not
    // sell.
    if (payload.size() != 10 || !session_.inGame || dialog != kShopDialog || offer == nullptr || offer->buyPrice <= 0 ||
        amount <= 0 || amount > offer->limit || gold < amount * offer->buyPrice) {
        answer.notes.push_back("buy refused item=" + std::to_string(item));
        return;
    }
    gold -= amount * offer->buyPrice;
    session_.carried[item] += amount;
    const int weight = CarriedWeight();
    answer.notes.push_back("buy item=" + std::to_string(item) + " amount=" + std::to_string(amount) +
                           " gold=" + std::to_string(gold));
    answer.replies.push_back({{13, 11}, N(gold, 4) + N(item, 2) + N(amount, 4) + N(weight, 1) + N(kMaxWeight, 1)});
}

void ServerWorld::SellItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    const int amount = NumberAt(payload, 2, 4);
    const int dialog = NumberAt(payload, 6, 4);
    const ShopOffer* offer = FindOffer(item);
    auto held = session_.carried.find(item);
    // Selling needs no limit beyond what is carried. A selling price of 0 marks something the
    // merchant does not take.
    if (payload.size() != 10 || !session_.inGame || dialog != kShopDialog || offer == nullptr ||
        offer->sellPrice <= 0 || held == session_.carried.end() || amount <= 0 || amount > held->second) {
        answer.notes.push_back("sell refused item=" + std::to_string(item));
        return;
    }
    held->second -= amount;
    int& gold = session_.carried[1];
    gold += amount * offer->sellPrice;
    const int weight = CarriedWeight();
    answer.notes.push_back("sell item=" + std::to_string(item) + " amount=" + std::to_string(amount) +
                           " gold=" + std::to_string(gold));
    // The order differs from the reply to a purchase: here the amount left comes first and the
    // gold third, there the gold comes first and the amount bought third.
    answer.replies.push_back(
        {{13, 12}, N(held->second, 4) + N(item, 2) + N(gold, 4) + N(weight, 1) + N(kMaxWeight, 1)});
}

void ServerWorld::OpenBank(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kBankerIndex) {
        answer.notes.push_back("bank refused");
        return;
    }
    answer.notes.push_back("bank open dialog=" + std::to_string(kBankDialog));
    // The balance belongs to the character and is kept with its progress, so it is the same at the
    // next entry.
    answer.replies.push_back({{36, 13}, N(session_.bankGold, 4) + N(kBankDialog, 3) + N(0, 1)});
}

void ServerWorld::OpenInn(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kInnkeeperIndex) {
        answer.notes.push_back("inn refused");
        return;
    }
    answer.notes.push_back("inn open dialog=" + std::to_string(kInnDialog));
    // The dialog id goes out in three places and comes back in two. Padding ends a number, so both
    // read alike as long as the id stays below 64009.
    const std::string block = N(kInnDialog, 3) + N(0, 1) + N(kInnSession, 2);
    answer.replies.push_back({{49, 13}, block + "\xFF" + "Who founded the town?" + "\xFF" +
                                            "What is the river called?" + "\xFF" + "Who keeps the law?"});
}

// Both sleep requests carry the inn's session and its dialog.
static bool IsInnRequest(std::string_view payload, int session, int dialog) {
    // Holds four bytes: the inn's session first, then the dialog.
    return payload.size() == 4 && NumberAt(payload, 0, 2) == session && NumberAt(payload, 2, 2) == dialog;
}

void ServerWorld::PriceInnNight(std::string_view payload, WorldAnswer& answer) {
    if (!session_.inGame || !IsInnRequest(payload, kInnSession, kInnDialog)) {
        answer.notes.push_back("inn price refused");
        return;
    }
    // Only tells the price. Nothing is reserved, and SleepAtInn tests the gold when it takes it.
    answer.notes.push_back("inn price=" + std::to_string(kInnNightPrice));
    answer.replies.push_back({{49, 1}, N(kInnNightPrice, 4)});
}

void ServerWorld::SleepAtInn(std::string_view payload, WorldAnswer& answer) {
    int& gold = session_.carried[1];
    if (!session_.inGame || !IsInnRequest(payload, kInnSession, kInnDialog) || gold < kInnNightPrice) {
        answer.notes.push_back("inn sleep refused gold=" + std::to_string(gold));
        return;
    }
    gold -= kInnNightPrice;
    // The reply carries only the gold that is left. Health and mana are set on the server here,
    // and packets sent later report the new values.
    session_.hp = MaxHp();
    session_.mp = MaxMp();
    answer.notes.push_back("inn sleep price=" + std::to_string(kInnNightPrice) + " gold=" + std::to_string(gold) +
                           " hp=" + std::to_string(session_.hp));
    answer.replies.push_back({{49, 2}, N(gold, 4)});
}

void ServerWorld::AnswerCitizenship(std::string_view payload, WorldAnswer& answer) {
    // Session, dialog and three answers apart; the town takes any three.
    const std::size_t parts = static_cast<std::size_t>(std::count(payload.begin(), payload.end(), '\xFF')) + 1;
    // Session, dialog and three answers make five parts, so exactly four separators must be there.
    // With any other count all three answers are reported as wrong.
    const int wrong = parts == 5 ? 0 : 3;
    answer.notes.push_back("inn citizenship wrong=" + std::to_string(wrong));
    answer.replies.push_back({{49, 3}, N(wrong, 1)});
}

void ServerWorld::GiveUpCitizenship(std::string_view payload, WorldAnswer& answer) {
    // The dialog id alone decides. The result 1 stands for given up, 0 for refused.
    const int result = payload.size() == 2 && NumberAt(payload, 0, 2) == kInnDialog ? 1 : 0;
    answer.notes.push_back("inn citizenship given up=" + std::to_string(result));
    answer.replies.push_back({{49, 4}, N(result, 1)});
}

void ServerWorld::OpenLawOffice(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kLawClerkIndex) {
        answer.notes.push_back("law office refused");
        return;
    }
    answer.notes.push_back("law office open dialog=" + std::to_string(kLawDialog));
    answer.replies.push_back({{47, 13}, N(kLawDialog, 3)});
}

void ServerWorld::LawOfficeRequest(std::string_view payload, WorldAnswer& answer) {
    // The option, the office's dialog, then the name after a separator.
    const std::size_t cut = payload.find('\xFF');
    // The option is byte 0, the dialog bytes 1 to 4, and the first separator must be byte 5. A
    // dialog field that contained a separator would move it forward and be refused.
    if (payload.size() < 6 || cut != 5 || NumberAt(payload, 1, 4) != kLawDialog) {
        answer.notes.push_back("law office request refused");
        return;
    }
    const int option = NumberAt(payload, 0, 1);
    answer.notes.push_back("law office request option=" + std::to_string(option) +
                           " name=" + std::string(payload.substr(cut + 1)));
    // The clerk has no record of the name.
    answer.replies.push_back({{47, 3}, N(option == 1 ? 1 : 2, 2)});
}

void ServerWorld::BankDeposit(std::string_view payload, WorldAnswer& answer) {
    const int amount = NumberAt(payload, 0, 4);
    int& gold = session_.carried[1];
    // Gold is only moved from the pack to the balance, so the sum of both stays the same. The
    // amount must be above 0, or a negative one would draw from the bank.
    if (payload.size() != 7 || !session_.inGame || NumberAt(payload, 4, 3) != kBankDialog || amount <= 0 ||
        amount > gold) {
        answer.notes.push_back("bank deposit refused amount=" + std::to_string(amount));
        return;
    }
    gold -= amount;
    session_.bankGold += amount;
    answer.notes.push_back("bank deposit amount=" + std::to_string(amount) + " gold=" + std::to_string(gold) +
                           " bank=" + std::to_string(session_.bankGold));
    answer.replies.push_back({{36, 3}, N(gold, 4) + N(session_.bankGold, 4)});
}

void ServerWorld::OpenJukebox(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || session_.mapId != kEntryMap ||
        NumberAt(payload, 0, 1) != kJukeboxCell.x || NumberAt(payload, 1, 1) != kJukeboxCell.y) {
        answer.notes.push_back("jukebox refused");
        return;
    }
    // While a song plays the window names who asked for it.
    const bool playing = nowMs_ < session_.songEndsAtMs;
    // Nobody but the own character can ask for a song here, so while one plays its name is the
    // right one. Otherwise the text is empty.
    const WorldCharacter* character = EnteredCharacter();
    const std::string requester = playing && character != nullptr ? character->name : std::string();
    answer.notes.push_back("jukebox open id=" + std::to_string(kJukeboxId) + " playing=" + (playing ? "1" : "0"));
    answer.replies.push_back({{21, 13}, N(kJukeboxId, 2) + requester});
}

void ServerWorld::RequestSong(std::string_view payload, WorldAnswer& answer) {
    const int song = NumberAt(payload, 2, 2);
    int& gold = session_.carried[1];
    // The lower bound is needed because a zero byte in the field reads as the digit -1. Songs are
    // counted from 0 in the request.
    if (payload.size() != 4 || !session_.inGame || song < 0 || song >= kJukeboxSongs) {
        answer.notes.push_back("jukebox request refused song=" + std::to_string(song));
        return;
    }
    // A busy jukebox is the one refusal that gets a packet; the others are only noted. It is
    // tested before the gold, so the price is not asked while a song plays.
    if (nowMs_ < session_.songEndsAtMs) {
        answer.notes.push_back("jukebox request busy song=" + std::to_string(song));
        answer.replies.push_back({{21, 3}, ""});
        return;
    }
    if (gold < kJukeboxPrice) {
        answer.notes.push_back("jukebox request refused song=" + std::to_string(song) +
                               " gold=" + std::to_string(gold));
        return;
    }
    gold -= kJukeboxPrice;
    // Measured from the last tick, like all times here. OpenJukebox compares with the same value
    // to tell whether a song still plays.
    session_.songEndsAtMs = nowMs_ + kJukeboxSongMs;
    answer.notes.push_back("jukebox request song=" + std::to_string(song) + " gold=" + std::to_string(gold));
    // Two packets: the gold that is left, then the song itself. Song 0 of the request is sent as
    // 1.
    answer.replies.push_back({{21, 5}, N(gold, 4)});
    // The song files are counted from 1.
    answer.replies.push_back({{21, 10}, N(song + 1, 2)});
}

void ServerWorld::HearInstrument(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame) {
        answer.notes.push_back("instrument note refused");
        return;
    }
    // An instrument's notes are only written to the log. Nobody in the town answers them.
    answer.notes.push_back("instrument=" + std::to_string(NumberAt(payload, 0, 1)) +
                           " note=" + std::to_string(NumberAt(payload, 1, 1)));
}

void ServerWorld::BankWithdraw(std::string_view payload, WorldAnswer& answer) {
    const int amount = NumberAt(payload, 0, 4);
    int& gold = session_.carried[1];
    if (payload.size() != 7 || !session_.inGame || NumberAt(payload, 4, 3) != kBankDialog || amount <= 0 ||
        amount > session_.bankGold) {
        answer.notes.push_back("bank withdraw refused amount=" + std::to_string(amount));
        return;
    }
    // The mirror of BankDeposit with the same reply, except that the balance and not the gold sets
    // the limit.
    session_.bankGold -= amount;
    gold += amount;
    answer.notes.push_back("bank withdraw amount=" + std::to_string(amount) + " gold=" + std::to_string(gold) +
                           " bank=" + std::to_string(session_.bankGold));
    answer.replies.push_back({{36, 3}, N(gold, 4) + N(session_.bankGold, 4)});
}

namespace {

// A chest's or locker's contents as the client lists them: item and amount.
std::string StoreRecords(const std::map<int, int>& store) {
    // Five bytes for each kind of thing, with the amount in three places, while the pack's own
    // list uses four. The two formats cannot be exchanged.
    std::string p;
    for (const auto& [item, amount] : store)
        if (amount > 0) p += N(item, 2) + N(amount, 3);
    return p;
}

std::string Amounts(int item, int amount) {
    return "item=" + std::to_string(item) + " amount=" + std::to_string(amount);
}

}  // namespace

// A request of the chest or locker at `store`, of `size` bytes beginning
// with the cell, from a character standing next to it.
bool ServerWorld::BesideStore(std::string_view payload, std::size_t size, Cell store) const {
    if (payload.size() != size || !session_.inGame || session_.warpId != 0 || session_.mapId != kEntryMap) return false;
    const Cell asked{NumberAt(payload, 0, 1), NumberAt(payload, 1, 1)};
    // Exactly 1 is asked for, so a diagonal neighbour with 2 is refused, and so is the store's own
    // cell. The cell in the request must be the store's too, so a request meant for the locker
    // cannot open the chest.
    const int distance = std::abs(store.x - session_.at.x) + std::abs(store.y - session_.at.y);
    return Same(asked, store) && distance == 1;
}

void ServerWorld::OpenChest(std::string_view payload, WorldAnswer& answer) {
    if (!BesideStore(payload, 2, kOpenChestCell)) {
        answer.notes.push_back("chest refused");
        return;
    }
    answer.notes.push_back("chest open " + Cells(kOpenChestCell));
    answer.replies.push_back({{33, 13}, N(kOpenChestCell.x, 1) + N(kOpenChestCell.y, 1) + StoreRecords(session_.chest)});
}

void ServerWorld::PutInChest(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 2, 2), amount = NumberAt(payload, 4, 3);
    auto held = session_.carried.find(item);
    // Gold cannot be stored here. The amount has to be above 0 and no more than is carried, so
    // that the sum of pack and chest stays the same.
    if (!BesideStore(payload, 7, kOpenChestCell) || item == kGoldItem || held == session_.carried.end() ||
        amount <= 0 || amount > held->second) {
        answer.notes.push_back("chest put refused " + Amounts(item, amount));
        return;
    }
    held->second -= amount;
    session_.chest[item] += amount;
    answer.notes.push_back("chest put " + Amounts(item, amount) + " held=" + std::to_string(held->second));
    // The reply repeats the whole contents after the change, so the client need not work anything
    // out for the chest, only for its pack.
    answer.replies.push_back({{33, 3}, N(item, 2) + N(held->second, 4) + N(CarriedWeight(), 1) + N(kMaxWeight, 1) +
                                           StoreRecords(session_.chest)});
}

void ServerWorld::TakeFromChest(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 2, 2);
    auto kept = session_.chest.find(item);
    if (!BesideStore(payload, 4, kOpenChestCell) || kept == session_.chest.end() || kept->second <= 0) {
        answer.notes.push_back("chest take refused item=" + std::to_string(item));
        return;
    }
    // The whole pile is taken, as the request names no amount. It is copied first, because erasing
    // the entry makes the iterator useless.
    const int amount = kept->second;
    session_.chest.erase(kept);
    // Adds to the pack and keeps the new total for the log in one go.
    const int held = session_.carried[item] += amount;
    answer.notes.push_back("chest take " + Amounts(item, amount) + " held=" + std::to_string(held));
    answer.replies.push_back({{33, 27}, N(item, 2) + N(amount, 3) + N(CarriedWeight(), 1) + N(kMaxWeight, 1) +
                                            StoreRecords(session_.chest)});
}

void ServerWorld::OpenLocker(std::string_view payload, WorldAnswer& answer) {
    if (!BesideStore(payload, 2, kLockerCell)) {
        answer.notes.push_back("locker refused");
        return;
    }
    answer.notes.push_back("locker open " + Cells(kLockerCell));
    answer.replies.push_back({{37, 13}, N(kLockerCell.x, 1) + N(kLockerCell.y, 1) + StoreRecords(session_.locker)});
}

// Goes step by step like PutInChest, with the locker's cell, contents and pair. A rule that
// changes for one of them has to be changed in both.
void ServerWorld::PutInLocker(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 2, 2), amount = NumberAt(payload, 4, 3);
    auto held = session_.carried.find(item);
    if (!BesideStore(payload, 7, kLockerCell) || item == kGoldItem || held == session_.carried.end() || amount <= 0 ||
        amount > held->second) {
        answer.notes.push_back("locker put refused " + Amounts(item, amount));
        return;
    }
    held->second -= amount;
    session_.locker[item] += amount;
    answer.notes.push_back("locker put " + Amounts(item, amount) + " held=" + std::to_string(held->second));
    answer.replies.push_back({{37, 3}, N(item, 2) + N(held->second, 4) + N(CarriedWeight(), 1) + N(kMaxWeight, 1) +
                                           StoreRecords(session_.locker)});
}

void ServerWorld::TakeFromLocker(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 2, 2);
    auto kept = session_.locker.find(item);
    if (!BesideStore(payload, 4, kLockerCell) || kept == session_.locker.end() || kept->second <= 0) {
        answer.notes.push_back("locker take refused item=" + std::to_string(item));
        return;
    }
    const int amount = kept->second;
    // As in the chest, the entry is erased and not left at 0, so the next request for the same
    // thing finds nothing and is refused.
    session_.locker.erase(kept);
    const int held = session_.carried[item] += amount;
    answer.notes.push_back("locker take " + Amounts(item, amount) + " held=" + std::to_string(held));
    answer.replies.push_back({{37, 27}, N(item, 2) + N(amount, 3) + N(CarriedWeight(), 1) + N(kMaxWeight, 1) +
                                            StoreRecords(session_.locker)});
}

void ServerWorld::OpenBarber(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kBarberIndex) {
        answer.notes.push_back("barber refused");
        return;
    }
    answer.notes.push_back("barber open dialog=" + std::to_string(kBarberDialog) +
                           " price=" + std::to_string(HaircutPrice()));
    // BarberLastStyle is sent as the highest style on offer, and BuyHaircut refuses anything above
    // it, so both must use the same constant.
    answer.replies.push_back({{38, 13}, N(kBarberDialog, 4) + N(kBarberLastStyle, 2) + N(kHaircutBase, 2) +
                                            N(kHaircutPerLevel, 2)});
}

// The haircut: style (0 bald) and colour, paid in gold; the answer carries
// the gold left and the character's new hair as an appearance change.
void ServerWorld::BuyHaircut(std::string_view payload, WorldAnswer& answer) {
    const int style = NumberAt(payload, 0, 1), colour = NumberAt(payload, 1, 1);
    int& gold = session_.carried[1];
    const std::string asked = "style=" + std::to_string(style) + " colour=" + std::to_string(colour);
    // Style and colour have one place each and the dialog four, which makes 6 bytes. The lower
    // bounds matter, since a zero byte reads as -1.
    if (payload.size() != 6 || !session_.inGame || NumberAt(payload, 2, 4) != kBarberDialog || style < 0 ||
        style > kBarberLastStyle || colour < 0 || colour > 9) {
        answer.notes.push_back("haircut refused " + asked);
        return;
    }
    if (gold < HaircutPrice()) {
        answer.notes.push_back("haircut refused " + asked + " gold=" + std::to_string(gold) +
                               " price=" + std::to_string(HaircutPrice()));
        return;
    }
    // The price is the same at the test, here and in the note, as nothing in between changes the
    // level.
    gold -= HaircutPrice();
    answer.notes.push_back("haircut " + asked + " price=" + std::to_string(HaircutPrice()) +
                           " gold=" + std::to_string(gold));
    // Kept with the character, so that the next entry and its list show it.
    if (WorldAccount* account = LoggedIn(); account != nullptr)
        if (WorldCharacter* me = WorldStore::FindCharacter(*account, session_.characterId); me != nullptr) {
            // Written straight to the stored character and saved here. Hair is not part of what
            // Progress gathers, so KeepProgress would not notice the change.
            me->hairStyle = style;
            me->hairColor = colour;
            Save(answer);
        }
    // The kind of an appearance change: 2 brings hair style and colour, while EquipmentLook sends
    // 1 with the worn things.
    constexpr int kHairLook = 2;
    answer.replies.push_back({{38, 5}, N(gold, 4) + N(playerId_, 2) + N(kHairLook, 1) + N(1, 1) + N(style, 1) +
                                           N(colour, 1)});
}

namespace {

// A guild request after the window's dialog id: the tag typed, or refused
// as an empty text when the id is not the guild master's.
std::string GuildTagOf(std::string_view payload) {
    if (payload.size() < 4 || NumberAt(payload, 0, 4) != ServerWorld::kGuildDialog) return {};
    return std::string(payload.substr(4));
}

// Each guild text is closed by a separator, the last one included. An empty text therefore still
// takes its place in the list.
std::string GuildText(std::string_view text) { return std::string(text) + kSeparator; }

}  // namespace

void ServerWorld::OpenGuild(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kGuildMasterIndex) {
        answer.notes.push_back("guild refused");
        return;
    }
    answer.notes.push_back("guild open dialog=" + std::to_string(kGuildDialog));
    // No housing byte: this guild master offers none.
    answer.replies.push_back({{39, 13}, N(kGuildDialog, 3)});
}

namespace {

// Who teaches what: the skill master and the minstrel, by NPC index.
struct Teacher {
    // A teacher is found by npcIndex when the window opens and by dialog when something is
    // learned. Both must differ between the rows, or the first row would answer for the other.
    int npcIndex;
    int dialog;
    const char* title;
    const char* logName;
    std::span<const ServerWorld::SkillOffer> offers;
};
constexpr Teacher kTeachers[] = {
    {ServerWorld::kSkillMasterIndex, ServerWorld::kSkillDialog, "Skill Master", "skill master",
     ServerWorld::kSkillOffers},
    {ServerWorld::kMinstrelIndex, ServerWorld::kMinstrelDialog, "Minstrel", "minstrel", ServerWorld::kMinstrelOffers},
};

const Teacher* TeacherAt(int npcIndex) {
    for (const Teacher& t : kTeachers)
        if (t.npcIndex == npcIndex) return &t;
    return nullptr;
}

// The dialog has to fit as well as the skill, so a skill can be learned only from the teacher who
// offers it. A dialog of -1, which stands for a malformed request, fits none.
const ServerWorld::SkillOffer* OfferOf(int dialog, int skill) {
    for (const Teacher& t : kTeachers)
        if (t.dialog == dialog)
            for (const ServerWorld::SkillOffer& o : t.offers)
                if (o.skill == skill) return &o;
    return nullptr;
}

}  // namespace

bool ServerWorld::KnowsSpell(int spell) const {
    return spell == kHealSpell || spell == kFireBoltSpell || (spell == kStoneSkinSpell && session_.stoneSkinKnown) ||
           (spell == kBalladSpell && session_.balladKnown);
}

void ServerWorld::OpenSkillMaster(std::string_view payload, WorldAnswer& answer) {
    const Teacher* teacher = payload.size() == 2 ? TeacherAt(NumberAt(payload, 0, 2)) : nullptr;
    if (!session_.inGame || teacher == nullptr) {
        answer.notes.push_back("skill master refused");
        return;
    }
    // 28 bytes an offer: skill, level, class, cost, four required skills and
    // six stat minimums, none asked here.
    std::string none;
    // Ten fields of two bytes make 20, and the 8 bytes in front of them complete the 28 of an
    // offer.
    for (int field = 0; field < 10; ++field) none += N(0, 2);
    std::string offers;
    for (const SkillOffer& o : teacher->offers)
        offers += N(o.skill, 2) + N(o.level, 1) + N(o.classId, 1) + N(o.cost, 4) + none;
    answer.notes.push_back(std::string(teacher->logName) + " open dialog=" + std::to_string(teacher->dialog));
    answer.replies.push_back({{16, 13}, N(teacher->dialog, 2) + teacher->title + kSeparator + offers + kSeparator});
}

void ServerWorld::LearnSkill(std::string_view payload, WorldAnswer& answer) {
    const int dialog = payload.size() == 6 ? NumberAt(payload, 0, 4) : -1;
    const int skill = payload.size() == 6 ? NumberAt(payload, 4, 2) : -1;
    const SkillOffer* offer = OfferOf(dialog, skill);
    int& gold = session_.carried[1];
    // The first reason that applies is noted, in the order not offered, known already, too little
    // gold, too low a level. The later tests read the offer and rely on the first one to have
    // ruled out null. All reasons send the same code, so only the log tells them apart.
    std::string refusal;
    if (!session_.inGame || offer == nullptr) {
        refusal = "not offered";
    } else if (KnowsSpell(skill)) {
        refusal = "already known";
    } else if (gold < offer->cost) {
        refusal = "gold=" + std::to_string(gold) + " cost=" + std::to_string(offer->cost);
    } else if (session_.level < offer->level) {
        refusal = "level=" + std::to_string(session_.level);
    }
    const std::string head = "learn dialog=" + std::to_string(dialog) + " skill=" + std::to_string(skill);
    if (!refusal.empty()) {
        answer.notes.push_back(head + " refused: " + refusal);
        answer.replies.push_back({{16, 3}, N(1, 2)});
        return;
    }
    // The gold is taken only after all tests have passed, so a refused lesson costs nothing.
    gold -= offer->cost;
    // The stone skin and the ballad are the only spells a character can lack.
    (skill == kBalladSpell ? session_.balladKnown : session_.stoneSkinKnown) = true;
    answer.notes.push_back(head + " cost=" + std::to_string(offer->cost) + " gold=" + std::to_string(gold));
    answer.replies.push_back({{16, 9}, N(skill, 2) + N(gold, 4)});
}

void ServerWorld::SendGuildInfo(std::string_view payload, WorldAnswer& answer) {
    const std::string tag = GuildTagOf(payload);
    if (!session_.inGame || tag != kGuildTag) {
        answer.notes.push_back("guild info refused tag=" + tag);
        return;
    }
    std::string p = GuildText(kGuildName) + GuildText(kGuildTag) + GuildText("Founded at the river ford") +
                    GuildText("Roads and rivers") + GuildText("1200");
    // The client reads nine rank names by position. Those of the members come first and empty
    // texts fill up the rest, after which the number of members and their records follow.
    for (const GuildMember& m : kGuildMembers) p += GuildText(m.rankName);
    for (std::size_t i = std::size(kGuildMembers); i < 9; ++i) p += GuildText("");
    p += GuildText(N(static_cast<int>(std::size(kGuildMembers)), 2));
    for (const GuildMember& m : kGuildMembers) p += GuildText(N(m.rank, 1)) + GuildText(m.name);
    answer.notes.push_back("guild info dialog=" + std::to_string(kGuildDialog) + " tag=" + tag);
    answer.replies.push_back({{39, 21}, p});
}

void ServerWorld::SendGuildMembers(std::string_view payload, WorldAnswer& answer) {
    const std::string tag = GuildTagOf(payload);
    if (!session_.inGame || tag != kGuildTag) {
        answer.notes.push_back("guild members refused tag=" + tag);
        return;
    }
    // Here the number of members has one place, while SendGuildInfo sends it in two. Each member
    // carries its rank's name as well, since this packet has no list of ranks.
    std::string p = GuildText(N(static_cast<int>(std::size(kGuildMembers)), 1));
    for (const GuildMember& m : kGuildMembers) p += GuildText(N(m.rank, 1)) + GuildText(m.name) + GuildText(m.rankName);
    answer.notes.push_back("guild members dialog=" + std::to_string(kGuildDialog) + " tag=" + tag +
                           " count=" + std::to_string(std::size(kGuildMembers)));
    answer.replies.push_back({{39, 20}, p});
}

bool ServerWorld::PickUpDropped(int uid, WorldAnswer& answer) {
    const auto found = std::find_if(session_.dropped.begin(), session_.dropped.end(),
                                    [uid](const Session::Dropped& d) { return d.uid == uid; });
    // False leaves the uid to PickUp, which goes on with the world's own things. From here on the
    // answer is always true, because the uid is known and needs no further search.
    if (found == session_.dropped.end()) return false;
    const int reach = std::max(std::abs(found->at.x - session_.at.x), std::abs(found->at.y - session_.at.y));
    if (!session_.inGame || session_.warpId != 0 || session_.mapId != kEntryMap || reach > kPickupReach) {
        answer.notes.push_back("pickup refused uid=" + std::to_string(uid));
        return true;
    }
    // A copy, since erasing the entry would leave the iterator pointing at nothing.
    const Session::Dropped taken = *found;
    session_.dropped.erase(found);
    session_.carried[taken.item] += taken.amount;
    const int weight = CarriedWeight();
    answer.notes.push_back("pickup uid=" + std::to_string(uid) + " item=" + std::to_string(taken.item) +
                           " amount=" + std::to_string(taken.amount));
    answer.replies.push_back(
        {kPickedUp, N(uid, 2) + N(taken.item, 2) + N(taken.amount, 3) + N(weight, 1) + N(kMaxWeight, 1)});
    return true;
}

namespace {

// The town's wearable things: the item, the worn place (weapon, armour,
// shield) and the look the body sheets draw for it.
struct Wearable {
    // place is the index into session_.worn: 0 the weapon, 1 the armour, 2 the shield. Several
    // things share a place, and only one of them can be worn at a time.
    int item, place, look;
};
constexpr Wearable kWearables[] = {
    {3, 0, 1},                           // wooden sword
    {ServerWorld::kWomensArmour, 1, 1},  // leather armour
    {ServerWorld::kMensArmour, 1, 1},
    {8, 2, 1},  // oak shield
    {9, 0, 2},  // long spear
    {ServerWorld::kLuteItem, 0, 3},
};

const Wearable* FindWearable(int item) {
    for (const Wearable& w : kWearables)
        if (w.item == item) return &w;
    return nullptr;
}

int LookOf(int item) {
    // An empty place holds item 0, which has no row and so gives look 0, as does any item that
    // cannot be worn.
    const Wearable* w = FindWearable(item);
    return w != nullptr ? w->look : 0;
}

}  // namespace

// The appearance change of the own character: its boots, armour, hat,
// weapon and shield looks.
std::string ServerWorld::EquipmentLook() const {
    // The weapon comes before the shield here, while the player records and the character list
    // have the shield first. The look is 13 bytes long and opens both replies to putting on and
    // taking off.
    const WornLooks worn = OwnWornLooks();
    return N(playerId_, 2) + N(1, 1) + N(0, 1) + N(0, 2) + N(worn.armor, 2) + N(0, 2) + N(worn.weapon, 2) +
           N(worn.shield, 2);
}

ServerWorld::WornLooks ServerWorld::OwnWornLooks() const {
    return WornLooksOf(session_.worn[0], session_.worn[1], session_.worn[2]);
}

ServerWorld::WornLooks ServerWorld::WornLooksOf(int weapon, int armor, int shield) {
    // The arguments follow the order of the worn array, weapon first, while the result is built as
    // armour, shield, weapon. Swapping two of them would compile and draw the wrong things.
    return {LookOf(armor), LookOf(shield), LookOf(weapon)};
}

// A character takes up where it left off; what its line does not keep
// starts as a new character's would.
void ServerWorld::TakeUpProgress(const WorldProgress& kept, WorldAnswer& answer) {
    // An untouched session serves as the source of all starting values, so they are written down
    // in one place only. Each value is chosen on its own: a line that keeps the level but no items
    // gets its level and the starting pack.
    const Session start;
    session_.level = kept.level.value_or(start.level);
    session_.exp = kept.experience.value_or(start.exp);
    session_.statPoints = kept.statPoints.value_or(start.statPoints);
    session_.skillPoints = kept.skillPoints.value_or(start.skillPoints);
    const std::array<int, 6> startStats = std::to_array(start.stats);
    const std::array<int, 6> stats = kept.stats.value_or(startStats);
    std::copy(stats.begin(), stats.end(), session_.stats);
    session_.carried = kept.items.value_or(start.carried);
    const std::array<int, 3> worn = kept.worn.value_or(std::to_array(start.worn));
    std::copy(worn.begin(), worn.end(), session_.worn);
    session_.bankGold = kept.bankGold.value_or(start.bankGold);
    // Spells are turned into a map from id to level first, for a kept line and for a new character
    // alike, so that the lines below need only one way to read them.
    const std::map<int, int> spells = kept.spells.value_or(SpellsOf(start));
    auto levelOf = [&](int spell) {
        const auto known = spells.find(spell);
        return known == spells.end() ? 0 : known->second;
    };
    // The heal and the fire bolt are known from the start, whatever a line says.
    session_.spellLevels[0] = std::max(1, levelOf(kHealSpell));
    session_.spellLevels[1] = std::max(1, levelOf(kFireBoltSpell));
    session_.stoneSkinKnown = levelOf(kStoneSkinSpell) > 0;
    session_.balladKnown = levelOf(kBalladSpell) > 0;
    // Health and mana are not kept, so each entry begins with both full.
    session_.hp = MaxHp();
    session_.mp = MaxMp();
    // The start is set first, so that the early return for a character without a kept place
    // already leaves a valid one.
    session_.mapId = kEntryMap;
    session_.at = {kEntryX, kEntryY};
    if (!kept.place) return;
    const Cell at{kept.place->x, kept.place->y};
    // Changed before the cell is tested, because Walkable looks at the session's map to choose the
    // walls and blocked cells.
    session_.mapId = kept.place->map;
    // A place the world no longer has, or cannot stand on, is the start.
    if ((session_.mapId != kEntryMap && session_.mapId != kWarpMap) || !Walkable(at)) {
        answer.notes.push_back("kept place refused map=" + std::to_string(session_.mapId) + " " + Cells(at));
        // Only the map has to be put back. The cell was not touched yet and is still the entry
        // cell.
        session_.mapId = kEntryMap;
        return;
    }
    session_.at = at;
}

// Takes a picture of all that is kept, with every value filled in. What is missing here is lost at
// the next entry, and a new field must also be read back in TakeUpProgress.
WorldProgress ServerWorld::Progress() const {
    WorldProgress p;
    p.level = session_.level;
    p.experience = session_.exp;
    p.statPoints = session_.statPoints;
    p.skillPoints = session_.skillPoints;
    p.stats = std::to_array(session_.stats);
    p.items = session_.carried;
    p.worn = std::to_array(session_.worn);
    p.place = WorldProgress::Place{session_.mapId, session_.at.x, session_.at.y};
    p.bankGold = session_.bankGold;
    p.spells = SpellsOf(session_);
    return p;
}

// The spells a session knows, by id, and their levels.
std::map<int, int> ServerWorld::SpellsOf(const Session& session) {
    // The learned spells have no level of their own and are written as 1. TakeUpProgress asks only
    // whether theirs is above 0.
    std::map<int, int> spells{{kHealSpell, session.spellLevels[0]}, {kFireBoltSpell, session.spellLevels[1]}};
    if (session.stoneSkinKnown) spells[kStoneSkinSpell] = 1;
    if (session.balladKnown) spells[kBalladSpell] = 1;
    return spells;
}

// In the game, the character's line follows it: written whenever what it
// keeps has changed, so that a logout or a stopped server loses nothing.
void ServerWorld::KeepProgress(WorldAnswer& answer) {
    // Between SelectCharacter and EnterGame nothing is written, so a character that was only
    // looked at keeps its line as it was.
    if (!session_.inGame) return;
    WorldAccount* account = LoggedIn();
    WorldCharacter* character = account == nullptr ? nullptr : WorldStore::FindCharacter(*account, session_.characterId);
    if (character == nullptr) return;
    const WorldProgress now = Progress();
    // Compared as a whole, which is why it can run after each request and at each tick without
    // writing each time. A new character has no values on record and differs from the first full
    // picture, so its first entry is always written.
    if (character->progress == now) return;
    const WorldProgress before = character->progress;
    character->progress = now;
    // Putting the old record back keeps the difference alive, so the next tick or request compares
    // again and retries the save.
    if (!Save(answer)) character->progress = before;
}

std::string ServerWorld::StatBlock() const {
    // The current maxima, the statistics in stored order and the panel's values. Both replies
    // about worn things end with it, so a change of the format concerns the two of them.
    std::string block = N(MaxHp(), 2) + N(MaxMp(), 2);
    for (const int stat : session_.stats) block += N(stat, 2);
    return block + PanelValues();
}

// Every reply that carries the status panel's damage range and rows sends
// the same ones: zeros in one of them would show the panel "0-0".
std::string ServerWorld::PanelValues() const { return N(1, 2) + N(2, 2) + N(0, 2) + N(0, 2) + N(0, 2); }

// Only the own character's paperdoll is known to the town.
void ServerWorld::RequestPaperdoll(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* character = EnteredCharacter();
    if (payload.size() != 2 || !session_.inGame || character == nullptr || NumberAt(payload, 0, 2) != playerId_) {
        answer.notes.push_back("paperdoll refused");
        return;
    }
    const std::string sep(1, kSeparator);
    // The slots in the reply's order: boots, accessory, gloves, belt,
    // armour, necklace, hat, shield, weapon, then the rings and the rest.
    std::string fixed = N(playerId_, 2) + N(1, 1) + N(0, 1) + N(0, 1);
    // The armour is at place 4 here and at 3 in WelcomePayload, because this reply lists the slots
    // in an order of its own. Shield and weapon are at 7 and 8 in both.
    const int slots[15] = {0, 0, 0, 0, session_.worn[1], 0, 0, session_.worn[2], session_.worn[0], 0, 0, 0, 0, 0, 0};
    for (const int item : slots) fixed += N(item, 2);
    fixed += N(0, 1) + N(0, 1) + N(0, 1);
    answer.notes.push_back("paperdoll weapon=" + std::to_string(session_.worn[0]) +
                           " armor=" + std::to_string(session_.worn[1]) + " shield=" + std::to_string(session_.worn[2]));
    answer.replies.push_back({{30, 3}, character->name + sep + "Morvane town" + sep + "" + sep + "Townsfolk" + sep +
                                           "Peace" + sep + "" + sep + fixed});
}

void ServerWorld::EquipItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    const Wearable* wearable = FindWearable(item);
    auto held = session_.carried.find(item);
    // The place must be empty: wearing another weapon means taking the first one off. The table is
    // asked for the place only after the null test.
    if (payload.size() != 3 || !session_.inGame || wearable == nullptr || held == session_.carried.end() ||
        held->second <= 0 || session_.worn[wearable->place] != 0) {
        answer.notes.push_back("equip refused item=" + std::to_string(item));
        return;
    }
    // The thing leaves the pack while it is worn, so it can be neither sold nor dropped meanwhile
    // and adds no weight.
    --held->second;
    session_.worn[wearable->place] = item;
    answer.notes.push_back("equip item=" + std::to_string(item));
    answer.replies.push_back({{30, 5}, EquipmentLook() + N(item, 2) + N(held->second, 3) + N(0, 1) + StatBlock()});
}

void ServerWorld::UnequipItem(std::string_view payload, WorldAnswer& answer) {
    const int item = NumberAt(payload, 0, 2);
    const Wearable* wearable = FindWearable(item);
    // The thing named must be the one that is worn there. Two swords share a place, and taking off
    // the wrong one would turn it into the other.
    if (payload.size() != 3 || !session_.inGame || wearable == nullptr || session_.worn[wearable->place] != item) {
        answer.notes.push_back("unequip refused item=" + std::to_string(item));
        return;
    }
    session_.worn[wearable->place] = 0;
    // Makes the entry if the pack has none, as after an entry with a line that listed the thing
    // only as worn.
    ++session_.carried[item];
    answer.notes.push_back("unequip item=" + std::to_string(item));
    answer.replies.push_back({{30, 4}, EquipmentLook() + N(item, 2) + N(0, 1) + StatBlock()});
}

// The quest giver's dialog reply: the header (one title, the second reply
// id, the quest, the session and the first reply id), the title, then the
// pages and the answers.
namespace {

constexpr int kQuestFirstReply = 31, kQuestSecondReply = 32;

constexpr const char kRingMissing[] = "You have not found my ring yet? It must lie in the wood, north of the town.";

// The first number tells the kinds of record apart: 1 is a page of text, 2 an answer to choose,
// which has its link number in front of the text. Each record ends with a separator.
std::string QuestPage(const std::string& text) { return N(1, 2) + text + kSeparator; }
std::string QuestLink(int link, const std::string& text) { return N(2, 2) + N(link, 2) + text + kSeparator; }

}  // namespace

void ServerWorld::OpenQuestDialog(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 4 || !session_.inGame || NumberAt(payload, 0, 2) != kQuestGiverIndex) {
        answer.notes.push_back("quest dialog refused");
        return;
    }
    // ringQuest is 0 before the quest is taken, 1 while it runs and 2 once it is finished. Having
    // the ring splits the running state in two, so four dialogs are possible. Opening one changes
    // nothing; AnswerQuestDialog does that.
    std::string records;
    if (session_.ringQuest == 0) {
        records = QuestPage("Welcome, traveller.\nThese are hard days in town.") +
                  QuestPage("I lost my ring in the wood, north of the town. Will you look for it?") +
                  QuestLink(kQuestTakeLink, "I will find it.") + QuestLink(kQuestLaterLink, "Not now.");
    } else if (session_.ringQuest == 1 && CarriesRing()) {
        records = QuestPage("You are back! Did you find my ring?") + QuestLink(kQuestFinishLink, "Here it is.");
    } else if (session_.ringQuest == 1) {
        records = QuestPage(kRingMissing) + QuestLink(kQuestLaterLink, "I will keep looking.");
    } else {
        records = QuestPage("Thank you again for my ring.");
    }
    answer.notes.push_back("quest dialog npc=" + std::to_string(kQuestGiverIndex) +
                           " quest=" + std::to_string(NumberAt(payload, 2, 2)));
    SendQuestDialog(answer, records);
}

void ServerWorld::SendQuestDialog(WorldAnswer& answer, const std::string& records) const {
    // Opening the dialog and refusing to finish it both end here. The two reply ids and the quest
    // are what AnswerQuestDialog expects to get back, so they must match its tests.
    answer.replies.push_back({{50, 34}, N(1, 1) + N(kQuestSecondReply, 2) + N(kRingQuest, 2) + N(session_.id, 2) +
                                            N(kQuestFirstReply, 2) + kSeparator + N(kRingQuest, 2) +
                                            "The lost ring" + kSeparator + records});
}

void ServerWorld::AnswerQuestDialog(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 10 || !session_.inGame || NumberAt(payload, 4, 2) != kRingQuest ||
        NumberAt(payload, 2, 2) != kQuestFirstReply || NumberAt(payload, 6, 2) != kQuestSecondReply) {
        answer.notes.push_back("quest answer refused");
        return;
    }
    // The ten bytes are session, first reply, quest and second reply with two places each, then
    // the kind and the link with one. The session is only noted.
    const int kind = NumberAt(payload, 8, 1), link = NumberAt(payload, 9, 1);
    answer.notes.push_back("quest answer session=" + std::to_string(NumberAt(payload, 0, 2)) +
                           " kind=" + std::to_string(kind) + " link=" + std::to_string(link));
    if (kind != 2) return;
    // Link and state are tested together. An answer from a dialog that was left open, such as
    // taking the quest twice, fits no state and changes nothing.
    if (link == kQuestTakeLink && session_.ringQuest == 0) {
        session_.ringQuest = 1;
        answer.notes.push_back("quest taken quest=" + std::to_string(kRingQuest));
    } else if (link == kQuestFinishLink && session_.ringQuest == 1 && !CarriesRing()) {
        // A dialog opened with the ring that was dropped since.
        answer.notes.push_back("quest finish refused: no ring");
        SendQuestDialog(answer, QuestPage(kRingMissing) + QuestLink(kQuestLaterLink, "I will keep looking."));
    } else if (link == kQuestFinishLink && session_.ringQuest == 1) {
        // The ring goes and the gold comes before either packet is built. The first tells the
        // client that the ring is gone, and the second carries the new total of gold and the
        // weight without the ring.
        session_.ringQuest = 2;
        session_.carried.erase(kRingItem);
        session_.carried[kGoldItem] += kRingQuestReward;
        answer.notes.push_back("quest finished quest=" + std::to_string(kRingQuest));
        answer.replies.push_back({{14, 5}, N(kRingItem, 2)});
        answer.replies.push_back({{14, 28}, N(kGoldItem, 2) + N(session_.carried[kGoldItem], 4) + N(CarriedWeight(), 1)});
    }
}

std::string ServerWorld::QuestList() const {
    // Only a running quest is listed, so CancelQuest gets an empty list from here once it has set
    // the state back. Whether the ring was found is looked up anew each time: after dropping it
    // the list shows 0 of 1 again.
    if (session_.ringQuest != 1) return {};
    // Kind 1, one ring to find, given up with cancel id 1. The step's column
    // of the list is some 160 pixels wide; a longer step runs into the
    // progress and its icon.
    return std::string("The lost ring") + kSeparator + "Find it in the wood" + kSeparator + N(1, 2) +
           N(CarriesRing() ? 1 : 0, 2) + N(1, 2) + N(kRingQuest, 2) + kSeparator;
}

void ServerWorld::SendQuestProgress(std::string_view payload, WorldAnswer& answer) {
    if (payload.empty() || !session_.inGame) return;
    const int code = NumberAt(payload, 0, 1);
    // Code 1 asks for the running quests and 2 for the finished ones. Other codes get neither a
    // packet nor a note.
    if (code == 1) {
        answer.notes.push_back("quest list");
        answer.replies.push_back({{50, 18}, N(1, 1) + N(1, 1) + N(1, 1) + QuestList()});
    } else if (code == 2) {
        answer.notes.push_back("quest history");
        const std::string history = session_.ringQuest == 2 ? std::string("The lost ring") + kSeparator : std::string();
        answer.replies.push_back({{50, 18}, N(2, 1) + N(1, 1) + N(1, 1) + history});
    }
}

void ServerWorld::CancelQuest(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kRingQuest || session_.ringQuest != 1) {
        answer.notes.push_back("quest cancel refused");
        return;
    }
    // Must come before the reply, which sends the list as it is after the cancelling. The quest
    // can then be taken again, and a ring already found still counts.
    session_.ringQuest = 0;
    answer.notes.push_back("quest cancelled quest=" + std::to_string(kRingQuest));
    answer.replies.push_back({{50, 4}, N(1, 1) + N(1, 1) + N(1, 1) + QuestList()});
}

}  // namespace testserver

namespace testserver {

namespace {

constexpr PacketPair kTradeOpens{32, 13};
constexpr PacketPair kTradeOffers{32, 3};
constexpr PacketPair kTraderAgreement{32, 5};
constexpr PacketPair kOwnAgreement{32, 16};
constexpr PacketPair kTradeDone{32, 10};
constexpr PacketPair kPartyListWithNotice{24, 6};
// The trade request's first number is a fixed 138, not a flag.
constexpr int kTradeRequestMark = 138;
constexpr int kPartyJoin = 0;
constexpr int kPartyInvite = 1;

// Six bytes for each thing offered, without a count. An empty offer gives an empty text, and the
// separator between the two sides marks its end.
std::string OfferRecords(const std::map<int, int>& offer) {
    std::string r;
    for (const auto& [item, amount] : offer) r += N(item, 2) + N(amount, 4);
    return r;
}

// Health is a percentage, which fits its single place. The name ends the record without a
// separator, so the callers have to put one between two records.
std::string PartyRecord(int id, bool leader, int level, int health, const std::string& name) {
    return N(id, 2) + N(leader ? 1 : 0, 1) + N(level, 1) + N(health, 1) + name;
}

}  // namespace

bool ServerWorld::CanTrade(WorldAnswer& answer, const char* what) {
    // A trade is open from RequestScriptedTrade until it is finished or closed. The word in what
    // completes the note.
    if (session_.inGame && session_.trading) return true;
    answer.notes.push_back(std::string("trade ") + what + " refused: no trade open");
    return false;
}

// The character's token first, then the scripted player's with its gold.
std::string ServerWorld::TradeOffers() const {
    return N(playerId_, 2) + OfferRecords(session_.tradeOffer) + kSeparator + N(kScriptedPlayerId, 2) +
           OfferRecords({{kGoldItem, kScriptedTradeGold}});
}

// Any change of the offers withdraws both agreements; the scripted player
// agrees again at once while the character offers something.
void ServerWorld::SendTradeOffers(WorldAnswer& answer) {
    session_.tradeAgreed = false;
    session_.scriptedAgreed = !session_.tradeOffer.empty();
    answer.replies.push_back({kTradeOffers, TradeOffers()});
    // Sent after the offers, so that the agreement refers to the list the client has just
    // received. While the character offers nothing, the scripted player does not agree and no
    // trade can come about.
    if (session_.scriptedAgreed) answer.replies.push_back({kTraderAgreement, N(kScriptedPlayerId, 2) + N(1, 1)});
}

void ServerWorld::RequestScriptedTrade(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* me = EnteredCharacter();
    if (payload.size() != 3 || !session_.inGame || me == nullptr || session_.mapId != kEntryMap ||
        NumberAt(payload, 0, 1) != kTradeRequestMark || NumberAt(payload, 1, 2) != kScriptedPlayerId ||
        session_.trading) {
        answer.notes.push_back("trade request refused");
        return;
    }
    // Set together with an empty offer, so nothing is left over from an earlier trade. While it is
    // set, a second request is refused.
    session_.trading = true;
    session_.tradeOffer.clear();
    answer.notes.push_back("trade request to=" + std::to_string(kScriptedPlayerId) + " accepted");
    answer.replies.push_back(
        {kTradeOpens, N(playerId_, 2) + me->name + kSeparator + N(kScriptedPlayerId, 2) + kScriptedPlayerName});
    SendTradeOffers(answer);
}

// The amount offered replaces an earlier offer of the same item; never more
// than the character carries.
void ServerWorld::AddTradeItem(std::string_view payload, WorldAnswer& answer) {
    if (!CanTrade(answer, "add")) return;
    const int item = NumberAt(payload, 0, 2);
    const int amount = NumberAt(payload, 2, 4);
    const auto held = session_.carried.find(item);
    if (payload.size() != 6 || held == session_.carried.end() || amount <= 0 || amount > held->second) {
        answer.notes.push_back("trade add refused item=" + std::to_string(item));
        return;
    }
    // Assigned and not added: offering 5 and then 3 of the same item leaves 3.
    session_.tradeOffer[item] = amount;
    answer.notes.push_back("trade add item=" + std::to_string(item) + " amount=" + std::to_string(amount));
    SendTradeOffers(answer);
}

void ServerWorld::RemoveTradeItem(std::string_view payload, WorldAnswer& answer) {
    if (!CanTrade(answer, "remove")) return;
    const int item = NumberAt(payload, 0, 2);
    // erase returns the number of entries it removed, so one call both takes the item out and
    // tells whether it was offered. Without any item left, SendTradeOffers withdraws the scripted
    // player's agreement.
    if (payload.size() != 2 || session_.tradeOffer.erase(item) == 0) {
        answer.notes.push_back("trade remove refused item=" + std::to_string(item));
        return;
    }
    answer.notes.push_back("trade remove item=" + std::to_string(item));
    SendTradeOffers(answer);
}

void ServerWorld::AgreeTrade(std::string_view payload, WorldAnswer& answer) {
    if (!CanTrade(answer, "agreement")) return;
    if (payload.size() != 1) {
        answer.notes.push_back("trade agreement refused: malformed");
        return;
    }
    // Any value but 1 withdraws the agreement. The reply confirms the new state before the trade
    // is closed, so the client sees its own agreement first and then the result.
    session_.tradeAgreed = NumberAt(payload, 0, 1) == 1;
    answer.notes.push_back(session_.tradeAgreed ? "trade agree" : "trade disagree");
    answer.replies.push_back({kOwnAgreement, N(session_.tradeAgreed ? 1 : 0, 1)});
    if (session_.tradeAgreed && session_.scriptedAgreed) FinishTrade(answer);
}

// Both agreed: the character's offer goes to the scripted player and its
// gold comes back.
void ServerWorld::FinishTrade(WorldAnswer& answer) {
    // Written down before the offer is cleared, because the last packet lists once more what each
    // side gave.
    const std::string offers = TradeOffers();
    std::string gave;
    for (const auto& [item, amount] : session_.tradeOffer) {
        session_.carried[item] -= amount;
        gave += " " + std::to_string(item) + "x" + std::to_string(amount);
    }
    session_.carried[kGoldItem] += kScriptedTradeGold;
    // Closes the trade and forgets both agreements, so that the next one starts clean.
    session_.trading = false;
    session_.tradeOffer.clear();
    session_.tradeAgreed = session_.scriptedAgreed = false;
    answer.notes.push_back("trade done gave" + gave + " got " + std::to_string(kGoldItem) + "x" +
                           std::to_string(kScriptedTradeGold) + " gold=" + std::to_string(session_.carried[kGoldItem]));
    answer.replies.push_back({kTradeDone, offers});
}

// Closed by the character: the scripted player has nothing left to answer.
void ServerWorld::CloseTrade(std::string_view, WorldAnswer& answer) {
    if (!CanTrade(answer, "close")) return;
    // Nothing has to be given back, since offered things stay in the pack until FinishTrade takes
    // them.
    session_.trading = false;
    session_.tradeOffer.clear();
    session_.tradeAgreed = session_.scriptedAgreed = false;
    answer.notes.push_back("trade closed");
}

// An invitation brings the scripted player into the character's party, led
// by the character; a request to join puts the character into its party.
void ServerWorld::RequestScriptedParty(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* me = EnteredCharacter();
    const int kind = NumberAt(payload, 0, 1);
    if (payload.size() != 3 || !session_.inGame || me == nullptr || NumberAt(payload, 1, 2) != kScriptedPlayerId ||
        (kind != kPartyJoin && kind != kPartyInvite) || session_.inScriptedParty) {
        answer.notes.push_back("party request refused");
        return;
    }
    session_.inScriptedParty = true;
    const bool invited = kind == kPartyInvite;
    // Remembered because the leader decides later who may be removed and who is listed first.
    session_.ownLeadsScriptedParty = invited;
    answer.notes.push_back(std::string("party ") + (invited ? "invite" : "join") +
                           " to=" + std::to_string(kScriptedPlayerId) + " accepted");
    const std::string own = PartyRecord(playerId_, invited, session_.level, Percent(session_.hp, MaxHp()), me->name);
    const std::string scripted =
        PartyRecord(kScriptedPlayerId, !invited, kScriptedPlayerLevel, 100, kScriptedPlayerName);
    // The leader's record goes first: the own one after an invitation, the scripted player's after
    // a request to join. SendPartyList keeps the same order.
    answer.replies.push_back({kPartyListWithNotice, invited ? own + kSeparator + scripted : scripted + kSeparator + own});
}

// The scripted player's book: six texts (the third too short to be shown),
// the fixed fields (its id, class 1, two kept numbers and icon kind 4) and
// its lines.
void ServerWorld::RequestBook(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || EnteredCharacter() == nullptr ||
        NumberAt(payload, 0, 2) != kScriptedPlayerId) {
        answer.notes.push_back("book request refused");
        return;
    }
    const std::string sep(1, kSeparator);
    std::string book = std::string(kScriptedPlayerName) + sep + "Morvane town" + sep + "" + sep + "Wayfarer" + sep +
                       "Peace" + sep + "" + sep + N(kScriptedPlayerId, 2) + N(1, 1) + N(0, 1) + N(0, 1) + N(4, 1);
    // Each line brings its separator in front, so the last one ends with the packet.
    for (const char* entry : kScriptedBookEntries) book += sep + entry;
    answer.notes.push_back("book of=" + std::to_string(kScriptedPlayerId) + " sent");
    answer.replies.push_back({{51, 3}, book});
}

}  // namespace testserver

// --- who is online, and the party's list and removals ---------------------

namespace testserver {

namespace {

// Who the online list names besides the own character: the town's players,
// each with an icon, a class of the class data set and a guild tag of three
// bytes (blanks for none).
struct OnlineEntry {
    const WorldCharacter* who;
    const char* title;
    int icon;
    int classId;
    const char* guildTag;
};
const OnlineEntry kOnlineTownsfolk[] = {
    {&kWalker, "guard", 4, 2, "WLF"},
    {&kEmoter, "", 5, 3, "   "},
    {&kTraveller, "wanderer", 1, 4, "WLF"},
    {&kScriptedPlayer, "trader", 9, 2, "   "},
};
constexpr PacketPair kOnlinePlayers{22, 18};
constexpr PacketPair kPartyListQuiet{24, 18};
constexpr PacketPair kPartyMemberLeft{24, 4};

// Three separators close the name, the title and the fixed fields. A player without a title still
// sends the one behind it, and the guild tag must have exactly three bytes.
std::string OnlineRecord(std::string_view name, std::string_view title, int icon, int classId,
                         std::string_view guildTag) {
    std::string r(name);
    r += kSeparator;
    r += title;
    r += kSeparator;
    r += N(icon, 1) + N(classId, 1) + N(0, 1);
    r += guildTag;
    r += kSeparator;
    return r;
}

}  // namespace

void ServerWorld::SendOnlinePlayers(std::string_view, WorldAnswer& answer) {
    const WorldCharacter* me = EnteredCharacter();
    if (!session_.inGame || me == nullptr) {
        answer.notes.push_back("online list refused");
        return;
    }
    std::string records = OnlineRecord(me->name, "", 1, 1, "   ");
    for (const OnlineEntry& e : kOnlineTownsfolk)
        records += OnlineRecord(e.who->name, e.title, e.icon, e.classId, e.guildTag);
    // The own character and the four of the table make 5. The traveller is listed as online even
    // while he is not in view.
    const int count = 1 + static_cast<int>(std::size(kOnlineTownsfolk));
    answer.notes.push_back("online list players=" + std::to_string(count));
    answer.replies.push_back({kOnlinePlayers, N(count, 2) + std::string(1, kSeparator) + records});
}

// The party panel asks with the count it shows; outside a party nothing
// comes back.
void ServerWorld::SendPartyList(std::string_view payload, WorldAnswer& answer) {
    const WorldCharacter* me = EnteredCharacter();
    if (payload.size() != 1 || !session_.inGame || me == nullptr) {
        answer.notes.push_back("party list refused");
        return;
    }
    answer.notes.push_back(std::string("party list ") + (session_.inScriptedParty ? "sent" : "empty"));
    // A request outside a party is valid and noted as empty, but no packet is sent. The count the
    // client sent is not compared with anything.
    if (!session_.inScriptedParty) return;
    const bool leads = session_.ownLeadsScriptedParty;
    const std::string own = PartyRecord(playerId_, leads, session_.level, Percent(session_.hp, MaxHp()), me->name);
    const std::string scripted =
        PartyRecord(kScriptedPlayerId, !leads, kScriptedPlayerLevel, 100, kScriptedPlayerName);
    answer.replies.push_back({kPartyListQuiet, leads ? own + kSeparator + scripted : scripted + kSeparator + own});
}

// A party of two ends with either member's leaving; only its leader removes
// the other.
void ServerWorld::RemoveFromParty(std::string_view payload, WorldAnswer& answer) {
    const int id = NumberAt(payload, 0, 2);
    // The own id may always be given, as that means leaving. The scripted player can be removed
    // only when the own character leads.
    const bool allowed = id == playerId_ || (id == kScriptedPlayerId && session_.ownLeadsScriptedParty);
    if (payload.size() != 2 || !session_.inGame || !session_.inScriptedParty || !allowed) {
        answer.notes.push_back("party removal refused player=" + std::to_string(id));
        return;
    }
    session_.inScriptedParty = false;
    // Cleared with the party, so that a party joined later does not begin with the rights of the
    // old one.
    session_.ownLeadsScriptedParty = false;
    answer.notes.push_back("party removal player=" + std::to_string(id));
    answer.replies.push_back({kPartyMemberLeft, N(id, 2)});
}

// Every item page tells where the item drops, who sells it and where it may
// be found; every NPC page what it drops and where it spawns.
void ServerWorld::SendInformation(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 3 || !session_.inGame) {
        answer.notes.push_back("information refused");
        return;
    }
    const int kind = NumberAt(payload, 0, 1), id = NumberAt(payload, 1, 2);
    // Puts a text's length in front of it in one place, so the text must have fewer than 253
    // bytes.
    const auto entry = [](const std::string& text) { return N(static_cast<int>(text.size()), 1) + text; };
    answer.notes.push_back(std::string(kind == 1 ? "item" : "npc") + " information id=" + std::to_string(id));
    // The id only goes into the note. Every item gets the same page and every NPC the same other
    // one, and a kind besides 1 and 2 gets no packet.
    if (kind == 1) {
        // Dropped by the town guard, sold by the merchant, in three chests.
        answer.replies.push_back({{48, 2}, N(1, 1) + N(1, 1) + N(1, 2) + N(1205, 2) + N(0, 1) + N(1, 1) +
                                               entry("Merchant") + N(0, 1) + N(0, 2) + N(3, 2)});
    } else if (kind == 2) {
        // Drops bread and spawns on one map.
        answer.replies.push_back({{48, 2}, N(2, 1) + N(1, 1) + N(2, 2) + N(2500, 2) + N(1, 2) + N(2, 2)});
    }
}

void ServerWorld::OpenPriest(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2 || !session_.inGame || NumberAt(payload, 0, 2) != kPriestIndex) {
        answer.notes.push_back("priest refused");
        return;
    }
    answer.notes.push_back("priest open request=" + std::to_string(kPriestRequest));
    answer.replies.push_back({{46, 13}, N(kPriestRequest, 4)});
}

// The request, byte 255, the partner's name.
void ServerWorld::AskWedding(std::string_view payload, WorldAnswer& answer) {
    constexpr int kNotHere = 4, kVow = 6;
    // The request number takes bytes 0 to 3, the separator is byte 4 and the name starts at 5. The
    // least size of 6 leaves at least one byte for the name.
    if (payload.size() < 6 || payload[4] != kSeparator || !session_.inGame) {
        answer.notes.push_back("wedding refused: malformed or not in the game");
        return;
    }
    const int request = NumberAt(payload, 0, 4);
    const std::string partner = Lower(payload.substr(5));
    bool known = false;
    // The partner is compared in lower case and need not be near. The scripted player is not among
    // those who can be named.
    for (const WorldCharacter* who : {&kWalker, &kEmoter, &kTraveller}) known = known || Lower(who->name) == partner;
    answer.notes.push_back("wedding request=" + std::to_string(request) + " partner=" + partner +
                           (known && request == kPriestRequest ? " vow" : " refused"));
    answer.replies.push_back({{46, 3}, N(known && request == kPriestRequest ? kVow : kNotHere, 2)});
}

void ServerWorld::TakeWeddingVow(std::string_view payload, WorldAnswer& answer) {
    constexpr int kMarried = 7, kCannot = 2;
    // A payload of the wrong size becomes -1 and is answered like a wrong request, with a code
    // instead of silence.
    const int request = payload.size() == 4 ? NumberAt(payload, 0, 4) : -1;
    const bool right = session_.inGame && request == kPriestRequest;
    answer.notes.push_back("wedding vow request=" + std::to_string(request) + (right ? " married" : " refused"));
    answer.replies.push_back({{46, 3}, N(right ? kMarried : kCannot, 2)});
}

void ServerWorld::AnswerPing(std::string_view payload, WorldAnswer& answer) {
    if (payload.size() != 2) {
        answer.notes.push_back("ping refused");
        return;
    }
    answer.notes.push_back("ping id=" + std::to_string(NumberAt(payload, 0, 2)));
    // The two bytes go back exactly as they came, without being read and written again, so the
    // client finds its own number whatever it was. An answer is given outside the game as well.
    answer.replies.push_back({{35, 241}, std::string(payload)});
}

bool ServerWorld::GiveTownMap(std::string_view payload, WorldAnswer& answer) {
    // The words must match exactly, capitals included. False tells HearPublicChat to treat the
    // text as ordinary chat.
    if (payload != kTownMapWords) return false;
    // Saying the words again gives another map each time. The reply is the one used for picking
    // things up, so the client needs nothing special for it.
    const int held = session_.carried[kTownMapItem] += 1;
    answer.notes.push_back("town map given held=" + std::to_string(held));
    // No ground item: uid 0 lies nowhere.
    answer.replies.push_back({kPickedUp, N(0, 2) + N(kTownMapItem, 2) + N(1, 3) + N(CarriedWeight(), 1) +
                                             N(kMaxWeight, 1)});
    return true;
}

}  // namespace testserver
