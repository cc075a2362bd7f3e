// Entering the world: the character accepted with its welcome payload, the
// entry into the game with news, inventory, spells and nearby entities, and
// the entry refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/InterfaceGraphics.h"
#include "interface/NewslistController.h"
#include "tests/dispatch/EntryForm.h"
#include "tests/support/MapFileWriter.h"
#include "world/GfxController.h"
#include "windows/LockerController.h"
#include "windows/SocialController.h"

namespace {

using morvane::test::Accepted;
using morvane::test::EntryForm;
using morvane::test::FF;
using morvane::test::MapBytes;
using morvane::test::MapFileWriter;
using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N4;
using morvane::test::Welcome;
using morvane::test::WelcomeBlock;

// One row of the welcome test: fill writes fields into the block by offset and width before it is
// sent, and check looks at the form afterwards.
struct WelcomeCase {
    const char* name;
    std::function<void(WelcomeBlock&)> fill;
    std::function<void(EntryForm&)> check;
};

TEST(WorldEntry, WelcomePayloadFieldsReachTheCharacter) {
    // Karma travels shifted up by 1000, so 1000 means 0 and 900 means -100. A block cut to 20
    // bytes ends before offset 29; the missing field reads as 0 and becomes -1000.
    const WelcomeCase cases[] = {
        {"stamina_sets_both_current_and_maximum", [](WelcomeBlock& b) { b.Set(23, 2, 37); },
         [](EntryForm& f) {
             EXPECT_EQ(f.Status().stamina, 37);
             EXPECT_EQ(f.Status().maxStamina, 37);
         }},
        {"karma_1000_is_0", [](WelcomeBlock& b) { b.Set(29, 2, 1000); },
         [](EntryForm& f) { EXPECT_EQ(f.Status().karma, 0); }},
        {"karma_900_is_minus_100", [](WelcomeBlock& b) { b.Set(29, 2, 900); },
         [](EntryForm& f) { EXPECT_EQ(f.Status().karma, -100); }},
        {"block_cut_before_karma_gives_minus_1000", [](WelcomeBlock& b) { b.bytes.resize(20); },
         [](EntryForm& f) { EXPECT_EQ(f.Status().karma, -1000); }},
        {"admin_3_takes_the_third_delay",
         [](WelcomeBlock& b) { b.Set(5, 1, 3).Set(90, 2, 10).Set(92, 2, 20).Set(94, 2, 30).Set(96, 2, 40); },
         [](EntryForm& f) {
             // The four delays lie at offsets 90, 92, 94 and 96. Level 3 picks the third, 30,
             // which is stored times 15 as 450.
             EXPECT_EQ(f.Flow().commandDelay, 30 * 15);
             EXPECT_EQ(f.Connection().adminLevel, 3);
         }},
        {"admin_5_keeps_the_delay",
         [](WelcomeBlock& b) { b.Set(5, 1, 5).Set(90, 2, 10).Set(92, 2, 20).Set(94, 2, 30).Set(96, 2, 40); },
         [](EntryForm& f) { EXPECT_EQ(f.Flow().commandDelay, 99); }},
        {"wisdom_comes_before_intelligence",
         [](WelcomeBlock& b) { b.Set(41, 2, 11).Set(43, 2, 13).Set(45, 2, 12).Set(47, 2, 14).Set(51, 2, 16); },
         [](EntryForm& f) {
             // The payload and the array order two stats differently: offset 43 (13) goes to index
             // 2 and offset 45 (12) to index 1. The row leaves out offset 49, so index 4 is not
             // checked.
             const int* s = f.Status().stats;
             EXPECT_EQ(s[0], 11);
             EXPECT_EQ(s[1], 12) << "Intelligence";
             EXPECT_EQ(s[2], 13) << "Wisdom";
             EXPECT_EQ(s[3], 14);
             EXPECT_EQ(s[5], 16);
         }},
        {"equipment_fills_fifteen_slots_and_empties_the_badge",
         [](WelcomeBlock& b) { b.Set(53, 2, 501).Set(65, 2, 502).Set(69, 2, 503).Set(81, 2, 504); },
         [](EntryForm& f) {
             // Fifteen two-byte slots run from offset 53 to 82, just before the guild rank at 83.
             // The four values sit at the first, seventh, ninth and fifteenth slot, so a slip by
             // one slot is noticed. The badge has no place in the payload and must be 0.
             const PaperdollController& p = *f.Flow().paperdoll;
             EXPECT_EQ(p.ownEquipment[PaperdollController::kBoots], 501);
             EXPECT_EQ(p.ownEquipment[PaperdollController::kHead], 502);
             EXPECT_EQ(p.ownEquipment[PaperdollController::kWeapon], 503);
             EXPECT_EQ(p.ownEquipment[PaperdollController::kBracer2], 504);
             EXPECT_EQ(p.ownEquipment[PaperdollController::kBadge], 0);
             EXPECT_EQ(p.badgeWorn, 0);
         }},
        {"guild_tag_is_three_raw_bytes", [](WelcomeBlock& b) { b.Raw(2, "AB\x01").Set(83, 1, 9).Set(84, 2, 77); },
         [](EntryForm& f) {
             // The tag occupies offsets 2 to 4 and is copied as it stands. The byte 01 shows this,
             // because read as a number it would mean 0.
             EXPECT_EQ(f.Status().guildTag.str(), std::string("AB\x01"));
             EXPECT_EQ(f.Status().guildRankNumber, 9);
             EXPECT_EQ(f.Flow().game->restrictedMapId, 77);
         }},
        {"notice_byte_1_arms_nothing", [](WelcomeBlock& b) { b.Set(98, 1, 1); },
         [](EntryForm& f) { EXPECT_EQ(f.Panels().welcomeNotice, 0); }},
        {"notice_byte_3_arms_the_box", [](WelcomeBlock& b) { b.Set(98, 1, 3); },
         [](EntryForm& f) { EXPECT_EQ(f.Panels().welcomeNotice, 1); }},
    };
    for (const WelcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm f;
        // A marker value, since level 5 must leave the delay alone; a reset to 0 would be told
        // apart from 99.
        f.Flow().commandDelay = 99;
        WelcomeBlock block;
        // The block has to be filled before Welcome packs its bytes into the reply; changes made
        // later would not be sent.
        c.fill(block);
        Accepted reply;
        reply.welcome = Welcome("Aria", block.bytes);
        f.Send(5, 3, reply.Payload());
        c.check(f);
    }
}

TEST(WorldEntry, AcceptedCharacterStoresTheSessionAndOpensTheLoadingBox) {
    EntryForm f;
    // Leftovers of the menus: an open box, an open form window and a lit button. All of them must
    // be gone when the loading box takes over.
    f.Menu().messageBoxOpen = 1;
    f.Menu().formWindowOpen = 1;
    f.Menu().selectButtonHover[3] = 1;
    // A part of an earlier file transfer. Were it kept, the next download would be joined to old
    // data.
    f.form->Client->dispatcher->receivers[1].parts.push_back("MNF");
    f.form.Folder().MakeFolder("config");
    f.form.Folder().Write("config/friends.ini", "Brennoc\r\n");
    f.form.Folder().Write("config/ignore.ini", "Caradoc\r\n");
    Accepted reply;
    // The tab and the line break are inside and at the end of the name, so trimming the ends alone
    // would not pass. Offset 6 of the block holds the level.
    reply.welcome = Welcome(std::string("Ar\tia\n"), WelcomeBlock().Set(6, 1, 42).bytes);
    f.Send(5, 3, reply.Payload());
    // The session 7, entry id 123456 and map 12 are what Accepted holds when a test does not set
    // them; only the welcome text is changed here.
    EXPECT_EQ(f.Connection().sessionId, 7);
    EXPECT_EQ(f.Menu().entryId, 123456u);
    EXPECT_EQ(f.Map().targetMapId, 12);
    EXPECT_EQ(f.Map().mapId, 12);
    EXPECT_TRUE(f.form->Client->dispatcher->receivers[1].parts.empty());
    EXPECT_EQ(f.Status().level, 42);
    // A tab or line break in the name would split the registry file's lines.
    EXPECT_EQ(f.Status().name.str(), "Aria");
    EXPECT_EQ(f.Menu().messageBoxOpen, 0);
    EXPECT_EQ(f.Menu().formWindowOpen, 0);
    EXPECT_EQ(f.Menu().selectButtonHover[3], 0);
    EXPECT_EQ(f.Menu().loadingBoxOpen, 1);
    EXPECT_EQ(f.Menu().loadingFrame, 0);
    EXPECT_EQ(f.Flow().loadingSteps, 1);
    EXPECT_EQ(f.Panels().goldDropConfirm, 1);
    EXPECT_EQ(f.Flow().locker->stackLimit, 200);
    // The lists are read while the files are fetched, before the world is entered.
    ASSERT_EQ(f.Flow().social->friends.names.size(), 1u);
    EXPECT_EQ(f.Flow().social->friends.names[0].str(), "Brennoc");
    ASSERT_EQ(f.Flow().social->ignored.names.size(), 1u);
    EXPECT_EQ(f.Flow().social->ignored.names[0].str(), "Caradoc");
}

TEST(WorldEntry, MapMarkFollowsTheLocalFile) {
    struct Case {
        const char* name;
        bool fileThere;
        int checksum2;
        bool markedBefore;
        bool markedAfter;
    };
    // The mark is only ever raised by this reply: a matching file does not clear one set earlier,
    // as the second row shows.
    const Case cases[] = {
        {"matching_file_leaves_the_mark_unset", true, 6, false, false},
        {"matching_file_keeps_an_earlier_mark", true, 6, true, true},
        {"other_checksum_marks", true, 7, false, true},
        {"missing_file_marks", false, 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm f;
        // The file is made with checksums 5 and 6, and the reply announces its true size, so in
        // the third row the second checksum alone is what differs.
        const std::string map = MapBytes(5, 6);
        // The file name is the map id padded to five digits, 12 giving 00012.
        if (c.fileThere) f.form.Folder().Write("maps/00012.mmf", map);
        f.Menu().SetMapNeeded(c.markedBefore ? 1 : 0);
        Accepted reply;
        reply.checksum1 = 5;
        reply.checksum2 = c.checksum2;
        reply.size = static_cast<int>(map.size());
        f.Send(5, 3, reply.Payload());
        EXPECT_EQ(f.Menu().IsMapNeeded(), c.markedAfter);
        // The announced size is looked at only where this reply raised the mark, since an earlier
        // mark would have come with its own size.
        if (c.markedAfter && !c.markedBefore) {
            EXPECT_EQ(f.Map().expectedFileSize, static_cast<int>(map.size()));
        }
    }
}

// The three numbers of an entry reply that make the NPC file match or not.
TEST(WorldEntry, DataFileVersionCheckDecidesTheDownload) {
    const auto writer = morvane::test::PubFileWriter::Npcs();
    const std::string record = writer.Record({"Rat"}, {{0, 40}});
    // The part carries 3, 4 and one record, the same three numbers as a matching reply. The last
    // row announces 3, 5, 1 and so differs in one number alone.
    const std::string part1 = writer.Part(3, 4, 1, {record});
    struct Case {
        const char* name;
        bool loaded;
        bool onDisk;
        morvane::test::Version announced;
        bool needed;
    };
    const Case cases[] = {
        {"loaded_and_matching_keeps_its_records", true, true, {3, 4, 1}, false},
        {"complete_on_disk_waits_to_be_loaded", false, true, {3, 4, 1}, false},
        {"missing_part_downloads", false, false, {3, 4, 1}, true},
        {"other_version_downloads", true, true, {3, 5, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm f;
        // The part must be on disk before Load is called, as the records are read from there.
        if (c.onDisk) f.form.Folder().Write("pub/dtn001.mnf", part1);
        if (c.loaded) f.form->NpcValues->Load(nullptr);
        Accepted reply;
        // Entry 1 of the reply's files is the one that speaks for the NPC file.
        reply.files[1] = c.announced;
        f.Send(5, 3, reply.Payload());
        EXPECT_EQ(f.Menu().IsNpcFileNeeded(), c.needed);
        EXPECT_EQ(f.form->NpcValues->download.needed, c.needed);
        if (c.needed) {
            // The outdated part is deleted and the loaded records are dropped, so old and new
            // parts cannot mix. The download then expects part 1 and as many records as the reply
            // announced.
            EXPECT_FALSE(f.Exists("pub/dtn001.mnf")) << "a download starts from no parts";
            EXPECT_EQ(f.form->NpcValues->Count(), 0);
            EXPECT_EQ(f.form->NpcValues->download.expectedPart, 1);
            EXPECT_EQ(f.form->NpcValues->download.remainingRecords, c.announced.count);
        } else {
            // A complete file on disk is accepted without being read, so the count stays 0 until
            // something loads it.
            EXPECT_EQ(f.form->NpcValues->Count(), c.loaded ? 1 : 0);
        }
    }
}

// 5/3 code 2 with its texts.
std::string Entered(const std::string& login, const std::vector<std::string>& news, const std::string& inventory,
                    const std::string& spells, const std::string& nearby) {
    std::string p = N2(2) + FF + login;
    // All eight news fields are written, empty ones included, because the fields are told apart by
    // position: a missing one would make the inventory be read as news.
    for (int i = 0; i < 8; ++i) p += FF + (i < static_cast<int>(news.size()) ? news[static_cast<std::size_t>(i)] : "");
    p += FF + inventory + FF + spells;
    // Without nearby entities the separator is left out too, so the packet simply ends after the
    // spells.
    if (!nearby.empty()) p += FF + nearby;
    return p;
}

// Two bytes of id and four of amount; the inventory field puts two one-byte numbers before the
// first such record.
std::string Item(unsigned id, unsigned amount) { return N2(id) + N4(amount); }

// (item, amount) of the placed stacks, then of those waiting for room.
std::vector<std::pair<int, int>> Carried(const InventoryController& inventory) {
    std::vector<std::pair<int, int>> out;
    // Both lists are read, because a stack that finds no room is kept waiting and not lost; a test
    // on the placed ones alone would miss it.
    for (const auto* list : {&inventory.items, &inventory.waiting})
        for (const InventoryItem& s : *list) out.emplace_back(s.itemId, s.amount);
    return out;
}

TEST(WorldEntry, EnteringReadsInventorySpellsAndNews) {
    struct Case {
        const char* name;
        std::vector<std::string> news;
        std::string inventory;
        std::string spells;
        int subState;
        int gold;
        std::vector<std::pair<int, int>> queued;
        std::size_t spellCount;
    };
    // Sub state 11 is the chat and 18 the news. An empty first news item does not hide the second.
    // Amounts stop at 2147483647, so 3000000000 is held there. Leftover bytes, "ab" after an item
    // and "xyz" after a spell, make no further record.
    const Case cases[] = {
        {"no_news_opens_the_chat", {}, N1(3) + N1(9), "", 11, 0, {{1, 0}}, 0},
        {"news_opens_the_news",
         {"", "Fair today"},
         N1(3) + N1(9) + Item(5, 2),
         N2(4) + N2(1),
         18,
         0,
         {{5, 2}, {1, 0}},
         1},
        {"two_gold_records_take_the_second",
         {},
         N1(0) + N1(0) + Item(1, 50) + Item(1, 70),
         "",
         11,
         70,
         {{1, 50}, {1, 70}},
         0},
        {"an_amount_past_the_int_range_is_held_at_the_top",
         {},
         N1(0) + N1(0) + Item(1, 3000000000u),
         "",
         11,
         INT32_MAX,
         {{1, INT32_MAX}},
         0},
        {"short_records_are_ignored",
         {},
         N1(0) + N1(0) + Item(7, 1) + "ab",
         N2(4) + N2(1) + "xyz",
         11,
         0,
         {{7, 1}, {1, 0}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm f;
        f.Send(5, 3, Entered("", c.news, c.inventory, c.spells, ""));
        EXPECT_EQ(f.Flow().GetSubState(), c.subState);
        EXPECT_EQ(f.Status().gold, c.gold);
        // Item 1 is the gold. When the packet has none, a stack of 0 is added behind the others;
        // when it has two, both stacks stay in the list while the status takes the second, 70.
        EXPECT_EQ(Carried(*f.Panels().inventory), c.queued);
        EXPECT_EQ(f.Panels().spells->knownSpells.size(), c.spellCount);
    }
}

TEST(WorldEntry, EnteringStartsTheNewsScrollHintOnlyForNewsPastThePanel) {
    struct Case {
        const char* name;
        int items;  // one-line news items, a blank line between two
        int lines;
        bool hint;
    };
    // Items are one line each with a blank between, so n items make 2n - 1 lines: 4 give 7, which
    // fit, and 5 give 9, which scroll.
    const Case cases[] = {
        {"no news", 0, 0, false},
        {"four items fill the panel", 4, 7, false},
        {"five items scroll", 5, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm f;
        f.Send(5, 3, Entered("", std::vector<std::string>(static_cast<std::size_t>(c.items), "Fair"), N1(0) + N1(0), "",
                             ""));
        NewslistController& news = *f.Panels().newslist;
        ASSERT_EQ(news.GetLineCount(), c.lines);
        EXPECT_EQ(news.hintRunning != 0, c.hint);
        // This call also clears the flag, so it can be asked only once per form.
        EXPECT_TRUE(news.TestAndClearTextDirty()) << "the news panel's text is drawn afresh";
        EXPECT_EQ(f.Panels().panelInvalidated, 1);
    }
}

TEST(WorldEntry, EnteringWithNoNearbyEntitiesStillRunsEveryStep) {
    EntryForm f;
    // The state below is what the steps of entering must find and undo: a pending notice, an open
    // loading box and a running reply timeout. The packet carries no nearby entities, and none of
    // the steps may be skipped for that.
    f.Connection().SetPlayerId(31);
    f.form->Config->SetAcceptPrivateMessages(false);
    f.Panels().welcomeNotice = 1;
    f.Menu().loadingBoxOpen = 1;
    f.Flow().StartReplyTimeout();
    f.Map().mapId = 12;
    // The name becomes part of the registry key, which is expected in lower case and without the
    // tab and the line break.
    f.form->WinRegister->SetCharacterName("Ar\tia\n");
    f.Send(5, 3, Entered("Welcome back", {}, N1(0) + N1(0), "", ""));
    // A tab or line break in a key would split the registry file's lines.
    EXPECT_EQ(f.form->WinRegister->keyPath.str().find_first_of("\t\n"), std::string::npos);
    EXPECT_NE(f.form->WinRegister->keyPath.str().find("aria"), std::string::npos);
    EXPECT_EQ(f.Flow().GetScreenMode(), AnimationController::kGame);
    EXPECT_EQ(f.Menu().loadingBoxOpen, 0);
    EXPECT_EQ(f.Flow().loadingSteps, 0);
    EXPECT_EQ(f.Map().GetMapId(), 12);
    // The welcome box shows once, and the private messages setting reaches
    // the server.
    EXPECT_EQ(f.Flow().game->messageBoxOpen, 1);
    EXPECT_EQ(f.Panels().welcomeNotice, 0);
    const auto sent = f.Sent();
    // Exactly one frame goes out, 17/8 with "y", because private messages were switched off above;
    // the rest of the entry is local.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 17);
    EXPECT_EQ(sent[0].action, 8);
    EXPECT_EQ(sent[0].payload, "y");
    // No map name: no map line; the login message goes to the local tab.
    const auto& lines = f.Panels().chat->added;
    for (const auto& line : lines) EXPECT_NE(line.tab, ChatController::kSystemTab);
    // Guards the front() calls below, which must not be made on an empty list.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().tab, ChatController::kLocalTab);
    EXPECT_EQ(lines.front().text.str(), "Welcome back");
}

TEST(WorldEntry, EnteringAddsNearbyPlayersAndCentresTheView) {
    EntryForm f;
    f.Connection().SetPlayerId(31);
    // The fields written are 13 bytes: four two-byte numbers, two single bytes and three letters.
    // The view is centred on the third and fourth, 40 and 50.
    std::string record = N2(31) + N2(0) + N2(40) + N2(50) + N1(0) + N1(0) + "ABC";
    // Pads the record to 47 bytes with 01, the byte that stands for the number 0.
    record += std::string(47 - record.size(), '\x01');
    // The count 1 is followed by name and record; the last two FF close the player part and an
    // empty NPC part, and no items follow.
    f.Send(5, 3, Entered("", {}, N1(0) + N1(0), "", N1(1) + FF + "Aria" + FF + record + FF + FF));
    EXPECT_TRUE(f.form->Players->HasPlayer(31));
    EXPECT_EQ(f.Map().centerX, 40);
    EXPECT_EQ(f.Map().centerY, 50);
}

// Entering the world or arriving by a warp on a map that forbids the
// minimap leaves it off; on any other map it stays as the player set it.
TEST(WorldEntry, AMapThatForbidsTheMinimapSwitchesItOff) {
    struct Row {
        const char* name;
        bool byWarp;
        int allowed;
        int shown;
    };
    const Row rows[] = {
        {"entry, forbidden", false, 0, 0},
        {"entry, allowed", false, 1, 1},
        {"warp, forbidden", true, 0, 0},
        {"warp, allowed", true, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EntryForm f;
        f.form.With<GfxController>();
        // The interface graphics are made here and must exist before the overlay mode is set on
        // them.
        f.form->GfxController->CreateGameGraphics();
        // The minimap is on beforehand, as if the player had chosen it, so 1 afterwards means
        // "left alone" and 0 means the map switched it off.
        f.form->GfxController->interfaceGraphics->overlayMode = 1;
        MapFileWriter map;
        map.minimapAllowed = row.allowed;
        // Unlike the other warp tests, the map file is really there, because the permission is
        // read from it.
        f.form.Folder().Write("maps/00012.mmf", map.Bytes());
        if (row.byWarp) {
            f.Flow().SetScreenMode(AnimationController::kGame);
            // The warp starts from another map, so that kind 2 has a change to map 12 to carry
            // out. A count of 0 and one FF stand for an empty neighbourhood.
            f.Map().mapId = 3;
            f.Send(19, 5, N1(2) + N2(12) + N1(1) + N1(0) + FF);
        } else {
            f.Map().mapId = 12;
            f.Send(5, 3, Entered("", {}, N1(0) + N1(0), "", ""));
        }
        // If map 12 was not entered, the minimap check would say nothing about its permission.
        ASSERT_EQ(f.Map().GetMapId(), 12);
        EXPECT_EQ(f.form->GfxController->interfaceGraphics->overlayMode, row.shown);
    }
}

TEST(WorldEntry, RefusalsShowTheirBoxAndKeepTheMenus) {
    for (const int code : {3, 4}) {
        SCOPED_TRACE(code);
        EntryForm f;
        // The loading box and the reply timeout are running, as they are while the entry is
        // awaited; a refusal must end the loading, or the player would be stuck behind its box.
        f.Menu().loadingBoxOpen = 1;
        f.Flow().StartReplyTimeout();
        f.Send(5, 3, N2(static_cast<unsigned>(code)));
        // Code 3 shows dialog 19 and code 4 dialog 20. Both leave the screen in the menus, so
        // another character can be tried.
        const int dialog = code == 3 ? 19 : 20;
        EXPECT_EQ(f.Menu().messageBoxOpen, 1);
        EXPECT_EQ(f.Menu().messageBoxTitle.str(), f.Dialog(dialog, false));
        EXPECT_EQ(f.Menu().loadingBoxOpen, 0);
        EXPECT_EQ(f.Flow().loadingSteps, 0);
        EXPECT_EQ(f.Flow().GetScreenMode(), AnimationController::kMenus);
    }
    EntryForm f;
    // Code 5 has no dialog of its own and must not fall through to one of the refusals.
    f.Send(5, 3, N2(5));
    EXPECT_EQ(f.Menu().messageBoxOpen, 0) << "other codes do nothing";
}

}  // namespace
