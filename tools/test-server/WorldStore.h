#pragma once
// The accounts and characters of the test server's world, kept in one text
// file in the world folder. Passwords are kept only as salted hashes. Every
// change is written whole to a temporary file that then replaces the old
// one, so a server stopped mid-write leaves the last good world behind.
//
//   account NAME SALT HASH EMAIL
//   character ID NAME GENDER HAIR-STYLE HAIR-COLOUR SKIN [KEY=VALUE ...]
//
// A character line belongs to the account line above it; "#" starts a
// comment line. The words after the looks are what the character has made
// of itself in the game:
//
//   level=2 experience=60 stat-points=0 skill-points=1 stats=1,2,1,1,1,1
//   items=1:25,2:2,6:3 worn=3,4,0 place=1,10,10 bank-gold=100 spells=1:1,2:2
//
// (stats in the status panel's order; items as item id and amount, gold
// being item 1; worn as weapon, armour and shield items; place as map, x
// and y; spells as spell id and level). A file written before they were
// kept has none of them, and a character then starts the game afresh on
// each one it lacks.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testserver {

struct WorldProgress {
    struct Place {
        int map = 0;
        int x = 0;
        int y = 0;
        bool operator==(const Place&) const = default;
    };
    std::optional<int> level;
    std::optional<int> experience;
    std::optional<int> statPoints;
    std::optional<int> skillPoints;
    std::optional<int> bankGold;
    std::optional<std::array<int, 6>> stats;
    std::optional<std::map<int, int>> items;
    std::optional<std::array<int, 3>> worn;
    std::optional<Place> place;
    std::optional<std::map<int, int>> spells;
    bool operator==(const WorldProgress&) const = default;
};

struct WorldCharacter {
    WorldCharacter() = default;
    // A character as it is made: its looks, nothing done yet.
    WorldCharacter(int id, std::string name, int gender, int hairStyle, int hairColor, int skin)
        : id(id), name(std::move(name)), gender(gender), hairStyle(hairStyle), hairColor(hairColor), skin(skin) {}

    int id = 0;
    std::string name;
    int gender = 0;
    int hairStyle = 0;
    int hairColor = 0;
    int skin = 0;
    WorldProgress progress;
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

    // The progress words of a character line, and back; false for a word
    // that does not read.
    static bool ReadProgress(const std::vector<std::string>& words, WorldProgress& progress);
    static std::string ProgressWords(const WorldProgress& progress);

private:
    static std::string HashOf(std::string_view salt, std::string_view password);

    std::string folder_;
    std::vector<WorldAccount> accounts_;
    int nextCharacterId_ = 1;
};

}  // namespace testserver
