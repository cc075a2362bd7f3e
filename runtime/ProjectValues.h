#pragma once
// Values this project chose where the game leaves the choice open: protocol
// constants, server hosts, scrambler ranges, path templates, fixed texts.
// The client, the fixture writers in tests/support and the local test server
// all read them from here, so that each is defined exactly once.
//
// Each section belongs to the folder that uses it; add to a section with a
// small edit, never by rewriting the file.

#include <cstdint>

namespace morvane::values {

// --- runtime ---------------------------------------------------------------

// --- data ------------------------------------------------------------------

// Byte-scrambler multiples of the files the client reads. Whatever writes
// those files (the synthetic data folder, the fixture writers) uses the same.
inline constexpr int kTextDataMultiple = 7;      // every line of the numbered text data files
inline constexpr int kPathTemplateMultiple = 5;  // the file catalogue's path templates

// Path templates of the file catalogue in plain form; the client keeps only
// their scrambled form. "!" stands for the folder separator and "#" for the
// file number, zero-padded to at least three digits.
inline constexpr char kDataFileTemplate[] = "data!dat#.mdf";
inline constexpr char kGfxFileTemplate[] = "gfx!gfx#.mgf";
inline constexpr char kMusicFileTemplate[] = "music!mus#.mid";
inline constexpr char kJukeboxFileTemplate[] = "jukebox!jbx#.mid";
inline constexpr char kClientSoundTemplate[] = "sfx!client!snd#.wav";
inline constexpr char kControlSoundTemplate[] = "sfx!ctrl!ctl#.wav";  // "#" becomes number, "-", variant 1..4
inline constexpr char kInstrumentSoundTemplate[] = "sfx!instr!ins#.wav";
inline constexpr char kGameSoundTemplate[] = "sfx!game!snd#.wav";
inline constexpr char kEffectSoundTemplate[] = "sfx!effect!eff#.wav";
inline constexpr char kAmbientSoundTemplate[] = "sfx!ambient!amb#.wav";

// The two game servers of the SERVER setting. No server is deployed for this
// client, so both name the local machine, where the local test server runs.
inline constexpr char kMainServerHost[] = "127.0.0.1";
inline constexpr char kTestServerHost[] = "localhost";

// --- net -------------------------------------------------------------------

// --- audio -----------------------------------------------------------------

// The SoundFont bank among the runtime assets, relative to the runtime asset
// folder; the synthetic data folder writes one there.
inline constexpr char kMusicBankAsset[] = "music/GeneralUser-GS.sf2";

}  // namespace morvane::values
