#pragma once
// The start most in-process end-to-end runs share: a fresh account with one
// character, the demo world on the synthetic folder with the town's timers
// off, so that nobody walks into the way and nothing warps the character
// unless the run asks for it, and the world entered.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/InProcessGame.h"
#include "tools/test-server/WorldStore.h"

namespace morvane::test {

struct QuietWorldLogin {
    std::string account;
    std::string password;
    std::string email;
};

inline ::testing::AssertionResult EnterQuietWorld(InProcessGame& game, const QuietWorldLogin& login,
                                                  const testserver::WorldCharacter& character) {
    testserver::WorldStore store(game.WorldFolder());
    store.AddCharacter(store.AddAccount(login.account, login.password, login.email), character);
    std::string error;
    if (!store.Save(error)) return ::testing::AssertionFailure() << "the world folder was not written: " << error;
    if (!game.StartWorldServer({"--game-files", game.SyntheticData(), "--warp-after-ms", "0", "--demo-step-ms", "0"}))
        return ::testing::AssertionFailure() << "the server did not start\n" << game.ServerLog();
    if (!game.EnterWorld(login.account, login.password))
        return ::testing::AssertionFailure() << "the world was not entered\n" << game.ServerLog();
    return ::testing::AssertionSuccess();
}

}  // namespace morvane::test
