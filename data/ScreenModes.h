#pragma once
// The three screens of the client, as the screen flow numbers them. The
// layers below the screen flow (the protocol client, the sound controller)
// are told the mode as an int and compare it with these.

namespace ScreenModes {

inline constexpr int kIntro = 1;
inline constexpr int kMenus = 2;
inline constexpr int kGame = 3;

}  // namespace ScreenModes
