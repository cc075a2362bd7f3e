/*
 * Checks when a keyboard device may be read and how its life is tied to the input object it was
 * created from. The order is input Create, device Create, Acquire, then GetDeviceState. Key events
 * go into one shared Keyboard, and an acquired device copies from it into the caller's state.
 */
#include "runtime/dx/TDx_InputDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/dx/DxResult.h"
#include "runtime/dx/TDIKeyboardState.h"
#include "runtime/dx/TDx_Input.h"
#include "runtime/legacy/Keyboard.h"

namespace {

using morvane::host::Event;
using morvane::host::EventType;
using morvane::legacy::Keyboard;
namespace dx = morvane::dx;

TEST(DirectInput, KeyboardStateOnlyWhileAcquired) {
    // The Keyboard outlives each test, so it is reset here and again at the end, leaving no key
    // held down for others.
    Keyboard::Instance().Reset();
    Event down;
    down.type = EventType::KeyDown;
    down.dik = 30;
    Keyboard::Instance().Apply(down);

    TDx_Input input(nullptr);
    TDx_InputDevice device(nullptr);
    TDIKeyboardState state(nullptr);
    // A filler that is neither 0 nor 0x80 shows whether a call wrote to the state: it survives the
    // failed read, and the successful one replaces it even for keys that are up.
    state.keys.fill(0x11);
    EXPECT_FALSE(device.Create(nullptr, &input)) << "input not created";
    EXPECT_EQ(device.LastResult, dx::kGenericFailure);
    ASSERT_TRUE(input.Create());
    ASSERT_TRUE(device.Create(nullptr, &input));
    EXPECT_FALSE(device.GetDeviceState(&state));
    EXPECT_EQ(device.LastResult, dx::kNotAcquired);
    EXPECT_EQ(state[30], 0x11) << "unchanged on failure";

    ASSERT_TRUE(device.Acquire());
    ASSERT_TRUE(device.GetDeviceState(&state));
    EXPECT_EQ(state[30], 0x80);
    EXPECT_EQ(state[0], 0);
    EXPECT_EQ(state[31], 0);
    EXPECT_FALSE(device.GetDeviceState(nullptr));

    device.Unacquire();
    EXPECT_FALSE(device.GetDeviceState(&state));
    Keyboard::Instance().Reset();
}

TEST(DirectInput, DeviceFollowsItsInputObject) {
    // Declared before the device because its handlers hold a reference to this log.
    std::vector<std::string> log;
    TDx_Input input(nullptr);
    TDx_InputDevice device(nullptr);
    device.OnCreate = [&](System::TObject*) { log.push_back("create"); };
    device.OnDestroy = [&](System::TObject*) { log.push_back("destroy"); };
    input.Create();
    device.Create(nullptr, &input);
    device.Acquire();
    device.Create(nullptr, &input);  // made again: not acquired
    EXPECT_FALSE(device.Acquired);
    input.Destroy();
    EXPECT_FALSE(device.Create(nullptr, &input));
    EXPECT_EQ(device.LastResult, dx::kGenericFailure);
    EXPECT_FALSE(device.Created);
    EXPECT_FALSE(device.Acquire());
    EXPECT_FALSE(device.Poll());
    // Creating again destroys the first device before making the second, and destroying the input
    // takes that one with it. The failed Create adds no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "destroy", "create", "destroy"}));
}

}  // namespace
