#include "world/MapController.h"

#include <cstdio>

#include "data/NumberCodec.h"
#include "data/pub/PartFile.h"

void MapController::Animate() {}

void MapController::AdvanceTileFrame() { tileFrame = (tileFrame + 1) % 4; }

bool MapController::ConsumeCursorMoved() {
    const bool moved = cursorMoved != 0;
    cursorMoved = 0;
    return moved;
}

namespace {
System::AnsiString MapPath(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "./maps/%05d.mmf", id);
    return System::AnsiString(name);
}
}  // namespace

bool MapController::SaveMapFile(int id) {
    if (id <= 0) return false;
    return morvane::pub::Save(MapPath(id), pendingData.view());
}

void MapController::ReadMapChecksum(int id) {
    const System::AnsiString file = morvane::pub::Read(MapPath(id), -1);
    mapFileSize = file.Length();
    const std::string_view v = file.view();
    mapChecksum1 = mapChecksum2 = 0;
    if (v.substr(0, 3) == "MMF") {
        mapChecksum1 = morvane::pub::NumberCodec::DecodeField(v, 3, 2);
        mapChecksum2 = morvane::pub::NumberCodec::DecodeField(v, 5, 2);
    }
}
