#pragma once
// The quest dialog an NPC opens, the player's quest list and history, the
// quest markers over NPCs, and lines an NPC says aloud.

#include "dispatch/PacketHandler.h"

class QuestReplies {
public:
    static void QuestListRefresh(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void QuestReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void NpcSaysLines(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void QuestDialog(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
};
