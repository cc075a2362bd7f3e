#pragma once
// What the test server sends after which request. One rule a line:
//
//   on TRIGGER REPLY
//
// TRIGGER: "init" (the client's raw init request) or FAMILY/ACTION of a
// client frame. REPLY:
//   accept [progression]   the raw acceptance (with the capability token)
//   raw HEX                a raw reply body; it must begin FFFF
//   send FAMILY/ACTION [HEX]  a normal frame with that payload
//   echo FAMILY/ACTION     a normal frame carrying the request's own payload
//   ping FIRST SECOND      the connection ping 1/8 with a new sequence start
//   close                  end the connection
// Every rule whose trigger matches runs, in file order. "#" starts a comment.

#include <string>
#include <string_view>
#include <vector>

#include "net/PacketPair.h"

namespace testserver {

struct ScriptReply {
    enum Kind { Accept, Raw, Send, Echo, Ping, Close };
    Kind kind = Accept;
    bool progression = false;
    morvane::net::PacketPair pair;
    int first = 0;
    int second = 0;
    std::string bytes;
};

struct ScriptRule {
    bool onInit = false;
    morvane::net::PacketPair pair;
    ScriptReply reply;
};

class ServerScript {
public:
    // Accept the init, ping once the acceptance was answered, and answer the
    // client's own ping request (35/240) with its number (35/241).
    static ServerScript Default();
    // False and a message naming the line on a rule that does not read.
    bool Parse(std::string_view text, std::string& error);

    std::vector<const ScriptReply*> RepliesToInit() const;
    std::vector<const ScriptReply*> RepliesTo(morvane::net::PacketPair pair) const;

private:
    std::vector<ScriptRule> rules_;
};

}  // namespace testserver
