#pragma once
// The skill master's window and its answers to learning, forgetting and
// resetting skills, a skill's new level, and the answer to spending a stat
// point.

#include "dispatch/PacketHandler.h"

class SkillReplies {
public:
    static void SkillLevel(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void SkillMasterResult(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void SkillForgotten(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void StatPointSpent(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void SkillLearned(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void SkillMasterOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void SkillsReset(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
};
