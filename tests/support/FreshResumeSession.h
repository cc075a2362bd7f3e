#pragma once
// The session-resume state is process-wide; each test starts from, and
// leaves behind, the state of a fresh process.

#include <gtest/gtest.h>

#include "net/resume/Session.h"

namespace morvane::test {

// Puts the process-wide session-resume state back as a fresh process has it.
inline void ClearResumeSession() {
    net::resume::Session& s = net::resume::Session::Instance();
    s.compat.clear();
    s.token.clear();
    s.window = 30;
    s.lastCloseCode = 0;
    s.handedOver.reset();
    s.reconnecting = false;
    s.SetPerPassHook({});
}

class FreshResumeSession : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() { ClearResumeSession(); }
};

}  // namespace morvane::test
