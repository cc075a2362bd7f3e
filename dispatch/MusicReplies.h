#pragma once
// Music and instruments: the map's music, the jukebox window and its songs,
// and the notes other players play.

#include "dispatch/PacketHandler.h"

class MusicReplies {
public:
    static void JukeboxBusy(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void SongBought(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void MapMusic(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void JukeboxSongStart(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void JukeboxOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void PlayerNote(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);

    // The instrument a played note names: its own number when the note
    // carries one, else the one its instrument value stands for, 0 none.
    static int NoteInstrument(const System::AnsiString& payload);
};
