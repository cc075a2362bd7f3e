#pragma once
// The server's own copies of the map files and the four game data files,
// read from a data folder (its maps/ and pub/) whenever they are asked for,
// so that a file changed while the server runs is served as it now is.
// What the client is told to compare its copies with comes from here too.

#include <optional>
#include <string>
#include <vector>

namespace testserver {

struct ServedMap {
    std::string bytes;
    int checksum1 = 0;
    int checksum2 = 0;
};

struct ServedDataFile {
    std::vector<std::string> parts;
    int identity1 = 0;
    int identity2 = 0;
    int recordCount = 0;
};

class GameFiles {
public:
    // In the order of the download requests' kinds 2 to 5.
    enum Kind : int { kItems, kNpcs, kSkills, kClasses, kKindCount };
    // The most a frame's payload may carry, less the part number byte.
    static constexpr std::size_t kMaxFileBytes = 64000;

    // No folder: nothing is served.
    GameFiles() = default;
    explicit GameFiles(std::string folder) : folder_(std::move(folder)) {}

    bool Empty() const { return folder_.empty(); }
    // The map file of the id; nothing, and the reason in `problem`, when it
    // is missing, no map file or too large to send.
    std::optional<ServedMap> Map(int id, std::string& problem) const;
    // The parts of a data file, from part 1 until one is missing; nothing
    // when part 1 is missing or any part does not begin with the kind's
    // magic and the first part's header.
    std::optional<ServedDataFile> DataFile(Kind kind, std::string& problem) const;

    static std::string MapPath(const std::string& folder, int id);
    static std::string PartPath(const std::string& folder, Kind kind, int part);

private:
    std::string folder_;
};

}  // namespace testserver
