#pragma once
// Tells the platform, once the characters, NPCs and items near the own
// character are known, which graphics the map and what stands on it will
// need, file by file, and which maps its warps lead to, so that a platform
// that fetches files from elsewhere can have them ready.

#include <vector>

// What one prefetch asks for: graphic numbers per graphics file, each list
// ascending without repeats, in the order the files are handed on, and the
// warps' target maps, ascending.
struct MorvanePrefetchLists {
    struct File {
        int file;
        std::vector<int> graphics;
    };
    std::vector<File> files;
    std::vector<int> maps;
};

// The lists for the current map, its NPCs and its ground items, as the main
// form holds them.
MorvanePrefetchLists MorvaneCollectPrefetchLists();

void MorvanePrefetchMapGraphics();
