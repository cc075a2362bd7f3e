#include "ServerWorld.h"

#include <cctype>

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

// Reply codes, by what they tell the menus.
constexpr int kAccountNameTaken = 1;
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
constexpr int kEntryRefused = 3;
constexpr int kRecoveryUnknownAccount = 0;
constexpr int kRecoveryCodeSent = 1;

constexpr std::string_view kSelectTail = "MVT-OG-PUB-RELOAD";
constexpr char kSeparator = static_cast<char>(255);

std::string N(int value, int width) { return ServerWire::Number(static_cast<std::uint32_t>(value), width); }

std::string CodeOnly(int code) { return N(code, 2); }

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

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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

int NumberAt(std::string_view payload, std::size_t at, std::size_t width) {
    if (at >= payload.size()) return 0;
    return ServerWire::ReadNumber(payload.substr(at, width));
}

}  // namespace

ServerWorld::ServerWorld(WorldStore& store) : store_(store), random_(std::random_device{}()) {}

void ServerWorld::Connect() { session_ = Session{}; }

WorldAnswer ServerWorld::Handle(PacketPair pair, std::string_view payload) {
    using Handler = void (ServerWorld::*)(std::string_view, WorldAnswer&);
    struct Row {
        PacketPair pair;
        Handler handler;
    };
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
    };
    WorldAnswer answer;
    // The client's first frame answers the acceptance: the session starts.
    if (pair == PacketPair{1, 2}) {
        Greet(answer);
        return answer;
    }
    if (pair == PacketPair{5, 5} || pair == PacketPair{5, 15}) {
        answer.notes.push_back("entry-step " + pair.Text() + " not served");
        return answer;
    }
    for (const Row& row : kRows) {
        if (row.pair == pair) {
            (this->*row.handler)(payload, answer);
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
    session_.id = lastSessionId_;
    return session_.id;
}

std::string ServerWorld::NewCode() {
    if (!fixedCode_.empty()) return fixedCode_;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < kSignupCodeLength; ++i) code += static_cast<char>('0' + digit(random_));
    return code;
}

bool ServerWorld::Save(WorldAnswer& answer) {
    std::string error;
    if (store_.Save(error)) return true;
    answer.notes.push_back("save-failed " + error);
    return false;
}

WorldAccount* ServerWorld::LoggedIn() {
    return session_.account.empty() ? nullptr : store_.FindAccount(session_.account);
}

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
    answer.replies.push_back({kAccountReply, N(id, 2)});
}

void ServerWorld::SendSignupCode(std::string_view payload, WorldAnswer& answer) {
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 3 || texts[0].size() != 2) {
        answer.notes.push_back("signup-code refused: malformed");
        return;
    }
    const std::string name = Lower(texts[1]);
    if (NumberAt(texts[0], 0, 2) != session_.id || session_.id == 0 || name != session_.checkedAccount) {
        answer.notes.push_back("signup-code refused: not the checked account of this session");
        answer.replies.push_back({kSignupCodeReply, CodeOnly(kSignupBusy)});
        return;
    }
    const std::string code = NewCode();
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
    const std::string name = Lower(texts[1]);
    const std::string_view password = texts[2];
    const std::string_view email = texts[5];
    const std::string_view code = texts[8];
    if (NumberAt(texts[0], 0, 2) != session_.id || session_.id == 0 || name != session_.checkedAccount) {
        answer.notes.push_back("account-create refused: not the checked account of this session");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameRefused)});
        return;
    }
    if (store_.FindAccount(name) != nullptr) {
        answer.notes.push_back("account-create account=" + name + " taken");
        answer.replies.push_back({kAccountReply, CodeOnly(kAccountNameTaken)});
        return;
    }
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
    if (sent != signupCodes_.end()) signupCodes_.erase(sent);
    session_.checkedAccount.clear();
    answer.notes.push_back("account-created account=" + name);
    answer.replies.push_back({kAccountReply, CodeOnly(kAccountCreated)});
}

void ServerWorld::ChangePassword(std::string_view payload, WorldAnswer& answer) {
    const std::vector<std::string_view> texts = Texts(payload);
    if (texts.size() < 3) {
        answer.notes.push_back("password-change refused: malformed");
        return;
    }
    const std::string name = Lower(texts[0]);
    WorldAccount* account = store_.FindAccount(name);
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
    session_.account = name;
    NewSessionId();
    answer.notes.push_back("login account=" + name + " characters=" + std::to_string(account->characters.size()));
    answer.replies.push_back({kLoginReply, CodeOnly(kLoggedIn) + CharacterList(*account)});
}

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
    recoveryCodes_.erase(sent);
    session_.recovering.clear();
    answer.notes.push_back("password-reset account=" + name);
    answer.replies.push_back({kNewPasswordReply, CodeOnly(1)});
}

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
    if (account == nullptr || payload.size() < 11 || payload[10] != kSeparator) {
        answer.notes.push_back(account == nullptr ? "character-create refused: not logged in"
                                                  : "character-create refused: malformed");
        return;
    }
    if (NumberAt(payload, 0, 2) != session_.id) {
        answer.notes.push_back("character-create refused: not this session");
        return;
    }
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
    const int madeId = made.id;
    if (!Save(answer)) {
        store_.RemoveCharacter(*account, madeId);
        answer.replies.push_back({kCharacterReply, CodeOnly(kTooManyCharacters)});
        return;
    }
    answer.notes.push_back("character-created account=" + account->name + " id=" + std::to_string(madeId) +
                           " name=" + character.name);
    answer.replies.push_back({kCharacterReply, CodeOnly(kCharacterCreated) + CharacterList(*account)});
}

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
    const int id = NumberAt(payload, 2, 2);
    // Only the character the question named, and only in its session.
    if (NumberAt(payload, 0, 2) != session_.id || id != session_.pendingDelete || id == 0) {
        answer.notes.push_back("character-delete refused: not the character asked about");
        return;
    }
    const WorldAccount before = *account;
    store_.RemoveCharacter(*account, id);
    if (!Save(answer)) {
        *account = before;
        return;
    }
    session_.pendingDelete = 0;
    answer.notes.push_back("character-deleted account=" + account->name + " id=" + std::to_string(id));
    answer.replies.push_back({kCharacterReply, CodeOnly(kCharacterDeleted) + CharacterList(*account)});
}

void ServerWorld::SelectCharacter(std::string_view payload, WorldAnswer& answer) {
    WorldAccount* account = LoggedIn();
    const int id = NumberAt(payload, 0, 4);
    WorldCharacter* character = account == nullptr ? nullptr : WorldStore::FindCharacter(*account, id);
    if (payload.size() != 4 + kSelectTail.size() || payload.substr(4) != kSelectTail || character == nullptr) {
        answer.notes.push_back("enter refused: not a character of the logged-in account");
        answer.replies.push_back({kEntryReply, CodeOnly(kEntryRefused)});
        return;
    }
    const int session = NewSessionId();
    answer.notes.push_back("enter account=" + account->name + " character=" + character->name +
                           " id=" + std::to_string(id) + " session=" + std::to_string(session));
    answer.replies.push_back({kEntryReply, WelcomePayload(*character)});
}

std::string ServerWorld::CharacterList(const WorldAccount& account) const {
    std::string list = N(static_cast<int>(account.characters.size()), 1);
    for (const WorldCharacter& c : account.characters) {
        list += kSeparator;
        list += c.name;
        list += kSeparator;
        // id, display number, gender, hair style, hair colour, skin, badge,
        // then boots, armour, hat, shield and weapon: nothing worn yet.
        list += N(c.id, 4) + N(0, 1) + N(c.gender, 1) + N(c.hairStyle, 1) + N(c.hairColor, 1) + N(c.skin, 1) + N(0, 1);
        for (int i = 0; i < 5; ++i) list += N(0, 2);
    }
    return list;
}

std::string ServerWorld::WelcomePayload(const WorldCharacter& character) const {
    // Accepted; the map and the data files are numbered 0, so the client
    // asks for them, which the world entry of a later version will serve.
    std::string p = N(1, 2) + N(session_.id, 2) + N(character.id, 4) + N(1, 2) + N(0, 2) + N(0, 2) + N(0, 3);
    for (int i = 0; i < 12; ++i) p += N(0, 2);
    p += character.name;
    p += kSeparator;  // title
    p += kSeparator;  // guild
    p += kSeparator;  // rank
    p += kSeparator;
    std::string block = N(0, 1) + "   " + N(0, 1) + N(1, 1) + N(0, 4) + N(0, 4);
    for (int i = 0; i < 5; ++i) block += N(10, 2);  // life, mana and stamina, full
    block += N(0, 2) + N(0, 2) + N(1000, 2);        // points, karma
    for (int i = 0; i < 5; ++i) block += N(0, 2);   // range and rows
    for (int i = 0; i < 6; ++i) block += N(1, 2);   // the six statistics
    for (int i = 0; i < 15; ++i) block += N(0, 2);  // equipment
    block += N(0, 1) + N(0, 2) + std::string(4, '\x01');
    for (int i = 0; i < 4; ++i) block += N(0, 2);
    block += N(0, 1);
    return p + block;
}

}  // namespace testserver
