#pragma once
// The accounts and characters of the test server's world, kept in one text
// file in the world folder. Passwords are kept only as salted hashes. Every
// change is written whole to a temporary file that then replaces the old
// one, so a server stopped mid-write leaves the last good world behind.
//
//   account NAME SALT HASH EMAIL
//   character ID NAME GENDER HAIR-STYLE HAIR-COLOUR SKIN
//
// A character line belongs to the account line above it; "#" starts a
// comment line.

#include <string>
#include <string_view>
#include <vector>

namespace testserver {

struct WorldCharacter {
    int id = 0;
    std::string name;
    int gender = 0;
    int hairStyle = 0;
    int hairColor = 0;
    int skin = 0;
};

struct WorldAccount {
    std::string name;
    std::string salt;
    std::string hash;
    std::string email;
    std::vector<WorldCharacter> characters;
};

class WorldStore {
public:
    static constexpr int kMaxCharacters = 3;

    explicit WorldStore(std::string folder);

    // A folder without a world file is an empty world. False and a message
    // naming the line on a file that does not read.
    bool Load(std::string& error);
    bool Save(std::string& error) const;
    std::string FilePath() const;

    WorldAccount* FindAccount(std::string_view name);
    WorldAccount& AddAccount(std::string_view name, std::string_view password, std::string_view email);
    static bool CheckPassword(const WorldAccount& account, std::string_view password);
    static void SetPassword(WorldAccount& account, std::string_view password);

    // Character names are the world's, not the account's: no two alike,
    // whatever their case.
    bool CharacterNameTaken(std::string_view name) const;
    WorldCharacter& AddCharacter(WorldAccount& account, WorldCharacter character);
    bool RemoveCharacter(WorldAccount& account, int id);
    static WorldCharacter* FindCharacter(WorldAccount& account, int id);

private:
    static std::string HashOf(std::string_view salt, std::string_view password);

    std::string folder_;
    std::vector<WorldAccount> accounts_;
    int nextCharacterId_ = 1;
};

}  // namespace testserver
