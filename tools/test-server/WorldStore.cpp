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
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool ReadInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stoi(text);
    return true;
}

}  // namespace

WorldStore::WorldStore(std::string folder) : folder_(std::move(folder)) {}

std::string WorldStore::FilePath() const { return folder_ + "/" + kFileName; }

std::string WorldStore::HashOf(std::string_view salt, std::string_view password) {
    std::string salted(salt);
    salted += password;
    return Sha256::HexOf(salted);
}

bool WorldStore::Load(std::string& error) {
    accounts_.clear();
    nextCharacterId_ = 1;
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in) return true;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty()) continue;
        const std::string where = FilePath() + " line " + std::to_string(number);
        if (words[0] == "account" && words.size() == 5) {
            accounts_.push_back({words[1], words[2], words[3], words[4] == "-" ? "" : words[4], {}});
        } else if (words[0] == "character" && words.size() == 7 && !accounts_.empty()) {
            WorldCharacter c;
            c.name = words[2];
            if (!ReadInt(words[1], c.id) || !ReadInt(words[3], c.gender) || !ReadInt(words[4], c.hairStyle) ||
                !ReadInt(words[5], c.hairColor) || !ReadInt(words[6], c.skin)) {
                error = where + ": a character's numbers do not read";
                return false;
            }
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
    std::error_code code;
    std::filesystem::create_directories(folder_, code);
    const std::string path = FilePath();
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "# morvane-test-server world: accounts and their characters\n";
        for (const WorldAccount& a : accounts_) {
            out << "account " << a.name << ' ' << a.salt << ' ' << a.hash << ' ' << (a.email.empty() ? "-" : a.email)
                << '\n';
            for (const WorldCharacter& c : a.characters) {
                out << "character " << c.id << ' ' << c.name << ' ' << c.gender << ' ' << c.hairStyle << ' '
                    << c.hairColor << ' ' << c.skin << '\n';
            }
        }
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

WorldAccount* WorldStore::FindAccount(std::string_view name) {
    for (WorldAccount& a : accounts_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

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

WorldCharacter& WorldStore::AddCharacter(WorldAccount& account, WorldCharacter character) {
    character.id = nextCharacterId_++;
    account.characters.push_back(std::move(character));
    return account.characters.back();
}

bool WorldStore::RemoveCharacter(WorldAccount& account, int id) {
    for (auto it = account.characters.begin(); it != account.characters.end(); ++it) {
        if (it->id == id) {
            account.characters.erase(it);
            return true;
        }
    }
    return false;
}

WorldCharacter* WorldStore::FindCharacter(WorldAccount& account, int id) {
    for (WorldCharacter& c : account.characters) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

}  // namespace testserver
