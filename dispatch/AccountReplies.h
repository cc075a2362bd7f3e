/*
 * Declares twelve static handlers that share one signature: the packet processor, the packet pair
 * and the payload. The class holds no data and needs no object, so whatever a handler must
 * remember between two packets has to live elsewhere, in the screens or the connection. The
 * payload comes as a const reference, so a handler reads it without changing the caller's copy,
 * while the processor comes as a plain reference and may be changed.
 */
#pragma once
// The server's answers to the pre-game menus: the connection ping, account
// creation and the signup code, character creation and deletion, login and
// account recovery. Each drives the menu screens (boxes, edit boxes, screen
// changes) and the connection's session values.

#include "dispatch/PacketHandler.h"

// A new reply handler here should keep the same three parameters in the same order, because the
// shared shape is what lets one kind of function pointer refer to any of them. The twelve names
// are static members, so they are reached through the class name.
class AccountReplies {
public:
    static void ConnectionPing(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void SignupCodeReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                                const System::AnsiString& payload);
    static void AccountReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                             const System::AnsiString& payload);
    static void AccountFormSettings(PacketProcessor& processor, morvane::net::PacketPair pair,
                                    const System::AnsiString& payload);
    static void CharacterReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
    static void CharacterDeleteQuestion(PacketProcessor& processor, morvane::net::PacketPair pair,
                                        const System::AnsiString& payload);
    static void LoginFormSettings(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void LoginReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                           const System::AnsiString& payload);
    static void RecoveryAccountNameReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                                         const System::AnsiString& payload);
    static void RecoveryRequestReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                                     const System::AnsiString& payload);
    static void RecoveryCodeReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                                  const System::AnsiString& payload);
    static void NewPasswordReply(PacketProcessor& processor, morvane::net::PacketPair pair,
                                 const System::AnsiString& payload);
};
