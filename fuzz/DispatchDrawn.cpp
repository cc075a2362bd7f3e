// Server packets in game, any of them, in any order, and then the drawing
// passes of the main loop over what they left: positions, ids, frames,
// names and effects from the wire all reach the world frame and the panel.
//
// Input: as DispatchGame's, frames of an action byte, a family byte, a
// length byte and that many payload bytes; its seeds too start with the
// world entry's two replies.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "app/WorldLayers.h"
#include "audio/SfxController.h"
#include "data/Config.h"
#include "data/FileController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValue.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "fuzz/DispatchFrames.h"
#include "fuzz/EntryFrames.h"
#include "input/KeyBoard.h"
#include "input/Mouser.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/TClientSocket.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/PubFileWriter.h"
#include "tests/support/TempFolder.h"
#include "world/Effects.h"
#include "world/ExtBlts.h"
#include "world/Fonts.h"
#include "world/GfxController.h"
#include "world/GfxTransfers.h"
#include "world/GfxVault.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/NpcGraphics.h"
#include "world/NpcResource.h"
#include "world/Npcs.h"
#include "world/Players.h"

namespace {

using morvane::test::FileBytes;
using morvane::test::GraphicsFiles;
using morvane::test::HeadlessForm;
using morvane::test::PubFileWriter;
using morvane::test::TempFolder;
using Bitmap = GraphicsFiles::Bitmap;
using L = WorldLayers;

// The character the entry replies of the seeds name.
constexpr int kOwn = morvane::fuzz::kOwnPlayer;
constexpr int kSide = 30;
constexpr int kCentre = 10;

std::map<int, Bitmap> Run(int first, int last, int w, int h, std::uint32_t colour) {
    std::map<int, Bitmap> bitmaps;
    for (int id = first; id <= last; ++id)
        bitmaps[id] = Bitmap{w, h, colour + static_cast<std::uint32_t>(id) * 0x010101};
    return bitmaps;
}

// The graphics files, written once on a form of their own and moved to a
// folder that outlives it: each run's form reaches them through a link,
// since writing them again for every input would cost more than the run.
class Pictures {
public:
    Pictures() {
        const std::string gfx = FileBytes::HostPath(FileController::GetGfxPath(1).str());
        relative_ = std::filesystem::path(gfx).parent_path();
        HeadlessForm form;
        form.WithSurfaces();
        GraphicsFiles files(form);
        files.Write(3, Run(101, 108, 64, 32, 0x304020));
        files.Write(4, Run(101, 106, 40, 64, 0x603020));
        files.Write(5, Run(101, 103, 48, 40, 0x206040));
        files.Write(6, Run(101, 104, 32, 96, 0x505050));
        files.Write(7, Run(101, 102, 64, 32, 0x404060));
        files.Write(22, Run(101, 102, 64, 32, 0x101010));
        // Equipment of both genders: the first few of each kind.
        for (int n = 9; n <= 20; ++n) files.Write(n, Run(101, 160, 4, 4, 0x202080 + static_cast<std::uint32_t>(n)));
        std::map<int, Bitmap> npcs;
        for (int g = 1; g <= 6; ++g)
            for (int k = 0; k < NpcResource::kBitmaps; ++k)
                npcs[NpcGraphics::FirstBitmap(g) + k] = Bitmap{20, 30, 0x30C030};
        files.Write(NpcGraphics::kGraphicsFile, npcs);
        files.Write(23, Run(101, 140, 16, 16, 0x702070));
        files.Write(24, Run(101, 160, 96, 10, 0x207070));
        std::filesystem::rename(std::filesystem::path(form.Folder().Path()) / relative_,
                                std::filesystem::path(store_.Path()) / "gfx");
    }
    // Makes the graphics folder of the current form's folder a link to them.
    void LinkInto(const std::string& folder) const {
        const std::filesystem::path link = std::filesystem::path(folder) / relative_;
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_directory_symlink(std::filesystem::path(store_.Path()) / "gfx", link);
    }

private:
    TempFolder store_;
    std::filesystem::path relative_;
};

// Item and NPC records whose graphics the files above hold, so that the
// ids the packets name are drawn with pictures; made once, loaded by each
// run into data sets of its own, as handlers may reload them.
struct Records {
    static constexpr int kCount = 40;
    Records() {
        const PubFileWriter i = PubFileWriter::Items(), n = PubFileWriter::Npcs();
        std::vector<std::string> itemRecords, npcRecords;
        for (int r = 0; r < kCount; ++r) {
            itemRecords.push_back(i.Record({"item " + std::to_string(r)}, {{ItemValue::kGraphic, 1 + r % 19}}));
            npcRecords.push_back(n.Record({"npc " + std::to_string(r)}, {{NpcValue::kGraphic, 1 + r % 6}}));
        }
        items.push_back(System::AnsiString(i.Part(1, 1, kCount, itemRecords)));
        npcs.push_back(System::AnsiString(n.Part(1, 1, kCount, npcRecords)));
    }
    std::vector<System::AnsiString> items, npcs;
};

// A small town with every layer in use, the view on its centre.
void Town(MapController& map) {
    map.width = map.height = kSide - 1;
    map.SetCenterX(kCentre);
    map.SetCenterY(kCentre);
    constexpr int kinds[] = {8, 2, 6, 3, 4, 4, 2, 2, 2};
    constexpr int every[] = {1, 20, 6, 20, 8, 8, 30, 10, 40};
    constexpr int layers[] = {L::kGround, L::kGround2, L::kObject, L::kMask, L::kWall1,
                              L::kWall2,  L::kTop,     L::kShadow, L::kMask2};
    std::uint32_t v = 12345;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            for (int i = 0; i < 9; ++i) {
                v = v * 1103515245 + 12345;
                if ((v >> 16) % every[i] != 0) continue;
                map.layers[layers[i]][MapController::CellIndex(x, y)] = static_cast<std::uint16_t>(1 + (v >> 8) % kinds[i]);
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Pictures pictures;
    static const Records records;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    HeadlessForm form;
    pictures.LinkInto(form.Folder().Path());
    form.WithSurfaces().With<Config>().With<ExtBlts>().With<KeyBoard>().With<Mouser>();
    form.With<Client>().With<AnimationController>().With<Edits>().With<Players>().With<Effects>();
    form.With<StringContainer>().With<SfxController>().With<MapController>().With<Npcs>().With<MapItems>();
    form.With<GfxVault>().With<GfxTransfers>().With<GfxController>();
    Fonts fonts(1);
    form->Fonts = &fonts;
    ItemValues items("./pub/", 0);
    items.Load(&records.items);
    form->ItemValues = &items;
    NpcValues npcData("./pub/", 0);
    npcData.Load(&records.npcs);
    form->NpcValues = &npcData;
    form->client->SetActive(true);
    form->Client->sendMultiple = 3;
    form->Client->SetPlayerId(kOwn);
    form->AnimationController->SetScreenMode(AnimationController::kGame);
    Town(*form->MapController);
    form->GfxController->CreateGameGraphics();
    form->Players->list.emplace_back(kOwn, "own", kCentre, kCentre, 0, 0, 0, 0);

    morvane::fuzz::DispatchInput(form.Form(), input);

    // A game step's frame as the packets left it, the drawing passes that
    // run each loading slot once, and a game step's frame with what they
    // loaded.
    for (int pass = 0; pass < 4 && form->AnimationController != nullptr; ++pass) {
        form->gameStep = pass == 0 || pass == 3 ? 1 : 0;
        form->Timer1Timer(nullptr);
    }
    if (form->GfxController != nullptr) form->GfxController->FreeGameGraphics();
    form->Fonts = nullptr;
    form->ItemValues = nullptr;
    form->NpcValues = nullptr;
    return 0;
}
