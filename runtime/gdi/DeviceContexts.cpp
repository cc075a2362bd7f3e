#include "runtime/gdi/DeviceContexts.h"

namespace morvane::legacy {

HandleTable<DeviceContext>& Contexts() {
    // Never destroyed: bitmaps and surfaces of static lifetime release their
    // contexts during exit.
    static auto* table = new HandleTable<DeviceContext>;
    return *table;
}

HDC AddDeviceContext(std::unique_ptr<DeviceContext> context) { return HandleValue(Contexts().Add(std::move(context))); }

bool RemoveDeviceContext(HDC handle) { return Contexts().Remove(HandleIndex(handle)); }

DeviceContext* FindDeviceContext(HDC handle) { return Contexts().Find(HandleIndex(handle)); }

}  // namespace morvane::legacy
