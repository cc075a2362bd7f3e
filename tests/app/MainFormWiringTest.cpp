// What the create handler's wiring makes of the protocol client: its requests
// leave on the form's socket, and what it reports lands on the form's own
// objects. Each case builds only the members its path reaches.

#include <gtest/gtest.h>

#include "app/AnimationController.h"
#include "app/GameController.h"
#include "app/InterfaceController.h"
#include "data/StringContainer.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "net/PacketOperator.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/RequestHarness.h"

namespace {

using morvane::net::TransportEvent;
using morvane::test::HeadlessForm;
using morvane::test::RecordingTransport;
using morvane::test::RequestHarness;

// The form's socket connected, with the keys of an accepted connection.
void Connect(HeadlessForm& f) {
    // client is the socket component, Client the protocol object over it.
    f->client->SetActive(true);
    f->Client->sendMultiple = RequestHarness::kMultiple;
}

TEST(MainFormWiring, ARequestLeavesOnTheFormsSocket) {
    HeadlessForm f;
    f.With<Client>();
    Connect(f);
    MainForm->Client->Requests().SendUseItem(7);
    const morvane::test::Frame frame = RequestHarness::Read(f.Link().sent);
    EXPECT_EQ(frame.action, 10);
    EXPECT_EQ(frame.family, 14);
    EXPECT_EQ(frame.payload, morvane::test::N2(7));
}

TEST(MainFormWiring, ARefusedPickupShowsOnTheStatusLine) {
    HeadlessForm f;
    f.With<Client>().With<AnimationController>().With<StringContainer>();
    Connect(f);
    // The form lends the client no ground items, so every pickup is refused.
    MainForm->Client->Requests().SendPickupItem(2);
    EXPECT_EQ(f->AnimationController->panelOwner->statusKind, 4);
    EXPECT_TRUE(f.Link().sent.empty());
}

TEST(MainFormWiring, AConnectionLostInGameStopsTypingAndRedraws) {
    HeadlessForm f;
    f.With<Client>().With<AnimationController>().With<Edits>().With<StringContainer>();
    Connect(f);
    f->AnimationController->SetScreenMode(AnimationController::kGame);
    f->Client->accepted = 1;
    f->Edits->inputEnabled = 1;
    f.Link().polls.push_back({RecordingTransport::Event(TransportEvent::Closed)});
    f->client->DispatchPending();
    EXPECT_EQ(f->Client->disconnectCount, 1);
    EXPECT_EQ(f->Edits->inputEnabled, 0);
    EXPECT_EQ(f->viewportRedraw, 1);
    EXPECT_TRUE(f->AnimationController->game->messageBoxOpen);
}

}  // namespace
