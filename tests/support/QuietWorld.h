#pragma once
// The start most in-process end-to-end runs share: a fresh account with one
// character, the demo world on the synthetic folder with the town's timers
// off, so that nobody walks into the way and nothing warps the character
// unless the run asks for it, and the world entered.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/InProcessGame.h"
#include "tools/test-server/ServerWorld.h"
#include "tools/test-server/WorldStore.h"

namespace morvane::test {

struct QuietWorldLogin {
    std::string account;
    std::string password;
    std::string email;
};

// The account and its character in the world folder, and the server on it.
inline ::testing::AssertionResult StartQuietWorld(InProcessGame& game, const QuietWorldLogin& login,
                                                  const testserver::WorldCharacter& character) {
    testserver::WorldStore store(game.WorldFolder());
    store.AddCharacter(store.AddAccount(login.account, login.password, login.email), character);
    std::string error;
    if (!store.Save(error)) return ::testing::AssertionFailure() << "the world folder was not written: " << error;
    if (!game.StartWorldServer({"--game-files", game.SyntheticData(), "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        return ::testing::AssertionFailure() << "the server did not start\n" << game.ServerLog();
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult EnterQuietWorld(InProcessGame& game, const QuietWorldLogin& login,
                                                  const testserver::WorldCharacter& character) {
    if (::testing::AssertionResult started = StartQuietWorld(game, login, character); !started) return started;
    if (!game.EnterWorld(login.account, login.password))
        return ::testing::AssertionFailure() << "the world was not entered\n" << game.ServerLog();
    return ::testing::AssertionSuccess();
}

// The middle of a cell's ground on the screen while the view is centred on
// `centre`, the entry cell unless another is named.
inline std::pair<int, int> GroundPointOf(testserver::ServerWorld::Cell cell,
                                         testserver::ServerWorld::Cell centre = {testserver::ServerWorld::kEntryX,
                                                                                 testserver::ServerWorld::kEntryY}) {
    const int dx = cell.x - centre.x, dy = cell.y - centre.y;
    return {32 * (dx - dy) + 319, 16 * (dx + dy) + 158};
}

// A press on the body of whoever stands on the cell, as the screen shows it
// while the view is centred on the entry cell.
inline void ClickBodyOnCell(InProcessGame& game, testserver::ServerWorld::Cell cell) {
    const auto [x, ground] = GroundPointOf(cell);
    game.Hover(x, ground - 24);
    game.Click(x, ground - 24);
}

}  // namespace morvane::test
