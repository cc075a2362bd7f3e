#pragma once
// The result codes the DirectX wrappers keep as their last result: the
// DirectDraw, DirectInput and COM values of the same meaning, which the game
// code compares against.

#include <cstdint>

namespace morvane::dx {

inline constexpr uint32_t kOk = 0;
inline constexpr uint32_t kGenericFailure = 0x80004005u;
inline constexpr uint32_t kInvalidArgument = 0x80070057u;
inline constexpr uint32_t kOutOfMemory = 0x8007000Eu;
inline constexpr uint32_t kNotAcquired = 0x8007000Cu;
inline constexpr uint32_t kNotCreated = 0x88760082u;
inline constexpr uint32_t kFormatsDiffer = 0x88760091u;
inline constexpr uint32_t kOutsideSurface = 0x88760096u;
inline constexpr uint32_t kNoColorKey = 0x887600D7u;
inline constexpr uint32_t kSurfaceBusy = 0x887601AEu;
inline constexpr uint32_t kSurfaceLost = 0x887601C2u;  // never produced; callers test for it
inline constexpr uint32_t kClipperAttached = 0x8876023Eu;
inline constexpr uint32_t kNotLocked = 0x88760248u;

}  // namespace morvane::dx
