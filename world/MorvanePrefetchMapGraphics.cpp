#include "world/MorvanePrefetchMapGraphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "app/TMainForm.h"
#include "data/FileController.h"
#include "data/pub/ItemValues.h"
#include "runtime/asset/Asset.h"
#include "runtime/compat/Path.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"

namespace {

// Graphic numbers are 16-bit resource ids; a number above that names no
// bitmap and is left out rather than wrapped onto another one.
constexpr int kLastGraphic = 65535;
constexpr int kLayerBase = 100;  // a layer's cell value g is bitmap g + 100

// A set of 16-bit numbers as one bit each, read out in ascending order a
// word at a time: the layers' scan puts tens of thousands of cells in it.
class GraphicSet {
public:
    void Add(int g) {
        if (g < 0 || g > kLastGraphic) return;
        const auto n = static_cast<unsigned>(g);
        words_[n / 64] |= std::uint64_t{1} << (n % 64);
    }
    std::vector<int> Ascending() const {
        std::vector<int> out;
        for (std::size_t w = 0; w < words_.size(); ++w)
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                out.push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
        return out;
    }

private:
    std::array<std::uint64_t, (kLastGraphic + 1) / 64> words_{};
};

// The whole grid, not only the map's width and height.
void AddLayer(GraphicSet& set, const MapController::Grid<std::uint16_t>& layer) {
    // Maps run long stretches of one graphic; a repeat adds nothing.
    std::uint16_t last = 0;
    for (const std::uint16_t g : layer) {
        if (g == 0 || g == last) continue;
        last = g;
        set.Add(g + kLayerBase);
    }
}

void Prefetch(int file, const std::vector<int>& graphics) {
    if (graphics.empty()) return;
    morvane::asset::PrefetchBitmaps(compat::ResolvePath(FileController::GetGfxPath(file).str()), graphics);
}

struct FileLayers {
    int file;
    std::initializer_list<int> layers;
};

// clang-format off
constexpr int kNpcFile = 21;
constexpr int kItemFile = 23;
const FileLayers kLayerFiles[] = {
    { 3, {MapController::kGroundLayer, MapController::kGround2Layer}},
    { 6, {MapController::kWall1Layer, MapController::kWall2Layer}},
    { 4, {MapController::kObjectLayer}},
    { 5, {MapController::kOverlayLayer, MapController::kOverlay2Layer}},
    { 7, {MapController::kTopLayer}},
    {22, {MapController::kShadowLayer}},
};
// clang-format on

// The forty frames of an NPC graphic's sheets.
constexpr int kNpcFrames = 40;
constexpr int kNpcFirst = 61;
// Gold lies on the ground as one of five heaps, by amount.
constexpr int kFirstGoldHeap = 134;
constexpr int kLastGoldHeap = 138;

void AddItemPictures(GraphicSet& set, int groundGraphic) {
    set.Add(2 * groundGraphic + 101);
    set.Add(2 * groundGraphic + 102);
}

}  // namespace

MorvanePrefetchLists MorvaneCollectPrefetchLists() {
    MorvanePrefetchLists lists;
    if (MainForm == nullptr) return lists;
    const MapController* map = MainForm->MapController;
    // 8 KB a set: kept off the stack.
    auto set = std::make_unique<GraphicSet>();
    for (const FileLayers& f : kLayerFiles) {
        *set = GraphicSet();
        if (map != nullptr)
            for (const int layer : f.layers) AddLayer(*set, map->layers[static_cast<std::size_t>(layer)]);
        lists.files.push_back({f.file, set->Ascending()});
    }

    *set = GraphicSet();
    if (const Npcs* npcs = MainForm->Npcs)
        for (const Npcs::Npc& npc : npcs->list)
            if (npc.graphic > 0)
                for (int k = 0; k < kNpcFrames; ++k) set->Add(kNpcFrames * npc.graphic + kNpcFirst + k);
    lists.files.push_back({kNpcFile, set->Ascending()});

    *set = GraphicSet();
    if (const MapItems* items = MainForm->MapItems)
        for (const MapItems::MapItem& item : items->ground) {
            if (item.itemId == MapItems::kGold) {
                for (int heap = kFirstGoldHeap; heap <= kLastGoldHeap; ++heap) AddItemPictures(*set, heap);
            } else if (MainForm->ItemValues != nullptr) {
                const int g = MainForm->ItemValues->GetGraphic(item.itemId);
                if (g >= 1) AddItemPictures(*set, g - 1);
            }
        }
    lists.files.push_back({kItemFile, set->Ascending()});

    if (map != nullptr) {
        for (const MapWarp& warp : map->warps)
            if (warp.targetMap > 0 && warp.targetMap != map->GetMapId()) lists.maps.push_back(warp.targetMap);
        std::sort(lists.maps.begin(), lists.maps.end());
        lists.maps.erase(std::unique(lists.maps.begin(), lists.maps.end()), lists.maps.end());
    }
    return lists;
}

void MorvanePrefetchMapGraphics() {
    const MorvanePrefetchLists lists = MorvaneCollectPrefetchLists();
    for (const MorvanePrefetchLists::File& f : lists.files) Prefetch(f.file, f.graphics);
    morvane::asset::WaitForBitmaps();
    morvane::asset::PrefetchMaps(lists.maps);
}
