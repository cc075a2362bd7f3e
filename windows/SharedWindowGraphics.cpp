/*
 * Decides when pictures drawn by several windows may be freed. Each set of pictures has a table of
 * tests, one for each window that uses it, and a release walks the table and frees the set only if
 * no window in it is open. A window that starts to draw from a set must be added to its table, or
 * the pictures can be freed while it is still open.
 */
#include "windows/SharedWindowGraphics.h"

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "interface/HotkeysController.h"
#include "windows/GuildController.h"
#include "windows/InnController.h"
#include "windows/LawController.h"
#include "windows/LearnController.h"
#include "windows/LockerController.h"
#include "windows/MemoController.h"
#include "windows/MsgBoardController.h"
#include "windows/QuestController.h"
#include "windows/ShopController.h"
#include "world/GfxController.h"

namespace {

using OpenTest = bool (*)(const AnimationController&);

// Taking the member pointer as a template argument gives each window a plain function of the same
// type, so windows of unrelated classes fit in one table. A window not yet created counts as
// closed.
template <auto window>
bool IsOpen(const AnimationController& flow) {
    const auto* w = flow.*window;
    return w != nullptr && w->open != 0;
}

// clang-format off
constexpr OpenTest kShopGraphicsUsers[] = {
    &IsOpen<&AnimationController::shop>,
    &IsOpen<&AnimationController::locker>,
    &IsOpen<&AnimationController::guild>,
    &IsOpen<&AnimationController::law>,
    &IsOpen<&AnimationController::learn>,
    &IsOpen<&AnimationController::memo>,
    &IsOpen<&AnimationController::inn>,
    &IsOpen<&AnimationController::hotkeys>,
};
constexpr OpenTest kMsgBoardGraphicsUsers[] = {
    &IsOpen<&AnimationController::msgBoard>,
    &IsOpen<&AnimationController::quest>,
};
// clang-format on

template <size_t N>
bool AnyOpen(const OpenTest (&users)[N]) {
    const AnimationController* flow = MainForm != nullptr ? MainForm->AnimationController : nullptr;
    if (flow == nullptr) return false;
    for (OpenTest test : users)
        if (test(*flow)) return true;
    return false;
}

GfxController* Gfx() { return MainForm != nullptr ? MainForm->GfxController : nullptr; }

}  // namespace

bool SharedWindowGraphics::ShopGraphicsInUse() { return AnyOpen(kShopGraphicsUsers); }

void SharedWindowGraphics::ReleaseShopGraphics() {
    // A closing window must clear its own open flag before this call, or it counts as a user and
    // the pictures stay.
    if (GfxController* gfx = Gfx(); gfx != nullptr && !ShopGraphicsInUse()) gfx->FreeShopGraphics();
}

bool SharedWindowGraphics::MsgBoardGraphicsInUse() { return AnyOpen(kMsgBoardGraphicsUsers); }

void SharedWindowGraphics::ReleaseMsgBoardGraphics() {
    if (GfxController* gfx = Gfx(); gfx != nullptr && !MsgBoardGraphicsInUse()) gfx->FreeMsgBoardGraphics();
}
