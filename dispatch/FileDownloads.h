#pragma once
// The map file and the four game data files the server sends when the
// client's copies differ from its own: the version check that decides a
// download, the map file, and the data-file parts, saved part by part on
// disk while entering the world and collected in memory and swapped in at
// once during play.

#include "data/pub/Format.h"
#include "data/pub/Receiver.h"
#include "dispatch/PacketHandler.h"
#include "runtime/system/AnsiString.h"

class FileDownloads {
public:
    // 5/240, in every screen mode.
    static void MapFile(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    // 5/241 to 5/244: the menus' path, or the live one in game.
    static void DataFilePart(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    // 19/6 and 19/8.
    static void MapChangedInPlace(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void WarpMapFile(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);

    // The version check: true when a download of the set's file has been
    // started (the set reset, its part files deleted), false when the set or
    // the part files on disk already hold the server's version.
    template <class Set>
    static bool BeginPubDownload(Set& set, const morvane::pub::Format& format, int identity1, int identity2,
                                 int recordCount, int diskRecordCount);

    // Feeds one in-game part to the receiver; true when a whole new set has
    // replaced the one in the slot.
    template <class Set>
    static bool ReceiveLivePub(Set*& slot, const morvane::pub::Format& format, const System::AnsiString& payload,
                               morvane::pub::Receiver& receiver, char keepParts);

    // Names and graphics of the NPCs on the map from the NPC set.
    static void RefreshNpcPub();
    // The class's name with its first letter upper-cased, or empty.
    static System::AnsiString CurrentClassName(int classId);

    // True when a map file payload may replace the file on disk.
    static bool IsMapFile(const System::AnsiString& payload);
};
