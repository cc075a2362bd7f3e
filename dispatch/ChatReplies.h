#pragma once
// What players and the server say: the thirteen chat packets, into the chat
// panel's tabs, over the speakers' heads and onto the status line. What
// players say passes the word filter and the ignore list; what the staff and
// the server say does not.

#include "dispatch/PacketHandler.h"

class ChatReplies {
public:
    using Pair = morvane::net::PacketPair;
    using AnsiString = System::AnsiString;

    static void GuildChat(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void PrivateTabClosing(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void StaffNotice(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void PlayerSpeech(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void PartyChat(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void GlobalChat(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void ChatLockNotice(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void StaffChat(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void GlobalBacklog(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void PrivateMessage(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void AnnouncementChat(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void ServerNotice(PacketProcessor& processor, Pair pair, const AnsiString& payload);
    static void StaffBroadcast(PacketProcessor& processor, Pair pair, const AnsiString& payload);
};
