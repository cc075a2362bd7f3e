#include "DataFolderWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "ArtWriter.h"
#include "EnglishTexts.h"
#include "MediaFiles.h"
#include "SyntheticWorld.h"
#include "data/FileController.h"
#include "data/pub/Format.h"
#include "data/pub/PartFile.h"
#include "runtime/ProjectValues.h"
#include "tests/support/CaptchaDataWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SettingsWriter.h"
#include "tests/support/TextDataWriter.h"
#include "tests/support/ThemeWriter.h"

using morvane::test::FileBytes;

namespace {

// Files 26 to 28 are opened on demand only, so the catalogue does not check them.
constexpr int kGraphicsFiles = 28;

// How the synthetic NPC graphics stand: the townsmen idle in two frames,
// the wolf lunges, the dummy stands still. Each is lifted so that its feet
// stand where a player's would on the cell, and its name and balloon sit
// just over the top of its frames as drawn (the lift, plus the cell's
// height less its top drawn row, less 34). The file overrides the built-in
// rows.
constexpr char kNpcPlacements[] =
    "graphic,x,y,attack_x,attack_y,animated_idle,label_height,transparent\n"
    "1,0,12,0,0,0,46,0\n"
    "2,2,12,-4,-2,1,46,0\n"
    "3,-6,12,-10,0,0,26,0\n"
    "4,0,12,0,0,0,48,0\n"
    "5,2,12,-4,-2,1,46,0\n";

using Effect = MediaFiles::Effect;

// The interface sounds the game names, by kind; every other one is a click.
struct SoundKind {
    int number;
    Effect effect;
};
constexpr SoundKind kClientSounds[] = {
    {10, Effect::kHit},     // an attack
    {23, Effect::kHit},     // a door shutting
    {25, Effect::kRefuse},  // locked
    {30, Effect::kStep},    // a ghost's step
    {32, Effect::kStep},    // a jump
    {33, Effect::kSplash},  // into water
    {37, Effect::kRefuse},  // no ammunition
    {55, Effect::kRefuse},  // refused
    {60, Effect::kChime},   // a level gained
    {61, Effect::kRefuse},  // a warning
    {65, Effect::kRefuse},  // no mana
};
constexpr int kClientSoundCount = 70;
constexpr int kGameSoundCount = 30;    // the other players' emotes and steps: steps and hits in turn
constexpr int kEffectSoundCount = 60;  // spells and their hits
constexpr int kWeaponSoundCount = 10;  // four variants each

Effect ClientSound(int n) {
    for (const SoundKind& k : kClientSounds) {
        if (k.number == n) return k.effect;
    }
    return Effect::kClick;
}

}  // namespace

DataFolderWriter::DataFolderWriter(std::string root, std::string bank)
    : root_(std::move(root)), bank_(std::move(bank)) {}

bool DataFolderWriter::Write() {
    WriteProgramFile();
    WriteSettings();
    WriteTextData();
    WriteLocalization();
    WriteTheme();
    WriteGraphics();
    WriteMusic();
    WriteSounds();
    WriteRuntimeAssets();
    WriteMaps();
    WriteDataSets();
    WriteHelpPages();
    WriteScreenFolder();
    return ok_;
}

void DataFolderWriter::Check(bool written, std::string_view what) {
    if (written) return;
    std::fprintf(stderr, "datagen: could not write %.*s\n", static_cast<int>(what.size()), what.data());
    ok_ = false;
}

void DataFolderWriter::Put(std::string_view gamePath, std::string_view bytes) {
    std::string path = root_ + "/" + FileBytes::HostPath(gamePath);
    Check(FileBytes::Write(path, bytes), path);
}

void DataFolderWriter::Put(std::string_view gamePath, const std::vector<std::uint8_t>& bytes) {
    Put(gamePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void DataFolderWriter::WriteProgramFile() { Put("Morvane.exe", ""); }

void DataFolderWriter::WriteSettings() {
    morvane::test::SettingsWriter settings;
    settings.Line("# Settings of the synthetic data folder")
        .Line("[Morvane]")
        .Set("SkipIntro", "on")
        .Set("Sound", "100")
        .Set("Music", "50")
        .Set("Language", "0")
        .Line("# Server 2 is the local test server")
        .Set("Server", "2")
        .Line("# ThemeFile=synthetic000.ini selects the sample theme");
    Check(settings.Ending("\r\n").Write(root_), "config/setup.ini");
}

void DataFolderWriter::WriteTextData() {
    using morvane::test::TextDataWriter;
    auto text = [this](int n, const std::vector<std::string>& lines) {
        Check(TextDataWriter::WriteTextFile(root_, n, lines), FileController::GetDataFilePath(n).str());
    };
    text(1, {"Morvane data"});
    text(2, {"Morvane data"});
    text(3, {});  // word filter: no words
    text(4, EnglishTexts::SongNames());
    text(5, EnglishTexts::DialogLines());
    text(6, EnglishTexts::InterfaceLines());
    // The other built-in languages fall back to English line by line.
    for (int n = 7; n <= 12; ++n) text(n, {});
    Put(FileController::GetDataFilePath(13).view(), morvane::test::CaptchaDataWriter::Standard());
}

void DataFolderWriter::WriteLocalization() {
    morvane::test::TextDataWriter localization;
    localization.Record({"credit", "0", "both", "title", "Morvane"})
        .Record({"credit", "0", "both", "text", "A synthetic data folder for testing"})
        .Record({"credit", "0", "both", "theme", "-"});
    Check(localization.Write(root_ + "/data/localization.data"), "data/localization.data");
    Check(morvane::test::TextDataWriter().Write(root_ + "/data/keyboards.data"), "data/keyboards.data");
}

void DataFolderWriter::WriteTheme() {
    morvane::test::ThemeWriter theme("synthetic");
    theme.Header("Synthetic", "Morvane Team", 0, 3, "1.00")
        .Colour("CHATSYSTEM", "#E3E3BB")
        .Graphics(ArtWriter::ThemeGraphicsFile(1), ArtWriter::ThemeGraphicsFile(2));
    Check(theme.Write(root_ + "/gfx/themes"), "gfx/themes/synthetic000.ini");
}

void DataFolderWriter::WriteGraphics() {
    for (int n = 1; n <= kGraphicsFiles; ++n) Put(FileController::GetGfxPath(n).view(), ArtWriter::GraphicsFile(n));
    Put("data/npc-placement.csv", kNpcPlacements);
    Put("gfx/art-key.txt", ArtWriter::Key());
}

void DataFolderWriter::WriteMusic() {
    for (int n = 1; n <= 41; ++n) Put(FileController::GetMusicPath(n).view(), MediaFiles::Tune(n));
    for (int n = 1; n <= 20; ++n) Put(FileController::GetJukeboxPath(n).view(), MediaFiles::Tune(41 + n));
}

void DataFolderWriter::WriteSounds() {
    for (int n = 1; n <= kClientSoundCount; ++n)
        Put(FileController::GetClientSoundPath(n).view(), MediaFiles::Sound(ClientSound(n), n));
    for (int n = 1; n <= kGameSoundCount; ++n)
        Put(FileController::GetSoundPath(n).view(), MediaFiles::Sound(n % 2 ? Effect::kStep : Effect::kHit, n));
    for (int n = 1; n <= kEffectSoundCount; ++n)
        Put(FileController::GetEffectSoundPath(n).view(), MediaFiles::Sound(n % 3 ? Effect::kSpell : Effect::kHit, n));
    Put(FileController::GetInstrumentSoundPath(1).view(), MediaFiles::PluckedNote());
    // The catalogue draws one of the four variants of a weapon's sound at random.
    for (int n = 1; n <= kWeaponSoundCount; ++n) {
        std::string control = FileController::GetControlSoundPath(n).str();
        std::size_t variant = control.rfind('-') + 1;
        for (char v = '1'; v <= '4'; ++v) {
            control[variant] = v;
            Put(control, MediaFiles::Sound(Effect::kSwing, 4 * n + (v - '1')));
        }
    }
}

// The music bank of the runtime asset folder ("data/runtime" inside the data
// folder), used when neither a system bank nor the program's own one loads.
void DataFolderWriter::WriteRuntimeAssets() {
    if (bank_.empty()) return;
    std::ifstream in(bank_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    Check(!bytes.empty(), bank_);
    if (bytes.empty()) return;
    Put(std::string("data/runtime/") + morvane::values::kMusicBankAsset, bytes);
}

void DataFolderWriter::WriteMaps() {
    Put("maps\\00001.mmf", SyntheticWorld::TownMap());
    Put("maps\\00002.mmf", SyntheticWorld::WoodMap());
}

void DataFolderWriter::WriteDataSets() {
    struct Set {
        const char* prefix;
        const morvane::pub::Format& format;
        std::vector<std::string> parts;
    };
    const Set sets[] = {
        {"pub\\dat", morvane::pub::Items, SyntheticWorld::ItemParts()},
        {"pub\\dtn", morvane::pub::Npcs, SyntheticWorld::NpcParts()},
        {"pub\\dsl", morvane::pub::Skills, SyntheticWorld::SkillParts()},
        {"pub\\dat", morvane::pub::Classes, SyntheticWorld::ClassParts()},
    };
    for (const Set& set : sets) {
        for (std::size_t i = 0; i < set.parts.size(); ++i) {
            const int part = static_cast<int>(i) + 1;
            Put(std::string(set.prefix) + morvane::pub::PartName(part, set.format).str(), set.parts[i]);
        }
    }
}

// The help panel's pages: an index long enough to scroll, whose links lead
// to pages that name themselves by the link's text.
void DataFolderWriter::WriteHelpPages() {
    Put("help/index.mhf",
        "<bold>Welcome to Morvane\r\n"
        "<para>Click a bold line to read more about it.\r\n"
        "<newline>\r\n"
        "<link walking>Walking about the town\r\n"
        "<link fighting>Fighting the training dummy\r\n"
        "<link chat>Talking to other players\r\n"
        "<newline>\r\n"
        "<para>The settings panel keeps its changes in config/setup.ini.\r\n"
        "<para noicon>Scroll Lock takes a picture of the screen into the screen folder.\r\n");
    Put("help/walking.mhf",
        "<title>\r\n"
        "<para>Click a cell of the map, or hold the arrow keys, to walk there.\r\n"
        "<para>The door west of the entry opens as you walk into it, and the road north leads to the wood.\r\n"
        "<link index>Back to the index\r\n");
    Put("help/fighting.mhf",
        "<title>\r\n"
        "<para>Stand beside the dummy east of the entry and hold Ctrl to strike it.\r\n"
        "<link index>Back to the index\r\n");
    Put("help/chat.mhf",
        "<title>\r\n"
        "<para>Type a line and press Enter; a line that starts with ! whispers to the name after it.\r\n"
        "<link index>Back to the index\r\n");
}

// Screenshots go only into a screen folder that is there when the client starts.
void DataFolderWriter::WriteScreenFolder() {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(root_) / "screen", error);
    Check(!error, "screen");
}
