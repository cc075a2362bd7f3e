#pragma once
// The in-game message box opens with a type, which chooses its buttons, and
// an action, which its confirm button carries out. Openers in every layer
// pass both as ints.

namespace MessageBoxTypes {

inline constexpr int kNoButtons = -1;  // as any type below 0
inline constexpr int kOk = 1;          // type 0 shows the same single button
inline constexpr int kCancel = 2;
inline constexpr int kYesNo = 3;

}  // namespace MessageBoxTypes

namespace MessageBoxActions {

inline constexpr int kNone = 0;  // only the close button does anything
inline constexpr int kLogoutOnClose = 1;
inline constexpr int kLeaveGame = 2;

}  // namespace MessageBoxActions
