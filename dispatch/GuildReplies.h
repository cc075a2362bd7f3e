#pragma once
// The guild: the guild master's window and its pages, the answers to the
// player's guild requests, invitations and join requests from other players,
// and the changes of the own guild membership.

#include <string_view>

#include "dispatch/PacketHandler.h"

class GuildReplies {
public:
    static void GuildInvitation(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void GuildRankChange(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void GuildReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void GuildAccepted(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void GuildCreated(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void GuildDescriptionPage(PacketProcessor& processor, morvane::net::PacketPair pair,
                                     const System::AnsiString& payload);
    static void GuildDepositDone(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void GuildBankPage(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
    static void GuildMasterOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void GuildMemberList(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void GuildInformationPage(PacketProcessor& processor, morvane::net::PacketPair pair,
                                     const System::AnsiString& payload);
    static void GuildLeft(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void GuildRankNamesForm(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);

    // A number field of up to four bytes, decoded without wrapping: four
    // bytes reach past what an int holds.
    static long long WideNumber(std::string_view field);
    // The largest member list and information page member count read.
    static constexpr int kMostMembers = 100, kMostListedMembers = 20;
};
