#pragma once
// The window pictures more than one window draws from. Each such window makes
// and fills the holder when it opens, but a window may be closed by another's
// opening without its own close running, and two of them may stand open
// together; so a closing window frees the holder only when no other window
// that draws from it is still open.

class SharedWindowGraphics {
public:
    // The shop's background and item slot: the shop and the text windows
    // of its family, and the hotkey bar's slots.
    static bool ShopGraphicsInUse();
    static void ReleaseShopGraphics();
    // The board's background, which the quest list shares.
    static bool MsgBoardGraphicsInUse();
    static void ReleaseMsgBoardGraphics();
};
