// The test server's world: its answers to the menus' requests and the way
// into the game, driven without a socket, what it keeps on disk, and runs
// over loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "net/TcpTransport.h"
#include "tests/support/ClientHarness.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServerProcess.h"
#include "tools/test-server/GameFiles.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/Sha256.h"
#include "tools/test-server/WorldStore.h"

namespace {

using morvane::net::PacketPair;
using morvane::test::TempFolder;
using morvane::test::PubFileWriter;
using testserver::GameFiles;
using testserver::ServerWorld;
using testserver::WorldAnswer;
using testserver::WorldReply;
using testserver::WorldStore;

// A std::string and not a char, so that FF + "x" and FF + FF join into payloads; with a literal on
// both sides the plus would not compile. A digit written by Num is at most 252 + 1 and the padding
// is 254, so no number contains this byte and splitting a payload at it cannot cut through one.
const std::string FF = "\xFF";

// Base 253, least significant first, each digit + 1, padded with 254.
std::string Num(unsigned value, int width) {
    std::string out;
    // The body runs once even for 0, which becomes the byte 1 and not an empty field. 517 gives
    // 517 % 253 = 11 and 517 / 253 = 2, so the bytes 12 and 3; at width 3 a byte 254 follows. The
    // width is a minimum: a value too large for it makes the field longer and shifts everything
    // after it.
    do {
        out += static_cast<char>(value % 253 + 1);
        value /= 253;
    } while (value != 0);
    while (static_cast<int>(out.size()) < width) out += '\xFE';
    return out;
}

// Reads the two-byte number that a reply starts with. A payload too short for it gives -1, which
// none of the expected codes equals, so a missing reply fails the check instead of being indexed.
// The padding is looked for in the second byte alone: 4, 254 is 3, and 48, 2 is 47 + 1 * 253 =
// 300.
int Code(const std::string& payload) {
    return payload.size() < 2 ? -1
                              : (static_cast<unsigned char>(payload[0]) - 1) +
                                    (payload[1] == '\xFE' ? 0 : (static_cast<unsigned char>(payload[1]) - 1) * 253);
}

// A character of a character list: name and the first bytes of its record.
struct Listed {
    std::string name;
    int id;
    int gender;
    int hairStyle;
    int hairColor;
    int skin;
    bool operator==(const Listed&) const = default;
};

// The list after the reply code, read as the client's menus read it.
std::vector<Listed> ListOf(const std::string& payload) {
    // Text 0 will hold the character count; after it names and records alternate, so character i
    // has its name in text 1 + 2i and its record in text 2 + 2i. The loop starts at 2 because the
    // reply code fills the first two bytes. The lookups use at(), so a list shorter than its count
    // throws and fails the test instead of reading past the end.
    std::vector<std::string> texts(1);
    for (std::size_t i = 2; i < payload.size(); ++i) {
        if (payload[i] == '\xFF') {
            texts.emplace_back();
        } else {
            texts.back() += payload[i];
        }
    }
    std::vector<Listed> list;
    const int count = static_cast<unsigned char>(texts[0].at(0)) - 1;
    for (int i = 0; i < count; ++i) {
        const std::string& name = texts.at(1 + i * 2);
        const std::string& r = texts.at(2 + i * 2);
        EXPECT_EQ(r.size(), 20u) << name;
        // Each byte is one digit stored plus one. The id is put together from its two low digits,
        // which covers ids up to 252 + 252 * 253 = 64008. The byte at 4, passed over here, is the
        // slot's level, which the test of kept progress reads.
        auto b = [&](int at) { return static_cast<unsigned char>(r.at(at)) - 1; };
        const int id = b(0) + (r[1] == '\xFE' ? 0 : b(1) * 253);
        list.push_back({name, id, b(5), b(6), b(7), b(8)});
    }
    return list;
}

// A number read back the way the client reads one.
int Read(const std::string& bytes, std::size_t at, std::size_t width) {
    // Stops at the first 254 or at the end of the bytes, whichever comes first, so a field that is
    // missing altogether reads as 0. A test that expects a 0 therefore needs a check of the
    // payload's size beside it. Worked through, 12, 3, 254 gives 11 + 2 * 253 = 517.
    int value = 0, scale = 1;
    for (std::size_t i = at; i < at + width && i < bytes.size(); ++i) {
        // Where char is signed the byte 254 would compare as -2, and the padding would be taken
        // for a digit.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 254) break;
        value += (b - 1) * scale;
        scale *= 253;
    }
    return value;
}

std::vector<std::string> TextsOf(const std::string& payload) {
    // Starting with one empty text means that n separators give n + 1 texts and an empty payload
    // gives one. A payload that ends in the separator has an empty last text, which the size
    // checks of the tests count as well.
    std::vector<std::string> texts(1);
    for (char c : payload) {
        if (c == '\xFF') {
            texts.emplace_back();
        } else {
            texts.back() += c;
        }
    }
    return texts;
}

// The code the log line "KIND account=NAME code=CODE" gave.
std::string MailedCode(const WorldAnswer& answer) {
    std::smatch m;
    for (const std::string& note : answer.notes) {
        // Wants seven digits right after code= and nothing behind them. The code stays text, so a
        // leading zero is kept. The first note that matches decides; when none does the result is
        // empty, which the tests of the mailed code catch by asserting a length of 7.
        if (std::regex_search(note, m, std::regex("code=(\\d{7})$"))) return m[1];
    }
    return "";
}

// Talks to a ServerWorld without a socket: Ask hands over one request, and the answer holds the
// replies and the log notes it caused. The store keeps its file in a temporary folder that lives
// as long as the test, which lets Restart show what reached the disk. Members are destroyed in
// reverse order, so the world goes first, then the store it was built on, then the folder.
class WorldTest : public ::testing::Test {
protected:
    WorldAnswer Ask(PacketPair pair, const std::string& payload) { return world->Handle(pair, payload); }
    // The payload of the answer's reply of the pair, empty when none.
    static std::string ReplyOf(const WorldAnswer& answer, PacketPair pair) {
        // A reply with an empty payload and no reply at all look the same to the caller. Where the
        // difference matters, check the size of the replies as well. Of several replies with the
        // pair the first is returned.
        for (const auto& reply : answer.replies)
            if (reply.pair == pair) return reply.payload;
        return "";
    }
    // The one reply of the answer, which must be of the pair.
    std::string Only(const WorldAnswer& answer, PacketPair pair) {
        // An extra reply fails the check even when the wanted one is among them. Both checks are
        // EXPECT, so the test goes on; the empty string returned then becomes -1 in Code, and the
        // caller's own comparison fails too, instead of replies[0] being read where there is none.
        EXPECT_EQ(answer.replies.size(), 1u);
        if (answer.replies.size() != 1) return "";
        EXPECT_EQ(answer.replies[0].pair, pair);
        return answer.replies[0].payload;
    }
    // A new world on the same folder, as after a restart of the server.
    void Restart() {
        // What the old world held and did not write to the folder is gone after this. Game files,
        // the player id and the warp time were set on the old world object, so a test that needs
        // them must set them again. A failed ASSERT leaves this function only, not the test that
        // called it.
        store = std::make_unique<WorldStore>(folder.Path());
        std::string error;
        ASSERT_TRUE(store->Load(error)) << error;
        world = std::make_unique<ServerWorld>(*store);
        // The living world stands still unless a test sets it going.
        world->SetDemoStepMs(0);
        world->Connect();
    }
    int CreateAccount(const std::string& name, const std::string& password) {
        // The three requests build on each other: 2/1 checks the name and its reply carries the
        // session number, 2/2 with that session has a code mailed, and 2/6 repeats session and
        // name and adds the password and the code. The result is the code of the last reply, which
        // is 3 when the account was made.
        const int session = Code(Only(Ask({2, 1}, name), {2, 3}));
        const std::string code =
            MailedCode(Ask({2, 2}, Num(static_cast<unsigned>(session), 2) + FF + name + FF + "a@b.c"));
        return Code(Only(Ask({2, 6}, Num(static_cast<unsigned>(session), 2) + FF + name + FF + password + FF + "x" +
                                         FF + "y" + FF + "a@b.c" + FF + "HOST" + FF + "1234" + FF + code + FF),
                         {2, 3}));
    }
    // Gives back the whole payload, because on success the character list follows the code. The
    // codes the tests count on are 3 for a login, 1 for a wrong password and 2 for an account that
    // does not exist.
    std::string Login(const std::string& name, const std::string& password) {
        return Only(Ask({4, 1}, name + FF + password + FF), {4, 3});
    }
    // Opens the form and creates the character; the reply's payload.
    std::string MakeCharacter(const std::string& name, int gender, int style, int colour, int skin) {
        // The form has to be opened first, since its reply starts with the session number that the
        // creation must carry. When the form is refused, the same field holds the refusal's code,
        // so the test of the limit of three sends the form request itself. The looks go as
        // two-byte numbers before the first separator and the name after it.
        const std::string form = Only(Ask({3, 1}, "NEW" + FF), {3, 3});
        const unsigned session = static_cast<unsigned>(Code(form));
        return Only(Ask({3, 6}, Num(session, 2) + Num(gender, 2) + Num(style, 2) + Num(colour, 2) + Num(skin, 2) + FF +
                                    name + FF),
                    {3, 3});
    }

    void SetUp() override { Restart(); }

    TempFolder folder;
    std::unique_ptr<WorldStore> store;
    std::unique_ptr<ServerWorld> world;
};

TEST(Sha256, KnownHashes) {
    struct Row {
        std::string input;
        const char* hash;
    };
    // The third message has 56 bytes; with one byte of padding and eight of length it needs 65,
    // one more than a block of 64. The 1000 letters fill 15 blocks and leave 40 bytes, so the
    // block loop runs many times and the last block still has room for the padding.
    const Row rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Two blocks: the padding does not fit after the message.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Row& r : rows) EXPECT_EQ(testserver::Sha256::HexOf(r.input), r.hash) << r.input.size();
}

TEST_F(WorldTest, AnAccountIsMadeWithTheMailedCodeAndKeptWithoutItsPassword) {
    // The session's first frame is answered with the account form's settings.
    EXPECT_EQ(Only(Ask({1, 2}, "any"), {2, 220}), Num(ServerWorld::kAccountReplySeconds, 2) + Num(1, 1));

    // The name is checked as Anna, the later steps write anna and the last login ANNA, so the
    // account must be found whatever the case of its letters.
    const std::string check = Only(Ask({2, 1}, "Anna"), {2, 3});
    ASSERT_EQ(check.size(), 2u) << "the session id alone, no new sequence start";
    const int session = Code(check);
    // Session numbers and refusals travel in the same two bytes of 2/3. Starting the sessions at
    // 10 keeps them apart from the codes met there: 1 for a taken name, 2 for a bad one, 3 for an
    // account made, 8 for a wrong code.
    EXPECT_GE(session, 10);
    const std::string sid = Num(static_cast<unsigned>(session), 2);

    const WorldAnswer mailed = Ask({2, 2}, sid + FF + "anna" + FF + "anna@example.org");
    EXPECT_EQ(Code(Only(mailed, {2, 2})), 1);
    const std::string code = MailedCode(mailed);
    ASSERT_EQ(code.size(), 7u) << ::testing::PrintToString(mailed.notes);

    auto create = [&](const std::string& typed) {
        return Code(Only(Ask({2, 6}, sid + FF + "anna" + FF + "s3cret!" + FF + "x" + FF + "y" + FF +
                                         "anna@example.org" + FF + "HOST" + FF + "1234" + FF + typed + FF),
                         {2, 3}));
    };
    // Changing the first digit keeps the length at seven and is sure to give another code,
    // whatever the server drew: 0123456 becomes 1123456, and 7123456 becomes 0123456.
    const std::string wrong = code[0] == '0' ? "1" + code.substr(1) : "0" + code.substr(1);
    EXPECT_EQ(create(wrong), 8) << "wrong code";
    EXPECT_EQ(create(""), 8) << "no code once one was mailed";
    // Two failed tries lie before this one, so it also shows that a failed creation leaves both
    // the session and the mailed code usable.
    EXPECT_EQ(create(code), 3);
    EXPECT_EQ(Code(Only(Ask({2, 1}, "anna"), {2, 3})), 1) << "the name is taken now";

    // The file is looked at as the creation left it: the account line is there, the typed password
    // is nowhere in plain text, and the temporary file of the save is gone.
    const std::string file = folder.Read("world.txt");
    EXPECT_NE(file.find("account anna "), std::string::npos) << file;
    EXPECT_EQ(file.find("s3cret"), std::string::npos) << file;
    EXPECT_FALSE(folder.Exists("world.txt.tmp"));

    // From here on a world answers that has read the file anew, so the logins show that what was
    // written is enough to check a password against.
    Restart();
    EXPECT_EQ(Code(Login("anna", "wrong")), 1);
    EXPECT_EQ(Code(Login("nobody", "s3cret!")), 2);
    const std::string in = Login("ANNA", "s3cret!");
    EXPECT_EQ(Code(in), 3);
    EXPECT_EQ(in.substr(2), Num(0, 1)) << "an empty character list";
}

TEST_F(WorldTest, AccountStepsThatAreRefused) {
    ASSERT_EQ(CreateAccount("bert", "pass12"), 3);
    struct Row {
        const char* name;
        PacketPair pair;
        std::string payload;
        PacketPair replyPair;
        int code;
    };
    // The rows run one after another in the same session. What a code means depends on the reply
    // pair: in 2/3 it is 1 for a taken name, 2 for a bad or unchecked one and 5 for a failed
    // password change, while 4/6, 4/2 and 4/5 say no with 0. The name with a line break is there
    // for the loop over the notes: copied as it is, the break would split one log entry into two
    // lines.
    const Row rows[] = {
        {"a short name", {2, 1}, "abc", {2, 3}, 2},
        {"a name with a symbol", {2, 1}, "ab_cd", {2, 3}, 2},
        {"a taken name in capitals", {2, 1}, "BERT", {2, 3}, 1},
        {"a signup code outside a session", {2, 2}, Num(77, 2) + FF + "carl" + FF + "c@d.e", {2, 2}, 2},
        {"a creation of a name not checked",
         {2, 6},
         Num(77, 2) + FF + "carl" + FF + "pw" + FF + FF + FF + "c@d.e" + FF + FF + FF + FF,
         {2, 3},
         2},
        {"a password change with the wrong password", {2, 5}, "bert" + FF + "nope" + FF + "new123" + FF, {2, 3}, 5},
        {"a password change to an empty one", {2, 5}, "bert" + FF + "pass12" + FF + FF, {2, 3}, 5},
        {"a login with no name but a line break", {4, 1}, "bert\nx" + FF + "pass12" + FF, {4, 3}, 2},
        {"a recovery of no account", {4, 6}, "nobody", {4, 6}, 0},
        {"a recovery code with no recovery", {4, 2}, "1234567", {4, 2}, 0},
        {"a new password without a code", {4, 5}, "bert" + FF + "1234567" + FF + "new123" + FF, {4, 5}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const WorldAnswer answer = Ask(r.pair, r.payload);
        EXPECT_EQ(Code(Only(answer, r.replyPair)), r.code);
        EXPECT_FALSE(answer.notes.empty()) << "a refusal is logged";
        for (const std::string& note : answer.notes) EXPECT_EQ(note.find('\n'), std::string::npos) << note;
    }
    EXPECT_EQ(Code(Login("bert", "pass12")), 3) << "nothing above changed the account";
}

TEST_F(WorldTest, APasswordIsChangedAndRecoveredWithTheMailedCode) {
    ASSERT_EQ(CreateAccount("dora", "first1"), 3);
    EXPECT_EQ(Code(Only(Ask({2, 5}, "dora" + FF + "first1" + FF + "second2" + FF), {2, 3})), 6);
    EXPECT_EQ(Code(Login("dora", "first1")), 1);
    EXPECT_EQ(Code(Login("dora", "second2")), 3);

    // A new connection on the same world, so the recovery does not lean on the login before it.
    // Its steps follow each other: 4/6 mails a code for the account, 4/2 checks what was typed,
    // and 4/5 sets the new password and uses the code up. The wrong code is tried first, which
    // shows that it does not spoil the right one.
    world->Connect();
    const WorldAnswer asked = Ask({4, 6}, "dora");
    EXPECT_EQ(Code(Only(asked, {4, 6})), 1);
    const std::string code = MailedCode(asked);
    ASSERT_EQ(code.size(), 7u);
    const std::string wrong = code[0] == '0' ? "1" + code.substr(1) : "0" + code.substr(1);
    EXPECT_EQ(Code(Only(Ask({4, 2}, wrong), {4, 2})), 0);
    EXPECT_EQ(Code(Only(Ask({4, 2}, code), {4, 2})), 1);
    EXPECT_EQ(Code(Only(Ask({4, 5}, "dora" + FF + code + FF + "third3" + FF), {4, 5})), 1);
    EXPECT_EQ(Code(Only(Ask({4, 5}, "dora" + FF + code + FF + "fourth4" + FF), {4, 5})), 0) << "a code works once";
    Restart();
    // The password from before the recovery no longer works and the recovered one does, both read
    // back from disk. That third3 still logs in also means that the refused fourth4 changed
    // nothing.
    EXPECT_EQ(Code(Login("dora", "second2")), 1);
    EXPECT_EQ(Code(Login("dora", "third3")), 3);
}

TEST_F(WorldTest, CharactersAreMadeListedAndDeletedUpToThree) {
    ASSERT_EQ(CreateAccount("emil", "secret"), 3);
    EXPECT_TRUE(Ask({3, 1}, "NEW" + FF).replies.empty()) << "not logged in";
    ASSERT_EQ(Code(Login("emil", "secret")), 3);

    // Gender 1, style 7, colour 3 and skin 2 are four different numbers, so two fields swapped on
    // the way would show in the comparison.
    const std::string made = MakeCharacter("Ravel", 1, 7, 3, 2);
    EXPECT_EQ(Code(made), 5);
    const std::vector<Listed> one = ListOf(made);
    ASSERT_EQ(one.size(), 1u);
    // The id is the server's choice, so the expected record borrows it, and the comparison is
    // about the other five fields.
    EXPECT_EQ(one[0], (Listed{"Ravel", one[0].id, 1, 7, 3, 2}));

    struct Row {
        const char* name;
        std::string character;
        int code;
    };
    // A refused creation must not use up one of the three places, since two more characters still
    // have to fit after these rows. Abc has three letters and fails for its length; Abc1d is as
    // long as Ravel and so fails for its digit.
    const Row refusals[] = {
        {"a taken name in other letters", "rAVEL", 1},
        {"a name too short", "Abc", 4},
        {"a name with a digit", "Abc1d", 4},
    };
    for (const Row& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Code(MakeCharacter(r.character, 0, 0, 0, 0)), r.code);
    }
    EXPECT_EQ(Code(MakeCharacter("Sorel", 0, 1, 1, 1)), 5);
    const std::string third = MakeCharacter("Tamsin", 1, 2, 2, 3);
    ASSERT_EQ(ListOf(third).size(), 3u);
    EXPECT_EQ(Code(Only(Ask({3, 1}, "NEW" + FF), {3, 3})), 2) << "a fourth is refused";

    // The deletion asks first; only the character asked about is deleted.
    const int id = one[0].id;
    // Deleting takes two requests. 3/9 names the character with a four-byte id and is answered
    // with a two-byte session and the same id, six bytes together. 3/4 then carries that session
    // and the id, this time in two bytes.
    const std::string question = Only(Ask({3, 9}, Num(static_cast<unsigned>(id), 4)), {3, 8});
    ASSERT_EQ(question.size(), 6u);
    const std::string sid = question.substr(0, 2);
    EXPECT_EQ(question.substr(2), Num(static_cast<unsigned>(id), 4));
    const int other = ListOf(third)[1].id;
    // Neither another character's id nor a foreign session may delete anything, and neither may
    // close the question either: the correct request after them still has to work.
    EXPECT_TRUE(Ask({3, 4}, sid + Num(static_cast<unsigned>(other), 2)).replies.empty());
    EXPECT_TRUE(Ask({3, 4}, Num(9, 2) + Num(static_cast<unsigned>(id), 2)).replies.empty()) << "another session";
    const std::string deleted = Only(Ask({3, 4}, sid + Num(static_cast<unsigned>(id), 2)), {3, 3});
    EXPECT_EQ(Code(deleted), 6);
    const std::vector<Listed> left = ListOf(deleted);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].name, "Sorel");
    EXPECT_EQ(left[1].name, "Tamsin");

    Restart();
    const std::string again = Login("emil", "secret");
    EXPECT_EQ(ListOf(again), left) << "kept across a restart";
    // Another account does not see or delete them.
    ASSERT_EQ(CreateAccount("finn", "secret"), 3);
    ASSERT_EQ(Code(Login("finn", "secret")), 3);
    // The id exists but belongs to the other account, so the question is not even asked.
    EXPECT_TRUE(Ask({3, 9}, Num(static_cast<unsigned>(left[0].id), 4)).replies.empty());
}

TEST_F(WorldTest, EnteringWithACharacterAnswersWithTheEntryReply) {
    ASSERT_EQ(CreateAccount("gala", "secret"), 3);
    ASSERT_EQ(Code(Login("gala", "secret")), 3);
    const int id = ListOf(MakeCharacter("Uther", 0, 1, 1, 0))[0].id;
    // The reply holds the code, then a two-byte entry number, then the chosen id in bytes 4 to 7.
    // The welcome starts at byte 41, behind the block about the map and the data files. That block
    // has a fixed length, so the welcome is found there although this world was given no game
    // files.
    const std::string entry = Only(Ask({5, 1}, Num(static_cast<unsigned>(id), 4) + "MVT-OG-PUB-RELOAD"), {5, 3});
    EXPECT_EQ(Code(entry), 1);
    EXPECT_EQ(entry.substr(4, 4), Num(static_cast<unsigned>(id), 4));
    EXPECT_EQ(entry.substr(41, 6), "Uther" + FF) << "the welcome begins with the name";
    EXPECT_EQ(Code(Only(Ask({5, 1}, Num(999, 4) + "MVT-OG-PUB-RELOAD"), {5, 3})), 3) << "not a character of hers";
    EXPECT_TRUE(Ask({5, 15}, Num(1, 3) + Num(1, 4)).replies.empty());
}

// Requests cut short or of the wrong shape are logged and never read past
// their ends.
TEST_F(WorldTest, MalformedRequestsAreLoggedNotAnswered) {
    ASSERT_EQ(CreateAccount("hana", "secret"), 3);
    ASSERT_EQ(Code(Login("hana", "secret")), 3);
    struct Row {
        PacketPair pair;
        std::string payload;
    };
    // The rows cut their requests at different places: nothing at all, part of the session, a name
    // without the separator behind it, an id shorter than its field. One has ten zero digits and a
    // name with no separator in front. The loop lets replies through for the pair 5/3 alone, with
    // which a refused 5/1 is answered.
    const Row rows[] = {
        {{2, 2}, ""},          {{2, 2}, "\x05"},
        {{2, 6}, ""},          {{2, 6}, Num(100, 2) + FF},
        {{2, 5}, "hana"},      {{4, 1}, "hana"},
        {{4, 5}, "hana" + FF}, {{3, 6}, Num(1, 2)},
        {{3, 6}, "\x01"},      {{3, 9}, "\x01"},
        {{3, 9}, ""},          {{3, 4}, "\x01\x02"},
        {{3, 4}, ""},          {{3, 6}, std::string(10, '\x01') + "Name"},
        {{5, 1}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pair.Text() + " of " + std::to_string(r.payload.size()) + " bytes");
        const WorldAnswer answer = Ask(r.pair, r.payload);
        EXPECT_FALSE(answer.notes.empty());
        for (const auto& reply : answer.replies) EXPECT_EQ(reply.pair, (PacketPair{5, 3})) << "only a refused entry";
    }
}

// The world's own copies of two maps and the four data files, in a data
// folder of their own: the items in two parts.
class EntryTest : public WorldTest {
protected:
    void SetUp() override {
        // The base class has to run first, since it makes the store and the world that everything
        // below works on.
        WorldTest::SetUp();
        // A map here is three letters, two checksums of two bytes and a body, so the town has 3 +
        // 2 + 2 + 300 = 307 bytes and the wood 3 + 2 + 2 + 120 = 127. They differ in checksums,
        // size and filler, so mixing them up shows in each of these.
        town = "MMF" + Num(517, 2) + Num(60001, 2) + std::string(300, '\x05');
        wood = "MMF" + Num(4, 2) + Num(9, 2) + std::string(120, '\x07');
        files.Write("maps/00001.mmf", town);
        files.Write("maps/00002.mmf", wood);
        const PubFileWriter items = PubFileWriter::Items();
        // Three records spread over two files. Both parts state 11, 21 and the total of 3, though
        // the first holds two records and the second one. The entry reply must give these three
        // numbers once for the whole set, not once per part.
        itemParts = {items.Part(11, 21, 3, {items.Record({"Gold"}), items.Record({"Bread"})}),
                     items.Part(11, 21, 3, {items.Record({"Key"})})};
        files.Write("pub/dat001.mif", itemParts[0]);
        files.Write("pub/dat002.mif", itemParts[1]);
        files.Write("pub/dtn001.mnf", PubFileWriter::Npcs().Part(12, 22, 0, {}));
        files.Write("pub/dsl001.msf", PubFileWriter::Skills().Part(13, 23, 0, {}));
        files.Write("pub/dat001.mcf", PubFileWriter::Classes().Part(14, 24, 0, {}));
        world->SetGameFiles(GameFiles(files.Path()));
        // The id of the own character in the game's records, where the tests look for 1000. It is
        // not the character's id from the list: that one is kept in the member character and is
        // used for choosing and entering.
        world->SetPlayerId(1000);
        ASSERT_EQ(CreateAccount("juno", "secret"), 3);
        ASSERT_EQ(Code(Login("juno", "secret")), 3);
        character = ListOf(MakeCharacter("Tamsin", 1, 2, 3, 0))[0].id;
    }

    std::string Select() { return Only(Ask({5, 1}, Num(unsigned(character), 4) + "MVT-OG-PUB-RELOAD"), {5, 3}); }
    // Selects, then asks to enter with what the entry reply gave.
    std::string Enter() {
        // The entry number stands in bytes 2 and 3 of the reply and goes back in three bytes,
        // while the character's id, bytes 4 to 7, is copied as it came. The request needs the
        // number of the entry just opened, so Select has to come right before it.
        const std::string entry = Select();
        return Only(Ask({5, 15}, Num(unsigned(Read(entry, 2, 2)), 3) + entry.substr(4, 4)), {5, 3});
    }
    // Into the wood by the warp that comes on its own, answered as the
    // client answers it; the town stands still meanwhile.
    void WarpToTheWood() {
        world->SetDemoStepMs(0);
        // Call this after Enter, since the wait counts from there. One millisecond is long over at
        // 1000000, and the world's clock stands at that value afterwards, so later ticks of the
        // same test should lie beyond it. The answer is made of the map in bytes 1 and 2 of the
        // warp and the warp's id in bytes 10 and 11.
        world->SetWarpAfterMs(1);
        const std::string warp = Only(world->Tick(1000000), {19, 1});
        Only(Ask({19, 2}, warp.substr(1, 2) + warp.substr(10, 2)), {19, 5});
    }
    // The banker takes all the carried gold but `amount`, for the runs of a
    // character short of gold.
    void KeepGold(int amount) {
        // Pays in kStartGold less the amount, so it has to run while the character still holds
        // exactly the starting gold; after a purchase less than the amount would remain. An amount
        // above the starting gold would make the difference negative, and the unsigned number
        // would wrap.
        Only(Ask({36, 7}, Num(unsigned(ServerWorld::kStartGold - amount), 4) + Num(ServerWorld::kBankDialog, 3)),
             {36, 3});
    }
    std::string Download(int kind, int number) {
        // Selecting first gives a fresh entry number for the request. Maps are numbered in two
        // bytes, parts of a data file in one. The action of the reply follows the kind: 240 for a
        // map, which is kind 1, and 239 + kind for the others, so 241 for the items and 244 for
        // the classes.
        const std::string session = Num(unsigned(Read(Select(), 2, 2)), 2);
        return Only(Ask({5, 5}, Num(unsigned(kind), 1) + session + Num(unsigned(number), kind == 1 ? 2 : 1)),
                    {5, static_cast<std::uint8_t>(kind == 1 ? 240 : 239 + kind)});
    }

    TempFolder files;
    std::string town, wood;
    std::vector<std::string> itemParts;
    int character = 0;
};

TEST_F(EntryTest, TheEntryReplyAnnouncesTheServersOwnCopies) {
    const std::string entry = Select();
    EXPECT_EQ(Code(entry), 1);
    struct Row {
        const char* what;
        std::size_t at, width;
        int value;
    };
    // Offsets count from 0, and the message adds 1. Behind the map's block, bytes 8 to 16, come
    // four groups of six bytes, one for each data file with three two-byte numbers: items at 17,
    // NPCs at 23, spells at 29, classes at 35. 17 + 4 * 6 = 41 is where the welcome begins.
    const Row rows[] = {
        {"map id", 8, 2, 1},       {"map checksum 1", 10, 2, 517}, {"map checksum 2", 12, 2, 60001},
        {"map size", 14, 3, 307},  {"items", 17, 2, 11},           {"items", 19, 2, 21},
        {"items", 21, 2, 3},       {"NPCs", 23, 2, 12},            {"spells", 29, 2, 13},
        {"classes", 35, 2, 14},    {"classes", 37, 2, 24},         {"classes", 39, 2, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(Read(entry, r.at, r.width), r.value) << r.what << " at " << r.at + 1;
    EXPECT_EQ(entry.substr(41, 7), "Tamsin" + FF);

    // A copy that is gone, or no copy of the right kind, is announced as
    // zeros, which no client's copy matches, and said in the log.
    std::remove(files.PathOf("maps/00001.mmf").c_str());
    // This file is present but written as an items file, so it is turned down for its kind and not
    // for being absent. No restart comes between, so the copies must be looked at again when a
    // character is chosen.
    files.Write("pub/dtn001.mnf", PubFileWriter::Items().Part(12, 22, 0, {}));
    const WorldAnswer answer = Ask({5, 1}, Num(unsigned(character), 4) + "MVT-OG-PUB-RELOAD");
    const std::string bare = Only(answer, {5, 3});
    for (std::size_t at : {10u, 12u, 14u, 23u, 25u}) EXPECT_EQ(Read(bare, at, 2), 0) << at + 1;
    EXPECT_EQ(Read(bare, 17, 2), 11) << "the items are still there";
    EXPECT_EQ(answer.notes.size(), 3u) << "the entry and the two missing copies";
}

TEST_F(EntryTest, DownloadsAreTheCopiesByteForByte) {
    // A map goes out bare, while a data file has its part number in front as one digit, so part 1
    // is the byte 2 and part 2 the byte 3. The expected bytes are the very strings that SetUp
    // wrote, which puts letters and checksums under the comparison too.
    EXPECT_EQ(Download(1, 1), town);
    EXPECT_EQ(Download(1, 2), wood);
    EXPECT_EQ(Download(2, 1), "\x02" + itemParts[0]) << "part 1 goes as byte 2";
    EXPECT_EQ(Download(2, 2), "\x03" + itemParts[1]);
    EXPECT_EQ(Download(5, 1), "\x02" + PubFileWriter::Classes().Part(14, 24, 0, {}));
}

TEST_F(EntryTest, DownloadsOutsideTheEntryOrBeyondTheCopiesAreRefused) {
    // Gives the skills a second part that is of another kind. The row for kind 4 asks for part 1,
    // whose file is still as SetUp wrote it, and is refused nonetheless: one foreign part takes
    // the whole set out of the downloads.
    files.Write("pub/dsl002.msf", "MNF" + std::string(7, '\x01'));
    const int session = Read(Select(), 2, 2);
    const std::string s = Num(unsigned(session), 2);
    struct Row {
        const char* what;
        std::string payload;
    };
    // The rows share the entry number of the Select above, apart from the one that is off by 1 and
    // the empty one. The row cut short asks for a map with a number of one byte where maps take
    // two. Each must end in a single note and no reply.
    const Row rows[] = {
        {"no such map", Num(1, 1) + s + Num(3, 2)},
        {"no such part", Num(2, 1) + s + Num(3, 1)},
        {"part 0", Num(3, 1) + s + Num(0, 1)},
        {"a second part of another kind", Num(4, 1) + s + Num(1, 1)},
        {"another session", Num(2, 1) + Num(unsigned(session + 1), 2) + Num(1, 1)},
        {"no such kind", Num(6, 1) + s + Num(1, 1)},
        {"cut short", Num(1, 1) + s + Num(1, 1)},
        {"empty", ""},
    };
    for (const Row& r : rows) {
        const WorldAnswer answer = Ask({5, 5}, r.payload);
        EXPECT_TRUE(answer.replies.empty()) << r.what;
        EXPECT_EQ(answer.notes.size(), 1u) << r.what;
    }
    // Once in the game, the entry's downloads are over.
    Enter();
    EXPECT_TRUE(Ask({5, 5}, Num(1, 1) + Num(unsigned(Read(Select(), 2, 2)) + 1, 2) + Num(1, 2)).replies.empty());
}

TEST_F(EntryTest, EnteringPlacesTheCharacterInTheTownWithOthersAround) {
    // The answer has fixed places: text 0 the code, 1 a login message, 10 the inventory, 11 the
    // spells and 12 the player count. Then come a name and a record for each player, and last the
    // NPCs and the ground items. With four players that makes 13 + 2 * 4 + 2 = 23 texts, the NPCs
    // in 21 and the items in 22.
    const std::vector<std::string> texts = TextsOf(Enter());
    ASSERT_GE(texts.size(), 13u);
    EXPECT_EQ(Code(texts[0]), 2);
    EXPECT_FALSE(texts[1].empty()) << "a login message";
    // Inventory: weight, its most, then whole records with the gold once.
    const std::string& inventory = texts[10];
    // The single weights show in the tests of picking up, dropping and drinking: 1 for a bread, 2
    // for the sword, 1 for a potion. Two breads, the sword and three potions make 7, which leaves
    // 4 for the armour.
    EXPECT_EQ(Read(inventory, 0, 1), 11) << "two bread, a sword, armour and three potions";
    // The first two bytes are the weight carried and the most that can be. Behind them stand
    // records of six bytes, the item in two and its amount in four.
    ASSERT_EQ((inventory.size() - 2) % 6, 0u);
    std::vector<int> items;
    for (std::size_t at = 2; at < inventory.size(); at += 6) items.push_back(Read(inventory, at, 2));
    EXPECT_EQ(std::count(items.begin(), items.end(), 1), 1) << "the gold once";
    EXPECT_EQ(std::count(items.begin(), items.end(), ServerWorld::kMensArmour), 1) << "armour a man can wear";
    EXPECT_EQ(std::count(items.begin(), items.end(), ServerWorld::kWomensArmour), 0);
    EXPECT_EQ(texts[11].size() % 4, 0u) << "whole spell records";
    // The nearby list: its player count, then name and record per player,
    // the NPCs and the ground items.
    const int players = Read(texts[12], 0, 1);
    ASSERT_EQ(players, 4) << "the character, the walker, the emoter and the scripted player";
    ASSERT_EQ(texts.size(), 13u + 2 * players + 2);
    EXPECT_EQ(texts[13], "Tamsin");
    const std::string& own = texts[14];
    // A player's record is 47 bytes long. The id is at 0, the cell at 4 and 6, gender at 14 and
    // hair style at 15; the looks of armour, shield and weapon, which the test of worn things
    // reads, are at 34, 40 and 42.
    ASSERT_EQ(own.size(), 47u);
    EXPECT_EQ(Read(own, 0, 2), 1000) << "the id the acceptance gave";
    EXPECT_EQ(Read(own, 4, 2), ServerWorld::kEntryX);
    EXPECT_EQ(Read(own, 6, 2), ServerWorld::kEntryY);
    EXPECT_EQ(Read(own, 14, 1), 1) << "gender";
    EXPECT_EQ(Read(own, 15, 1), 2) << "hair style";
    EXPECT_EQ(texts[15], "Ostrel");
    EXPECT_EQ(Read(texts[16], 4, 2), ServerWorld::kWalkerRound[0].x);
    EXPECT_EQ(Read(texts[16], 6, 2), ServerWorld::kWalkerRound[0].y);
    EXPECT_EQ(texts[18].size(), 47u);
    EXPECT_EQ(texts[19], ServerWorld::kScriptedPlayerName);
    EXPECT_EQ(Read(texts[20], 0, 2), ServerWorld::kScriptedPlayerId);
    EXPECT_EQ(Read(texts[20], 4, 2), ServerWorld::kScriptedPlayerCell.x);
    EXPECT_EQ(Read(texts[20], 6, 2), ServerWorld::kScriptedPlayerCell.y);
    // Twelve NPCs of six bytes each: the index, two bytes for which NPC it is, x, y and the
    // direction. Ground items take nine bytes, so the 18 below are two.
    EXPECT_EQ(texts[21].size(), 72u) << "the guard, the merchant, the training dummy, the banker, the quest giver, "
                                        "the guild master, the five service folk and the minstrel";
    EXPECT_EQ(texts[22].size(), 18u) << "two ground items";
    // Each NPC on a cell of its own, and the cell the merchant paces to is
    // free as well: two on one cell hide each other.
    std::set<std::pair<int, int>> cells;
    for (std::size_t at = 0; at + 6 <= texts[21].size(); at += 6)
        EXPECT_TRUE(cells.insert({Read(texts[21], at + 3, 1), Read(texts[21], at + 4, 1)}).second)
            << "NPC " << Read(texts[21], at, 1);
    EXPECT_EQ(cells.count({ServerWorld::kMerchantCells[1].x, ServerWorld::kMerchantCells[1].y}), 0u);
    // Asking again, or with another entry's number, does nothing.
    EXPECT_TRUE(Ask({5, 15}, Num(100, 3) + Num(unsigned(character), 4)).replies.empty());
}

TEST_F(EntryTest, TheWarpComesOnItsOwnAfterItsTimeAndEndsInTheWood) {
    world->SetWarpAfterMs(5000);
    // Sets the world's clock before the entry, so the wait runs from 1000 to 6000, and 5999 is the
    // last time at which nothing may happen.
    world->Tick(1000);
    Enter();
    EXPECT_TRUE(world->Tick(5999).replies.empty());
    const WorldAnswer due = world->Tick(6000);
    const std::string warp = Only(due, {19, 1});
    // Byte 0 is the kind of warp, 1 the map, 3 and 5 its two checksums, 7 its size in three bytes
    // and 10 the warp's id, which makes 12.
    ASSERT_EQ(warp.size(), 12u);
    EXPECT_EQ(Read(warp, 0, 1), 2) << "to another map";
    EXPECT_EQ(Read(warp, 1, 2), ServerWorld::kWarpMap);
    EXPECT_EQ(Read(warp, 3, 2), 4);
    EXPECT_EQ(Read(warp, 5, 2), 9);
    EXPECT_EQ(Read(warp, 7, 3), static_cast<int>(wood.size()));
    const std::string answer = warp.substr(1, 2) + warp.substr(10, 2);
    EXPECT_TRUE(world->Tick(90000).replies.empty()) << "one warp";

    EXPECT_TRUE(Ask({19, 9}, warp.substr(1, 2) + Num(unsigned(Read(warp, 10, 2)) + 1, 2)).replies.empty())
        << "another warp's id";
    // Fetching the map with 19/9 leaves the warp open, and 19/2 with the same four bytes completes
    // it. Sent once more at the end, 19/2 finds no warp to complete.
    EXPECT_EQ(Only(Ask({19, 9}, answer), {19, 8}), wood);
    const std::vector<std::string> done = TextsOf(Only(Ask({19, 2}, answer), {19, 5}));
    ASSERT_EQ(done.size(), 5u) << "one player, the NPCs and the ground items";
    EXPECT_EQ(Read(done[0], 0, 1), 2);
    EXPECT_EQ(Read(done[0], 1, 2), ServerWorld::kWarpMap);
    EXPECT_EQ(Read(done[0], 4, 1), 1) << "one player";
    EXPECT_EQ(done[1], "Tamsin");
    EXPECT_EQ(Read(done[2], 4, 2), ServerWorld::kWarpX);
    EXPECT_EQ(Read(done[2], 6, 2), ServerWorld::kWarpY);
    EXPECT_EQ(done[3].size(), 6u) << "one NPC";
    EXPECT_TRUE(Ask({19, 2}, answer).replies.empty()) << "the warp is over";
}

// The own record of every nearby list draws what is worn: the armour and
// the sword put on in the town are still on after the warp and a refresh.
TEST_F(EntryTest, WhatIsWornGoesWithTheCharacterThroughAWarpAndARefresh) {
    Enter();
    // Both things are put on before the warp, and the look is then read from two different
    // answers, the warp's and the refresh's. In both the own character is the first player listed,
    // so its record is text 2, after the head and the name.
    Only(Ask({30, 7}, Num(ServerWorld::kMensArmour, 2) + Num(0, 1)), {30, 5});
    Only(Ask({30, 7}, Num(3, 2) + Num(0, 1)), {30, 5});
    world->SetWarpAfterMs(1);
    const std::string warp = Only(world->Tick(1000000), {19, 1});
    const std::vector<std::string> done = TextsOf(Only(Ask({19, 2}, warp.substr(1, 2) + warp.substr(10, 2)), {19, 5}));
    const std::vector<std::string> refreshed = TextsOf(Only(Ask({25, 1}, ""), {25, 3}));
    for (const std::string& own : {done.at(2), refreshed.at(2)}) {
        ASSERT_EQ(own.size(), 47u);
        EXPECT_EQ(Read(own, 34, 2), 1) << "the jerkin's look";
        EXPECT_EQ(Read(own, 40, 2), 0) << "no shield";
        EXPECT_EQ(Read(own, 42, 2), 1) << "the wooden sword's look";
    }
}

// The living world's script, one step a second from a second after
// entering: what each step sends, and that a cycle brings everyone back.
TEST_F(EntryTest, AroundTheCharacterTheTownLivesOnItsOwnClock) {
    world->SetWarpAfterMs(0);
    world->SetDemoStepMs(1000);
    // The clock stands at 1500 when the character enters, so the first step is due at 2500 and the
    // tick at 2499 must bring nothing. Step i of the loop then falls on 2500 + 1000 * i. The warp
    // is switched off, as it would stop the town's steps.
    world->Tick(1000);
    EXPECT_TRUE(world->Tick(1500).replies.empty()) << "not before entering";
    Enter();
    EXPECT_TRUE(world->Tick(2499).replies.empty());
    std::vector<WorldAnswer> steps;
    for (int i = 0; i < 2 * ServerWorld::kDemoCycle; ++i) steps.push_back(world->Tick(2500 + 1000 * i));
    EXPECT_TRUE(world->Tick(2500 + 1000 * 16 - 1).replies.empty()) << "one step a period";

    // These two follow the walker and the merchant from their first cells, so each move is judged
    // against the one before it. A move that was lost or sent twice gives a distance other than 1
    // and fails at the next comparison.
    ServerWorld::Cell walker = ServerWorld::kWalkerRound[0];
    ServerWorld::Cell merchant = ServerWorld::kMerchantCells[0];
    int arrivals = 0, removals = 0, emotes = 0, turns = 0;
    std::vector<std::string> heard;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        for (const auto& r : steps[i].replies) {
            const std::string& p = r.payload;
            if (r.pair == PacketPair{6, 8}) {
                ASSERT_EQ(p.size(), 5u);
                EXPECT_EQ(Read(p, 0, 2), ServerWorld::kWalkerId);
                const ServerWorld::Cell to{Read(p, 3, 1), Read(p, 4, 1)};
                // One cell at a time, in the direction the step names.
                const int dx = to.x - walker.x, dy = to.y - walker.y;
                // Directions count 0 for down, 1 for left, 2 for up and 3 for right, with y
                // growing downwards. A walker going from 13,10 to 13,9 has dy = -1, so 2 is
                // wanted.
                const int want = dy == 1 ? 0 : dx == -1 ? 1 : dy == -1 ? 2 : 3;
                EXPECT_EQ(std::abs(dx) + std::abs(dy), 1);
                EXPECT_EQ(Read(p, 2, 1), want);
                walker = to;
            } else if (r.pair == PacketPair{9, 8}) {
                EXPECT_EQ(Read(p, 0, 2), ServerWorld::kEmoterId);
                EXPECT_GE(Read(p, 2, 1), 1);
                EXPECT_LE(Read(p, 2, 1), 14);
                ++emotes;
            } else if (r.pair == PacketPair{7, 8}) {
                EXPECT_EQ(Read(p, 0, 2), ServerWorld::kEmoterId);
                EXPECT_LE(Read(p, 2, 1), 3);
                ++turns;
            } else if (r.pair == PacketPair{22, 5}) {
                const std::vector<std::string> t = TextsOf(p);
                ASSERT_EQ(t.size(), 5u) << "one player, no NPCs, no items";
                EXPECT_EQ(Read(t[0], 0, 1), 1);
                EXPECT_EQ(t[1], "Corvin");
                EXPECT_EQ(t[2].size(), 47u);
                EXPECT_EQ(Read(t[2], 0, 2), ServerWorld::kTravellerId);
                // Compared before the arrival is counted: the traveller may appear only when every
                // earlier appearance has been taken back. Together with the check after a removal
                // this makes the two alternate.
                EXPECT_EQ(removals, arrivals) << "in view once at a time";
                ++arrivals;
            } else if (r.pair == PacketPair{22, 4}) {
                EXPECT_EQ(p, Num(ServerWorld::kTravellerId, 2));
                ++removals;
                EXPECT_EQ(removals, arrivals);
            } else if (r.pair == PacketPair{26, 8}) {
                // The four texts are there whether or not they hold anything, and an empty one
                // says that nothing of its sort happened. The merchant's walk is index, x, y and
                // direction; a line of speech comes with some of the walks, and an attack or a
                // change of the own health with none.
                const std::vector<std::string> t = TextsOf(p);
                ASSERT_EQ(t.size(), 4u) << "walks, attacks, speech, own health";
                ASSERT_EQ(t[0].size(), 4u);
                EXPECT_EQ(Read(t[0], 0, 1), ServerWorld::kMerchantIndex);
                const ServerWorld::Cell to{Read(t[0], 1, 1), Read(t[0], 2, 1)};
                EXPECT_EQ(std::abs(to.x - merchant.x) + std::abs(to.y - merchant.y), 1);
                merchant = to;
                EXPECT_TRUE(t[1].empty());
                if (!t[2].empty()) {
                    ASSERT_GE(t[2].size(), 3u);
                    EXPECT_EQ(Read(t[2], 0, 1), ServerWorld::kMerchantIndex);
                    // Speech is the speaker's index, one byte of length and then the line, so the
                    // 24 characters of the merchant's first line make a text of 26 bytes.
                    EXPECT_EQ(static_cast<std::size_t>(Read(t[2], 1, 1)), t[2].size() - 2) << "the whole line";
                    heard.push_back(t[2].substr(2));
                }
                EXPECT_TRUE(t[3].empty());
            } else if (r.pair == PacketPair{26, 34}) {
                EXPECT_EQ(Read(p, 0, 2), ServerWorld::kGuardIndex);
                heard.push_back(p.substr(2));
            } else {
                // A packet of another pair fails the test, so whatever is added to the town's
                // steps needs a branch of its own in this chain.
                ADD_FAILURE() << "unexpected " << r.pair.Text();
            }
        }
    }
    EXPECT_EQ(walker.x, ServerWorld::kWalkerRound[0].x) << "the round ends where it began";
    EXPECT_EQ(walker.y, ServerWorld::kWalkerRound[0].y);
    EXPECT_EQ(merchant.x, ServerWorld::kMerchantCells[0].x);
    EXPECT_EQ(merchant.y, ServerWorld::kMerchantCells[0].y);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(removals, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"Fresh bread, still warm!", "Keep to the road, traveller."}))
        << "merchant and guard in the first cycle only";
    // The two cycles make sixteen steps, and the emoter has eight emotes and eight turns in them.
    EXPECT_EQ(emotes, 8);
    EXPECT_EQ(turns, 8);
    // The first step moves the walker off its first cell, as a test of the
    // client's drawing can count on.
    EXPECT_EQ(steps[0].notes.at(0), "demo step=0 walker x=13 y=9");

    // Then they keep quiet until the cycle of their next lines.
    heard.clear();
    // Goes on where the first loop stopped, so the ticks keep their spacing. A line heard is
    // stored with its cycle, i / kDemoCycle, in front. The comparison so checks when a line comes
    // as well as what it says, and that the cycles between stay silent. The steps past the start
    // of cycle kSpeechCycles give both speakers time for their lines.
    for (int i = 2 * ServerWorld::kDemoCycle; i <= ServerWorld::kSpeechCycles * ServerWorld::kDemoCycle + 4; ++i) {
        for (const auto& r : world->Tick(2500 + 1000 * i).replies) {
            const std::string cycle = std::to_string(i / ServerWorld::kDemoCycle) + " ";
            if (r.pair == PacketPair{26, 34}) heard.push_back(cycle + r.payload.substr(2));
            if (r.pair != PacketPair{26, 8}) continue;
            const std::vector<std::string> t = TextsOf(r.payload);
            if (t.size() == 4 && t[2].size() > 2) heard.push_back(cycle + t[2].substr(2));
        }
    }
    const std::string again = std::to_string(ServerWorld::kSpeechCycles) + " ";
    EXPECT_EQ(heard, (std::vector<std::string>{again + "Coins for bread, bread for coins.",
                                               again + "The wood is no place after dark."}));

    // A clock that jumps ahead gets one step, not the ones it missed.
    EXPECT_EQ(world->Tick(1000000).replies.front().pair, (PacketPair{6, 8}));
    // The period starts anew at the jump. By the old spacing, 2500 + 1000 * 998, a step would have
    // been due at just this time.
    EXPECT_TRUE(world->Tick(1000500).replies.empty());
}

TEST_F(EntryTest, InTheWoodOnlyTheWolfPacesAndNothingMovesDuringTheWarp) {
    // Entered at clock 0, the world has its warp due at 500 and its first step at 1000. By then
    // the warp is waiting for its answer, so that step is left out. The period then starts again
    // on arrival at 1000, which puts the wolf's first move at 2000.
    world->SetWarpAfterMs(500);
    world->SetDemoStepMs(1000);
    Enter();
    const std::string warp = Only(world->Tick(500), {19, 1});
    EXPECT_TRUE(world->Tick(1000).replies.empty()) << "the warp is under way";
    const std::string answer = warp.substr(1, 2) + warp.substr(10, 2);
    const std::vector<std::string> done = TextsOf(Only(Ask({19, 2}, answer), {19, 5}));
    ASSERT_EQ(done.size(), 5u);
    EXPECT_EQ(Read(done[3], 0, 1), ServerWorld::kWolfIndex);
    EXPECT_EQ(Read(done[3], 3, 1), ServerWorld::kWolfCells[0].x);
    // The wolf goes to and fro between two cells: i = 0 takes it to cell 1 with direction 3, to
    // the right, and i = 1 back to cell 0 with direction 1, to the left.
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> t = TextsOf(Only(world->Tick(2000 + 1000 * i), {26, 8}));
        ASSERT_EQ(t.size(), 4u);
        EXPECT_EQ(t[0], Num(ServerWorld::kWolfIndex, 1) + Num(ServerWorld::kWolfCells[1 - i].x, 1) +
                            Num(ServerWorld::kWolfCells[1 - i].y, 1) + Num(i == 0 ? 3 : 1, 1));
    }
}

TEST_F(EntryTest, NoWarpWhenItsTimeIsZeroOrTheWoodIsMissing) {
    world->SetWarpAfterMs(0);
    Enter();
    EXPECT_TRUE(world->Tick(1000000).replies.empty());
    // A time set after the entry counts too, and the tick lies far beyond it. With the wood's file
    // gone the warp is given up with a note, and none is left open for a 19/2 to complete.
    world->SetWarpAfterMs(10);
    std::remove(files.PathOf("maps/00002.mmf").c_str());
    const WorldAnswer answer = world->Tick(2000000);
    EXPECT_TRUE(answer.replies.empty());
    EXPECT_EQ(answer.notes.size(), 1u);
    EXPECT_TRUE(Ask({19, 2}, Num(2, 2) + Num(1, 2)).replies.empty());
}

// A fight with the training dummy from the entry cell: attacks east, fire
// bolts on its map index, and what they bring.
class FightTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // Without this, the ticks that bring the dummy back could bring the warp as well. The
        // town's steps are off since Restart, so a fight test switches them on when it wants the
        // dummy to stand up again.
        world->SetWarpAfterMs(0);
        Enter();
    }
    WorldAnswer Attack(int direction) { return Ask({11, 10}, Num(unsigned(direction), 1) + Num(5, 3)); }
    // The leading 2 says that the target is an NPC, named by its map index; a cast on a player
    // leads with 1 and names a player id. Spell and target stand between two three-byte numbers,
    // which the tests leave at fixed values.
    WorldAnswer Cast(int spell, int npc) {
        return Ask({12, 31}, Num(2, 1) + Num(5, 3) + Num(unsigned(spell), 2) + Num(unsigned(npc), 2) + Num(9, 3));
    }
    WorldAnswer Train(int kind, int what) { return Ask({16, 7}, Num(unsigned(kind), 1) + Num(unsigned(what), 2)); }
};

TEST_F(FightTest, AttacksHitTheDummyItHitsBackAndItsDeathBringsALevel) {
    EXPECT_TRUE(Attack(ServerWorld::kTowardsDummy - 1).replies.empty()) << "facing away misses";
    EXPECT_TRUE(Ask({11, 10}, Num(3, 1)).replies.empty()) << "a cut request is dropped";
    int hp = ServerWorld::kDummyHp;
    int ownHp = ServerWorld::kStartHp;
    // Runs as long as a hit leaves the dummy some health, so the killing blow falls outside the
    // loop. An ordinary hit has two replies, 26/3 for the blow and 26/8 for the blow back, while
    // the kill has 26/2 alone.
    while (hp > ServerWorld::kAttackDamage) {
        const WorldAnswer a = Attack(ServerWorld::kTowardsDummy);
        hp -= ServerWorld::kAttackDamage;
        ASSERT_EQ(a.replies.size(), 2u);
        const std::string& hit = a.replies[0].payload;
        EXPECT_EQ(a.replies[0].pair, (PacketPair{26, 3}));
        ASSERT_EQ(hit.size(), 10u) << "the length that shows the attacker's swing";
        EXPECT_EQ(Read(hit, 0, 2), 1000);
        EXPECT_EQ(Read(hit, 3, 2), ServerWorld::kDummyIndex);
        EXPECT_EQ(Read(hit, 5, 3), ServerWorld::kAttackDamage);
        // Health goes out in percent, rounded down by the whole-number division, and the expected
        // value has to round the same way.
        EXPECT_EQ(Read(hit, 8, 2), hp * 100 / ServerWorld::kDummyHp);
        // The blow back: no walks, one attack record on the character, no
        // speech, then the own health and mana.
        EXPECT_EQ(a.replies[1].pair, (PacketPair{26, 8}));
        const std::vector<std::string> t = TextsOf(a.replies[1].payload);
        ASSERT_EQ(t.size(), 4u);
        EXPECT_TRUE(t[0].empty() && t[2].empty());
        ASSERT_EQ(t[1].size(), 9u);
        // The dummy's blows stop at a health of 1, so the character cannot die in this fight
        // however long it lasts.
        ownHp = std::max(1, ownHp - ServerWorld::kDummyHitsBack);
        EXPECT_EQ(Read(t[1], 1, 1), 1) << "attacks, does not kill";
        EXPECT_EQ(Read(t[1], 3, 2), 1000);
        EXPECT_EQ(Read(t[3], 0, 2), ownHp);
    }
    const WorldAnswer kill = Attack(ServerWorld::kTowardsDummy);
    const std::string p = Only(kill, {26, 2});
    // The new level's numbers follow the total experience at 18: level, stat points, skill points
    // and maximum health from 22 on. Level 2 after one kill means that kDummyExp is enough for the
    // first level by itself.
    ASSERT_EQ(p.size(), 33u) << "the kill with the whole new level";
    EXPECT_EQ(Read(p, 5, 2), ServerWorld::kRingUid + 1) << "a bread drop, after the world's own ground items";
    EXPECT_EQ(Read(p, 18, 4), ServerWorld::kDummyExp);
    EXPECT_EQ(Read(p, 22, 1), 2) << "level";
    EXPECT_EQ(Read(p, 23, 2), ServerWorld::kStatPointsPerLevel);
    EXPECT_EQ(Read(p, 25, 2), ServerWorld::kSkillPointsPerLevel);
    EXPECT_EQ(Read(p, 27, 2), ServerWorld::kStartHp + ServerWorld::kHpPerLevel);
    EXPECT_TRUE(Attack(ServerWorld::kTowardsDummy).replies.empty()) << "it is down";
    EXPECT_TRUE(Cast(ServerWorld::kFireBoltSpell, ServerWorld::kDummyIndex).replies.empty());

    // It stands again at the next step of the town, whole.
    world->SetDemoStepMs(1000);
    const WorldAnswer again = world->Tick(5000);
    // The other moves of the same step come in this answer too, so the dummy's return is searched
    // for by its pair instead of being expected at a fixed place.
    const auto back = std::find_if(again.replies.begin(), again.replies.end(),
                                   [](const auto& r) { return r.pair == PacketPair{26, 5}; });
    ASSERT_NE(back, again.replies.end());
    EXPECT_EQ(back->payload, Num(1, 1) + Num(ServerWorld::kDummyIndex, 1) + Num(ServerWorld::kDummyNpc, 2) +
                                 Num(ServerWorld::kDummyCell.x, 1) + Num(ServerWorld::kDummyCell.y, 1) +
                                 Num(ServerWorld::kDummyFacingEntry, 1));
    // The first of five blows on the new dummy. The loop strikes the other four and keeps the last
    // payload, which has to be the kill. Changing kDummyHp or kAttackDamage so that another number
    // of blows is needed means changing the loop as well.
    EXPECT_EQ(Attack(ServerWorld::kTowardsDummy).replies.size(), 2u);
    std::string second;
    for (int i = 0; i < 4; ++i) second = Attack(ServerWorld::kTowardsDummy).replies.at(0).payload;
    EXPECT_EQ(Read(second, 5, 2), ServerWorld::kRingUid + 2) << "the next kill's bread has a uid of its own";
}

TEST_F(FightTest, FireBoltsCostManaAndAKillWithoutANewLevelSaysSo) {
    struct Row {
        const char* name;
        int spell;
        int npc;
    };
    const Row refused[] = {
        {"the heal strikes nobody", ServerWorld::kHealSpell, ServerWorld::kDummyIndex},
        {"no NPC of that index", ServerWorld::kFireBoltSpell, 7},
    };
    for (const Row& r : refused) EXPECT_TRUE(Cast(r.spell, r.npc).replies.empty()) << r.name;
    EXPECT_TRUE(Ask({12, 31}, Num(1, 1) + Num(5, 3) + Num(2, 2) + Num(3, 2) + Num(9, 3)).replies.empty())
        << "a cast on a player";

    const WorldAnswer hit = Cast(ServerWorld::kFireBoltSpell, ServerWorld::kDummyIndex);
    ASSERT_EQ(hit.replies.size(), 2u);
    EXPECT_EQ(hit.replies[0].pair, (PacketPair{44, 3}));
    const std::string& p = hit.replies[0].payload;
    // The spell is at 0, the caster at 2, the target at 5, the damage at 7 and the mana left at
    // 12. What is left does not pay for another fire bolt, so the next cast is refused.
    ASSERT_EQ(p.size(), 14u);
    EXPECT_EQ(Read(p, 0, 2), ServerWorld::kFireBoltSpell);
    EXPECT_EQ(Read(p, 2, 2), 1000);
    EXPECT_EQ(Read(p, 5, 2), ServerWorld::kDummyIndex);
    EXPECT_EQ(Read(p, 7, 3), ServerWorld::kSpellDamage);
    EXPECT_EQ(Read(p, 12, 2), ServerWorld::kStartMp - ServerWorld::kFireBoltMana);
    EXPECT_TRUE(Cast(ServerWorld::kFireBoltSpell, ServerWorld::kDummyIndex).replies.empty()) << "out of mana";

    // Attacks finish it and the first kill levels; the new level's full
    // mana lets a fire bolt make the second kill, which does not.
    while (Attack(ServerWorld::kTowardsDummy).replies.size() == 2u) {
    }
    world->SetDemoStepMs(1000);
    world->Tick(5000);
    // Four blows bring the new dummy so low that a fire bolt kills it. That kill has a reply of
    // its own, 44/16, which ends with the experience; twice kDummyExp shows that the first kill is
    // still counted.
    for (int i = 0; i < 4; ++i) Attack(ServerWorld::kTowardsDummy);
    const WorldAnswer kill = Cast(ServerWorld::kFireBoltSpell, ServerWorld::kDummyIndex);
    const std::string k = Only(kill, {44, 16});
    ASSERT_EQ(k.size(), 26u);
    EXPECT_EQ(Read(k, 22, 4), 2 * ServerWorld::kDummyExp);
}

// The heal is aimed at the own character alone: it takes its mana and
// mends, and spent mana comes back on the clock a point at a time.
TEST_F(FightTest, TheHealMendsTheOwnCharacterAndSpentManaComesBack) {
    world->SetDemoStepMs(0);
    // The same request as Cast with a leading 1, which makes the target a player id. 1000 is the
    // own character, the id that SetUp gave the world.
    const auto castOn = [&](int spell, int player) {
        return Ask({12, 31}, Num(1, 1) + Num(5, 3) + Num(unsigned(spell), 2) + Num(unsigned(player), 2) + Num(9, 3));
    };
    EXPECT_TRUE(castOn(ServerWorld::kHealSpell, ServerWorld::kScriptedPlayerId).replies.empty()) << "another player";
    EXPECT_TRUE(castOn(ServerWorld::kFireBoltSpell, 1000).replies.empty()) << "the fire bolt on oneself";
    Attack(ServerWorld::kTowardsDummy);  // the dummy's blow back takes a point
    const std::string healed = Only(castOn(ServerWorld::kHealSpell, 1000), {12, 30});
    const int mp = ServerWorld::kStartMp - ServerWorld::kHealMana;
    EXPECT_EQ(healed, Num(1000, 2) + Num(ServerWorld::kHealSpell, 2) + Num(ServerWorld::kHealAmount, 4) + Num(100, 1) +
                          Num(ServerWorld::kStartHp, 2) + Num(unsigned(mp), 2))
        << "target, spell, amount, health in percent, own health and mana";

    // The first tick that finds mana spent starts the wait.
    EXPECT_TRUE(world->Tick(10000).replies.empty());
    // One millisecond before the period is over, measured from the tick that first saw mana
    // missing and not from the cast. That is why a tick is spent on starting the wait.
    EXPECT_TRUE(world->Tick(10000 + ServerWorld::kManaRegenMs - 1).replies.empty());
    EXPECT_EQ(Only(world->Tick(10000 + ServerWorld::kManaRegenMs), {42, 8}),
              Num(ServerWorld::kStartHp, 2) + Num(unsigned(mp + ServerWorld::kManaRegen), 2));
    std::int64_t now = 10000 + ServerWorld::kManaRegenMs;
    std::string last;
    // One gain was seen already, so kHealMana more periods are enough even at a single point each.
    // Ticks after the mana is full bring no reply, and last so keeps the payload of the final
    // gain.
    for (int i = 0; i < ServerWorld::kHealMana; ++i) {
        now += ServerWorld::kManaRegenMs;
        for (const auto& r : world->Tick(now).replies) last = r.payload;
    }
    EXPECT_EQ(last, Num(ServerWorld::kStartHp, 2) + Num(ServerWorld::kStartMp, 2)) << "up to the most, not past it";
    EXPECT_TRUE(world->Tick(now + 10 * ServerWorld::kManaRegenMs).replies.empty()) << "nothing while mana is full";
}

TEST_F(FightTest, PointsAreSpentOnlyWhenThereAreAny) {
    EXPECT_TRUE(Train(1, 1).replies.empty()) << "no stat points yet";
    EXPECT_TRUE(Train(2, ServerWorld::kFireBoltSpell).replies.empty()) << "no skill points yet";
    // A hit brings two replies and the kill one, so the empty loop strikes until the dummy falls,
    // which gives the character its first new level.
    while (Attack(ServerWorld::kTowardsDummy).replies.size() == 2u) {
    }
    struct Row {
        const char* name;
        int kind;
        int what;
    };
    // There are points to spend now, so these rows are refused for what they ask: kind 1 trains
    // one of the stats 1 to 6, kind 2 a spell. A refusal must cost nothing, since the full number
    // of points is still spent below.
    const Row refused[] = {
        {"stat 0", 1, 0},
        {"stat 7", 1, 7},
        {"a spell not known", 2, 9},
        {"a kind not known", 3, 1},
    };
    for (const Row& r : refused) EXPECT_TRUE(Train(r.kind, r.what).replies.empty()) << r.name;
    EXPECT_TRUE(Ask({16, 7}, Num(1, 1)).replies.empty()) << "cut";

    // The sword worn first: the spent point's reply keeps the damage range
    // that the equipment reply showed.
    const std::string worn = Only(Ask({30, 7}, Num(3, 2) + Num(0, 1)), {30, 5});
    // The two replies have the damage range at different places, 22 here and 36 in the equipment
    // reply. A range worked out without the worn sword would differ from the one the client was
    // last shown.
    const std::string stat = Only(Train(1, 2), {16, 8});
    ASSERT_EQ(stat.size(), 32u);
    EXPECT_EQ(Read(stat, 0, 2), ServerWorld::kStatPointsPerLevel - 1);
    EXPECT_EQ(Read(stat, 2, 2), 1);
    EXPECT_EQ(Read(stat, 4, 2), 2) << "the second stat, one up";
    EXPECT_GT(Read(stat, 24, 2), 0) << "range high";
    EXPECT_EQ(stat.substr(22, 4), worn.substr(36, 4)) << "range low and high";
    // Starts at 1 because one point has gone into the second stat already.
    for (int i = 1; i < ServerWorld::kStatPointsPerLevel; ++i) Only(Train(1, 1), {16, 8});
    EXPECT_TRUE(Train(1, 1).replies.empty()) << "all spent";

    // Points left, the spell and its new level. None are left after one training, so a level
    // brings a single skill point.
    const std::string spell = Only(Train(2, ServerWorld::kFireBoltSpell), {16, 2});
    EXPECT_EQ(spell, Num(0, 2) + Num(ServerWorld::kFireBoltSpell, 2) + Num(2, 2));
    EXPECT_TRUE(Train(2, ServerWorld::kFireBoltSpell).replies.empty());
    world->SetDemoStepMs(1000);
    world->Tick(5000);
    const std::string bolt = Cast(ServerWorld::kFireBoltSpell, ServerWorld::kDummyIndex).replies.at(0).payload;
    EXPECT_EQ(Read(bolt, 7, 3), ServerWorld::kSpellDamage + 2) << "the trained bolt burns harder";
}

// What the character made of itself outlives the connection and the
// server: the level, the spent points, the gold picked up and banked, the
// sword worn and the cell walked to are all there at the next login.
TEST_F(FightTest, ProgressIsKeptAcrossALogoutAndARestart) {
    while (Attack(ServerWorld::kTowardsDummy).replies.size() == 2u) {
    }
    Only(Train(1, 2), {16, 8});
    Only(Train(2, ServerWorld::kFireBoltSpell), {16, 2});
    // The gold is followed to the end: 10 go to the bank here and 25 are picked up below, which
    // leaves the purse 15 above its start. The bank shows 110 later, so it held 100 before this.
    Only(Ask({36, 7}, Num(10, 4) + Num(ServerWorld::kBankDialog, 3)), {36, 3});
    Only(Ask({30, 7}, Num(3, 2) + Num(0, 1)), {30, 5});
    // One step to the left, from 10,10 to 9,10, with the coins at 8,12 still near enough to pick
    // up. An accepted step has no reply of its own; here nobody comes into reach or leaves it, so
    // the answer is empty.
    EXPECT_TRUE(Ask({6, 8}, Num(1, 1) + Num(0, 3) + Num(9, 1) + Num(10, 1)).replies.empty());
    Only(Ask({14, 27}, Num(2, 2)), {14, 27});  // the coins by the emoter

    // No save is asked for before this, so the server must have written the changes by itself.
    Restart();
    // The new world knows neither the game files nor the player id, so both are given again as in
    // SetUp. Without the files there would be no copies to announce.
    world->SetGameFiles(GameFiles(files.Path()));
    world->SetPlayerId(1000);
    const std::vector<std::string> list = TextsOf(Login("juno", "secret").substr(2));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Read(list[2], 4, 1), 2) << "the slot's level";
    EXPECT_EQ(Read(list[2], 18, 2), 1) << "the sword's look in the slot";

    // Four texts, the character's name first, stand before the block of numbers that the rows
    // read, so the offsets below count from the start of the fifth text.
    const std::vector<std::string> welcome = TextsOf(Select().substr(41));
    ASSERT_EQ(welcome.size(), 5u);
    const std::string& block = welcome[4];
    struct Row {
        const char* what;
        std::size_t at, width;
        int value;
    };
    // The stats lie two bytes apart. The untrained neighbour at 42 is read along with the trained
    // one at 44, so a point put into the wrong stat would show twice.
    const Row rows[] = {
        {"level", 5, 1, 2},
        {"experience", 6, 4, ServerWorld::kDummyExp},
        {"maximum health", 16, 2, ServerWorld::kStartHp + ServerWorld::kHpPerLevel},
        {"stat points", 24, 2, 0},
        {"skill points", 26, 2, 0},
        {"Intelligence, the stat trained", 44, 2, 2},
        {"Wisdom", 42, 2, 1},
        {"weapon", 68, 2, 3},
    };
    for (const Row& r : rows) EXPECT_EQ(Read(block, r.at, r.width), r.value) << r.what;

    const std::vector<std::string> entered = TextsOf(Enter());
    ASSERT_GE(entered.size(), 15u);
    const std::string& inventory = entered[10];
    std::map<int, int> carried;
    // Maps each item to its amount. The operator[] used below would enter a 0 for an item that is
    // not there, so whether the sword is absent is asked with count().
    for (std::size_t at = 2; at + 6 <= inventory.size(); at += 6) carried[Read(inventory, at, 2)] = Read(inventory, at + 2, 4);
    EXPECT_EQ(carried[1], ServerWorld::kStartGold + 15) << "the gold picked up, less what was banked";
    EXPECT_NE(entered[11].find(Num(ServerWorld::kFireBoltSpell, 2) + Num(2, 2)), std::string::npos)
        << "the fire bolt trained";
    EXPECT_EQ(Read(Only(Ask({36, 13}, Num(ServerWorld::kBankerIndex, 2)), {36, 13}), 0, 4), 110) << "the bank's gold";
    EXPECT_EQ(carried.count(3), 0u) << "the sword is worn, not carried";
    const std::string& own = entered[14];
    EXPECT_EQ(Read(own, 4, 2), 9);
    EXPECT_EQ(Read(own, 6, 2), ServerWorld::kEntryY);
    EXPECT_EQ(Read(own, 42, 2), 1) << "and drawn in its hand";
}

// The own character walking in the town: each request names the
// direction and the cell stepped onto.
class WalkTest : public EntryTest {
protected:
    // The request names both a direction and the cell stepped onto. Step sends whatever it is
    // given, so tests can make the two disagree or name a cell that is not free.
    WorldAnswer Step(int direction, int x, int y) {
        return Ask({6, 8}, Num(unsigned(direction), 1) + Num(0, 3) + Num(unsigned(x), 1) + Num(unsigned(y), 1));
    }
    // Walks the directions from the cell, each step expected to be taken:
    // no refresh puts the character back (who comes into reach or leaves
    // it may be told).
    void Walk(int& x, int& y, const std::vector<int>& directions, std::vector<WorldReply>* replies = nullptr) {
        // x and y belong to the caller and move before the request, which has to name the new
        // cell. They carry the expected position from one walk to the next. A failed ASSERT ends
        // the walk but not the calling test, so a check of x or y afterwards shows whether the
        // walk got to its end.
        for (int d : directions) {
            x += d == 3 ? 1 : d == 1 ? -1 : 0;
            y += d == 0 ? 1 : d == 2 ? -1 : 0;
            const WorldAnswer answer = Step(d, x, y);
            // ReplyOf gives the same empty string for no 25/3 and for an empty one; the opening of
            // the note then confirms that the step was taken.
            ASSERT_EQ(ReplyOf(answer, {25, 3}), "") << "step to " << x << "," << y;
            ASSERT_EQ(answer.notes.at(0).rfind("walk dir=", 0), 0u) << answer.notes[0];
            if (replies != nullptr) replies->insert(replies->end(), answer.replies.begin(), answer.replies.end());
        }
    }
    // Who a nearby list names: the players by name, the NPCs by map index
    // and the ground items by uid.
    struct Listing {
        std::vector<std::string> players;
        std::vector<int> npcs;
        std::vector<int> items;
    };
    static void AddListing(const std::string& payload, Listing& listing) {
        const std::vector<std::string> t = TextsOf(payload);
        const std::size_t players = static_cast<std::size_t>(Read(t.at(0), 0, 1));
        // One head text, two texts for each player, then the NPCs and the ground items: 2p + 3 in
        // all. Without players the NPCs are text 1 and the items text 2. Ids are appended, so
        // several payloads can be gathered in one Listing, and somebody sent twice stands there
        // twice.
        ASSERT_EQ(t.size(), 2 * players + 3);
        for (std::size_t i = 0; i < players; ++i) listing.players.push_back(t[1 + 2 * i]);
        for (std::size_t at = 0; at + 6 <= t[2 * players + 1].size(); at += 6)
            listing.npcs.push_back(Read(t[2 * players + 1], at, 1));
        for (std::size_t at = 0; at + 9 <= t[2 * players + 2].size(); at += 9)
            listing.items.push_back(Read(t[2 * players + 2], at, 2));
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    // Where a refresh puts the own character back.
    void ExpectPutBackAt(const WorldAnswer& answer, int x, int y) {
        // The refresh lists the own character first, so its record is text 2. The cell in it is
        // where the server holds the character to be, whatever the refused step had named.
        const std::vector<std::string> t = TextsOf(Only(answer, {25, 3}));
        ASSERT_GE(t.size(), 3u);
        EXPECT_EQ(Read(t[2], 0, 2), 1000);
        EXPECT_EQ(Read(t[2], 4, 2), x);
        EXPECT_EQ(Read(t[2], 6, 2), y);
    }
};

TEST_F(WalkTest, StepsAreTakenAndAWallOrAFalseStepIsPutBackWithARefresh) {
    world->SetWarpAfterMs(0);
    EXPECT_TRUE(Step(3, 11, 10).replies.empty()) << "not in the game yet";
    Enter();
    int x = 10, y = 10;
    // One step right and nine up lead from 10,10 to 11,1, right below the wall at y 0.
    Walk(x, y, {3, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    ASSERT_EQ(y, 1);
    ExpectPutBackAt(Step(2, 11, 0), 11, 1);
    // The direction says left, but the cell lies to the right. The step after it names the free
    // cell below with a direction that does not exist. In both cases direction and cell do not fit
    // together.
    ExpectPutBackAt(Step(1, 12, 1), 11, 1);
    ExpectPutBackAt(Step(7, 11, 2), 11, 1);
    const WorldAnswer malformed = Ask({6, 8}, Num(0, 1) + Num(0, 3) + Num(11, 1));
    EXPECT_TRUE(malformed.replies.empty());
    EXPECT_EQ(malformed.notes, std::vector<std::string>{"walk refused: malformed"});
    // The step down from 11,1 is taken, so the refused ones did not move the character on the
    // server's side.
    Walk(x, y, {0});
    ExpectPutBackAt(Ask({25, 1}, FF), 11, 2);
}

TEST_F(WalkTest, ObjectsBlockTheDoorOpensFromBesideItAndTheWarpCellWarps) {
    world->SetWarpAfterMs(0);
    Enter();
    int x = 10, y = 10;
    Walk(x, y, {3, 3, 0, 0, 0});
    // The chest stands south of here.
    ExpectPutBackAt(Step(0, 12, 14), 12, 13);
    // Three up and two left lead from 12,13 back to 10,10, ten cells away from the door at 0,10.
    Walk(x, y, {2, 2, 2, 1, 1});
    EXPECT_TRUE(Ask({34, 13}, Num(0, 1) + Num(10, 1)).replies.empty()) << "too far from the door";
    Walk(x, y, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_EQ(x, 1);
    // The door is still shut.
    ExpectPutBackAt(Step(1, 0, 10), 1, 10);
    EXPECT_TRUE(Ask({34, 13}, Num(0, 1) + Num(9, 1)).replies.empty()) << "no door there";
    // The door is named by its cell, and the answer repeats it. The walk below then goes onto
    // 0,10, the same step that was put back while the door was shut, and returns to 1,10.
    EXPECT_EQ(Only(Ask({34, 13}, Num(0, 1) + Num(10, 1)), {34, 13}), Num(0, 1) + Num(10, 1));
    Walk(x, y, {1, 3});
    // Up the road onto the warp: the warp to the wood follows the step.
    Walk(x, y, {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2});
    // Eight steps right and eight up lead from 1,10 to 9,2, beside the warp cell at 10,2. The step
    // onto that cell brings the warp as its one reply, and walking stops until the warp is
    // answered.
    ASSERT_EQ(x, 9);
    const WorldAnswer onto = Step(3, 10, 2);
    const std::string warp = Only(onto, {19, 1});
    EXPECT_EQ(Read(warp, 1, 2), ServerWorld::kWarpMap);
    EXPECT_TRUE(Step(0, 10, 3).replies.empty()) << "no steps while the warp is under way";
}

// Over to the town's north-east corner and back: who falls out of reach
// on the way is sent again on the way back, and a player who left it was
// taken off first, so that the client holds no one it is not moved.
TEST_F(WalkTest, WhoLeavesReachIsTakenOffAndSentAgainWhenItComesBack) {
    world->SetWarpAfterMs(0);
    Enter();
    int x = 10, y = 10;
    std::vector<WorldReply> out, back;
    // Six steps up and seven right lead from 10,10 to 17,4. The replies of this walk are gathered
    // in out; the later walk takes the same way back and gathers in back.
    Walk(x, y, {2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3}, &out);
    ASSERT_EQ(x, 17);
    Listing arrivals;
    std::vector<int> removed;
    for (const WorldReply& r : out) {
        if (r.pair == PacketPair{22, 4}) removed.push_back(Read(r.payload, 0, 2));
        if (r.pair == PacketPair{22, 5}) AddListing(r.payload, arrivals);
    }
    EXPECT_TRUE(Has(removed, ServerWorld::kScriptedPlayerId)) << "Brannoc is out of reach";
    EXPECT_FALSE(Has(removed, 1000)) << "never the own character";
    EXPECT_TRUE(arrivals.players.empty() && arrivals.npcs.empty()) << "everyone was in reach of the entry";

    Walk(x, y, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, &back);
    ASSERT_EQ(y, 10);
    Listing returned;
    for (const WorldReply& r : back) {
        EXPECT_NE(r.pair, (PacketPair{22, 4}));
        if (r.pair == PacketPair{22, 5}) AddListing(r.payload, returned);
    }
    EXPECT_TRUE(Has(returned.players, ServerWorld::kScriptedPlayerName));
    EXPECT_TRUE(Has(returned.npcs, ServerWorld::kMinstrelIndex));
    EXPECT_TRUE(Has(returned.items, 2)) << "the coins";
    EXPECT_FALSE(Has(returned.npcs, ServerWorld::kPriestIndex)) << "never out of reach, so not sent twice";
    // Counted and not only looked for: the walk back brings replies at several steps, and the same
    // player could come with more than one of them.
    EXPECT_EQ(std::count(returned.players.begin(), returned.players.end(), ServerWorld::kScriptedPlayerName), 1);
}

// By the west wall the walker's round is out of reach: its steps are not
// sent, and the client asking after it is refused, while one in reach is
// sent again when asked for.
TEST_F(WalkTest, NoStepOfAWalkerOutOfReachAndAnUnknownOneAskedForIsSentAgain) {
    world->SetWarpAfterMs(0);
    Enter();
    int x = 10, y = 10;
    // Six steps up and nine left lead to 1,4, at the far side of the town from the merchant and
    // the walker's round.
    Walk(x, y, {2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_EQ(x, 1);
    world->SetDemoStepMs(1000);
    int emotes = 0;
    for (int i = 0; i < ServerWorld::kDemoCycle; ++i) {
        // Nothing has ticked yet, so the character entered at clock 0, and the steps fall on 1000,
        // 2000 and so on, one for each pass of the loop.
        for (const WorldReply& r : world->Tick(1000 * (i + 1)).replies) {
            EXPECT_NE(r.pair, (PacketPair{6, 8})) << "the walker is out of reach";
            EXPECT_NE(r.pair, (PacketPair{26, 8})) << "and the merchant";
            // Adds 1 when the reply is an emote or a turn. Together they come to one for each step
            // of the cycle, so none of the emoter's moves is held back.
            emotes += r.pair == PacketPair{9, 8} || r.pair == PacketPair{7, 8};
        }
    }
    EXPECT_EQ(emotes, ServerWorld::kDemoCycle) << "Maelis is near enough";

    // Players are asked for by id with 27/1, NPCs by map index with 28/1. Somebody in reach is
    // sent with the same 22/5 list that an arrival uses, so AddListing reads both. Somebody out of
    // reach is refused with a note.
    const WorldAnswer walker = Ask({27, 1}, Num(ServerWorld::kWalkerId, 2));
    EXPECT_TRUE(walker.replies.empty());
    EXPECT_EQ(walker.notes, std::vector<std::string>{"unknown-player id=2001 refused: not in reach"});
    Listing asked;
    AddListing(Only(Ask({27, 1}, Num(ServerWorld::kEmoterId, 2)), {22, 5}), asked);
    EXPECT_EQ(asked.players, std::vector<std::string>{"Maelis"});
    Listing npc;
    AddListing(Only(Ask({28, 1}, Num(1, 1) + FF + Num(ServerWorld::kMinstrelIndex, 1)), {22, 5}), npc);
    EXPECT_EQ(npc.npcs, std::vector<int>{ServerWorld::kMinstrelIndex});
    EXPECT_TRUE(Ask({28, 1}, Num(1, 1) + FF + Num(ServerWorld::kPriestIndex, 1)).replies.empty()) << "far east";
    EXPECT_TRUE(Ask({27, 1}, Num(1, 1)).replies.empty()) << "cut";

    // Back in reach, the walker is sent where it now stands, then walks on.
    std::vector<WorldReply> back;
    // Nine steps right and six down undo the first walk. The clock does not move meanwhile, so it
    // is the character's own steps that bring the walker back into the list.
    Walk(x, y, {3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0}, &back);
    Listing returned;
    for (const WorldReply& r : back)
        if (r.pair == PacketPair{22, 5}) AddListing(r.payload, returned);
    EXPECT_TRUE(Has(returned.players, "Ostrel"));
    bool stepped = false;
    for (const WorldReply& r : world->Tick(1000 * (ServerWorld::kDemoCycle + 1)).replies)
        stepped = stepped || r.pair == PacketPair{6, 8};
    EXPECT_TRUE(stepped);
}

TEST_F(WalkTest, TheWoodsWarpCellLeadsBackToTheTownsStart) {
    Enter();
    WarpToTheWood();
    int x = ServerWorld::kWarpX, y = ServerWorld::kWarpY;
    // One step left and then one down onto the warp cell. Step does not change x and y, so the
    // cell below is written as y + 1.
    Walk(x, y, {1});
    const std::string warp = Only(Step(0, x, y + 1), {19, 1});
    EXPECT_EQ(Read(warp, 1, 2), ServerWorld::kEntryMap);
    EXPECT_EQ(Read(warp, 7, 3), static_cast<int>(town.size()));
    // The warp's id is right, but the map named is the wood, where the character still stands. The
    // request has to name the map that the warp leads to.
    EXPECT_TRUE(Ask({19, 9}, Num(ServerWorld::kWarpMap, 2) + warp.substr(10, 2)).replies.empty())
        << "the warp names its own map";
    EXPECT_EQ(Only(Ask({19, 9}, warp.substr(1, 2) + warp.substr(10, 2)), {19, 8}), town);
    const std::vector<std::string> done = TextsOf(Only(Ask({19, 2}, warp.substr(1, 2) + warp.substr(10, 2)), {19, 5}));
    ASSERT_GE(done.size(), 3u);
    EXPECT_EQ(Read(done[0], 1, 2), ServerWorld::kEntryMap);
    EXPECT_EQ(Read(done[2], 4, 2), ServerWorld::kEntryX);
    EXPECT_EQ(Read(done[2], 6, 2), ServerWorld::kEntryY);
    // Steps are judged by the town's cells again.
    x = ServerWorld::kEntryX, y = ServerWorld::kEntryY;
    // A step up from the entry cell, taken without a refresh, shows that both the map and the
    // position were changed over.
    Walk(x, y, {2});
}

TEST_F(WalkTest, AGroundItemWithinReachIsPickedUpOnceAndLeavesTheGround) {
    Enter();
    // The reply is the uid, the item, the amount and the two weights. Bread is item 2 and weighs
    // 1, so the weight goes from 11 to 12 of 40.
    const std::string bread = Only(Ask({14, 27}, Num(1, 2)), {14, 27});
    EXPECT_EQ(bread, Num(1, 2) + Num(2, 2) + Num(1, 3) + Num(12, 1) + Num(40, 1)) << "a third bread on 11";
    EXPECT_TRUE(Ask({14, 27}, Num(1, 2)).replies.empty()) << "taken already";
    EXPECT_TRUE(Ask({14, 27}, Num(9, 2)).replies.empty()) << "no such item";
    int x = 10, y = 10;
    // Three steps right to 13,10 put five columns between the character and the gold at 8,12; the
    // three back to the left bring it into reach again.
    Walk(x, y, {3, 3, 3});
    EXPECT_TRUE(Ask({14, 27}, Num(2, 2)).replies.empty()) << "the gold is out of reach";
    const std::vector<std::string> t = TextsOf(Only(Ask({25, 1}, FF), {25, 3}));
    EXPECT_EQ(t.back(), Num(2, 2) + Num(1, 2) + Num(8, 1) + Num(12, 1) + Num(25, 3)) << "only the gold is left";
    Walk(x, y, {1, 1, 1});
    EXPECT_EQ(Only(Ask({14, 27}, Num(2, 2)), {14, 27}), Num(2, 2) + Num(1, 2) + Num(25, 3) + Num(12, 1) + Num(40, 1))
        << "gold weighs nothing";
}

TEST_F(WalkTest, ADroppedItemLiesOnTheGroundUntilPickedUpAgainAndAPotionHeals) {
    Enter();
    // The reply is the item, the amount dropped in three bytes, the amount left in four, the uid,
    // the cell and the weights, so the uid starts at 2 + 3 + 4 = 9. The server chooses it, and the
    // test reads it from there for the refresh and the pickup.
    const std::string drop = Only(Ask({14, 24}, Num(3, 2) + Num(1, 3) + FF + FF), {14, 24});
    const int uid = Read(drop, 9, 2);
    EXPECT_EQ(drop, Num(3, 2) + Num(1, 3) + Num(0, 4) + Num(unsigned(uid), 2) + Num(10, 1) + Num(10, 1) + Num(9, 1) +
                        Num(40, 1))
        << "the sword on the own cell, none left, and its 2 no longer carried";
    EXPECT_TRUE(Ask({14, 24}, Num(3, 2) + Num(1, 3) + FF + FF).replies.empty()) << "none left to drop";
    EXPECT_TRUE(Ask({14, 24}, Num(6, 2) + Num(9, 3) + FF + FF).replies.empty()) << "more than carried";
    const std::vector<std::string> t = TextsOf(Only(Ask({25, 1}, FF), {25, 3}));
    EXPECT_NE(t.back().find(Num(unsigned(uid), 2) + Num(3, 2) + Num(10, 1) + Num(10, 1) + Num(1, 3)), std::string::npos)
        << "a refresh shows it on the ground";
    // The weight is 11 again, as the pickup gives back the 2 that the drop took off.
    EXPECT_EQ(Only(Ask({14, 27}, Num(unsigned(uid), 2)), {14, 27}),
              Num(unsigned(uid), 2) + Num(3, 2) + Num(1, 3) + Num(11, 1) + Num(40, 1));
    EXPECT_TRUE(Ask({14, 27}, Num(unsigned(uid), 2)).replies.empty()) << "taken already";

    EXPECT_TRUE(Ask({14, 10}, Num(2, 2)).replies.empty()) << "bread has no use here";
    const std::string used = Only(Ask({14, 10}, Num(ServerWorld::kHealingPotion, 2)), {14, 3});
    // The kind is at 0, the potions left at 3, the weight at 7, health at 13 and mana at 15. The
    // character was not hurt before, so what is tested is that healing stops at the maximum.
    EXPECT_EQ(Read(used, 0, 1), 3);
    EXPECT_EQ(Read(used, 3, 4), 2) << "two potions left";
    EXPECT_EQ(Read(used, 7, 1), 10) << "one potion lighter";
    EXPECT_EQ(Read(used, 13, 2), ServerWorld::kStartHp) << "healed, but not past the most";
}

// The locker's mana potion gives back the mana a fire bolt took, up to the
// most.
TEST_F(WalkTest, TheManaPotionGivesBackSpentMana) {
    Enter();
    int x = 10, y = 10;
    // Three steps down and four right lead to 14,13. The locker is below that cell at 14,14 and
    // the chest to its right at 15,13, so both can be used from there.
    Walk(x, y, {0, 0, 0, 3, 3, 3, 3});
    const std::string locker = Num(14, 1) + Num(14, 1);
    Only(Ask({37, 13}, locker), {37, 13});
    Only(Ask({37, 9}, locker + Num(ServerWorld::kManaPotion, 2)), {37, 27});
    const std::string bolt = Num(2, 1) + Num(5, 3) + Num(ServerWorld::kFireBoltSpell, 2) +
                             Num(ServerWorld::kDummyIndex, 2) + Num(9, 3);
    // The bolt must succeed before the potion is drunk. With full mana the last check would hold
    // even if the potion did nothing.
    ASSERT_FALSE(Ask({12, 31}, bolt).replies.empty());
    const std::string used = Only(Ask({14, 10}, Num(ServerWorld::kManaPotion, 2)), {14, 3});
    EXPECT_EQ(Read(used, 3, 4), 0) << "the one potion drunk";
    EXPECT_EQ(Read(used, 15, 2), ServerWorld::kStartMp) << "mana back, but not past the most";
}

// The open chest and the locker answer only from the cell between them, and
// each reply carries what the character now holds and what is left inside.
TEST_F(WalkTest, TheChestAndTheLockerKeepWhatIsPutInAndGiveItBack) {
    Enter();
    const std::string chest = Num(15, 1) + Num(13, 1), locker = Num(14, 1) + Num(14, 1);
    EXPECT_EQ(Ask({33, 13}, chest).notes, std::vector<std::string>{"chest refused"}) << "too far";
    int x = 10, y = 10;
    Walk(x, y, {0, 0, 0, 3, 3, 3, 3});
    // The answer repeats the cell and lists the contents, the item in two bytes and the amount in
    // three: one of item 9 in the chest, one of item 7 in the locker.
    EXPECT_EQ(Only(Ask({33, 13}, chest), {33, 13}), chest + Num(9, 2) + Num(1, 3));
    EXPECT_EQ(Only(Ask({37, 13}, locker), {37, 13}), locker + Num(7, 2) + Num(1, 3));

    struct Refused {
        PacketPair pair;
        std::string payload, note;
    };
    // The character now stands beside chest and locker, so after the locked chest the rows fail
    // for what they ask: a byte too many, an item that is not inside or not carried, an amount of
    // 0 or above what is carried, the chest's cell given to the locker, a request cut after one
    // byte. None may change the contents, since the moves below expect them untouched.
    const Refused refused[] = {
        {{33, 13}, Num(12, 1) + Num(14, 1), "chest refused"},  // the locked one, out of reach
        {{33, 13}, chest + Num(0, 1), "chest refused"},
        {{33, 9}, chest + Num(7, 2), "chest take refused item=7"},
        {{33, 7}, chest + Num(1, 2) + Num(5, 3), "chest put refused item=1 amount=5"},
        {{37, 7}, locker + Num(2, 2) + Num(3, 3), "locker put refused item=2 amount=3"},
        {{37, 7}, locker + Num(8, 2) + Num(1, 3), "locker put refused item=8 amount=1"},
        {{37, 7}, chest + Num(2, 2) + Num(1, 3), "locker put refused item=2 amount=1"},
        {{37, 7}, locker + Num(2, 2) + Num(0, 3), "locker put refused item=2 amount=0"},
        {{37, 9}, locker + Num(2, 2), "locker take refused item=2"},
        {{37, 9}, locker.substr(0, 1), "locker take refused item=0"},
    };
    for (const Refused& r : refused) {
        const WorldAnswer answer = Ask(r.pair, r.payload);
        EXPECT_TRUE(answer.replies.empty()) << r.note;
        EXPECT_EQ(answer.notes, std::vector<std::string>{r.note});
    }

    // Item-move answers: item, amount, the weights, then the contents left.
    const auto expectMove = [](const WorldAnswer& answer, PacketPair pair, const std::string& head, int width,
                               const std::string& contents, const std::string& note) {
        ASSERT_EQ(answer.replies.size(), 1u) << note;
        const std::string& p = answer.replies[0].payload;
        EXPECT_EQ(answer.replies[0].pair, pair);
        EXPECT_EQ(p.substr(0, head.size()), head) << note;
        // width is the length of the amount: 4 for what is still held after putting in, 3 for what
        // was taken out. At width 4 the weight is at 6, the most at 7 and the contents start at 8;
        // at width 3 each lies one byte earlier.
        EXPECT_EQ(Read(p, static_cast<std::size_t>(3 + width), 1), ServerWorld::kMaxWeight) << note;
        EXPECT_EQ(p.substr(4 + static_cast<std::size_t>(width)), contents) << note;
        EXPECT_EQ(answer.notes, std::vector<std::string>{note});
    };
    // The four moves undo each other in pairs. The contents are listed by item number, so the
    // bread, item 2, stands before item 7 although it was put in later, and an emptied chest gives
    // an empty list.
    expectMove(Ask({37, 7}, locker + Num(2, 2) + Num(1, 3)), {37, 3}, Num(2, 2) + Num(1, 4), 4,
               Num(2, 2) + Num(1, 3) + Num(7, 2) + Num(1, 3), "locker put item=2 amount=1 held=1");
    expectMove(Ask({37, 9}, locker + Num(2, 2)), {37, 27}, Num(2, 2) + Num(1, 3), 3, Num(7, 2) + Num(1, 3),
               "locker take item=2 amount=1 held=2");
    expectMove(Ask({33, 9}, chest + Num(9, 2)), {33, 27}, Num(9, 2) + Num(1, 3), 3, "",
               "chest take item=9 amount=1 held=1");
    expectMove(Ask({33, 7}, chest + Num(9, 2) + Num(1, 3)), {33, 3}, Num(9, 2) + Num(0, 4), 4,
               Num(9, 2) + Num(1, 3), "chest put item=9 amount=1 held=0");
    EXPECT_TRUE(Ask({37, 9}, locker + Num(2, 2)).replies.empty()) << "the bread was taken back already";
}

TEST_F(EntryTest, TheTownAnswersWhatIsSaidAndWhispersBack) {
    EXPECT_TRUE(Ask({18, 21}, "hello").replies.empty()) << "nobody hears before entering";
    Enter();
    const testserver::WorldAnswer said = Ask({18, 21}, "hello");
    ASSERT_EQ(said.replies.size(), 2u);
    EXPECT_EQ(said.replies[0].pair, (morvane::net::PacketPair{18, 8}));
    EXPECT_EQ(said.replies[0].payload, Num(2002, 2) + "Well met, Tamsin!");
    EXPECT_EQ(said.replies[1].pair, (morvane::net::PacketPair{18, 23}));
    EXPECT_EQ(said.notes, std::vector<std::string>{"chat public 'hello'"});
    EXPECT_EQ(Ask({18, 21}, "again").replies.size(), 1u) << "the crier calls once";

    // A name typed in small letters is found and comes back as the town spells it. A name that
    // nobody has is answered with another pair, 18/3, which holds the code 1 and the name as
    // typed.
    const struct {
        const char* name;
        std::string payload;
        morvane::net::PacketPair pair;
        std::string reply;
    } rows[] = {
        {"a_town_player_whispers_back", "maelis" + FF + "hi", {18, 20},
         "Maelis" + FF + "I hear you: hi"},
        {"nobody_of_that_name", "nobody" + FF + "hi", {18, 3}, Num(1, 2) + "nobody"},
    };
    for (const auto& r : rows) EXPECT_EQ(Only(Ask({18, 20}, r.payload), r.pair), r.reply) << r.name;
    EXPECT_TRUE(Ask({18, 20}, "no separator").replies.empty());
}

TEST_F(EntryTest, SayingCaptchaAsksOneAndARightAnswerEarnsItsReward) {
    Enter();
    // The id 41, the reward of 150 in three bytes and the word to type. An answer must bring the
    // id back, and the misses below leave the question open, since it is still answered rightly at
    // the end.
    EXPECT_EQ(Only(Ask({18, 21}, "Captcha"), {249, 13}), Num(41, 2) + Num(150, 3) + "TOWER");
    const struct {
        const char* name;
        std::string payload;
        const char* note;
    } misses[] = {
        {"another answer", Num(41, 2) + "TOWEL", "captcha id=41 answer=TOWEL wrong"},
        {"another id", Num(40, 2) + "TOWER", "captcha id=40 answer=TOWER wrong"},
        {"too short to hold an id", "T", "captcha answer refused: malformed or not in the game"},
    };
    for (const auto& m : misses) {
        const testserver::WorldAnswer a = Ask({249, 3}, m.payload);
        EXPECT_TRUE(a.replies.empty()) << m.name;
        EXPECT_EQ(a.notes, std::vector<std::string>{m.note}) << m.name;
    }
    EXPECT_EQ(Only(Ask({249, 1}, Num(41, 2)), {249, 5}).substr(0, 2), Num(41, 2));
    // Each 249/1 brings a word under the same id, so this is the second renewal and its word is
    // the one to answer with. It is taken from the reply, behind the two bytes of the id, so the
    // test need not know it beforehand.
    const std::string renewed = Only(Ask({249, 1}, Num(41, 2)), {249, 5}).substr(2);
    const testserver::WorldAnswer right = Ask({249, 3}, Num(41, 2) + renewed);
    EXPECT_EQ(right.notes, std::vector<std::string>{"captcha id=41 answer=" + renewed + " right"});
    // The character is new and has no experience yet, so the total sent after the reward is the
    // 150 itself.
    EXPECT_EQ(Only(right, {249, 14}), Num(150, 4)) << "the experience after the reward";
    EXPECT_TRUE(Ask({249, 3}, Num(41, 2) + renewed).replies.empty()) << "answered once";
}

// The scripted player's trade: its gold against what the character offers.
TEST_F(EntryTest, TheScriptedPlayerTradesItsGoldForWhatIsOffered) {
    // The expected replies are put together from these pieces. An offer list names each side by
    // its id with its goods behind it, the item in two bytes and the amount in four, and a
    // separator stands between the sides.
    const std::string me = Num(1000, 2);
    const std::string them = Num(ServerWorld::kScriptedPlayerId, 2);
    const std::string gold = Num(1, 2) + Num(ServerWorld::kScriptedTradeGold, 4);
    const std::string request = Num(138, 1) + them;
    EXPECT_TRUE(Ask({32, 1}, request).replies.empty()) << "nobody trades before entering";
    Enter();
    EXPECT_TRUE(Ask({32, 7}, Num(3, 2) + Num(1, 4)).replies.empty()) << "no trade open";
    EXPECT_TRUE(Ask({32, 1}, Num(138, 1) + Num(2001, 2)).replies.empty()) << "only the scripted player answers";

    const WorldAnswer opened = Ask({32, 1}, request);
    ASSERT_EQ(opened.replies.size(), 2u);
    EXPECT_EQ(opened.replies[0].pair, (PacketPair{32, 13}));
    EXPECT_EQ(opened.replies[0].payload, me + "Tamsin" + FF + them + "Brannoc");
    EXPECT_EQ(opened.replies[1].pair, (PacketPair{32, 3}));
    EXPECT_EQ(opened.replies[1].payload, me + FF + them + gold) << "its gold is up from the start";
    EXPECT_TRUE(Ask({32, 1}, request).replies.empty()) << "one trade at a time";

    // The rows are one trade and depend on their order. The character offers a sword, and the
    // other side agrees at once; taking the sword back clears that agreement. Two breads are then
    // offered and agreed to, the character says no with 0 and yes with 1, and only with both
    // agreed does 32/10 close the trade. The last row finds nothing left to agree to.
    const struct {
        const char* name;
        PacketPair pair;
        std::string payload;
        std::vector<std::pair<PacketPair, std::string>> replies;
    } rows[] = {
        {"more_than_carried", {32, 7}, Num(3, 2) + Num(2, 4), {}},
        {"nothing_of_it_carried", {32, 7}, Num(9, 2) + Num(1, 4), {}},
        {"an_offer_is_agreed_to_at_once", {32, 7}, Num(3, 2) + Num(1, 4),
         {{{32, 3}, me + Num(3, 2) + Num(1, 4) + FF + them + gold}, {{32, 5}, them + Num(1, 1)}}},
        {"taken_back_the_agreement_goes", {32, 4}, Num(3, 2), {{{32, 3}, me + FF + them + gold}}},
        {"not_in_the_offer", {32, 4}, Num(3, 2), {}},
        {"offered_again", {32, 7}, Num(2, 2) + Num(2, 4),
         {{{32, 3}, me + Num(2, 2) + Num(2, 4) + FF + them + gold}, {{32, 5}, them + Num(1, 1)}}},
        {"withdrawn", {32, 5}, Num(0, 1), {{{32, 16}, Num(0, 1)}}},
        {"agreed_both_and_done", {32, 5}, Num(1, 1),
         {{{32, 16}, Num(1, 1)}, {{32, 10}, me + Num(2, 2) + Num(2, 4) + FF + them + gold}}},
        {"over", {32, 5}, Num(1, 1), {}},
    };
    for (const auto& r : rows) {
        const WorldAnswer a = Ask(r.pair, r.payload);
        ASSERT_EQ(a.replies.size(), r.replies.size()) << r.name;
        for (std::size_t i = 0; i < r.replies.size(); ++i) {
            EXPECT_EQ(a.replies[i].pair, r.replies[i].first) << r.name;
            EXPECT_EQ(a.replies[i].payload, r.replies[i].second) << r.name;
        }
        EXPECT_FALSE(a.notes.empty()) << r.name;
    }
    // The bread went, the gold came: the carried and the traded, one of them dropped.
    EXPECT_TRUE(Ask({14, 24}, Num(2, 2) + Num(1, 3) + FF + FF).replies.empty()) << "the bread is gone";
    // Dropping one coin is a way to read the purse: what is left stands at 5, behind the two bytes
    // of the item and the three of the amount. Hence the sum of both golds less 1.
    EXPECT_EQ(Read(Only(Ask({14, 24}, Num(1, 2) + Num(1, 3) + FF + FF), {14, 24}), 5, 4),
              ServerWorld::kStartGold + ServerWorld::kScriptedTradeGold - 1);

    // A trade closed by the character ends it without a word back.
    ASSERT_EQ(Ask({32, 1}, request).replies.size(), 2u);
    // Closing has no reply, so its effect is read from the next request: an agreement that no
    // longer finds a trade.
    EXPECT_TRUE(Ask({32, 14}, Num(0, 1)).replies.empty());
    EXPECT_TRUE(Ask({32, 5}, Num(1, 1)).replies.empty()) << "closed";
}

TEST_F(EntryTest, TheScriptedPlayerTakesAPartyInvitationOrARequestToJoin) {
    const std::string them = Num(ServerWorld::kScriptedPlayerId, 2);
    // Kind 1 invites the other player and kind 0 asks to join; the 2 tried below stands for a kind
    // that does not exist.
    const auto party = [&](int kind) { return Ask({24, 1}, Num(unsigned(kind), 1) + them); };
    Enter();
    EXPECT_TRUE(Ask({24, 1}, Num(1, 1) + Num(2001, 2)).replies.empty()) << "only the scripted player answers";
    EXPECT_TRUE(party(2).replies.empty()) << "no such kind";
    // A member is its id, a 1 for the leader or a 0, the level, the health in percent and the
    // name. The leader stands first, so inviting and joining list the same two in opposite order.
    const std::string own = Num(1000, 2) + Num(1, 1) + Num(1, 1) + Num(100, 1) + "Tamsin";
    const std::string scripted = them + Num(0, 1) + Num(ServerWorld::kScriptedPlayerLevel, 1) + Num(100, 1) + "Brannoc";
    EXPECT_EQ(Only(party(1), {24, 6}), own + FF + scripted) << "invited: the character leads";
    EXPECT_TRUE(party(1).replies.empty()) << "in the party already";

    // The party from the invitation is still there, and a new connection on the same world starts
    // without one. Login and entry have to be made again before the other kind of request can be
    // tried.
    world->Connect();
    ASSERT_EQ(Code(Login("juno", "secret")), 3);
    Enter();
    const std::string joined = Only(party(0), {24, 6});
    EXPECT_EQ(joined.substr(0, 3), them + Num(1, 1)) << "joining: the scripted player leads";
}

TEST_F(EntryTest, TheScriptedPlayerAnswersABookRequestWithItsBook) {
    const std::string them = Num(ServerWorld::kScriptedPlayerId, 2);
    EXPECT_TRUE(Ask({51, 1}, them).replies.empty()) << "nobody is asked before entering";
    Enter();
    EXPECT_TRUE(Ask({51, 1}, Num(2001, 2)).replies.empty()) << "only the scripted player keeps a book";
    // The request is the player's id and nothing else, so a single byte behind it is enough for a
    // refusal.
    EXPECT_TRUE(Ask({51, 1}, them + "x").replies.empty()) << "a longer request";
    const std::string book = Only(Ask({51, 1}, them), {51, 3});
    const std::string fixed = them + Num(1, 1) + Num(0, 1) + Num(0, 1) + Num(4, 1);
    EXPECT_EQ(book, "Brannoc" + FF + "Morvane town" + FF + FF + "Wayfarer" + FF + "Peace" + FF + FF + fixed + FF +
                        "Crossed the river ford" + FF + "Traded at every stall" + FF + "Danced at the harvest fair");
}

TEST_F(EntryTest, TheOnlineListNamesTheTownAndThePartyIsListedAndLeft) {
    EXPECT_TRUE(Ask({22, 1}, FF).replies.empty()) << "nobody is listed before entering";
    Enter();
    const std::string online = Only(Ask({22, 1}, FF), {22, 18});
    // Five names where the entry shows four players: Corvin, who comes and goes with the town's
    // steps, is on the list even while he is not in view.
    EXPECT_EQ(Read(online, 0, 2), 5);
    for (const char* name : {"Tamsin", "Ostrel", "Maelis", "Corvin", "Brannoc"})
        EXPECT_NE(online.find(FF + name + FF), std::string::npos) << name;

    const unsigned them = ServerWorld::kScriptedPlayerId;
    EXPECT_EQ(Ask({24, 9}, Num(0, 1)).notes, std::vector<std::string>{"party list empty"});
    EXPECT_TRUE(Ask({24, 9}, Num(0, 1)).replies.empty());
    EXPECT_TRUE(Ask({24, 4}, Num(them, 2)).replies.empty()) << "no party to leave yet";

    const std::string invited = Only(Ask({24, 1}, Num(1, 1) + Num(them, 2)), {24, 6});
    EXPECT_EQ(Only(Ask({24, 9}, Num(2, 1)), {24, 18}), invited) << "the panel's list is the invitation's";
    // With the character as leader, removing the only other member ends the party. In the second
    // half it joins as a member, and then it may take itself out but not the leader.
    EXPECT_EQ(Only(Ask({24, 4}, Num(them, 2)), {24, 4}), Num(them, 2)) << "the leader removes the other";
    EXPECT_TRUE(Ask({24, 9}, Num(0, 1)).replies.empty()) << "the party ended";

    const std::string joined = Only(Ask({24, 1}, Num(0, 1) + Num(them, 2)), {24, 6});
    EXPECT_EQ(Only(Ask({24, 9}, Num(2, 1)), {24, 18}), joined);
    EXPECT_TRUE(Ask({24, 4}, Num(them, 2)).replies.empty()) << "only the leader removes others";
    EXPECT_EQ(Only(Ask({24, 4}, Num(1000, 2)), {24, 4}), Num(1000, 2)) << "but a member leaves";
}

TEST_F(EntryTest, TheQuestGiverOffersTheRingAndTakesItBackOnlyWhenItWasFound) {
    Enter();
    // Asks for the dialog anew at each call. Its texts depend on how far the quest is, so the
    // later parts of the test talk again instead of using the first dialog.
    auto talk = [this] { return TextsOf(Only(Ask({50, 10}, Num(ServerWorld::kQuestGiverIndex, 2) + Num(0, 2)), {50, 34})); };
    // The answer as the client sends it: session, first reply id, quest,
    // second reply id, kind and link.
    auto say = [this](const std::vector<std::string>& dialog, int kind, int link) {
        // The header is the quest count at 0 and then two-byte fields: the second reply id at 1,
        // the quest at 3, the session at 5 and the first reply id at 7. The answer sends them back
        // in another order, so they are cut out one by one.
        const std::string& h = dialog[0];
        return Ask({50, 2}, h.substr(5, 2) + h.substr(7, 2) + h.substr(3, 2) + h.substr(1, 2) + Num(unsigned(kind), 1) +
                                Num(unsigned(link), 1));
    };
    // Text 2 of the quest list holds the numbers of the first quest, with the rings found at its
    // offset 2. at(2) throws when the list has no quest, so this is for use after the quest was
    // taken.
    auto progress = [this] { return TextsOf(Only(Ask({50, 18}, Num(1, 1) + Num(1, 1)), {50, 18})).at(2); };
    const std::vector<std::string> offer = talk();
    ASSERT_EQ(offer.size(), 7u) << "header, title, two pages, two answers and the end";
    EXPECT_EQ(Read(offer[0], 0, 1), 1) << "one quest";
    EXPECT_EQ(offer[1].substr(2), "The lost ring");
    EXPECT_EQ(offer[4].substr(4), "I will find it.");
    EXPECT_TRUE(Ask({50, 18}, Num(1, 1) + Num(1, 1)).replies[0].payload.size() == 3u) << "no quest yet";
    EXPECT_EQ(say(offer, 2, ServerWorld::kQuestTakeLink).notes.back(), "quest taken quest=1");
    const std::vector<std::string> list = TextsOf(Only(Ask({50, 18}, Num(1, 1) + Num(1, 1)), {50, 18}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].substr(3), "The lost ring");
    ASSERT_EQ(list[2].size(), 8u) << "kind, counts and a cancel id";
    EXPECT_EQ(Read(list[2], 2, 2), 0) << "no ring found yet";

    // Without the ring she says where it is, and a finishing answer is refused.
    const std::vector<std::string> empty = talk();
    ASSERT_EQ(empty.size(), 5u) << "header, title, a page, one answer and the end";
    EXPECT_NE(empty[2].find("not found my ring"), std::string::npos) << empty[2];
    EXPECT_EQ(Read(empty[3], 2, 2), ServerWorld::kQuestLaterLink);
    // The dialog offered no finishing link, and this sends it all the same. The server has to go
    // by what the character carries and not by the answer alone.
    const WorldAnswer early = say(empty, 2, ServerWorld::kQuestFinishLink);
    EXPECT_EQ(early.notes.back(), "quest finish refused: no ring");
    EXPECT_NE(TextsOf(Only(early, {50, 34})).at(2).find("not found my ring"), std::string::npos);

    // The ring lies in the wood, within reach of the arrival.
    WarpToTheWood();
    // Uid, item and amount fill 2 + 2 + 3 = 7 bytes; the weights behind them are left out of the
    // comparison.
    EXPECT_EQ(Only(Ask({14, 27}, Num(ServerWorld::kRingUid, 2)), {14, 27}).substr(0, 7),
              Num(ServerWorld::kRingUid, 2) + Num(ServerWorld::kRingItem, 2) + Num(1, 3));
    EXPECT_EQ(Read(progress(), 2, 2), 1) << "the ring is found";
    const std::vector<std::string> back = talk();
    EXPECT_EQ(back[2].substr(2), "You are back! Did you find my ring?");
    const WorldAnswer finished = say(back, 2, ServerWorld::kQuestFinishLink);
    EXPECT_EQ(finished.notes.back(), "quest finished quest=1");
    // Finishing brings several packets, so each is looked up by its pair: 14/5 takes the ring
    // away, and 14/28 gives gold, item 1, with the new total and not the sum added.
    EXPECT_EQ(ReplyOf(finished, {14, 5}), Num(ServerWorld::kRingItem, 2)) << "she takes the ring";
    EXPECT_EQ(ReplyOf(finished, {14, 28}).substr(0, 6),
              Num(1, 2) + Num(ServerWorld::kStartGold + ServerWorld::kRingQuestReward, 4))
        << "and pays for it";
    EXPECT_EQ(Only(Ask({50, 18}, Num(2, 1)), {50, 18}).substr(3), "The lost ring" + FF);
    EXPECT_EQ(Ask({50, 4}, Num(1, 2)).notes.back(), "quest cancel refused") << "a finished quest is kept";
    EXPECT_EQ(Ask({50, 10}, Num(2, 2) + Num(0, 2)).notes.back(), "quest dialog refused") << "the merchant has no quest";
}

TEST(WorldFile, ALineThatDoesNotReadIsNamed) {
    struct Row {
        const char* text;
        const char* message;
    };
    // Lines count from 1 with comment lines included, as the third row shows. An account line has
    // four fields, and a character belongs to the account above it, which the first row lacks. The
    // progress rows break one thing each: a word for a number, three stats for six, a comma at the
    // end, a place short of a number, a key named twice, unknown or without a value, a spell
    // listed twice.
    const Row rows[] = {
        {"character 1 Ann 0 0 0 0\n", "line 1"},
        {"account a s h -\ncharacter x Ann 0 0 0 0\n", "line 2"},
        {"# fine\naccount a s h\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 level=two\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 stats=1,2,3\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 items=1:25,\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 place=1,10\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 level=2 level=3\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 mood=3\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 level\n", "line 2"},
        {"account a s h -\ncharacter 1 Ann 0 0 0 0 spells=1:1,1:2\n", "line 2"},
    };
    for (const Row& r : rows) {
        TempFolder folder;
        folder.Write("world.txt", r.text);
        WorldStore store(folder.Path());
        std::string error;
        EXPECT_FALSE(store.Load(error)) << r.text;
        EXPECT_NE(error.find(r.message), std::string::npos) << error;
    }
    TempFolder folder;
    folder.Write("world.txt", "  \t\n# a comment\naccount ann salt hash -\n");
    WorldStore store(folder.Path());
    std::string error;
    EXPECT_TRUE(store.Load(error)) << "blank lines are skipped: " << error;
    EXPECT_NE(store.FindAccount("ann"), nullptr);
}

// A character line keeps each progress field it names and reads back as
// it was written; an older line without them leaves them to the game.
TEST(WorldFile, ProgressIsWrittenAndReadBackAndAnOlderLineStillReads) {
    TempFolder folder;
    folder.Write("world.txt", "account ann salt hash -\ncharacter 1 Ann 1 2 3 0\ncharacter 2 Bo 0 0 0 0 level=4\n");
    WorldStore store(folder.Path());
    std::string error;
    ASSERT_TRUE(store.Load(error)) << error;
    // A reference into the store, so the fields set below are what Save writes.
    testserver::WorldAccount& ann = *store.FindAccount("ann");
    EXPECT_EQ(ann.characters.at(0).progress, testserver::WorldProgress{}) << "nothing kept yet";
    EXPECT_EQ(ann.characters.at(1).progress.level, 4);
    // Missing and empty are two things. Without an items field the line says nothing about what is
    // carried, while an empty map, which the second character gets below, says that it carries
    // nothing.
    EXPECT_FALSE(ann.characters.at(1).progress.items.has_value());

    testserver::WorldProgress& p = ann.characters[0].progress;
    p.level = 3;
    p.experience = 150;
    p.statPoints = 0;
    p.skillPoints = 2;
    p.stats = std::array<int, 6>{1, 2, 1, 1, 3, 1};
    // Item 1 with an amount of 0 has to come back as an entry too, and not be dropped as nothing.
    p.items = std::map<int, int>{{1, 0}, {6, 3}};
    p.worn = std::array<int, 3>{3, 4, 0};
    p.place = testserver::WorldProgress::Place{2, 7, 11};
    p.bankGold = 90;
    p.spells = std::map<int, int>{{1, 1}, {2, 3}, {4, 1}};
    // A copy, because p refers to the store's own record. The file read back is compared with what
    // was set, not with an object that Save might have touched.
    const testserver::WorldProgress written = p;
    ann.characters[1].progress.items = std::map<int, int>{};
    ASSERT_TRUE(store.Save(error)) << error;
    WorldStore again(folder.Path());
    ASSERT_TRUE(again.Load(error)) << error;
    EXPECT_EQ(again.FindAccount("ann")->characters.at(0).progress, written);
    const std::optional<std::map<int, int>> none = std::map<int, int>{};
    EXPECT_EQ(again.FindAccount("ann")->characters.at(1).progress.items, none) << "nothing carried";
}

// The server program over loopback with a world of one character, and a
// real client that logs in and enters the town with it.
class LoopbackEntry {
public:
    // Writes the world before a server runs: the server is a process of its own and gets the
    // account and the character through the folder.
    LoopbackEntry() {
        WorldStore store(folder.PathOf("world"));
        testserver::WorldAccount& account = store.AddAccount("iris", "hunter22", "i@r.is");
        // The id is left at 0 for the store to give one. Enter relies on the first character
        // getting 1.
        store.AddCharacter(account, {0, "Vesper", 1, 2, 3, 0});
        std::string error;
        EXPECT_TRUE(store.Save(error)) << error;
    }

    // The server with the world and the options, and the client connected
    // and accepted.
    testing::AssertionResult Start(const std::vector<std::string>& options) {
        // Port 0 lets the system pick a free port, which ListeningPort then reports. Start treats
        // a 0 from there as a server that did not come up and puts the server's log into the
        // failure.
        std::vector<std::string> args{"--once", "--port", "0", "--world", folder.PathOf("world")};
        args.insert(args.end(), options.begin(), options.end());
        server = std::make_unique<morvane::test::TestServerProcess>(MORVANE_TEST_SERVER_PROGRAM,
                                                                    folder.PathOf("server.log"), args);
        const int port = server->Started() ? server->ListeningPort(3000) : 0;
        if (port == 0) return testing::AssertionFailure() << "no server: " << server->Log();
        h.BindLikeTheMainForm();
        h.socket.Address = "127.0.0.1";
        h.socket.Port = port;
        h.socket.SetActive(true);
        if (!h.PumpUntil([&] { return h.client.accepted != 0; }, 3000))
            return testing::AssertionFailure() << "not accepted: " << server->Log();
        return testing::AssertionSuccess();
    }

    // Logs in, chooses the character and enters the game with it.
    testing::AssertionResult Enter() {
        // SendPacket takes the action before the family, so (1, 4) is the login 4/1, and (15, 5)
        // further down is 5/15. Received takes the family first, as the printed pairs do.
        h.client.SendPacket(1, 4, System::AnsiString(std::string("iris\xFFhunter22\xFF")));
        if (!h.PumpUntil([&] { return Received(4, 3) != nullptr; }, 3000))
            return testing::AssertionFailure() << "no login reply: " << server->Log();
        h.client.SendPacket(1, 5, System::AnsiString(Num(1, 4) + "MVT-OG-PUB-RELOAD"));
        if (!h.PumpUntil([&] { return Received(5, 3) != nullptr; }, 3000))
            return testing::AssertionFailure() << "no entry reply: " << server->Log();
        // Copied, because Received points into h.packets, which the next line empties. Emptying is
        // needed: the answer to 5/15 has the pair 5/3 just like the entry reply, so the last wait
        // would otherwise end at once on the old packet.
        const std::string entry = *Received(5, 3);
        h.packets.clear();
        h.client.SendPacket(15, 5, System::AnsiString(Num(unsigned(Read(entry, 2, 2)), 3) + entry.substr(4, 4)));
        if (!h.PumpUntil([&] { return Received(5, 3) != nullptr; }, 3000))
            return testing::AssertionFailure() << "not entered: " << server->Log();
        return testing::AssertionSuccess();
    }

    // The payload of the first packet of that pair received, null for none.
    const std::string* Received(int family, int action) const {
        for (const auto& p : h.packets)
            if (p.family == family && p.action == action) return &p.payload;
        return nullptr;
    }

    void Leave() {
        // Once the server has logged the disconnect, what it wrote about the connection before
        // that is in the log, so call this before reading the log for a final check.
        h.socket.SetActive(false);
        EXPECT_TRUE(server->WaitFor("server disconnect", 3000));
    }

    TempFolder folder;
    std::unique_ptr<morvane::test::TestServerProcess> server;
    // Declared last and so destroyed first: the client goes, then the server, then the folder that
    // holds the server's log and world.
    morvane::test::ClientHarness h{new morvane::net::TcpTransport()};
};

// The server with a world, a real client over loopback: the log shows what
// the world did, and the password shows nowhere in it.
TEST(WorldOverLoopback, ALoginIsAnsweredWithTheCharacterList) {
    LoopbackEntry run;
    ASSERT_TRUE(run.Start({}));
    run.h.client.SendPacket(1, 4, System::AnsiString(std::string("iris\xFFhunter22\xFF")));
    ASSERT_TRUE(run.h.PumpUntil([&] { return run.Received(4, 3) != nullptr; }, 3000)) << run.server->Log();
    // Looks at every 4/3 that came in; the wait above made sure that there is at least one, so the
    // loop cannot pass without a check.
    for (const auto& p : run.h.packets) {
        if (p.family != 4 || p.action != 3) continue;
        EXPECT_EQ(Code(p.payload), 3);
        const std::vector<Listed> list = ListOf(p.payload);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "Vesper");
    }
    run.Leave();
    const std::string log = run.server->Log();
    EXPECT_NE(log.find("world login account=iris characters=1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("server 2/220 name=AccountFormSettings"), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter22"), std::string::npos) << log;
    // The same password in hex digits, the form in which the log writes payload bytes.
    EXPECT_EQ(log.find("68756E7465723232"), std::string::npos) << log;
}

// The server's own clock: a client that entered the game and sends nothing
// more is warped all the same.
TEST(WorldOverLoopback, TheWarpArrivesOnItsOwnAfterEnteringTheGame) {
    LoopbackEntry run;
    // The town first, then the wood, which has 3 + 2 + 2 + 60 = 67 bytes, the size that the warp
    // must announce. Without the wood's file no warp would be sent.
    run.folder.Write("files/maps/00001.mmf", "MMF" + Num(1, 2) + Num(2, 2) + std::string(50, '\x02'));
    run.folder.Write("files/maps/00002.mmf", "MMF" + Num(3, 2) + Num(4, 2) + std::string(60, '\x03'));
    ASSERT_TRUE(run.Start({"--game-files", run.folder.PathOf("files"), "--warp-after-ms", "300"}));
    ASSERT_TRUE(run.Enter());
    ASSERT_TRUE(run.h.PumpUntil([&] { return run.Received(19, 1) != nullptr; }, 3000)) << run.server->Log();
    EXPECT_EQ(Read(*run.Received(19, 1), 1, 2), ServerWorld::kWarpMap);
    EXPECT_EQ(Read(*run.Received(19, 1), 7, 3), 67) << "the wood's size";
    run.Leave();
    EXPECT_NE(run.server->Log().find("server 19/1 name=WarpRequest"), std::string::npos) << run.server->Log();
}

// The hostile mode: once the character is in, a second of hostile packets at
// 50 a second, one log line each, then a ping whose answer is logged.
TEST(WorldOverLoopback, TheHostileModeFloodsTheEnteredClientAtItsPaceThenPings) {
    LoopbackEntry run;
    // The warp and the town's steps are off, so the world sends nothing on its own while the
    // hostile packets run. The seed is fixed and comes back in the log lines checked below.
    ASSERT_TRUE(run.Start({"--warp-after-ms", "0", "--demo-step-ms", "0", "--hostile", "1", "--seed", "5"}));
    const auto entered = std::chrono::steady_clock::now();
    ASSERT_TRUE(run.Enter());
    auto answered = [&] { return run.server->Log().find("server hostile ping-answered") != std::string::npos; };
    ASSERT_TRUE(run.h.PumpUntil(answered, 10000)) << run.server->Log();
    // A second after the entry settles, then 50 packets 20 ms apart.
    EXPECT_GE(std::chrono::steady_clock::now() - entered, std::chrono::milliseconds(1900));
    run.Leave();
    const std::string log = run.server->Log();
    EXPECT_NE(log.find("server hostile start seed=5 seconds=1 rate=50 pairs=223\n"), std::string::npos) << log;
    // One second at 50 a second makes 50 packets, each with a pair of its own, hence 50 of the
    // 223.
    EXPECT_NE(log.find("server hostile end packets=50 pairs=50/223\n"), std::string::npos) << log;
    EXPECT_NE(log.find("server hostile ping-answered packets=50 pairs=50/223 seed=5\n"), std::string::npos) << log;
    // Counting the lines that fit checks their number and their form at once, as a line written in
    // another way would be missing from the 50.
    const std::regex packet(R"(server hostile \d+/\d+ kind=[a-z-]+ bytes=\d+ raw=\d+\n)");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), packet), std::sregex_iterator()), 50) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(server 1/8 name=ConnectionPing start=\d+ payload=)")));
}

}  // namespace

namespace {

// The guild master opens its window with its dialog id and no housing; the
// guild's pages answer only that id and the guild's own tag.
TEST_F(EntryTest, TheGuildMasterOpensItsWindowAndTheGuildIsLookedUpByItsTag) {
    const std::string master = Num(ServerWorld::kGuildMasterIndex, 2);
    // The dialog's number goes out in three bytes when the window opens and comes back in four
    // with each lookup, so the two are written separately.
    const std::string dialog = Num(ServerWorld::kGuildDialog, 4);
    EXPECT_TRUE(Ask({39, 13}, master).replies.empty()) << "nobody is asked before entering";
    Enter();
    EXPECT_EQ(Only(Ask({39, 13}, master), {39, 13}), Num(ServerWorld::kGuildDialog, 3));

    const std::string info = "Wayfarers" + FF + "WAY" + FF + "Founded at the river ford" + FF + "Roads and rivers" +
                             FF + "1200" + FF + "Pathfinder" + FF + "Scout" + FF + "Wanderer" + FF + FF + FF + FF +
                             FF + FF + FF + Num(3, 2) + FF + Num(1, 1) + FF + "Haldor" + FF + Num(2, 1) + FF +
                             "Isolde" + FF + Num(9, 1) + FF + "Tamsin" + FF;
    const std::string members = Num(3, 1) + FF + Num(1, 1) + FF + "Haldor" + FF + "Pathfinder" + FF + Num(2, 1) + FF +
                                "Isolde" + FF + "Scout" + FF + Num(9, 1) + FF + "Tamsin" + FF + "Wanderer" + FF;
    EXPECT_EQ(Only(Ask({39, 21}, dialog + "WAY"), {39, 21}), info);
    EXPECT_EQ(Only(Ask({39, 20}, dialog + "WAY"), {39, 20}), members);

    // The tag is named in the note only when the rest of the request was right: with another
    // dialog the note ends in an empty tag although WAY was sent.
    const struct {
        const char* what;
        PacketPair request;
        std::string payload;
        std::string note;
    } refused[] = {
        {"another NPC", {39, 13}, Num(ServerWorld::kBankerIndex, 2), "guild refused"},
        {"a longer open", {39, 13}, master + "x", "guild refused"},
        {"an unknown tag", {39, 21}, dialog + "ABC", "guild info refused tag=ABC"},
        {"another dialog", {39, 21}, Num(ServerWorld::kGuildDialog + 1, 4) + "WAY", "guild info refused tag="},
        {"no tag", {39, 20}, dialog, "guild members refused tag="},
        {"a short request", {39, 20}, Num(1, 2), "guild members refused tag="},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const WorldAnswer answer = Ask(r.request, r.payload);
        EXPECT_TRUE(answer.replies.empty());
        EXPECT_EQ(answer.notes, std::vector<std::string>{r.note});
    }
}

TEST_F(EntryTest, TheSkillMasterTeachesTheStoneSkinOnceAndOnlyForEnoughGold) {
    const std::string master = Num(ServerWorld::kSkillMasterIndex, 2);
    const std::string dialog = Num(ServerWorld::kSkillDialog, 4);
    const std::string stoneSkin = dialog + Num(ServerWorld::kStoneSkinSpell, 2);
    EXPECT_TRUE(Ask({16, 13}, master).replies.empty()) << "nobody is asked before entering";
    Enter();
    std::string offers;
    // The offers stand in the order 3, 1, 2 at 20, 10 and 15 gold, and the reply is compared as a
    // whole, so the order matters. Each offer is 2 + 1 + 1 + 4 bytes and ten two-byte zeros, 28 in
    // all.
    for (const int skill : {3, 1, 2}) {
        const int cost = skill == 3 ? 20 : skill == 1 ? 10 : 15;
        offers += Num(static_cast<unsigned>(skill), 2) + Num(1, 1) + Num(0, 1) + Num(static_cast<unsigned>(cost), 4);
        for (int field = 0; field < 10; ++field) offers += Num(0, 2);
    }
    EXPECT_EQ(Only(Ask({16, 13}, master), {16, 13}),
              Num(ServerWorld::kSkillDialog, 2) + "Skill Master" + FF + offers + FF);
    EXPECT_EQ(Ask({16, 13}, Num(ServerWorld::kBankerIndex, 2)).notes, std::vector<std::string>{"skill master refused"});

    // These refusals do get a reply, 16/3 with the code 1, which is the same for each reason; the
    // note tells them apart. 83 is the skill master's dialog, and -1 stands for the fields that
    // the short request did not hold.
    const struct {
        const char* what;
        std::string payload, note;
    } refused[] = {
        {"another dialog", Num(ServerWorld::kSkillDialog + 1, 4) + Num(3, 2),
         "learn dialog=84 skill=3 refused: not offered"},
        {"a skill not offered", dialog + Num(9, 2), "learn dialog=83 skill=9 refused: not offered"},
        {"a spell known from the start", dialog + Num(1, 2), "learn dialog=83 skill=1 refused: already known"},
        {"a short request", dialog, "learn dialog=-1 skill=-1 refused: not offered"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const WorldAnswer answer = Ask({16, 9}, r.payload);
        EXPECT_EQ(Only(answer, {16, 3}), Num(1, 2));
        EXPECT_EQ(answer.notes, std::vector<std::string>{r.note});
    }
    // Two potions leave 15 of 25 gold: too little, and nothing is paid.
    KeepGold(25);
    // The two potions bought below cost 10, which takes 25 down to 15, under the price of 20. Two
    // breads sold bring 2 and two potions 4, so 21 pays for the skill and leaves 1.
    const std::string shop = Num(77, 4);  // the merchant's dialog
    Ask({13, 11}, Num(6, 2) + Num(2, 4) + shop);
    EXPECT_EQ(Ask({16, 9}, stoneSkin).notes,
              std::vector<std::string>{"learn dialog=83 skill=3 refused: gold=15 cost=20"});
    Ask({13, 12}, Num(2, 2) + Num(2, 4) + shop);  // two breads sold back
    Ask({13, 12}, Num(6, 2) + Num(2, 4) + shop);
    // 15 + 2 + 4 gold: one left after paying.
    const WorldAnswer learned = Ask({16, 9}, stoneSkin);
    EXPECT_EQ(learned.notes, std::vector<std::string>{"learn dialog=83 skill=3 cost=20 gold=1"});
    EXPECT_EQ(Only(learned, {16, 9}), Num(3, 2) + Num(1, 4));
    EXPECT_EQ(Ask({16, 9}, stoneSkin).notes,
              std::vector<std::string>{"learn dialog=83 skill=3 refused: already known"});
}

// The minstrel's window offers the ballad alone; learned, it is known and
// not taught twice, and the skill master does not teach it. The merchant's
// lute is bought, worn in the weapon slot, and its notes are heard.
TEST_F(EntryTest, TheMinstrelTeachesTheBalladAndTheLuteIsBoughtWornAndPlayed) {
    const std::string minstrel = Num(ServerWorld::kMinstrelIndex, 2);
    const std::string ballad = Num(ServerWorld::kMinstrelDialog, 4) + Num(ServerWorld::kBalladSpell, 2);
    const std::string note = Num(ServerWorld::kLuteInstrument, 1) + Num(36, 1);
    EXPECT_TRUE(Ask({16, 13}, minstrel).replies.empty()) << "nobody is asked before entering";
    EXPECT_EQ(Ask({21, 10}, note).notes, std::vector<std::string>{"instrument note refused"});
    Enter();
    // From here the gold can be followed: the ballad takes 10 and leaves 15, which is too little
    // for the stone skin at 20, and the lute takes 10 more and leaves 5.
    KeepGold(25);
    std::string offer = Num(ServerWorld::kBalladSpell, 2) + Num(1, 1) + Num(0, 1) + Num(10, 4);
    for (int field = 0; field < 10; ++field) offer += Num(0, 2);
    EXPECT_EQ(Only(Ask({16, 13}, minstrel), {16, 13}),
              Num(ServerWorld::kMinstrelDialog, 2) + "Minstrel" + FF + offer + FF);
    // The skill exists, but the dialog is the skill master's. What can be learned depends on whose
    // dialog the request names.
    EXPECT_EQ(Ask({16, 9}, Num(ServerWorld::kSkillDialog, 4) + Num(ServerWorld::kBalladSpell, 2)).notes,
              std::vector<std::string>{"learn dialog=83 skill=4 refused: not offered"});
    const WorldAnswer learned = Ask({16, 9}, ballad);
    EXPECT_EQ(learned.notes, std::vector<std::string>{"learn dialog=86 skill=4 cost=10 gold=15"});
    EXPECT_EQ(Only(learned, {16, 9}), Num(ServerWorld::kBalladSpell, 2) + Num(15, 4));
    EXPECT_EQ(Ask({16, 9}, ballad).notes, std::vector<std::string>{"learn dialog=86 skill=4 refused: already known"});
    EXPECT_EQ(Ask({16, 9}, Num(ServerWorld::kSkillDialog, 4) + Num(ServerWorld::kStoneSkinSpell, 2)).notes,
              std::vector<std::string>{"learn dialog=83 skill=3 refused: gold=15 cost=20"})
        << "the ballad is not the stone skin";

    const std::string shop = Num(77, 4);  // the merchant's dialog
    const std::string lute = Num(ServerWorld::kLuteItem, 2);
    EXPECT_EQ(Ask({13, 11}, lute + Num(2, 4) + shop).notes, std::vector<std::string>{"buy refused item=11"})
        << "one at a time";
    const WorldAnswer bought = Ask({13, 11}, lute + Num(1, 4) + shop);
    EXPECT_EQ(bought.notes, std::vector<std::string>{"buy item=11 amount=1 gold=5"});
    EXPECT_EQ(Read(Only(bought, {13, 11}), 10, 1), 13) << "the carried weight takes the lute's 2";
    // The lute is carried at this point and still refused, so the merchant sells it but does not
    // take it back.
    EXPECT_EQ(Ask({13, 12}, lute + Num(1, 4) + shop).notes, std::vector<std::string>{"sell refused item=11"});
    const WorldAnswer worn = Ask({30, 7}, lute + Num(0, 1));
    EXPECT_EQ(worn.notes, std::vector<std::string>{"equip item=11"});
    EXPECT_EQ(Read(Only(worn, {30, 5}), 10, 2), 3) << "the weapon look the body sheets draw for the lute";
    // The same note that was refused before the entry is accepted with the lute in the weapon
    // slot. The request after it lacks its second byte.
    EXPECT_EQ(Ask({21, 10}, note).notes, std::vector<std::string>{"instrument=1 note=36"});
    EXPECT_EQ(Ask({21, 10}, Num(1, 1)).notes, std::vector<std::string>{"instrument note refused"});
}

// The gold a character starts with pays for what the town offers, each
// once, in the order a newcomer meets it.
TEST_F(EntryTest, TheStartingGoldPaysEveryServiceOfTheTownOnce) {
    Enter();
    // One purse pays for the rows in turn, so each note must give the gold that the rows before it
    // have left. 20 and 10 are the prices in the two teachers' windows, and the haircut costs its
    // base and one level's share because the character is at level 1.
    const struct {
        const char* what;
        PacketPair request;
        std::string payload;
        int price;
    } services[] = {
        {"a haircut",
         {38, 11},
         Num(5, 1) + Num(7, 1) + Num(ServerWorld::kBarberDialog, 4),
         ServerWorld::kHaircutBase + ServerWorld::kHaircutPerLevel},
        {"the stone skin", {16, 9}, Num(ServerWorld::kSkillDialog, 4) + Num(ServerWorld::kStoneSkinSpell, 2), 20},
        {"the ballad", {16, 9}, Num(ServerWorld::kMinstrelDialog, 4) + Num(ServerWorld::kBalladSpell, 2), 10},
        {"the lute", {13, 11}, Num(ServerWorld::kLuteItem, 2) + Num(1, 4) + Num(77, 4), ServerWorld::kLutePrice},
        {"a night at the inn",
         {49, 2},
         Num(ServerWorld::kInnSession, 2) + Num(ServerWorld::kInnDialog, 2),
         ServerWorld::kInnNightPrice},
        {"a song", {21, 15}, Num(0, 1) + Num(0, 1) + Num(2, 2), ServerWorld::kJukeboxPrice},
    };
    int gold = ServerWorld::kStartGold;
    for (const auto& s : services) {
        SCOPED_TRACE(s.what);
        gold -= s.price;
        const WorldAnswer paid = Ask(s.request, s.payload);
        ASSERT_EQ(paid.notes.size(), 1u);
        EXPECT_EQ(paid.notes[0].find("refused"), std::string::npos) << paid.notes[0];
        EXPECT_NE(paid.notes[0].find("gold=" + std::to_string(gold)), std::string::npos) << paid.notes[0];
    }
    EXPECT_GE(gold, 0);
}

// The barber offers its styles and prices; each haircut takes its price in
// gold and answers with the gold left and the character's new hair.
TEST_F(EntryTest, TheBarberSellsHaircutsWhileTheGoldLasts) {
    const std::string barber = Num(ServerWorld::kBarberIndex, 2);
    const std::string dialog = Num(ServerWorld::kBarberDialog, 4);
    EXPECT_TRUE(Ask({38, 13}, barber).replies.empty()) << "nobody is asked before entering";
    Enter();
    EXPECT_EQ(Only(Ask({38, 13}, barber), {38, 13}),
              dialog + Num(ServerWorld::kBarberLastStyle, 2) + Num(ServerWorld::kHaircutBase, 2) +
                  Num(ServerWorld::kHaircutPerLevel, 2));
    const int price = ServerWorld::kHaircutBase + ServerWorld::kHaircutPerLevel;  // level 1
    KeepGold(25);
    const WorldAnswer cut = Ask({38, 11}, Num(5, 1) + Num(7, 1) + dialog);
    EXPECT_EQ(cut.notes, std::vector<std::string>{"haircut style=5 colour=7 price=" + std::to_string(price) +
                                                  " gold=" + std::to_string(25 - price)});
    // The gold left in four bytes, the player's id in two, then four single bytes, of which the
    // last two are the new style and colour.
    EXPECT_EQ(Only(cut, {38, 5}), Num(25 - price, 4) + Num(1000, 2) + Num(2, 1) + Num(1, 1) + Num(5, 1) + Num(7, 1));
    EXPECT_EQ(Read(Only(Ask({38, 11}, Num(0, 1) + Num(5, 1) + dialog), {38, 5}), 0, 4), 25 - 2 * price) << "bald";
    // The character list comes with a login, so another login reads the hair that was kept. It is
    // style 0 and colour 5, from the second haircut and not the first.
    const std::vector<Listed> listed = ListOf(Login("juno", "secret"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], (Listed{"Tamsin", character, 1, 0, 5, 0})) << "the character keeps the last haircut";

    // Less than one price is left after two haircuts, and only the first row's note speaks of
    // gold. The purse is just as short in the other rows, so their dialog, style or colour is
    // checked before the money.
    const struct {
        const char* what;
        PacketPair request;
        std::string payload;
        std::string note;
    } refused[] = {
        {"gold below the price", {38, 11}, Num(3, 1) + Num(1, 1) + dialog,
         "haircut refused style=3 colour=1 gold=" + std::to_string(25 - 2 * price) + " price=" + std::to_string(price)},
        {"another NPC", {38, 13}, Num(ServerWorld::kBankerIndex, 2), "barber refused"},
        {"another dialog", {38, 11}, Num(3, 1) + Num(1, 1) + Num(ServerWorld::kBarberDialog + 1, 4),
         "haircut refused style=3 colour=1"},
        {"a style not offered", {38, 11}, Num(21, 1) + Num(1, 1) + dialog, "haircut refused style=21 colour=1"},
        {"a colour past the swatches", {38, 11}, Num(3, 1) + Num(10, 1) + dialog, "haircut refused style=3 colour=10"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const WorldAnswer answer = Ask(r.request, r.payload);
        EXPECT_TRUE(answer.replies.empty());
        EXPECT_EQ(answer.notes, std::vector<std::string>{r.note});
    }
}

TEST_F(EntryTest, TheTownBoardShowsItsPostsGivesTheirBodiesAndTakesANewOne) {
    EXPECT_TRUE(Ask({43, 13}, Num(0, 2)).replies.empty()) << "no board before entering";
    Enter();
    const std::string opened = Only(Ask({43, 13}, Num(0, 2)), {43, 13});
    // The board's number and the count of its posts, one digit each. The list gives a post's id,
    // author and subject; the body is fetched by that id with 43/9.
    EXPECT_EQ(opened.substr(0, 2), Num(0, 1) + Num(2, 1));
    EXPECT_NE(opened.find(Num(11, 2) + FF + "Gerrit" + FF + "Wolves in the wood" + FF), std::string::npos);
    EXPECT_EQ(Only(Ask({43, 9}, Num(0, 2) + Num(12, 2)), {43, 8}),
              Num(12, 2) + "Fresh every morning at the square.");
    EXPECT_TRUE(Ask({43, 9}, Num(0, 2) + Num(99, 2)).replies.empty());
    EXPECT_TRUE(Ask({43, 13}, Num(3, 2)).replies.empty()) << "only board 0 stands in the town";

    const WorldAnswer posted = Ask({43, 6}, Num(0, 2) + FF + "Lost ring" + FF + "By the well" + FF);
    EXPECT_EQ(posted.notes, std::vector<std::string>{"board post board=0 subject=Lost ring body=By the well"});
    EXPECT_EQ(Ask({43, 6}, Num(0, 2) + FF + "" + FF + "no subject" + FF).notes,
              std::vector<std::string>{"board post refused"});
    // The two posts from the start and the new one. The post without a subject was refused and is
    // not counted.
    EXPECT_EQ(Read(Only(Ask({43, 13}, Num(0, 2)), {43, 13}), 1, 1), 3) << "the new post is listed";
}

}  // namespace

TEST_F(EntryTest, TheJukeboxSellsASongPlaysItAndIsBusyUntilItEnds) {
    world->SetWarpAfterMs(0);
    world->SetDemoStepMs(0);
    Enter();
    // The jukebox is asked for by its cell. The reply is its id with the name of whoever paid for
    // the running song behind it, so the id alone means that nothing plays.
    const std::string cell = Num(ServerWorld::kJukeboxCell.x, 1) + Num(ServerWorld::kJukeboxCell.y, 1);
    EXPECT_EQ(Ask({21, 13}, Num(5, 1) + Num(8, 1)).notes, std::vector<std::string>{"jukebox refused"});
    EXPECT_EQ(Only(Ask({21, 13}, cell), {21, 13}), Num(ServerWorld::kJukeboxId, 2)) << "silent: no requester";

    KeepGold(25);
    // 25 gold are exactly the price of a song. This request empties the purse, so the later one
    // for song 4 can only fail for want of gold.
    const WorldAnswer bought = Ask({21, 15}, Num(0, 1) + Num(0, 1) + Num(2, 2));
    ASSERT_EQ(bought.replies.size(), 2u);
    EXPECT_EQ(bought.replies[0].pair, (PacketPair{21, 5}));
    EXPECT_EQ(bought.replies[0].payload, Num(0, 4)) << "the 25 gold kept are spent";
    EXPECT_EQ(bought.replies[1].pair, (PacketPair{21, 10}));
    EXPECT_EQ(bought.replies[1].payload, Num(3, 2)) << "song files count from 1";
    EXPECT_EQ(bought.notes, std::vector<std::string>{"jukebox request song=2 gold=0"});

    EXPECT_EQ(Only(Ask({21, 13}, cell), {21, 13}), Num(ServerWorld::kJukeboxId, 2) + "Tamsin");
    const WorldAnswer busy = Ask({21, 15}, Num(0, 1) + Num(0, 1) + Num(4, 2));
    ASSERT_EQ(busy.replies.size(), 1u);
    EXPECT_EQ(busy.replies[0].pair, (PacketPair{21, 3}));

    // The clock has not moved before this, so the song began at 0 and is over at exactly this
    // time. The busy reply 21/3 has to be tried before the tick.
    world->Tick(ServerWorld::kJukeboxSongMs);
    EXPECT_EQ(Only(Ask({21, 13}, cell), {21, 13}), Num(ServerWorld::kJukeboxId, 2)) << "the song has ended";
    const WorldAnswer poor = Ask({21, 15}, Num(0, 1) + Num(0, 1) + Num(4, 2));
    EXPECT_TRUE(poor.replies.empty());
    EXPECT_EQ(poor.notes, std::vector<std::string>{"jukebox request refused song=4 gold=0"});
    // The note names no gold, unlike the one for song 4, although the purse is just as empty: the
    // song's number is checked before the money.
    EXPECT_EQ(Ask({21, 15}, Num(0, 1) + Num(0, 1) + Num(20, 2)).notes,
              std::vector<std::string>{"jukebox request refused song=20"});
}
