#pragma once
// Values this project chose where the game leaves the choice open: protocol
// constants, server hosts, scrambler ranges, path templates, fixed texts.
// The client, the fixture writers in tests/support and the local test server
// all read them from here, so that each is defined exactly once.
//
// Each section belongs to the folder that uses it; add to a section with a
// small edit, never by rewriting the file.

#include <cstdint>

// The server hosts, which are build settings (net/CMakeLists.txt).
#include "values/ServerHosts.h"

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
// client, so both default to the local machine, where the local test server
// runs; the build settings MORVANE_MAIN_SERVER_HOST and
// MORVANE_TEST_SERVER_HOST (net/CMakeLists.txt) choose others.
inline constexpr char kMainServerHost[] = MORVANE_MAIN_SERVER_HOST;
inline constexpr char kTestServerHost[] = MORVANE_TEST_SERVER_HOST;

// --- net -------------------------------------------------------------------

// The port of the game server for every SERVER setting but 1; the local test
// server listens there unless told otherwise.
inline constexpr int kGamePort = 8078;

// The endpoint guard never dials this domain or its subdomains. No such
// servers exist for this client; the reserved name keeps the rule testable.
inline constexpr char kForbiddenServerDomain[] = "official.morvane.invalid";

// The server domain named in the capability text of the acceptance reply.
inline constexpr char kCapabilityServerDomain[] = "morvane.invalid";

// The answer the server must give to the challenge of the init request. The
// arithmetic is unsigned 32-bit so that it wraps the same everywhere; the
// result fits the three-digit answer field (below 253^3).
inline constexpr int HashChallenge(int challenge) {
    std::uint32_t x = static_cast<std::uint32_t>(challenge);
    x = x * 2654435761u + 40503u;
    x ^= x >> 15;
    return static_cast<int>(x % 16000000u);
}

// Start of the send sequence from bytes 4 and 5 of the acceptance (raw byte
// values) and from the two numbers of the server's ping. Both stay below 200,
// so that start + counter always fits one number digit.
inline constexpr int AcceptanceSequenceStart(int byte4, int byte5) {
    return static_cast<int>((7u * static_cast<std::uint32_t>(byte4) + static_cast<std::uint32_t>(byte5)) % 200u);
}
inline constexpr int PingSequenceStart(int first, int second) {
    return static_cast<int>((static_cast<std::uint32_t>(first) + 3u * static_cast<std::uint32_t>(second)) % 200u);
}

// The character range of the text unscrambler and the split of its two
// halves: codes low..high are reflected as a whole at one parity of position,
// and low..split-1 and split..high each on their own at the other.
inline constexpr int kObscuredTextLow = 0x21;
inline constexpr int kObscuredTextSplit = 0x50;
inline constexpr int kObscuredTextHigh = 0x7E;

// Byte-scrambler multiple of the word-filter file (text data file 3, one
// scrambled text of words separated by ':').
inline constexpr int kWordFilterMultiple = 11;

// --- audio -----------------------------------------------------------------

// The SoundFont bank among the runtime assets, relative to the runtime asset
// folder; the synthetic data folder writes one there.
inline constexpr char kMusicBankAsset[] = "music/GeneralUser-GS.sf2";

// The most regions (preset zone by instrument zone) a SoundFont bank may
// unfold into: sixty times the 16912 of the 145 MB FluidR3 bank, about
// 256 MB; a bank that asks for more is refused.
inline constexpr std::uint32_t kMaxSoundFontRegions = 1u << 20;

// --- world -----------------------------------------------------------------

// The graphics controller's own compact path of graphics file n: walked from
// its last character to its first, the first marker gets its piece inserted
// after it, the second likewise, and the third is replaced by its piece;
// then n, padded to three digits, goes in at the insertion point. It decodes
// to the catalogue's path; nothing reads files through it.
inline constexpr char kCompactGfxPath[] = "g!g.f";
inline constexpr char kCompactGfxMarker1 = 'g';
inline constexpr char kCompactGfxPiece1[] = "fx";
inline constexpr char kCompactGfxMarker2 = '.';
inline constexpr char kCompactGfxPiece2[] = "mg";
inline constexpr char kCompactGfxMarker3 = '!';
inline constexpr char kCompactGfxPiece3 = '\\';
inline constexpr int kCompactGfxNumberAt = 7;

// The size a graphic cache answers for a graphic it holds no entry of; the
// drawing code asks only for graphics it has requested.
inline constexpr int kUnknownGraphicWidth = 0;
inline constexpr int kUnknownGraphicHeight = 0;

// --- input -----------------------------------------------------------------

// The community page that the main menu's link opens in the browser.
inline constexpr char kCommunityPageAddress[] = "https://morvane.invalid/community";

// --- app -------------------------------------------------------------------

// Where the main menu shows the missing-pictures warning: on the line above
// the version, in the version's style, where the player reads it before
// logging in.
inline constexpr int kMenuWarningX = 28;
inline constexpr int kMenuWarningY = 440;

// The game's web site, named at the end of the start-up data-folder report.
// It is shown before the settings are read, so it cannot be a setting of
// setup.ini.
inline constexpr char kWebSiteAddress[] = "https://morvane.invalid/";

// The status line's back in the HUD sheet: its top 18 rows, which the bars'
// strip along the top of the screen shows 14 of, so that the two bars look
// alike; as wide as the line from (99, 452) to the status widget at 543
// (left, top, right, bottom; right and bottom exclusive). The sheet's bottom
// rows hold the hotkey window's key names and the tooltip's arrow, which
// would show through the line's text.
inline constexpr int kStatusLinePiece[4] = {0, 0, 439, 18};


// --- dispatch --------------------------------------------------------------

// A warp the server never completes would keep the map-loading screen up and
// the own player frozen for good: after this long without a warp packet the
// warp is given up, with these words on the status line.
inline constexpr int kWarpStallMs = 30000;
inline constexpr char kWarpStallStatus[] = "The warp did not complete; you stay where you were.";

// A server that keeps sending cut packets would otherwise flood standard
// error: at most one "dropped malformed packet" line this often, the packets
// in between dropped without a line.
inline constexpr int kMalformedPacketLineMs = 1000;

// The sender shown with the server's notices about a player in local chat.
inline constexpr char kPlayerNoticeSender[] = "Notice";

// A map or data file the server stops sending would keep the loading box up
// for good: after this long without a reply or a received part the wait
// ends, with these words.
inline constexpr int kDownloadStallMs = 30000;
inline constexpr char kDownloadStallTitle[] = "Download stopped";
inline constexpr char kDownloadStallText[] =
    "The server stopped sending the game files. Please select your character again.";
inline constexpr char kDownloadStallStatus[] = "The server stopped sending the map file.";

}  // namespace morvane::values

namespace morvane::values {

// The two comment lines at the head of the friend and ignore list files, and
// the multiple the program's text scrambler stores them with.
inline constexpr int kSocialHeaderMultiple = 3;
inline constexpr char kFriendHeaderFirst[] = "Morvane friend list, one name a line.";
inline constexpr char kFriendHeaderSecond[] = "Names of 4 to 12 letters; any other lines are just notes.";
inline constexpr char kIgnoreHeaderFirst[] = "Morvane ignore list, one name a line.";
inline constexpr char kIgnoreHeaderSecond[] = "Ignored names, 4 to 12 letters; any other lines are notes.";
// Shown when a name cannot be kept in a list file.
inline constexpr char kSocialNameRefused[] = "That name cannot be put on the list.";

}  // namespace morvane::values

namespace morvane::values {

// The captcha picture file (text data file 13). A tag of three bytes that
// nothing checks, then the picture text, each byte stored raised by
// (position x step) mod cycle + offset, the position counted in the file.
// The text is the marker, the two sheets interleaved, and balance bytes that
// bring its sum (kept in 16 bits) to the expected one, so that a file cut,
// padded or changed anywhere is refused rather than drawn as noise.
inline constexpr int kCaptchaTagLength = 3;
inline constexpr char kCaptchaTag[] = "MCD";
inline constexpr int kCaptchaScrambleStep = 7;
inline constexpr int kCaptchaScrambleCycle = 13;
inline constexpr int kCaptchaScrambleOffset = 41;
inline constexpr int kCaptchaMarkerPosition = 3;  // the first byte of the text
inline constexpr unsigned char kCaptchaMarker = 0xC7;
inline constexpr unsigned kCaptchaSum = 0x5A17;
inline constexpr int kCaptchaBalanceBytes = 257;
// A sheet pixel's grey is its text byte less this.
inline constexpr int kCaptchaGreyOffset = 16;
// Shown in the captcha window when its pictures could not be made.
inline constexpr char kCaptchaNotice[] = "Captcha pictures missing.";
// The largest side a picture document may have: the picture's holder is
// made at the picture's size, and the document number comes from item data
// the server can replace.
inline constexpr int kMaxDocumentSide = 4096;
inline constexpr char kDocumentRefused[] = "That document cannot be shown.";
// The speaker and the words of the line that answers the player's own ping.
inline constexpr char kPingSpeaker[] = "Ping";
inline constexpr char kPingMessage[] = "The server answered in ";
// The report window's web page, kept letter-shifted: every character code
// raised by this amount.
inline constexpr int kReportAddressShift = 3;
inline constexpr char kReportAddressShifted[] = "kwwsv=22zzz1pruydqh1jdph2khos";

}  // namespace morvane::values
