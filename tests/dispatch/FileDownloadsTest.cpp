// The map file and the data-file parts the server sends: the requests that
// ask for them, the checks of each part in the menus, the swap of a whole
// set in game, and the end of a wait that stalls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/FileDownloads.h"
#include "interface/BossBar.h"
#include "interface/BossBars.h"
#include "interface/HotkeysController.h"
#include "interface/PlayerlistController.h"
#include "windows/BookController.h"
#include "windows/LockerController.h"
#include "windows/ShopController.h"
#include "windows/TradeController.h"
#include "runtime/ProjectValues.h"
#include "tests/dispatch/EntryForm.h"
#include "world/GfxController.h"

namespace {

using morvane::test::Accepted;
using morvane::test::EntryForm;
using morvane::test::FF;
using morvane::test::MapBytes;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::PubFileWriter;

// Drops the last byte, which leaves a file whose final record is one byte too short.
std::string Short(const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); }

// The part number goes out as one byte holding the number plus one, so part 1 starts with byte 2.
// The file bytes follow directly.
std::string Part(int number, const std::string& part) { return std::string(1, static_cast<char>(number + 1)) + part; }

// Lets the menus' request delay run out and sends what it sends.
void RunRequestDelay(EntryForm& f) {
    // Polling is what moves the countdown on, so the loop ends by itself once a delay is armed.
    // With none armed it would spin for ever, which the assertion prevents. A failed assertion
    // leaves this helper only, so callers still have to check what was sent.
    while (!f.Menu().IsRequestDelayDone()) {
        ASSERT_GT(f.Menu().requestDelay, 0) << "no request delay armed";
    }
    f.Connection().Requests().RequestGameData();
}

TEST(FileDownloads, EveryMarkedFileIsAskedForInTurnThenTheGameIsEntered) {
    EntryForm f;
    const PubFileWriter items = PubFileWriter::Items();
    const PubFileWriter classes = PubFileWriter::Classes();
    Accepted reply;
    reply.checksum1 = 5;
    reply.checksum2 = 6;
    // The reply describes the server's map by two checksums and a size. No map is on disk here, so
    // the map is marked as needed.
    reply.size = static_cast<int>(MapBytes(5, 6).size());
    // Each entry holds the two header values and the record count, in the order items, NPCs,
    // spells, classes. The two item records arrive in two parts. The class file has no records,
    // but its header still has to be fetched, so it costs one request.
    reply.files[0] = {3, 4, 2};
    reply.files[3] = {8, 9, 0};
    // The NPC and spell files on disk are the server's: no download.
    reply.files[1] = {1, 1, 0};
    reply.files[2] = {1, 1, 0};
    // These headers carry the same 1, 1 and 0 as the reply's entries for NPCs and spells, so
    // neither file shows up among the requests below.
    f.form.Folder().Write("pub/dtn001.mnf", PubFileWriter::Npcs().Part(1, 1, 0, {}));
    f.form.Folder().Write("pub/dsl001.msf", PubFileWriter::Skills().Part(1, 1, 0, {}));
    f.Send(5, 3, reply.Payload());
    ASSERT_TRUE(f.Menu().IsMapNeeded());
    ASSERT_TRUE(f.Menu().IsItemFileNeeded());
    ASSERT_TRUE(f.Menu().IsClassFileNeeded());
    f.Menu().StartRequestDelay();

    const std::string item1 = items.Record({"Sword"}, {{0, 7}});
    const std::string item2 = items.Record({"Shield"}, {{0, 8}});
    struct Step {
        const char* name;
        std::string expected;  // the request's payload after its pair
        int family;
        int action;
        std::string reply;
        int replyAction;
    };
    // A file request starts with its kind: 1 for the map, 2 for items, 5 for classes. The map's
    // request then ends with the map id 12, the others with the part number. Each reply clears its
    // file or raises the expected part, so the next request moves on until nothing is marked and
    // the enter request follows.
    const Step steps[] = {
        {"map", N1(1) + N2(7) + N2(12), 5, 5, MapBytes(5, 6), 240},
        {"items_part_1", N1(2) + N2(7) + N1(1), 5, 5, Part(1, items.Part(3, 4, 2, {item1})), 241},
        {"items_part_2", N1(2) + N2(7) + N1(2), 5, 5, Part(2, items.Part(3, 4, 2, {item2})), 241},
        {"classes_part_1", N1(5) + N2(7) + N1(1), 5, 5, Part(1, classes.Part(8, 9, 0, {})), 244},
        {"enter", N3(7) + N4(123456), 5, 15, "", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Earlier packets are thrown away so that the size check below counts this step's request
        // alone.
        f.form.Link().sent.clear();
        RunRequestDelay(f);
        const auto sent = f.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].family, s.family);
        EXPECT_EQ(sent[0].action, s.action);
        EXPECT_EQ(sent[0].payload, s.expected);
        // The reply is sent after the checks because it arms the delay that the next step runs
        // down. The enter step has no reply and ends the chain.
        if (s.replyAction != 0) f.Send(5, s.replyAction, s.reply);
    }
    EXPECT_EQ(f.File("maps/00012.mmf"), MapBytes(5, 6)) << "every byte, the zero byte too";
    EXPECT_FALSE(f.Exists("maps/00012.mmf.tmp"));
    // Each part is saved as a file of its own, numbered by the part: the second item part becomes
    // dat002, with its own header in front of its single record.
    EXPECT_EQ(f.File("pub/dat002.mif"), items.Part(3, 4, 2, {item2}));
    EXPECT_EQ(f.File("pub/dat001.mcf"), classes.Part(8, 9, 0, {}));
    // The enter request loaded the sets from the parts just saved.
    EXPECT_TRUE(f.form->ItemValues->IsLoaded());
    // The name of item 2 comes from the second file, which shows that records are numbered on
    // across the parts.
    EXPECT_EQ(f.form->ItemValues->GetName(2).str(), "Shield");
}

TEST(FileDownloads, AMapPayloadThatIsNoMapFileKeepsTheOldFile) {
    // Empty, wrong and too short payloads all have to be refused before the file on disk is
    // touched. The old map differs from all three, so any write would show.
    for (const std::string& payload : {std::string(), std::string("garbage"), std::string("MM")}) {
        SCOPED_TRACE(payload);
        EntryForm f;
        f.form.Folder().Write("maps/00012.mmf", MapBytes(1, 2));
        f.Map().targetMapId = 12;
        f.Menu().SetMapNeeded(1);
        f.Send(5, 240, payload);
        EXPECT_EQ(f.File("maps/00012.mmf"), MapBytes(1, 2));
        // The download goes on, and the next check asks for the map again.
        EXPECT_FALSE(f.Menu().IsMapNeeded());
        EXPECT_EQ(f.Menu().requestDelay, 1);
    }
}

// A server sending garbage at a high rate gets one line a second about it,
// as dropped packets do, whichever pair carried it.
TEST(FileDownloads, RefusedMapFilesShareTheOneLineASecondOfDroppedPackets) {
    EntryForm f;
    f.Map().targetMapId = 12;
    testing::internal::CaptureStderr();
    // Four bad packets arrive at the same moment by two different pairs. The first prints its line
    // and the other three are counted as silenced, which gives the 3 checked at the end.
    for (int i = 0; i < 3; ++i) f.Send(5, 240, "garbage");
    f.Send(19, 8, "also garbage");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Morvane: refused map file for map 12 (7 bytes)\n");
    // Reading the captured text also ends the capture, so the second half has to start a new one.
    testing::internal::CaptureStderr();
    // Once the full interval has passed, the next refusal prints again, this time with its own
    // size of 2 bytes.
    f.form.Host().Advance(morvane::values::kMalformedPacketLineMs);
    f.Send(5, 240, "MM");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Morvane: refused map file for map 12 (2 bytes)\n");
    EXPECT_EQ(f.Connection().dispatcher->MalformedSilenced(), 3);
}

TEST(FileDownloads, MenuPartsAreCheckedWholeBeforeTheyAreSaved) {
    const PubFileWriter items = PubFileWriter::Items();
    const PubFileWriter spells = PubFileWriter::Skills();
    const std::string sword = items.Record({"Sword"});
    // counter, remaining and reference are the download's state before the part arrives: the part
    // number it expects, the records still to come, and the header kept from the first part.
    struct Case {
        const char* name;
        int action;
        int counter;
        int remaining;
        std::string reference;
        std::string payload;
        bool saved;
    };
    // A first part must announce as many records as the login reply did, and a later part must
    // repeat the first one's header. In the matching second part one record remains and one
    // arrives, so the download is complete. In the spell row byte 3 stands for a first name of two
    // characters, and the length byte of the second name is 255. "ab" is a separate literal
    // because a hex escape would otherwise swallow those letters.
    const Case cases[] = {
        {"bare_header_of_an_empty_file", 241, 1, 0, "", Part(1, items.Part(1, 1, 0, {})), true},
        {"wrong_part_number", 241, 1, 1, "", Part(2, items.Part(1, 1, 1, {sword})), false},
        {"last_record_one_byte_short", 241, 1, 1, "", Part(1, Short(items.Part(1, 1, 1, {sword}))), false},
        {"spell_second_name_byte_255", 243, 1, 1, "",
         Part(1, spells.Part(1, 1, 1, {std::string("\x03\xFF") + "ab" + std::string(51, '\x01')})), false},
        {"header_count_other_than_announced", 241, 1, 2, "", Part(1, items.Part(1, 1, 1, {sword})), false},
        {"more_records_than_remain", 241, 2, 0, items.Header(1, 1, 1), Part(2, items.Part(1, 1, 1, {sword})), false},
        {"second_part_of_another_header", 241, 2, 1, items.Header(1, 1, 2), Part(2, items.Part(1, 2, 2, {sword})),
         false},
        {"second_part_matching", 241, 2, 1, items.Header(1, 1, 2), Part(2, items.Part(1, 1, 2, {sword})), true},
        {"counter_past_252", 241, 253, 1, "", Part(253, items.Part(1, 1, 1, {sword})), false},
        {"empty_payload", 241, 1, 1, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm f;
        // The two kinds share the download's shape but not its type.
        auto& items_ = f.form->ItemValues->download;
        auto& spells_ = f.form->SkillValues->download;
        bool& needed = c.action == 241 ? items_.needed : spells_.needed;
        int& expectedPart = c.action == 241 ? items_.expectedPart : spells_.expectedPart;
        int& remaining = c.action == 241 ? items_.remainingRecords : spells_.remainingRecords;
        System::AnsiString& reference = c.action == 241 ? items_.referenceHeader : spells_.referenceHeader;
        // The state is set by hand to put each case in the middle of a download without sending
        // the parts before it.
        needed = true;
        expectedPart = c.counter;
        remaining = c.remaining;
        reference = c.reference;
        f.Send(5, c.action, c.payload);
        const std::string file = std::string(c.action == 241 ? "pub/dat" : "pub/dsl") +
                                 (c.counter == 1 ? "001" : "002") + (c.action == 241 ? ".mif" : ".msf");
        EXPECT_EQ(f.Exists(file), c.saved);
        // expectedPart refers to the live download, so this reads the value after the packet. A
        // refused part leaves it alone, and the same part can be asked for again.
        EXPECT_EQ(expectedPart, c.saved ? c.counter + 1 : c.counter);
        EXPECT_EQ(f.Menu().requestDelay, c.saved ? 1 : 0) << "only a saved part arms the next request";
        if (c.saved) {
            EXPECT_FALSE(needed) << "no records remain";
            // The part number is skipped and the ten header bytes after it are kept for comparison
            // with the next part.
            EXPECT_EQ(reference.str(), c.payload.substr(1, 10));
        }
    }
}

TEST(FileDownloads, InGameNpcFileReplacesTheSetAndRenamesTheNpcs) {
    EntryForm f;
    f.Flow().SetScreenMode(AnimationController::kGame);
    const PubFileWriter npcs = PubFileWriter::Npcs();
    // The NPC uses record 2 of the set, so after the swap it must take the name and graphic of the
    // second record, Bat with 42, and not Rat with 41.
    f.form->Npcs->AddNpc(1, 2, 40, "Old", 5, 5, 0);
    // The old address is kept for comparison only. It must not be read through after the swap,
    // when the old set may be gone.
    const NpcValues* before = f.form->NpcValues;
    const std::string part1 = npcs.Part(6, 6, 2, {npcs.Record({"Rat"}, {{0, 41}})});
    const std::string part2 = npcs.Part(6, 6, 2, {npcs.Record({"Bat"}, {{0, 42}})});

    // Out of order: the receiver starts again.
    f.Send(5, 242, Part(2, part2));
    EXPECT_TRUE(f.form->Client->dispatcher->receivers[1].parts.empty());
    f.Send(5, 242, Part(1, part1));
    // One of two records has arrived. The old set stays in use until the new one is whole, so
    // nothing ever draws from half a file.
    EXPECT_EQ(f.form->NpcValues, before);
    f.Send(5, 242, Part(2, part2));
    ASSERT_NE(f.form->NpcValues, before);
    EXPECT_TRUE(f.form->NpcValues->IsLoaded());
    EXPECT_EQ(f.form->NpcValues->FilePrefix().str(), "./pub/dtn");
    EXPECT_TRUE(f.form->Client->dispatcher->receivers[1].parts.empty());
    const Npcs::Npc& npc = f.form->Npcs->list.front();
    EXPECT_EQ(npc.name.str(), "Bat");
    EXPECT_EQ(npc.graphic, 42);
    EXPECT_EQ(f.Panels().fullRedrawPending, 1);
    EXPECT_EQ(f.Panels().fullRedrawPasses, 3);
    EXPECT_FALSE(f.Exists("pub/dtn001.mnf")) << "nothing is written in game";
}

// The head of a paperdoll or book reply: six texts, then the fixed fields
// with the class at 3 and the boots at 6.
std::string Sheet(unsigned playerId, unsigned classId, unsigned boots) {
    return std::string("anna") + FF + "b" + FF + "abc" + FF + "abcd" + FF + "e" + FF + "f" + FF + N2(playerId) +
           N1(classId) + N1(1) + N1(0) + N2(boots);
}

// A data file swapped in game reaches everything that shows its records:
// the open windows' pictures and class texts, the tooltips made from the
// old records, and the panels that draw names when they are next drawn.
TEST(FileDownloads, ASetSwappedInGameRefreshesWhatShowsIt) {
    EntryForm f;
    f.Flow().SetScreenMode(AnimationController::kGame);
    f.Connection().SetPlayerId(31);
    const PubFileWriter items = PubFileWriter::Items();
    const std::vector<System::AnsiString> before = {
        System::AnsiString(items.Part(1, 1, 1, {items.Record({"Boots"}, {{ItemValue::kGraphic, 5}})}))};
    f.form->ItemValues->Load(&before);
    // The own paperdoll wears item 1 and the book shows player 8. Both name class 1, whose text
    // stays empty until a class file arrives. Opening them before the swaps is what lets the test
    // see them refreshed in place.
    f.Send(30, 3, Sheet(31, 1, 1));
    f.Send(51, 3, Sheet(8, 1, 0));
    PaperdollController& doll = *f.Flow().paperdoll;
    BookController& book = *f.Flow().book;
    ASSERT_EQ(doll.open, 1);
    ASSERT_EQ(book.open, 1);
    ASSERT_EQ(doll.slotPictures[PaperdollController::kBoots], 4);
    ASSERT_EQ(doll.texts[4].str(), "") << "no class file yet";
    // The same text goes into all five tooltips, so which of them survive a swap shows which kind
    // of record each depends on. It has to run again before the spell swap, because the item swap
    // hides four of them.
    const auto showTooltips = [&f] {
        for (Tooltip* tip : {&f.Flow().hotkeys->slotTooltip, &f.Flow().shop->tooltip, &f.Flow().locker->tooltip,
                             &f.Flow().trade->tooltip, &f.Panels().spells->tooltip})
            tip->ShowText("old record");
    };

    showTooltips();
    // One part with a count of 1 is a complete set, so the swap happens within this Send. Graphic
    // 5 becomes 9 and the picture moves from 4 to 8.
    f.Send(5, 241, Part(1, items.Part(2, 2, 1, {items.Record({"Boots"}, {{ItemValue::kGraphic, 9}})})));
    EXPECT_EQ(doll.slotPictures[PaperdollController::kBoots], 8) << "the picture of the new record";
    EXPECT_FALSE(f.Flow().hotkeys->slotTooltip.IsVisible());
    EXPECT_FALSE(f.Flow().shop->tooltip.IsVisible());
    EXPECT_FALSE(f.Flow().locker->tooltip.IsVisible());
    EXPECT_FALSE(f.Flow().trade->tooltip.IsVisible());
    EXPECT_TRUE(f.Panels().spells->tooltip.IsVisible()) << "spells are not items";

    showTooltips();
    f.Panels().spells->dirty = 0;
    const PubFileWriter spells = PubFileWriter::Skills();
    f.Send(5, 243, Part(1, spells.Part(2, 2, 1, {spells.Record({"Heal", "Mend"})})));
    EXPECT_EQ(f.Panels().spells->dirty, 1);
    EXPECT_FALSE(f.Panels().spells->tooltip.IsVisible());
    // Hotkey slots can hold items or spells, so this tooltip goes with either swap, while the
    // shop's survives a spell swap.
    EXPECT_FALSE(f.Flow().hotkeys->slotTooltip.IsVisible());
    EXPECT_TRUE(f.Flow().shop->tooltip.IsVisible()) << "the shop shows items";

    // The flags are cleared first, so a 1 afterwards can only come from the class swap.
    f.Status().dirty = 0;
    f.Panels().playerlist->listDirty = 0;
    const PubFileWriter classes = PubFileWriter::Classes();
    f.Send(5, 244, Part(1, classes.Part(2, 2, 1, {classes.Record({"knight"})})));
    EXPECT_EQ(doll.texts[4].str(), "Knight");
    EXPECT_EQ(book.className.str(), "Knight");
    EXPECT_EQ(f.Status().dirty, 1);
    EXPECT_EQ(f.Panels().playerlist->listDirty, 1);
}

TEST(FileDownloads, WarpMapFileIsSavedAndAnswered) {
    EntryForm f;
    // The state is that of a warp waiting for its map: target 9, request 4, input locked. The file
    // is saved under the target's number, and the answer returns the map id and the request id so
    // the server can match it to the warp.
    f.Flow().SetScreenMode(AnimationController::kGame);
    f.Map().targetMapId = 9;
    f.Map().warpRequestId = 4;
    f.Map().mapDownloading = 1;
    f.form->Edits->inputEnabled = 0;
    f.Send(19, 8, MapBytes(3, 3));
    EXPECT_EQ(f.File("maps/00009.mmf"), MapBytes(3, 3));
    const auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 19);
    EXPECT_EQ(sent[0].action, 2);
    EXPECT_EQ(sent[0].payload, N2(9) + N2(4));
    EXPECT_EQ(f.Map().mapDownloading, 0);
    EXPECT_EQ(f.form->Edits->inputEnabled, 1);
    EXPECT_EQ(f.Map().warpTimeoutAction, 2);
}

TEST(FileDownloads, MapChangedInPlaceSavesAndReloadsTheLoadedMap) {
    EntryForm f;
    f.Flow().SetScreenMode(AnimationController::kGame);
    f.Map().mapId = 12;
    // The two ids differ so that the file name shows which one was used: a map changed in place
    // belongs to mapId 12, not to the leftover target 30.
    f.Map().targetMapId = 30;  // a warp's target that was never entered
    f.Flow().bossBars->ShowHealth(1, 2, 50, 0);
    f.Send(19, 6, MapBytes(8, 8));
    EXPECT_EQ(f.Flow().bossBars->bars[0]->visible, 0) << "the bosses of the old map are gone";
    EXPECT_EQ(f.File("maps/00012.mmf"), MapBytes(8, 8));
    EXPECT_FALSE(f.Exists("maps/00030.mmf"));
    EXPECT_EQ(f.Map().GetMapId(), 12);
}

TEST(FileDownloads, AStalledDownloadEndsTheWait) {
    EntryForm f;
    f.form.With<GfxController>();
    f.Send(5, 3, Accepted{}.Payload());
    ASSERT_EQ(f.Menu().loadingBoxOpen, 1);
    auto& watch = f.form->Client->dispatcher->downloadWatch;
    // One millisecond short of the limit the wait must go on. The map reply then restarts it;
    // without that, the second advance would bring the total well past the limit and close the box
    // too early. One more millisecond reaches the limit exactly, and that is enough to end it.
    f.form.Host().Advance(morvane::values::kDownloadStallMs - 1);
    watch.Check();
    EXPECT_EQ(f.Menu().loadingBoxOpen, 1) << "still inside the wait";
    // A part or reply starts the wait again.
    f.Send(5, 240, MapBytes(1, 1));
    f.form.Host().Advance(morvane::values::kDownloadStallMs - 1);
    watch.Check();
    EXPECT_EQ(f.Menu().loadingBoxOpen, 1);
    f.form.Host().Advance(1);
    watch.Check();
    EXPECT_EQ(f.Menu().loadingBoxOpen, 0);
    EXPECT_EQ(f.Flow().GetSubState(), 5) << "back at the character selection";
    EXPECT_EQ(f.Menu().messageBoxOpen, 1);
    EXPECT_EQ(f.Menu().messageBoxTitle.str(), morvane::values::kDownloadStallTitle);
    EXPECT_EQ(f.Flow().loadingSteps, 0);

    // In game, a map that never comes ends its loading screen with a line.
    f.Flow().SetScreenMode(AnimationController::kGame);
    // The flag is set by hand, so no packet begins this wait. A check on each side of the advance
    // lets the watch see the wait and then its full length.
    f.Map().mapDownloading = 1;
    watch.Check();
    f.form.Host().Advance(morvane::values::kDownloadStallMs);
    watch.Check();
    EXPECT_EQ(f.Map().mapDownloading, 0);
    EXPECT_NE(f.Panels().statusText.str().find(morvane::values::kDownloadStallStatus), std::string::npos);
}

}  // namespace
