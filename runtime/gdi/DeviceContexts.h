#pragma once
// The process-wide table of device contexts, addressed by 1-based handles.

#include <memory>

#include "runtime/gdi/DeviceContext.h"
#include "runtime/win32/HandleTable.h"
#include "runtime/win32/Win32Types.h"

namespace morvane::legacy {

HandleTable<DeviceContext>& Contexts();
HDC AddDeviceContext(std::unique_ptr<DeviceContext> context);
bool RemoveDeviceContext(HDC handle);
DeviceContext* FindDeviceContext(HDC handle);

}  // namespace morvane::legacy
