#pragma once
// The synthetic folder's small world: a walled town with a warp out of it,
// a wood the warp leads to, and the four game data sets whose records the
// maps and the test server's demo world name. The test server serves these
// very files from its copy of the folder, so a client with an empty maps/
// and pub/ downloads them and one with the folder's own needs nothing.

#include <string>
#include <vector>

struct SyntheticCell {
    int x;
    int y;
};

// Cells left to right on one row.
struct SyntheticRow {
    int left;
    int right;
    int y;
};

class SyntheticWorld {
public:
    static constexpr int kTownMap = 1;
    static constexpr int kWoodMap = 2;
    // The ground tiles that fill each map where its ground layer lists
    // nothing: graphics 1 and 5 of the ground-tile file.
    static constexpr int kTownFill = 1;
    static constexpr int kWoodFill = 5;
    // Where the demo world puts the character on entry and after the warp,
    // and the town's warp cell that leads to the wood.
    static constexpr SyntheticCell kTownStart{10, 10};
    static constexpr SyntheticCell kWoodArrival{7, 11};
    static constexpr SyntheticCell kTownWarp{10, 2};
    // The wood's way back to the start: a step west and one south of the
    // arrival, in its view; next to the hedge round the wood, the hedge
    // would stand in front of it.
    static constexpr SyntheticCell kWoodWayBack{6, 12};
    // The songs the two maps play (files of the music folder), repeated.
    static constexpr int kTownSong = 2;
    static constexpr int kWoodSong = 3;
    // A wall across the way south of the start, which a route walks round.
    static constexpr SyntheticRow kTownSouthWall{9, 11, 16};
    // The town's notice board (board 0), a blocking object.
    static constexpr SyntheticCell kTownBoard{14, 9};
    // An open chest and the character's locker east of the way south, both
    // reached from the cell between them.
    static constexpr SyntheticCell kTownChest{15, 13};
    static constexpr SyntheticCell kTownLocker{14, 14};
    // The jukebox west of the square, a blocking object.
    static constexpr SyntheticCell kTownJukebox{4, 8};
    // Two houses (walls) south-east of the square and a hut (a blocking
    // object) south-west: off every way the end-to-end runs walk, and in
    // front of no figure that they would hide.
    static constexpr SyntheticRow kTownHouses{15, 16, 12};
    static constexpr SyntheticCell kTownHut{7, 16};

    static std::string TownMap();
    static std::string WoodMap();

    // Each data set as its part files in order; every part begins with the
    // same header.
    static std::vector<std::string> ItemParts();
    static std::vector<std::string> NpcParts();
    static std::vector<std::string> SkillParts();
    static std::vector<std::string> ClassParts();
};
