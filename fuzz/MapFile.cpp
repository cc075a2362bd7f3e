// Treats arbitrary bytes as a map file: they go through the map reader, the
// checksum reader (from disk, as the warp check reads them) and the warp
// acceptance, and then the cell queries run along the grid's edges and just
// outside them, the door and animation steps over every object read, and the
// screen-point queries across the view, so that any entry or size the reader
// let through past the 250 by 250 arrays is touched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "fuzz/ScratchFolder.h"
#include "world/MapController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::EnterScratchFolder("map", "maps");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static MapController* map = new MapController();

    map->ApplyMapFile(bytes, "fuzz input");
    map->MarkEdgeTiles();
    if (map->GetWidth() < 0 || map->GetWidth() > 249 || map->GetHeight() < 0 || map->GetHeight() > 249) std::abort();

    morvane::fuzz::WriteFile("maps/00001.mmf", bytes);
    map->ReadMapChecksum(1);
    if (map->fileSize != static_cast<std::int32_t>(size)) std::abort();

    // The grid's edges, a line through it, and the cells just outside.
    constexpr int kLines[] = {-2, -1, 0, 1, 124, 248, 249, 250, 251, 252};
    for (const int line : kLines) {
        for (int along = -2; along <= 252; ++along) {
            for (const auto& [x, y] : {std::pair{line, along}, std::pair{along, line}}) {
                map->IsBlocked(x, y);
                map->IsWallOrSpecTile(x, y);
                map->GetChairSpec(x, y);
                map->GetUsableTileSpec(x, y);
            }
        }
    }
    for (const MapObject& object : map->tileObjects) {
        map->GetTileSpec(object.x, object.y);
        map->GetChestKey(object.x, object.y);
        map->GetDoorKey(object.x, object.y);
        map->GetWarpLevel(object.x, object.y);
        map->OpenDoor(object.x, object.y);
    }
    for (int i = 0; i < 30; ++i) map->Animate();
    for (int p = 0; p < 640; p += 37) {
        map->FindDoorAt(p, p / 2);
        map->FindBoardAt(p, p / 2);
        map->FindSignTextAt(p, p / 2);
    }

    map->pendingData = bytes;
    map->AcceptPendingWarp();
    map->pendingData.clear();
    return 0;
}
