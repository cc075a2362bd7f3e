#pragma once
// The captcha window's packets: opening it with its question, a new answer
// while it is open, and the reward once it is solved.

#include "dispatch/PacketHandler.h"

class CaptchaReplies {
public:
    static void CaptchaOpen(PacketProcessor& processor, morvane::net::PacketPair pair,
                            const System::AnsiString& payload);
    static void CaptchaNewAnswer(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
    static void CaptchaSolved(PacketProcessor& processor, morvane::net::PacketPair pair,
                              const System::AnsiString& payload);
};
