// The music packets: the jukebox window they open, fill and close, the gold
// a song costs, and the notes other players play.

#include <gtest/gtest.h>

#include <string>

#include "audio/SfxController.h"
#include "dispatch/MusicReplies.h"
#include "dispatch/PacketProcessor.h"
#include "interface/Edits.h"
#include "net/Client.h"
#include "tests/support/HeadlessForm.h"
#include "tests/support/MusicOn.h"
#include "tests/support/ShopForm.h"
#include "windows/JukeboxController.h"
#include "world/Players.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::ShopForm;

// Sends music packets (family 21) through the client's dispatcher and reads back the jukebox, the
// gold and the players. An opening reply readies the window, a payment closes it again, and the
// busy notice depends on the window being open. Song starts, notes and map music act without it.
// Tests that need an untouched state use a second form, because busy marks and attacks stay set on
// the first.
struct Replies : ShopForm {
    void Send(int family, int action, const std::string& payload) {
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    JukeboxController& Jukebox() { return *Flow().jukebox; }
};

// The two-byte jukebox id is followed by the requester's name. The window opens with the id alone,
// but counts as busy only when at least four bytes follow: "Ann" is ignored and "Anna" is shown.
TEST(MusicReplies, TheOpenReplyIsBusyOnlyWithARequesterOfFourOrMore) {
    struct Row {
        const char* name;
        std::string payload;
        bool wantOpen, wantBusy;
        int wantId;
        std::string wantText;
    };
    const Row rows[] = {
        {"an id alone", N2(7), true, false, 7, ""},
        {"three bytes after the id", N2(7) + "Ann", true, false, 7, ""},
        {"four bytes after the id", N2(7) + "Anna", true, true, 7, "Anna"},
        {"a single byte opens nothing", N1(7), false, false, -1, ""},
        {"nothing opens nothing", "", false, false, -1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Replies s;
        s.Send(21, 13, r.payload);
        EXPECT_EQ(s.Jukebox().open != 0, r.wantOpen);
        EXPECT_EQ(s.Jukebox().busy != 0, r.wantBusy);
        // A busy reply starts the timer at 800; otherwise it stays at 0, so the timer and the busy
        // mark always agree in these rows.
        EXPECT_EQ(s.Jukebox().busyTimer, r.wantBusy ? 800 : 0);
        // The id stays at -1 when the reply is too short to hold one, which tells a window never
        // opened from one with a real id.
        EXPECT_EQ(s.Jukebox().jukeboxId, r.wantId);
        EXPECT_EQ(s.Jukebox().playingText.str(), r.wantText);
        EXPECT_EQ(s.StatusHas(280), r.wantOpen);
    }
}

TEST(MusicReplies, ABoughtSongSetsTheGoldAndClosesTheWindow) {
    Replies s;
    s.Send(21, 13, N2(7));
    s.Send(21, 5, N4(475));
    EXPECT_EQ(s.Jukebox().open, 0);
    EXPECT_EQ(s.Panels().status->gold, 475);
    // Gold lives in the inventory as well as the status, and the payment must set both to the
    // remaining 475.
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(ShopForm::kGold), 475);

    // A cut payment changes nothing: its missing bytes would read as no gold.
    s.Send(21, 13, N2(7));
    // The window was opened again first, so a cut payment that wrongly closed it would be noticed.
    s.Send(21, 5, N2(3));
    EXPECT_EQ(s.Jukebox().open, 1);
    EXPECT_EQ(s.Panels().status->gold, 475);
}

TEST(MusicReplies, ASongStartMakesTheJukeboxBusyOpenOrNot) {
    Replies s;
    // The jukebox is marked busy even with its window shut, so that opening it later can find the
    // song running.
    s.Send(21, 10, N2(4));
    EXPECT_EQ(s.Jukebox().busy, 1);
    EXPECT_EQ(s.Jukebox().busyTimer, 800);
    EXPECT_EQ(s.Jukebox().open, 0);

    // A fresh form, since the first one is already busy and could not show that a one-byte payload
    // is ignored.
    Replies cut;
    cut.Send(21, 10, N1(4));
    EXPECT_EQ(cut.Jukebox().busy, 0);
}

TEST(MusicReplies, TheBusyAnswerShowsItsBoxOnlyOverTheOpenWindow) {
    Replies s;
    // With the window shut the answer does nothing: no box appears and typing stays enabled. Over
    // the open window it shows the box and turns input off.
    s.Send(21, 3, "");
    EXPECT_EQ(s.Game().messageBoxOpen, 0);
    EXPECT_EQ(s.form->Edits->inputEnabled, 1);

    s.Send(21, 13, N2(7));
    s.Send(21, 3, "");
    ASSERT_EQ(s.Game().messageBoxOpen, 1);
    EXPECT_EQ(s.Game().messageTitle.str(), "title 107");
    EXPECT_EQ(s.Game().messageText.str(), "body 107");
    EXPECT_EQ(s.form->Edits->inputEnabled, 0);
}

TEST(MusicReplies, APlayedNoteNamesItsInstrumentAndSwingsThePlayer) {
    struct Row {
        const char* name;
        std::string payload;
        int wantInstrument;
    };
    // The value is the fourth byte, after the two-byte player id and one more byte. 49 gives
    // instrument 1, 50 gives 2 and others give 0, unless a sixth byte is present, whose number is
    // used instead: 7 in the last row.
    const Row rows[] = {
        {"value 49 without a number", N2(5) + N1(2) + N1(49) + N1(3), 1},
        {"value 50 without a number", N2(5) + N1(2) + N1(50) + N1(3), 2},
        {"any other value", N2(5) + N1(2) + N1(51) + N1(3), 0},
        {"its own number wins", N2(5) + N1(2) + N1(49) + N1(3) + N1(7), 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(MusicReplies::NoteInstrument(System::AnsiString(r.payload)), r.wantInstrument);
    }
    Replies s;
    // The player must already be in the list under id 9, the id the note names, for the swing to
    // have someone to act on.
    s.form->Players->list.emplace_back(9, "bard", 12, 10, 0, 0, 0, 0);
    s.Send(21, 15, N2(9) + N1(2) + N1(50) + N1(3));
    EXPECT_TRUE(s.form->Players->IsAttacking(9));

    Replies cut;
    cut.form->Players->list.emplace_back(9, "bard", 12, 10, 0, 0, 0, 0);
    // Four bytes, one short of the five a note needs. The player is listed as before, so the
    // missing byte is the sole reason no swing starts.
    cut.Send(21, 15, N2(9) + N1(2) + N1(50));
    EXPECT_FALSE(cut.form->Players->IsAttacking(9)) << "a note cut short is dropped";
}

TEST(MusicReplies, MapMusicStopsTheSongThenQueuesItsNumber) {
    struct Row {
        const char* name;
        std::string payload;
        bool queued;
    };
    // Even a request for the song already playing stops it and queues it again. An empty payload
    // still stops the music but leaves nothing pending.
    const Row rows[] = {
        {"a number", N1(4), true},
        {"the song that plays", N1(3), true},
        {"no number: the music stays stopped", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        morvane::test::HeadlessForm form;
        ASSERT_TRUE(morvane::test::WithMusicOn(form, {3, 4}));
        form.With<Client>();
        SfxController& sfx = *form->SfxController;
        sfx.PlayMusic(3);
        // Something has to be playing first, or the check that the packet stops it would pass
        // without proving anything.
        ASSERT_TRUE(sfx.IsMusicPlaying());
        form->Client->dispatcher->DispatchPacket(8, 21, System::AnsiString(r.payload));
        EXPECT_FALSE(sfx.IsMusicPlaying());
        EXPECT_EQ(sfx.TakeMusicPending(), r.queued);
        if (r.queued) {
            // The queue holds the payload's raw byte less one. The cast keeps a byte above 127
            // from turning negative before the subtraction.
            EXPECT_EQ(sfx.GetQueuedMusic(), static_cast<unsigned char>(r.payload[0]) - 1);
        }
    }
}

}  // namespace
