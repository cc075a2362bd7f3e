// Writes the binary seeds of the fuzz targets: fuzzseeds FOLDER
// makes FOLDER/NAME for each target NAME, with a few inputs made by the
// fixture writers of the tests, so that a short run starts from files that
// reach past the readers' headers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/NumberCodec.h"
#include "fuzz/EntryFrames.h"
#include "tests/support/CaptchaDataWriter.h"
#include "tests/support/DibWriter.h"
#include "tests/support/DlsWriter.h"
#include "tests/support/FontWriter.h"
#include "tests/support/MapFileWriter.h"
#include "tests/support/MidiWriter.h"
#include "tests/support/PeWriter.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/RegistryWriter.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/SoundFontWriter.h"
#include "tests/support/TextDataWriter.h"
#include "tests/support/ThemeWriter.h"
#include "tests/support/WaveWriter.h"
#include "tests/support/WordFilterWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace morvane::test;
using Bytes = std::vector<std::uint8_t>;
using morvane::pub::NumberCodec;

class SeedFolder {
public:
    SeedFolder(const fs::path& root, std::string_view target) : folder_(root / target) {
        fs::create_directories(folder_);
    }
    // Every seed added from now on starts with these bytes.
    void StartEachWith(std::string prefix) { prefix_ = std::move(prefix); }
    void Add(std::string_view name, const Bytes& bytes) { Add(name, std::string(bytes.begin(), bytes.end())); }
    void Add(std::string_view name, std::string_view body) {
        const std::string bytes = prefix_ + std::string(body);
        std::FILE* file = std::fopen((folder_ / name).string().c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ok_ = false;
        if (file != nullptr && std::fclose(file) != 0) ok_ = false;
    }
    bool Ok() const { return ok_; }

private:
    fs::path folder_;
    std::string prefix_;
    bool ok_ = true;
};

Bytes Prefixed(std::uint8_t first, const Bytes& rest) {
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A picture whose every pixel differs, so that a copy that drops or swaps
// rows changes what comes out.
DibWriter Picture(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    DibWriter dib(width, height, bits);
    const int rows = height < 0 ? -height : height;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) dib.Pixel(x, y, bits == 4 ? (x + y) % 16 : 0x10203u * (x + 7 * y + 1));
    return dib;
}

// Every depth and compression the reader takes, stored both ways up, as a
// packed DIB and as a BMP file.
void DibSeeds(SeedFolder& out) {
    struct Kind {
        const char* name;
        std::uint16_t bits;
        bool bitFields;
    };
    static constexpr Kind kKinds[] = {
        {"4", 4, false},   {"16", 16, false}, {"16-fields", 16, true},
        {"24", 24, false}, {"32", 32, false}, {"32-fields", 32, true},
    };
    for (const Kind& kind : kKinds) {
        for (const std::int32_t height : {3, -3}) {
            DibWriter dib = Picture(5, height, kind.bits);
            if (kind.bits == 4) {
                std::vector<std::uint32_t> palette;
                for (std::uint32_t i = 0; i < 16; ++i) palette.push_back(0x112233u * i);
                dib.Palette(palette);
            }
            if (kind.bitFields) {
                if (kind.bits == 16)
                    dib.BitFields(0xF800, 0x7E0, 0x1F);
                else
                    dib.BitFields(0xFF0000, 0xFF00, 0xFF);
            }
            const std::string name = std::string(kind.name) + (height < 0 ? "-top-down" : "-bottom-up");
            out.Add(name + ".dib", dib.Packed());
            out.Add(name + ".bmp", dib.BmpFile());
        }
    }
    // A 4-bit bitmap that says nothing of its colours reads a palette of 16.
    DibWriter unsaid = Picture(4, 2, 4);
    unsaid.Palette(std::vector<std::uint32_t>(16, 0x808080)).ColorsUsed(0);
    out.Add("4-colours-unsaid.dib", unsaid.Packed());
}

void PeSeeds(SeedFolder& out) {
    PeWriter pe;
    pe.AddBitmap(101, Picture(3, 2, 24).Packed()).AddBitmap(102, Picture(2, -2, 32).Packed());
    pe.AddResource(10, 1, {1, 2, 3, 4}).AddNamedResource(2, "NAMED", {5, 6});
    // An even first byte: the image is taken as it is.
    out.Add("pe32", Prefixed(0, pe.Write()));
    out.Add("pe32plus", Prefixed(0, pe.Write(PeWriter::kPe32Plus)));
}

void WaveSeeds(SeedFolder& out) {
    out.Add("mono16.wav", WaveWriter::Pcm16(22050, 1, {0, 1000, -1000, 32767, -32768, 5}));
    out.Add("stereo16.wav", WaveWriter::Pcm16(44100, 2, {0, 0, 100, -100, 2000, -2000}));
    out.Add("mono8.wav", WaveWriter().Format(1, 1, 11025, 8).Data({0, 64, 128, 192, 255}).Bytes());
}

void MidiSeeds(SeedFolder& out) {
    MidiWriter song(96, 1);
    song.Track().Tempo(0, 500000).Track().Program(0, 0, 5).NoteOn(0, 0, 60, 100).Control(10, 0, 7, 90);
    song.Bend(10, 0, 9000).NoteOff(48, 0, 60).NoteOn(0, 9, 36, 80).NoteOff(24, 9, 36);
    // RMID starts with an even byte, so it is read as it is.
    out.Add("song.rmi", MidiWriter::Rmid(song.Bytes()));
    // An odd first byte: three bytes of header settings, then track events.
    MidiWriter track;
    track.Track().NoteOn(0, 0, 64, 90).Tempo(10, 400000).NoteOff(96, 0, 64);
    const Bytes smf = track.Bytes();
    Bytes wrapped{1, 0, 96, 0};
    wrapped.insert(wrapped.end(), smf.begin() + 22, smf.end());  // past the header and the track's chunk header
    out.Add("track-events", wrapped);
}

void DlsSeeds(SeedFolder& out) {
    DlsWriter dls;
    DlsWriter::Wave wave;
    for (int i = 0; i < 64; ++i) wave.samples.push_back(static_cast<std::int16_t>((i % 16 - 8) * 2000));
    wave.wsmp = DlsWriter::Wsmp{60, 0, 0, true, 8, 48};
    dls.waves.push_back(wave);
    DlsWriter::Instrument instrument;
    instrument.program = 3;
    instrument.articulation.push_back({0, 0, 518, 0, DlsWriter::Scale(-1200)});
    DlsWriter::Region region;
    region.articulation.push_back({0, 0, 4, 0, DlsWriter::Scale(100)});
    instrument.regions.push_back(region);
    DlsWriter::Region second = region;
    second.loKey = 60;
    second.levelTwo = true;
    instrument.regions.push_back(second);
    dls.instruments.push_back(instrument);
    out.Add("bank.dls", dls.Bytes());
}

void SoundFontSeeds(SeedFolder& out) {
    SoundFontWriter bank;
    const int sample = bank.AddSample(SoundFontWriter::Sine(32, 8));
    bank.AddSimplePreset(0, 0, sample);
    bank.AddSimplePreset(128, 0, sample, {SfAmount(8, 3000), SfRange(43, 30, 90)});
    out.Add("bank.sf2", bank.Bytes());
}

void FontSeeds(SeedFolder& out) {
    FontWriter font("Tiny", 10, false);
    font.Metrics(3, 2, 2, 1, 0)
        .Glyph('H', 3, 0, 2, 3, {255, 255, 128, 0, 255, 255})
        .Glyph('i', 2, 1, 1, 3, {255, 0, 255});
    Bytes bytes = font.Bytes();
    const std::string_view text = "Hi";
    bytes.insert(bytes.end(), text.begin(), text.end());
    out.Add("tiny.mvfont", bytes);
}

void TextDataSeeds(SeedFolder& out) {
    // The first byte picks the file (its value mod 3) and the language (mod 5).
    const std::string numbered = TextDataWriter::ScrambledText({"first text", "second text", "dead:~"});
    out.Add("numbered", std::string(1, '\x02') + numbered);
    TextDataWriter localised;
    localised.Record({"text", "0", "ui.5", "Hello"}).Record({"text", "1", "ui.5", "Hallo"});
    out.Add("localization", std::string(1, '\x00') + localised.Text());
    TextDataWriter keyboards;
    keyboards.Record({"layout", "1", "a", "q"});
    out.Add("keyboards", std::string(1, '\x01') + keyboards.Text());
}

// The first byte picks the set, the second how many parts the rest is cut into.
void PubSeeds(SeedFolder& parts, SeedFolder& files) {
    const PubFileWriter writers[] = {PubFileWriter::Items(), PubFileWriter::Npcs(), PubFileWriter::Skills(),
                                     PubFileWriter::Classes()};
    for (std::uint8_t kind = 0; kind < 4; ++kind) {
        const PubFileWriter& writer = writers[kind];
        const std::vector<std::string> names(static_cast<std::size_t>(writer.GetFormat().namesPerRecord), "Gold");
        const std::string part =
            writer.Part(3, 4, 2, {writer.Record(names, {{0, 1}, {1, 2}}), writer.Record(names, {{2, 3}})});
        const std::string name = std::string(writer.GetFormat().magic);
        parts.Add(name, std::string{static_cast<char>(kind), 0} + part);
        files.Add(name, std::string{static_cast<char>(kind), 0} + part);
        // Two parts of one record each, cut where the second header starts.
        const std::string halves =
            writer.Part(3, 4, 2, {writer.Record(names)}) + writer.Part(3, 4, 2, {writer.Record(names)});
        files.Add(name + "-two-parts", std::string{static_cast<char>(kind), 1} + halves);
    }
}

void WordFilterSeeds(SeedFolder& out) {
    out.Add("words", WordFilterWriter::Scrambled("darn:heck:"));
    out.Add("doubled", WordFilterWriter::Scrambled("a::b"));
    out.Add("zero-inside", WordFilterWriter::Scrambled("darn:heck") + std::string(1, '\0') + "tail");
}

std::string Number(unsigned value, int width) { return NumberCodec::EncodeNumber(value, width); }

void QuestMarkerSeeds(SeedFolder& out) {
    out.Add("empty", Number(3, 1) + Number(1, 1) + Number(0, 2));
    out.Add("two",
            Number(3, 1) + Number(1, 1) + Number(2, 2) + Number(7, 2) + Number(1, 1) + Number(300, 2) + Number(2, 1));
    out.Add("key-twice",
            Number(3, 1) + Number(1, 1) + Number(2, 2) + Number(7, 2) + Number(1, 1) + Number(7, 2) + Number(2, 1));
}

void NumberSeeds(SeedFolder& out) {
    out.Add("four-places", Number(4097152080u, 4) + "\x03");
    out.Add("padded", Number(5, 3) + "\x02");
}

// Reads to make, then a payload: a one-place number (op 1<<3), a two-place
// number (op 2<<3), a text to the separator (op 2) and the rest (op 5).
void PayloadSeeds(SeedFolder& out) {
    const std::string reads{'\x04', '\x08', '\x10', '\x02', '\x05'};
    out.Add("fields", reads + Number(7, 1) + Number(300, 2) + "Morvane\xFF" + "rest");
    out.Add("short", reads + Number(7, 1));
}

// The receive multiple, the read size, then frames: a two-place length and the body.
void ReceiveSeeds(SeedFolder& out) {
    std::string frames;
    for (const std::string& body : {std::string("\x05\x06hello"), std::string("\x02\x03") + Number(12345, 3)})
        frames += Number(static_cast<unsigned>(body.size()), 2) + body;
    out.Add("plain", std::string{'\0', '\x07'} + frames);
    out.Add("scrambled", std::string{'\x06', '\x01'} + frames);
}

// Frames for the menus' dispatch: action, family, a length byte, the payload.
std::string MenuFrame(int family, int action, const std::string& payload) {
    return std::string{static_cast<char>(action), static_cast<char>(family), static_cast<char>(payload.size())} +
           payload;
}

void DispatchMenusSeeds(SeedFolder& out) {
    const std::string sep = "\xFF";
    const std::string record = Number(70001, 4) + Number(3, 1) + Number(1, 1) + Number(4, 1) + Number(2, 1) +
                               Number(1, 1) + Number(0, 1) + Number(10, 2) + Number(11, 2) + Number(12, 2) +
                               Number(13, 2) + Number(14, 2);
    const std::string list = Number(2, 1) + sep + "mira" + sep + record + sep + "orin" + sep + record.substr(0, 8);
    out.Add("login", MenuFrame(4, 220, Number(4, 2) + Number(20, 2) + Number(13, 1)) +
                         MenuFrame(4, 3, Number(1, 2)) + MenuFrame(4, 3, Number(3, 2) + list) +
                         MenuFrame(3, 8, Number(9, 2) + Number(70001, 4)));
    out.Add("account", MenuFrame(2, 220, Number(40000, 2) + Number(1, 1)) + MenuFrame(2, 3, Number(8, 2)) +
                           MenuFrame(2, 3, Number(500, 2) + Number(7, 1)) + MenuFrame(3, 3, Number(700, 2)) +
                           MenuFrame(3, 3, Number(6, 2) + list));
    out.Add("recovery", MenuFrame(4, 6, Number(2, 2) + sep + "a@b.c") + MenuFrame(4, 9, Number(1, 2)) +
                            MenuFrame(4, 2, Number(0, 2)) + MenuFrame(1, 8, Number(300, 2) + Number(7, 1)));
    out.Add("in-game", MenuFrame(53, 220, Number(1, 1)) + MenuFrame(53, 3, std::string(24, '\x02')) +
                           MenuFrame(45, 10, "") + MenuFrame(45, 2, "a" + sep + Number(3, 1) + sep + "i" + sep + "p") +
                           MenuFrame(249, 13, Number(7, 2) + Number(9, 3) + "ABCDE") +
                           MenuFrame(52, 240, std::string(9, '\x02')) + MenuFrame(200, 18, std::string(11, '\x03')));
}

// In game, each seed after the two replies of the world entry: warps,
// refreshes and the entry again, with a nearby list of one player, one NPC
// and one ground item, and the rest of the game's replies theme by theme.
void DispatchGameSeeds(SeedFolder& out) {
    out.StartEachWith(morvane::fuzz::EntryFrames());
    const std::string sep = "\xFF";
    const std::string nearby = Number(1, 1) + sep + "rook" + sep + Number(1002, 2) + Number(5, 2) + Number(6, 2) +
                               std::string(41, '\x02') + sep + Number(3, 1) + Number(2, 2) + Number(7, 1) +
                               Number(8, 1) + Number(1, 1) + sep + Number(40, 2) + Number(1, 2) + Number(4, 1) +
                               Number(5, 1) + Number(3, 3);
    out.Add("warp", MenuFrame(19, 1, Number(1, 1) + Number(2, 2) + Number(7, 2)) +
                        MenuFrame(19, 5, Number(2, 1) + Number(2, 2) + Number(1, 1) + nearby) +
                        MenuFrame(19, 5, Number(1, 1) + nearby));
    out.Add("refresh", MenuFrame(25, 3, nearby) + MenuFrame(29, 3, nearby) + MenuFrame(19, 6, "") +
                           MenuFrame(19, 8, "MMF" + std::string(43, '\x01')));
    out.Add("entry", MenuFrame(5, 3, Number(2, 2) + sep + "news" + sep + sep + nearby));
    // The NPCs: two come into view, walk, attack, speak, are hit and die.
    const std::string npcs = Number(2, 1) + Number(1, 1) + Number(1, 2) + Number(5, 1) + Number(6, 1) + Number(0, 1) +
                             Number(2, 1) + Number(2, 2) + Number(7, 1) + Number(7, 1) + Number(3, 1);
    const std::string actions = Number(1, 1) + Number(5, 1) + Number(7, 1) + Number(0, 1) + sep + Number(2, 1) +
                                Number(2, 1) + Number(1, 1) + Number(1002, 2) + Number(9, 3) + Number(80, 1) + sep +
                                Number(1, 1) + Number(2, 1) + "hi" + sep + Number(50, 2) + Number(40, 2);
    const std::string kill = Number(1002, 2) + Number(1, 1) + Number(1, 2) + Number(9, 2) + Number(4, 2) +
                             Number(5, 1) + Number(6, 1) + Number(2, 4) + Number(30, 3) + Number(900, 4) +
                             Number(3, 1) + std::string(10, '\x02');
    out.Add("npcs", MenuFrame(26, 5, npcs) + MenuFrame(26, 8, actions) + MenuFrame(26, 34, Number(2, 2) + "hello") +
                        MenuFrame(26, 3, Number(1002, 2) + Number(1, 1) + Number(2, 2) + Number(12, 3) +
                                             Number(60, 2)) +
                        MenuFrame(26, 2, kill) + MenuFrame(26, 16, kill.substr(0, 21)) + MenuFrame(26, 25, Number(2, 2)));
    const std::string id = Number(1002, 2);
    out.Add("players", MenuFrame(22, 5, nearby) + MenuFrame(6, 8, id + Number(3, 1) + Number(6, 1) + Number(6, 1)) +
                           MenuFrame(7, 8, id + Number(1, 1)) + MenuFrame(8, 8, id + Number(6, 1) + Number(7, 1) +
                           Number(2, 1)) + MenuFrame(8, 4, id + Number(6, 1) + Number(7, 1)) +
                           MenuFrame(41, 8, id + Number(6, 1) + Number(7, 1) + Number(0, 1)) +
                           MenuFrame(9, 8, id + Number(4, 1)) + MenuFrame(6, 8, Number(9, 2) + std::string(3, '\x02')) +
                           MenuFrame(6, 3, id + Number(9, 2) + Number(9, 2) + sep + Number(3, 1) + sep +
                           Number(41, 2) + Number(1, 2) + Number(4, 1) + Number(5, 1) + Number(3, 3)) +
                           MenuFrame(22, 4, id) + MenuFrame(6, 14, "") + MenuFrame(6, 13, "") + MenuFrame(40, 8, ""));
    out.Add("online", MenuFrame(22, 18, Number(3, 2) + sep + "mira" + sep + "the bold" + sep + Number(1, 1) +
                                            Number(2, 1) + Number(3, 1) + "0  " + sep + "orin") +
                          MenuFrame(22, 3, Number(9000, 2) + sep + "mira" + sep + "orin") +
                          MenuFrame(22, 241, "mira") + MenuFrame(34, 13, Number(4, 1) + Number(5, 1)) +
                          MenuFrame(34, 14, Number(3, 2)) + MenuFrame(34, 13, ""));
    // The others' bars of the nearby player, a record cut short, another kind.
    out.Add("others-bars", MenuFrame(25, 3, nearby) +
                               MenuFrame(200, 18, Number(1, 1) + Number(1002, 2) + Number(50, 1) + Number(30, 2) +
                                                      Number(1002, 2) + Number(9, 1)) +
                               MenuFrame(200, 18, Number(2, 1) + Number(1002, 2) + Number(80, 1) + Number(7, 2)) +
                               MenuFrame(200, 18, Number(3, 1) + Number(1002, 2) + Number(80, 1) + Number(7, 2)));
    // The own character's values: a level-up with its maxima and one cut
    // before them, a recovery over the nearby player, the stats cut short.
    std::string stats;
    for (unsigned v = 1; v <= 16; ++v) stats += Number(10 * v, 2);
    out.Add("level-and-stats",
            MenuFrame(25, 3, nearby) +
                MenuFrame(42, 3, Number(5000, 4) + Number(1010, 2) + Number(4, 1) + std::string(10, '\x02')) +
                MenuFrame(42, 3, Number(5000, 4) + Number(1010, 2) + Number(4, 1) + Number(3, 2)) +
                MenuFrame(42, 5, id + Number(30, 4) + Number(70, 1)) + MenuFrame(42, 8, Number(60, 2)) +
                MenuFrame(42, 18, stats) + MenuFrame(42, 18, stats.substr(0, 19)) +
                MenuFrame(42, 33, Number(1, 2) + Number(2, 2) + Number(0, 2) + Number(90, 2)));
    // Effects on cells (one off the grid) and players, a shake, losses of
    // both kinds down to 0, hits with a death, traps, and area damage with
    // a trailing part.
    out.Add("spell-effects",
            MenuFrame(25, 3, nearby) +
                MenuFrame(31, 5, Number(5, 1) + Number(6, 1) + Number(3, 2) + Number(250, 1) + Number(6, 1) +
                                     Number(3, 2) + "x") +
                MenuFrame(31, 8, id + Number(4, 3) + id + Number(240, 3) + "\x02") +
                MenuFrame(31, 10, Number(1, 1) + Number(3, 1)) +
                MenuFrame(31, 16, Number(1, 1) + Number(9, 2) + Number(20, 2) + Number(50, 2)) +
                MenuFrame(31, 16, Number(2, 1) + Number(90, 2) + Number(0, 2) + Number(50, 2)) +
                MenuFrame(31, 17, id + Number(0, 1) + Number(1, 1) + Number(40, 2)) + MenuFrame(31, 21, "") +
                MenuFrame(31, 31, Number(9, 2) + Number(30, 2) + Number(50, 2) + id + Number(40, 1) + Number(7, 2) +
                                      "\x02\x02"));
    // The skill master with two offers and a cut one, a learn with the gold,
    // a level, a forget, a stat point, the results and a reset.
    const std::string offer = Number(12, 2) + Number(3, 1) + Number(1, 1) + Number(500, 4) + std::string(20, '\x02');
    out.Add("skills", MenuFrame(16, 13, Number(3, 2) + "Elda" + sep + offer + offer.substr(0, 27)) +
                          MenuFrame(16, 9, Number(12, 2) + Number(120, 4) + Number(0, 1)) +
                          MenuFrame(16, 2, Number(1, 2) + Number(12, 2) + Number(2, 2)) +
                          MenuFrame(16, 8, stats) + MenuFrame(16, 3, Number(2, 2) + Number(4, 1)) +
                          MenuFrame(16, 3, Number(1, 2)) + MenuFrame(16, 4, Number(12, 2)) +
                          MenuFrame(16, 25, stats + Number(1, 2) + Number(2, 2)));
    // Fights between players: an attack and a pose, heals on one and on a
    // group, a hit and an attack spell with a death, looks, a title and a
    // player leaving, some of them cut short.
    const std::string player = Number(1002, 2);
    const std::string heal = Number(1, 2) + player + Number(40, 2) + Number(15, 2) + player + Number(70, 1) +
                             Number(88, 2) + player + Number(60, 1);
    out.Add("combat", MenuFrame(25, 3, nearby) + MenuFrame(11, 8, player + Number(2, 1)) +
                          MenuFrame(12, 8, player + Number(9, 1)) + MenuFrame(12, 1, player + Number(1, 2)) +
                          MenuFrame(12, 3, Number(1, 2) + Number(80, 2) + Number(40, 2)) +
                          MenuFrame(12, 30, player + Number(1, 2) + Number(25, 4) + Number(60, 1) + Number(90, 2) +
                                                Number(45, 2)) +
                          MenuFrame(12, 31, player + player + Number(0, 1) + Number(1, 2) + Number(25, 4)) +
                          MenuFrame(12, 31, player) + MenuFrame(12, 33, heal) +
                          MenuFrame(23, 3, player + player + Number(40, 3) + Number(1, 1) + Number(0, 1) +
                                               Number(1, 1)) +
                          MenuFrame(23, 17, player + player + Number(12, 3) + Number(0, 1) + Number(50, 1) +
                                                Number(0, 1) + Number(2, 2)) +
                          MenuFrame(23, 5, player + Number(1, 1) + Number(1, 1) + Number(3, 2) + Number(4, 2)) +
                          MenuFrame(23, 5, player + Number(2, 1) + Number(0, 1) + Number(2, 1) + Number(3, 1)) +
                          MenuFrame(23, 8, "the bold") + MenuFrame(11, 250, "") + MenuFrame(23, 4, player + Number(2, 1)));
    // Spells on the NPCs: a hit by another, one by the own player, a kill
    // with a level and one cut before the own values.
    const std::string spellKill = Number(2, 2) + player + Number(1, 1) + Number(1, 2) + Number(9, 2) + Number(4, 2) +
                                  Number(5, 1) + Number(6, 1) + Number(2, 4) + Number(30, 3) + Number(20, 2) +
                                  Number(900, 4) + Number(3, 1) + std::string(10, '\x02');
    out.Add("spell-hits", MenuFrame(25, 3, nearby) + MenuFrame(26, 5, npcs) +
                              MenuFrame(44, 3, Number(2, 2) + player + Number(1, 1) + Number(1, 2) + Number(12, 3) +
                                                   Number(60, 2) + Number(20, 2) + Number(2, 1)) +
                              MenuFrame(44, 3, Number(2, 2) + Number(9, 2) + Number(1, 1) + Number(2, 2)) +
                              MenuFrame(44, 2, spellKill) + MenuFrame(44, 16, spellKill.substr(0, 23)));
    // Items: a gain, uses of a potion, a reward and a teleport (one cut
    // before its fields), a drop, a junk, a pickup, a protected drop, a huge
    // amount, a loss and effect descriptions with a short record.
    const std::string gold = Number(1, 2);
    out.Add("items",
            MenuFrame(25, 3, nearby) + MenuFrame(14, 26, Number(2, 2) + Number(5, 3) + Number(7, 1) + Number(0, 1)) +
                MenuFrame(14, 3, Number(3, 1) + Number(2, 2) + Number(4, 4) + Number(7, 1) + Number(90, 1) +
                                     Number(0, 4) + Number(80, 2) + Number(40, 2)) +
                MenuFrame(14, 3, Number(3, 1) + Number(2, 2) + Number(4, 4) + Number(7, 1)) +
                MenuFrame(14, 3, Number(6, 1) + Number(2, 2) + Number(3, 4) + Number(7, 1) + Number(90, 1) +
                                     Number(900, 4) + Number(2, 1) + std::string(10, '\x02')) +
                MenuFrame(14, 3, Number(4, 1) + Number(2, 2) + Number(2, 4) + Number(7, 1) + Number(90, 1) +
                                     Number(1, 1) + Number(2, 2) + Number(7, 2)) +
                MenuFrame(14, 24, gold + Number(3, 3) + Number(10, 4) + Number(70, 2) + Number(5, 1) + Number(6, 1) +
                                      Number(7, 1) + Number(90, 1)) +
                MenuFrame(14, 25, Number(2, 2) + Number(1, 3) + Number(1, 4) + Number(7, 1) + Number(90, 1)) +
                MenuFrame(14, 27, Number(70, 2) + gold + Number(3, 3) + Number(7, 1) + Number(90, 1)) +
                MenuFrame(14, 7, Number(2, 2) + Number(71, 2) + Number(1, 3) + Number(5, 1) + Number(6, 1)) +
                MenuFrame(14, 4, Number(71, 2)) + MenuFrame(14, 28, Number(2, 2) + "\xFC\xFC\xFC\xFC" + Number(7, 1)) +
                MenuFrame(14, 5, Number(2, 2)) + MenuFrame(14, 2, player) + MenuFrame(14, 16, "") +
                MenuFrame(14, 220, Number(1, 1) + Number(3, 2) + Number(1, 1) + "heals" + sep + "ab" + sep));
    // Chat: the nearby player speaks, token pairs of every channel (one
    // without its text), a backlog of nine pairs, a tab closing notice, the
    // chat lock twice, the notices, and fields cut short.
    std::string backlog;
    for (int i = 0; i < 9; ++i) backlog += (i ? sep : "") + "p" + std::to_string(i) + sep + "t" + std::to_string(i);
    out.Add("chat", MenuFrame(25, 3, nearby) + MenuFrame(18, 8, Number(1002, 2) + "hello") +
                        MenuFrame(18, 8, Number(9, 2) + "who") + MenuFrame(18, 8, "\x02") +
                        MenuFrame(18, 1, "ann" + sep + "guild") + MenuFrame(18, 15, "ann" + sep + "world") +
                        MenuFrame(18, 17, "ann") + MenuFrame(18, 20, "ann" + sep + "psst\r\nline") +
                        MenuFrame(18, 22, sep + "all") + MenuFrame(18, 18, backlog) +
                        MenuFrame(18, 13, Number(1002, 2) + "party") + MenuFrame(18, 13, "\x02") +
                        MenuFrame(18, 3, Number(1, 2) + "ann") + MenuFrame(18, 3, "\x02") +
                        MenuFrame(18, 16, "rook") + MenuFrame(18, 16, "rook") + MenuFrame(18, 5, "staff") +
                        MenuFrame(18, 23, "server") + MenuFrame(18, 250, "broadcast") + MenuFrame(18, 18, ""));
    // Equipment: a paperdoll with its badge and race-winner fields, taking
    // off, putting on, an exchange, the badge, the hat list, a class change.
    std::string fixed = Number(1002, 2) + Number(1, 1) + Number(1, 1) + Number(0, 1);
    for (int slot = 0; slot < 15; ++slot) fixed += Number(slot == 0 ? 2 : 0, 2);
    fixed += Number(4, 1) + Number(1, 1) + Number(0, 1) + Number(1, 1) + Number(3, 2) + "win";
    const std::string look = Number(1002, 2) + Number(1, 1) + Number(0, 1) + std::string(10, '\x02');
    const std::string block = std::string(26, '\x02');
    out.Add("equipment",
            MenuFrame(25, 3, nearby) +
                MenuFrame(30, 3, "ann" + sep + "b" + sep + "abc" + sep + "d" + sep + "e" + sep + "f" + sep + fixed) +
                MenuFrame(30, 4, look + Number(2, 2) + Number(1, 1) + block) +
                MenuFrame(30, 5, look + Number(2, 2) + Number(1, 3) + Number(0, 1) + block) +
                MenuFrame(30, 35, look + Number(2, 2) + Number(0, 3) + Number(0, 1) + Number(3, 2) + Number(1, 3) +
                                      block) +
                MenuFrame(30, 16, Number(1, 1) + Number(3, 2)) + MenuFrame(30, 16, Number(3, 2)) +
                MenuFrame(30, 220, Number(1, 1) + Number(4, 2) + Number(9, 2)) + MenuFrame(30, 220, Number(0, 1)) +
                MenuFrame(30, 240, Number(2, 1)) + MenuFrame(30, 5, look + Number(2, 2)));
    // The party: a list with a short token, a join, health, a cut leave, a
    // request, notices, shared experience with a trailing part, and the end.
    const std::string member = Number(2, 2) + Number(1, 1) + Number(5, 1) + Number(80, 1) + "ann";
    out.Add("party", MenuFrame(24, 6, member + sep + "ab" + sep + member) + MenuFrame(24, 7, member) +
                         MenuFrame(24, 5, Number(2, 2) + Number(15, 1)) + MenuFrame(24, 4, Number(2, 1)) +
                         MenuFrame(24, 1, Number(1, 1) + Number(2, 2) + "bob") + MenuFrame(24, 3, Number(0, 1) + "cy") +
                         MenuFrame(24, 33, Number(2, 2) + Number(150, 4) + Number(3, 1) + "abc") +
                         MenuFrame(24, 18, member) + MenuFrame(24, 14, ""));
    // The book: one with its entries, one dropped while it is open, and one
    // cut inside its fixed fields.
    const std::string bookFields = Number(1002, 2) + Number(1, 1) + Number(0, 1) + Number(0, 1) + Number(4, 1);
    out.Add("book", MenuFrame(51, 3, "ann" + sep + "b" + sep + "abc" + sep + "d" + sep + "e" + sep + "f" + sep +
                                         bookFields + sep + "one" + sep + "two" + sep + sep + "three") +
                        MenuFrame(51, 3, "dropped") + MenuFrame(51, 3, "ann" + sep + sep + sep + Number(3, 2)));
    // Crafting: a shop with a recipe of each amount width and their order,
    // then craft answers with four parts, one cut inside its second part and
    // one too short for its weights.
    std::string narrow = Number(7, 2), wide = Number(1, 1) + Number(8, 2);
    for (int k = 0; k < 4; ++k) {
        narrow += Number(2 + k, 2) + Number(k + 1, 1);
        wide += Number(3 + k, 2) + Number(300 * k, 2);
    }
    std::string parts;
    for (int k = 0; k < 4; ++k) parts += Number(2 + k, 2) + Number(k, 4);
    out.Add("crafting",
            MenuFrame(13, 13, Number(77, 2) + "Smith" + sep + Number(6, 2) + Number(5, 3) + Number(2, 3) +
                                  Number(3, 1) + sep + narrow + narrow.substr(0, 5) + sep + wide + sep +
                                  Number(2, 1) + Number(2, 1) + Number(1, 1)) +
                MenuFrame(13, 6, Number(7, 2) + Number(20, 1) + Number(90, 1) + parts) +
                MenuFrame(13, 6, Number(7, 2) + Number(20, 1) + Number(90, 1) + parts.substr(0, 8)) +
                MenuFrame(13, 6, Number(1, 2)));
    // The guild: the window opens, its pages with counts beyond their data,
    // replies, a deposit cut short, an invitation and the membership.
    std::string info = "Axes" + sep + "AXE" + sep + "a" + sep + "b" + sep + "c";
    for (int rank = 0; rank < 9; ++rank) info += sep + (rank % 2 == 0 ? "Leader" : "");
    info += sep + Number(30, 2) + sep + Number(2, 1) + sep + "ann";
    out.Add("guild", MenuFrame(39, 13, Number(7, 3) + Number(3, 1)) +
                         MenuFrame(39, 20, Number(150, 1) + sep + Number(1, 1) + sep + "ann" + sep + "elder") +
                         MenuFrame(39, 21, info) + MenuFrame(39, 12, Number(3000000000u, 4)) +
                         MenuFrame(39, 9, "a description") + MenuFrame(39, 3, Number(13, 2) + Number(2, 2) + "bob") +
                         MenuFrame(39, 3, Number(21, 2)) + MenuFrame(39, 11, Number(5, 2)) +
                         MenuFrame(39, 1, Number(2, 2) + "bob") + MenuFrame(39, 29, "a" + sep + "b") +
                         MenuFrame(39, 6, Number(2, 2) + sep + "AXE" + sep + "Axes" + sep + "Lead" + sep) +
                         MenuFrame(39, 2, Number(3, 1)) + MenuFrame(39, 28, ""));
    // A trade: the request, the window, offers with a short tail and a huge
    // amount, a cut update, both agreements, the exchange and the end.
    const std::string tradeOffer = Number(1, 2) + Number(500, 4) + Number(2, 2) + Number(4000000000u, 4) + "abc";
    out.Add("trade", MenuFrame(32, 1, Number(0, 1) + Number(2, 2) + "bob") +
                         MenuFrame(32, 13, Number(1, 2) + "me" + sep + Number(2, 2) + "bob") +
                         MenuFrame(32, 3, Number(1, 2) + tradeOffer + sep + Number(2, 2) + tradeOffer) +
                         MenuFrame(32, 17, Number(2, 2) + sep + Number(1, 2)) + MenuFrame(32, 3, Number(1, 1)) +
                         MenuFrame(32, 5, Number(2, 2) + Number(1, 1)) + MenuFrame(32, 16, Number(1, 1)) +
                         MenuFrame(32, 10, Number(2, 2) + tradeOffer + sep + Number(1, 2) + tradeOffer) +
                         MenuFrame(32, 14, Number(2, 2)) + MenuFrame(32, 5, Number(2, 1)));
    // Chests, the locker and the bank: opening with records and a stray
    // tail, moves in and out with heads cut short, contents, locks, limits
    // of each length, an upgrade, amounts past 32 bits; the barber's offer
    // short and whole, and a haircut.
    const std::string records = Number(3, 2) + Number(12, 3) + Number(2, 2) + Number(1, 3) + "\x02\x02";
    const std::string huge(4, '\xFC');
    out.Add("locker", MenuFrame(33, 13, Number(4, 1) + Number(5, 1) + records) + MenuFrame(33, 13, "\x02") +
                          MenuFrame(33, 3, Number(1, 2) + huge + Number(1, 1) + Number(9, 1) + records) +
                          MenuFrame(33, 27, Number(1, 2) + Number(30, 3) + Number(1, 1)) +
                          MenuFrame(33, 5, records) + MenuFrame(33, 5, "\x02") + MenuFrame(33, 14, "") +
                          MenuFrame(33, 14, Number(7, 2)) + MenuFrame(33, 16, "") +
                          MenuFrame(37, 13, Number(4, 1) + Number(5, 1) + records) +
                          MenuFrame(37, 3, Number(3, 2) + Number(2, 4) + Number(1, 1) + Number(9, 1) + records) +
                          MenuFrame(37, 27, Number(2, 2) + Number(1, 3) + Number(1, 1) + Number(9, 1) + records) +
                          MenuFrame(37, 27, Number(2, 2)) + MenuFrame(37, 220, Number(300, 3)) +
                          MenuFrame(37, 220, Number(3, 2)) + MenuFrame(37, 16, Number(3, 1)) +
                          MenuFrame(37, 16, "") + MenuFrame(37, 11, Number(4000, 4) + Number(2, 1)) +
                          MenuFrame(36, 13, Number(1200, 4) + Number(44, 3) + Number(3, 1)) +
                          MenuFrame(36, 3, Number(300, 4) + huge) + MenuFrame(36, 3, Number(1, 4)) +
                          MenuFrame(38, 13, Number(9, 4) + Number(40000, 2) + Number(100, 2)) +
                          MenuFrame(38, 13, Number(9, 4) + Number(33, 2) + Number(100, 2) + Number(5, 2)) +
                          MenuFrame(38, 5, Number(400, 4)) + MenuFrame(38, 5, ""));
    // Quests: a dialog of two pages and two answers, one with a count past
    // its titles, the list with a cut record, the history, markers and words.
    const std::string head = Number(2, 1) + Number(11, 2) + Number(5, 2) + Number(33, 2) + Number(22, 2) + sep;
    const std::string quests = Number(5, 2) + "Ring" + sep + Number(6, 2) + "Wolf" + sep;
    const std::string pages = Number(1, 2) + "Hello\n*there" + sep + Number(1, 2) + "Page two" + sep +
                                Number(2, 2) + Number(40, 2) + "Yes" + sep + Number(2, 2) + Number(41, 2) + "No" + sep;
    const std::string entry = "Ring" + sep + "Find it" + sep + Number(9, 2) + Number(2, 2) + Number(5, 2) +
                              Number(70, 2) + sep;
    out.Add("quests", MenuFrame(50, 34, head + quests + pages) +
                          MenuFrame(50, 34, Number(9, 1) + head.substr(1) + quests + "ab") +
                          MenuFrame(50, 18, Number(1, 1) + Number(1, 2) + entry + "Cut" + sep + "x" + sep + "n") +
                          MenuFrame(50, 4, Number(1, 1) + Number(1, 2) + entry) +
                          MenuFrame(50, 18, Number(2, 1) + Number(1, 2) + "Old" + sep + sep + "Rats") +
                          MenuFrame(50, 18, Number(3, 1) + Number(1, 1) + Number(1, 2) + Number(4, 2) + Number(1, 1)) +
                          MenuFrame(50, 21, Number(2, 2) + sep + "Hello" + sep + sep + "unsaid"));
    // A board: posts with a count above them and a cut one, then bodies of
    // a known post, an unknown one and a cut id.
    const std::string post = Number(7, 2) + sep + "ann" + sep + "hello" + sep;
    out.Add("board", MenuFrame(43, 13, Number(2, 1) + Number(9, 1) + post + post + Number(8, 2) + sep + "bob") +
                         MenuFrame(43, 13, Number(2, 1)) + MenuFrame(43, 8, Number(7, 2) + "the body") +
                         MenuFrame(43, 8, Number(99, 2)) + MenuFrame(43, 8, "\x02"));
    // The information window: a text page with more rows, sections of both
    // kinds with counts past their records, an inspection of items and one
    // of statistics cut short, a report and a notice.
    const std::string text = Number(4, 1) + "abc";
    out.Add("information",
            MenuFrame(48, 6, "Rules" + sep + "a" + sep + "1" + sep + sep + "v") + MenuFrame(48, 7, "b" + sep + "2") +
                MenuFrame(48, 2, Number(1, 1) + Number(9, 1) + Number(1, 2) + Number(1205, 2) + Number(200, 1) + text) +
                MenuFrame(48, 2, Number(2, 1) + Number(250, 1) + Number(2, 2) + Number(100, 2) + "\x01") +
                MenuFrame(48, 18, "ann" + sep + Number(125, 2) + sep + Number(9, 4) + sep + Number(2, 2) +
                                      Number(5, 4) + "\x03" + sep + Number(1, 2)) +
                MenuFrame(48, 20, "ann" + sep + Number(3, 1) + sep + sep + "abcd" + Number(7, 1) + Number(9, 2)) +
                MenuFrame(48, 3, Number(2, 1) + sep + "ann" + sep + "stuck" + sep + "bob") +
                MenuFrame(35, 2, "News" + sep + "one" + sep + sep + "three") + MenuFrame(35, 13, "notice"));
    // Music: the jukebox opening with a requester and with a short rest, a
    // song bought and one cut short, a song start, map music with and
    // without its number, the busy answer, and notes with and without
    // their instrument.
    out.Add("music", MenuFrame(21, 13, Number(1, 2) + "Anna") + MenuFrame(21, 13, Number(1, 2) + "Ann") +
                         MenuFrame(21, 13, "\x02") + MenuFrame(21, 3, "") + MenuFrame(21, 5, Number(400, 4)) +
                         MenuFrame(21, 5, Number(4, 2)) + MenuFrame(21, 10, Number(3, 2)) + MenuFrame(21, 8, "") +
                         MenuFrame(21, 8, Number(2, 1)) +
                         MenuFrame(21, 15, Number(2, 2) + Number(1, 1) + Number(50, 1) + Number(36, 1)) +
                         MenuFrame(21, 15, Number(2, 2) + Number(1, 1) + Number(3, 1) + Number(1, 1) + Number(253, 1)) +
                         MenuFrame(21, 15, Number(2, 2)));
    // The inn and the law office: a whole and a cut window, a price, a night
    // paid and a cut one, the citizenship answers, and the office's answers.
    out.Add("inn", MenuFrame(49, 13, Number(61, 3) + Number(0, 1) + Number(77, 2) + sep + "One?" + sep + "Two?" + sep +
                                         "Three?") +
                       MenuFrame(49, 13, Number(61, 3) + sep) + MenuFrame(49, 1, Number(15, 4)) +
                       MenuFrame(49, 2, Number(10, 4)) + MenuFrame(49, 2, Number(1, 2)) +
                       MenuFrame(49, 3, Number(2, 1)) + MenuFrame(49, 4, Number(1, 1)) + MenuFrame(49, 4, "") +
                       MenuFrame(47, 13, Number(62, 3)) + MenuFrame(47, 3, Number(3, 2) + Number(9, 3)) +
                       MenuFrame(47, 3, Number(3, 2)) + MenuFrame(47, 3, Number(4, 2)) + MenuFrame(47, 3, Number(9, 2)));
}

void SettingsSeeds(SeedFolder& out) {
    out.Add("setup.ini", SettingsWriter()
                             .Line("# settings")
                             .Set("HOST", "127.0.0.1")
                             .Set("PORT", "8078")
                             .Set("MUSIC", "10")
                             .Set("SOUND", "20")
                             .Set("FILTER", "ON")
                             .Set("FILTERALL", "OFF")
                             .Set("LANGUAGE", "1")
                             .Text());
    out.Add("crlf.ini", SettingsWriter().Ending("\r\n").Set("SOUND", "5").Set("Filter", "on").NoFinalEnding().Text());
}

void ThemeSeeds(SeedFolder& out) {
    out.Add("dark.ini", ThemeWriter("fuzz").Header().Colour("CHATWARNING", "#00FF00").Text());
    out.Add("named.ini", ThemeWriter("fuzz").Header("My_Super__Dark Theme!!!", "Some Author").Text());
}

void RegistrySeeds(SeedFolder& out) {
    out.Add("values", RegistryWriter()
                          .Integer("hkey_current_user\\software\\layout\tslot1", 33)
                          .String("hkey_current_user\\software\\layout\tname", "bob")
                          .Integer("k", 1)
                          .Text());
}

}  // namespace

// A bare map, and one with an entry in every section, signs and all.
void MapSeeds(SeedFolder& out) {
    MapFileWriter bare;
    out.Add("bare", bare.Bytes());
    MapFileWriter full;
    full.name = "Seed";
    full.width = 30;
    full.height = 20;
    full.npcIds = {1, 2};
    full.doorKeys = {{3, 4, 5}};
    full.chestKeys = {{6, 7, 8}};
    full.specs = {{3, 4, 8}, {6, 7, 9}, {1, 1, 5}, {2, 2, 34}, {9, 9, 18}};
    full.warps = {{10, 10, 2, 5, 5, 1, 1}, {11, 10, 3, 1, 1, 0, 0}};
    for (int layer = 0; layer < 9; ++layer) full.layers[layer] = {{layer, layer + 1, 100 + layer}};
    full.signs = {{12, 12, "A sign"}};
    out.Add("full", full.Bytes());
}

// The synthetic folder's captcha file, and one cut short.
void CaptchaSeeds(SeedFolder& out) {
    const std::string standard = morvane::test::CaptchaDataWriter::Standard();
    out.Add("standard", standard);
    out.Add("short", standard.substr(0, standard.size() - 1));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    bool ok = true;
    auto seeds = [&](std::string_view target, auto write) {
        SeedFolder folder(root, target);
        write(folder);
        ok = ok && folder.Ok();
    };
    seeds("DibReader", DibSeeds);
    seeds("PeReader", PeSeeds);
    seeds("DecodeWave", WaveSeeds);
    seeds("MidiFile", MidiSeeds);
    seeds("DlsConversion", DlsSeeds);
    seeds("SoundFontBank", SoundFontSeeds);
    seeds("FontText", FontSeeds);
    seeds("TextDataReader", TextDataSeeds);
    seeds("WordFilterFile", WordFilterSeeds);
    seeds("QuestMarkerReply", QuestMarkerSeeds);
    seeds("NumberDecoder", NumberSeeds);
    seeds("ReceivePath", ReceiveSeeds);
    seeds("PayloadReader", PayloadSeeds);
    seeds("SettingsReader", SettingsSeeds);
    seeds("DispatchMenus", DispatchMenusSeeds);
    seeds("DispatchGame", DispatchGameSeeds);
    seeds("DispatchDrawn", DispatchGameSeeds);
    seeds("ThemeReader", ThemeSeeds);
    seeds("RegistryReader", RegistrySeeds);
    seeds("MapFile", MapSeeds);
    SeedFolder parts(root, "PubPartReader"), files(root, "PubPartFiles");
    PubSeeds(parts, files);
    ok = ok && parts.Ok() && files.Ok();
    seeds("CaptchaFile", CaptchaSeeds);
    if (!ok) std::fprintf(stderr, "fuzzseeds: cannot write the seeds under %s\n", argv[1]);
    return ok ? 0 : 1;
}
