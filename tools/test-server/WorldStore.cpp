/*
 * Keeps accounts and their characters in memory and turns them into lines of text and back. Load
 * rebuilds the account list and the next free character id from the file; the lookups then hand
 * out pointers into that list, which callers change in place. Adding, removing or changing a
 * password touches memory only, so nothing lasts until Save writes the whole list again.
 * ReadProgress and ProgressWords mirror each other: a key added to one must be added to the other,
 * or saved files stop loading.
 */
#include "WorldStore.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "Sha256.h"

namespace testserver {

namespace {

constexpr char kFileName[] = "world.txt";
constexpr int kSaltBytes = 16;

// Each random byte becomes two hex digits, high half first, so 0xA7 gives "a7" and the salt is 32
// characters long. Hex holds no whitespace, which keeps the salt a single word on the account
// line.
std::string NewSalt() {
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string salt;
    for (int i = 0; i < kSaltBytes; ++i) {
        const unsigned value = device() & 0xFF;
        salt += digits[value >> 4];
        salt += digits[value & 15];
    }
    return salt;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool ReadInt(const std::string& text, int& value) {
    // Nine digits at most keeps the value to 999999999, so std::stoi cannot overflow a 32-bit int.
    // A sign is refused too, as only digits pass the loop below.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stoi(text);
    return true;
}

// Numbers split at `separator`, exactly `count` of them.
template <std::size_t Count>
bool ReadInts(const std::string& text, char separator, std::array<int, Count>& values) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        // The last number runs to the end of the text, so a surplus separator lands inside it and
        // ReadInt refuses it: "1,2,3,4" read as three numbers fails on "3,4". Too few numbers fail
        // because the separator is not found.
        const std::size_t end = i + 1 < Count ? text.find(separator, start) : text.size();
        if (end == std::string::npos || !ReadInt(text.substr(start, end - start), values[i])) return false;
        start = end + 1;
    }
    return true;
}

// Id and number pairs, "1:25,2:2"; empty for none.
bool ReadPairs(const std::string& text, std::map<int, int>& pairs) {
    pairs.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::array<int, 2> pair{};
        // An id listed twice is refused rather than letting the later amount win.
        if (!ReadInts(text.substr(start, end - start), ':', pair) || pairs.count(pair[0]) != 0) return false;
        pairs[pair[0]] = pair[1];
        start = end + 1;
    }
    // After "1:25," the loop ends with start at the text's size and never sees the missing pair,
    // so the trailing comma is caught here.
    return text.empty() || text.back() != ',';
}

template <std::size_t Count>
std::string Joined(const std::array<int, Count>& values) {
    std::string text;
    for (std::size_t i = 0; i < Count; ++i) text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    return text;
}

// Ties a key in the file to the member it fills. Reading and writing both walk the table below, so
// a new plain number needs only a new row there.
struct CountField {
    const char* key;
    std::optional<int> WorldProgress::*field;
};
constexpr CountField kCountFields[] = {
    {"level", &WorldProgress::level},
    {"experience", &WorldProgress::experience},
    {"stat-points", &WorldProgress::statPoints},
    {"skill-points", &WorldProgress::skillPoints},
    {"bank-gold", &WorldProgress::bankGold},
};

// The map is walked in ascending id order, so equal contents always give the same text.
std::string PairsText(const std::map<int, int>& pairs) {
    std::string text;
    for (const auto& [id, number] : pairs)
        text += (text.empty() ? "" : ",") + std::to_string(id) + ":" + std::to_string(number);
    return text;
}

}  // namespace

// Starts from an empty progress, so a key that is absent leaves its field unset. On false, the
// fields read before the bad word stay filled.
bool WorldStore::ReadProgress(const std::vector<std::string>& words, WorldProgress& progress) {
    progress = {};
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos) return false;
        const std::string key = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        bool read = false;
        for (const CountField& f : kCountFields) {
            if (key != f.key) continue;
            int number = 0;
            if (!ReadInt(value, number) || (progress.*f.field).has_value()) return false;
            progress.*f.field = number;
            read = true;
        }
        if (read) continue;
        // A key named twice is a file that does not read, not a choice.
        if (key == "stats" && !progress.stats) {
            std::array<int, 6> stats{};
            if (!ReadInts(value, ',', stats)) return false;
            progress.stats = stats;
        } else if ((key == "items" && !progress.items) || (key == "spells" && !progress.spells)) {
            std::map<int, int> pairs;
            if (!ReadPairs(value, pairs)) return false;
            (key == "items" ? progress.items : progress.spells) = pairs;
        } else if (key == "worn" && !progress.worn) {
            std::array<int, 3> worn{};
            if (!ReadInts(value, ',', worn)) return false;
            progress.worn = worn;
        } else if (key == "place" && !progress.place) {
            std::array<int, 3> place{};
            if (!ReadInts(value, ',', place)) return false;
            progress.place = WorldProgress::Place{place[0], place[1], place[2]};
        } else {
            return false;
        }
    }
    return true;
}

// Each word brings its own leading space, so the result can follow the skin number directly and is
// empty when nothing is set. A set but empty map is written as "items=" and reads back as set and
// empty, which differs from the word being absent.
std::string WorldStore::ProgressWords(const WorldProgress& progress) {
    std::string words;
    for (const CountField& f : kCountFields) {
        if ((progress.*f.field).has_value()) words += std::string(" ") + f.key + "=" + std::to_string(*(progress.*f.field));
    }
    if (progress.stats) words += " stats=" + Joined(*progress.stats);
    if (progress.items) words += " items=" + PairsText(*progress.items);
    if (progress.worn) words += " worn=" + Joined(*progress.worn);
    if (progress.place) words += " place=" + Joined(std::array<int, 3>{progress.place->map, progress.place->x,
                                                                        progress.place->y});
    if (progress.spells) words += " spells=" + PairsText(*progress.spells);
    return words;
}

WorldStore::WorldStore(std::string folder) : folder_(std::move(folder)) {}

std::string WorldStore::FilePath() const { return folder_ + "/" + kFileName; }

// The salt goes first, then the password. Changing that order would make every stored hash fail to
// match.
std::string WorldStore::HashOf(std::string_view salt, std::string_view password) {
    std::string salted(salt);
    salted += password;
    return Sha256::HexOf(salted);
}

// Clears what was held before, so pointers from earlier lookups are no longer valid. On false, the
// lines before the bad one remain loaded.
bool WorldStore::Load(std::string& error) {
    accounts_.clear();
    nextCharacterId_ = 1;
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in) return true;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary mode, so a line ending in CR LF still carries its CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty()) continue;
        const std::string where = FilePath() + " line " + std::to_string(number);
        if (words[0] == "account" && words.size() == 5) {
            // "-" stands for an empty email, since an empty word would vanish when the line is
            // split and leave four words instead of five.
            accounts_.push_back({words[1], words[2], words[3], words[4] == "-" ? "" : words[4], {}});
        } else if (words[0] == "character" && words.size() >= 7 && !accounts_.empty()) {
            WorldCharacter c;
            c.name = words[2];
            if (!ReadInt(words[1], c.id) || !ReadInt(words[3], c.gender) || !ReadInt(words[4], c.hairStyle) ||
                !ReadInt(words[5], c.hairColor) || !ReadInt(words[6], c.skin)) {
                error = where + ": a character's numbers do not read";
                return false;
            }
            if (!ReadProgress({words.begin() + 7, words.end()}, c.progress)) {
                error = where + ": a character's progress does not read";
                return false;
            }
            // The counter is not stored but kept one above the highest id seen: ids 1 and 7 give 8
            // next.
            if (c.id >= nextCharacterId_) nextCharacterId_ = c.id + 1;
            accounts_.back().characters.push_back(c);
        } else {
            error = where + ": not an account or character line";
            return false;
        }
    }
    return true;
}

bool WorldStore::Save(std::string& error) const {
    // The error code keeps this call from throwing. It is not examined, because a folder that
    // could not be made shows up as a failed stream below.
    std::error_code code;
    std::filesystem::create_directories(folder_, code);
    const std::string path = FilePath();
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "# morvane-test-server world: accounts and their characters\n";
        for (const WorldAccount& a : accounts_) {
            // Words are parted by spaces without quoting, so names and emails must hold no
            // whitespace to read back as one word.
            out << "account " << a.name << ' ' << a.salt << ' ' << a.hash << ' ' << (a.email.empty() ? "-" : a.email)
                << '\n';
            for (const WorldCharacter& c : a.characters) {
                out << "character " << c.id << ' ' << c.name << ' ' << c.gender << ' ' << c.hairStyle << ' '
                    << c.hairColor << ' ' << c.skin << ProgressWords(c.progress) << '\n';
            }
        }
        // Flushing first brings out write errors still hidden in the buffer, so the old file is
        // replaced only after the test below passes.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

// The match is exact, case included, unlike that of character names. The pointer holds until the
// account list next changes.
WorldAccount* WorldStore::FindAccount(std::string_view name) {
    for (WorldAccount& a : accounts_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// Does not look for an existing account of that name; FindAccount would keep returning the earlier
// one, so callers check first. The reference holds until another account is added.
WorldAccount& WorldStore::AddAccount(std::string_view name, std::string_view password, std::string_view email) {
    WorldAccount account;
    account.name = name;
    account.email = email;
    SetPassword(account, password);
    accounts_.push_back(std::move(account));
    return accounts_.back();
}

bool WorldStore::CheckPassword(const WorldAccount& account, std::string_view password) {
    return HashOf(account.salt, password) == account.hash;
}

// Every change of password draws a new salt, which must be set before the hash is taken over it.
void WorldStore::SetPassword(WorldAccount& account, std::string_view password) {
    account.salt = NewSalt();
    account.hash = HashOf(account.salt, password);
}

bool WorldStore::CharacterNameTaken(std::string_view name) const {
    for (const WorldAccount& a : accounts_) {
        for (const WorldCharacter& c : a.characters) {
            if (SameIgnoringCase(c.name, name)) return true;
        }
    }
    return false;
}

// Replaces whatever id the character came with. Neither the name nor kMaxCharacters is checked
// here, so that is left to the caller. Growing the list can invalidate earlier pointers to this
// account's characters.
WorldCharacter& WorldStore::AddCharacter(WorldAccount& account, WorldCharacter character) {
    character.id = nextCharacterId_++;
    account.characters.push_back(std::move(character));
    return account.characters.back();
}

bool WorldStore::RemoveCharacter(WorldAccount& account, int id) {
    for (auto it = account.characters.begin(); it != account.characters.end(); ++it) {
        if (it->id == id) {
            // Erasing moves the later characters down and invalidates the iterator, so the loop
            // must end here.
            account.characters.erase(it);
            return true;
        }
    }
    return false;
}

// Searches the given account only, so an id belonging to another account gives null.
WorldCharacter* WorldStore::FindCharacter(WorldAccount& account, int id) {
    for (WorldCharacter& c : account.characters) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

}  // namespace testserver
