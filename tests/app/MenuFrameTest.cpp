// The menu frame's part in entering the game: while the loading box shows,
// each frame polls the request delay and asks for the game data once it
// has run out.

#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "app/MenuController.h"
#include "app/TMainForm.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"
#include "world/GfxController.h"

namespace {

using morvane::test::HeadlessForm;
using morvane::test::RequestHarness;

TEST(MenuFrame, TheLoadingBoxAsksForTheGameDataWhenTheDelayRunsOut) {
    HeadlessForm f;
    f.WithSurfaces().With<AnimationController>().With<Client>();
    f->client->SetActive(true);
    f->Client->sendMultiple = RequestHarness::kMultiple;
    GfxController gfx(0, 0);
    gfx.CreateMenuGraphics();
    f->GfxController = &gfx;
    MenuController& menu = *f->AnimationController->menu;
    f->AnimationController->SetSubState(5);

    f->RenderMainLoop_Menu();
    EXPECT_TRUE(f->presentRequest) << "every menu frame is presented, even without pictures";
    menu.loadingBoxOpen = 1;
    menu.StartRequestDelay();
    for (int frame = 1; frame < 24; ++frame) f->RenderMainLoop_Menu();
    EXPECT_TRUE(f.Link().sent.empty()) << "not before the 24th frame";
    f->RenderMainLoop_Menu();
    const morvane::test::Frame request = RequestHarness::Read(f.Link().sent);
    EXPECT_EQ(request.action, 15);
    EXPECT_EQ(request.family, 5);

    f.Link().sent.clear();
    menu.loadingBoxOpen = 0;
    menu.StartRequestDelay();
    for (int frame = 0; frame < 30; ++frame) f->RenderMainLoop_Menu();
    EXPECT_TRUE(f.Link().sent.empty()) << "the delay is polled only while the box shows";
    f->GfxController = nullptr;
}

}  // namespace
