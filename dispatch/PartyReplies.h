#pragma once
// The party: requests to join or invitations, notices about them, members
// joining, leaving and their health, the member list, and shared experience.

#include "dispatch/PacketHandler.h"

class PartyReplies {
public:
    // Appends the members of a list of records separated by byte 255.
    static void ReadPartyMembers(const System::AnsiString& list);

    static void PartyRequest(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void PartyRequestNotice(PacketProcessor& processor, morvane::net::PacketPair pair,
                                   const System::AnsiString& payload);
    static void PartyMemberLeft(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void PartyMemberHealth(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void PartyList(PacketProcessor& processor, morvane::net::PacketPair pair, const System::AnsiString& payload);
    static void PartyMemberJoined(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void PartyEmptied(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void PartyListQuiet(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void PartyExperience(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
};
