#pragma once
// What the requests read or do besides their arguments, in the objects of the
// screens above the network layer: the menu controller's ids and download
// flags, the map number, the data sets' part counters, the gold-drop warning,
// the ground-item pickup, the quest markers and the guild window. The main
// form fills these in when it creates the client; a member left empty reads
// as 0, false or the empty text and does nothing.

#include <functional>

#include "runtime/system/AnsiString.h"

struct RequestContext {
    using Text = System::AnsiString;

    // Menu controller: the kept login name, the ids the dispatcher stored.
    std::function<void(const Text& name)> keepLoginName;
    std::function<int()> confirmedCharacterId;
    std::function<int()> selectReplyNumber;
    // Menu controller's download flags, asked in this order by RequestGameData.
    std::function<bool()> isMapNeeded;
    std::function<bool()> isItemFileNeeded;
    std::function<bool()> isNpcFileNeeded;
    std::function<bool()> isSkillFileNeeded;
    std::function<bool()> isClassFileNeeded;
    // The map controller's map number.
    std::function<int()> mapNumber;
    // The next part to fetch of a data set, by the download kind: 2 items,
    // 3 NPCs, 4 spells, 5 classes.
    std::function<int(int kind)> partCounter;
    // Reloads the item, spell, NPC and class sets from their files, in that order.
    std::function<void()> reloadDataSets;

    // Panel owner's gold-drop warning flag and the status panel's level.
    std::function<bool()> goldDropWarning;
    std::function<void()> clearGoldDropWarning;
    std::function<int()> characterLevel;
    // Sound controller, dialog texts (title or body), the game message box
    // (type, action code) and the main form's viewport-redraw flag.
    std::function<void(int sound)> playSound;
    std::function<Text(int dialog, bool body)> dialogText;
    std::function<void(int type, int action, const Text& title, const Text& text)> showGameMessage;
    std::function<void()> requestViewportRedraw;

    // Ground items and the inventory's reservation for a pickup.
    std::function<int(int index)> groundItemId;
    std::function<bool(int index, int itemId)> reserveGroundPickup;
    // Interface texts and the status line.
    std::function<Text(int number)> interfaceText;
    std::function<void(int kind, const Text& text)> showStatusMessage;

    // The client's quest markers are asked for again after a quest dialogue.
    std::function<void()> refreshQuestMarkers;
    // The guild window keeps the NPC it is opened for.
    std::function<void(int npc)> setGuildNpc;
};
