/*
 * Turns a line-based script into rules and hands out the replies that belong to the init request
 * or to a given pair. Parse cuts each line into a trigger and a reply, ParseReply fills the fields
 * its kind needs, and an accepted rule is appended to rules_. The two lookups walk rules_ in order
 * and return pointers into it, so those pointers hold only until the rules change or the script
 * goes away.
 */
#include "ServerScript.h"

#include <sstream>

#include "ServerWire.h"

namespace testserver {

namespace {

// Nine digits at most keep the value below 1,000,000,000, which an int holds. A failed read may
// leave part of the number behind: "12x" returns false with value at 12.
bool ReadInt(const std::string& word, int& value) {
    if (word.empty() || word.size() > 9) return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool ReadPair(const std::string& word, morvane::net::PacketPair& pair) {
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos) return false;
    return ReadInt(word.substr(0, slash), pair.family) && ReadInt(word.substr(slash + 1), pair.action) &&
           pair.family >= 1 && pair.action >= 1 && pair.OnWire();
}

bool ParseReply(std::istringstream& words, ScriptReply& reply) {
    std::string kind;
    words >> kind;
    std::string rest;
    std::getline(words, rest);
    std::istringstream args(rest);
    if (kind == "accept") {
        reply.kind = ScriptReply::Accept;
        std::string option;
        args >> option;
        if (option.empty()) return true;
        reply.progression = option == "progression";
        return reply.progression;
    }
    if (kind == "raw") {
        reply.kind = ScriptReply::Raw;
        return ServerWire::ParseHex(rest, reply.bytes) && reply.bytes.size() >= 2 &&
               reply.bytes.compare(0, 2, "\xFF\xFF") == 0;
    }
    if (kind == "send") {
        reply.kind = ScriptReply::Send;
        std::string pair;
        args >> pair;
        std::string hex;
        // With nothing after the pair, hex stays empty and ParseHex reads it as zero bytes, so a
        // send without payload is accepted.
        std::getline(args, hex);
        return ReadPair(pair, reply.pair) && ServerWire::ParseHex(hex, reply.bytes);
    }
    if (kind == "echo") {
        reply.kind = ScriptReply::Echo;
        std::string pair;
        args >> pair;
        return ReadPair(pair, reply.pair);
    }
    if (kind == "ping") {
        reply.kind = ScriptReply::Ping;
        std::string a, b;
        args >> a >> b;
        return ReadInt(a, reply.first) && ReadInt(b, reply.second);
    }
    if (kind == "close") {
        reply.kind = ScriptReply::Close;
        return true;
    }
    return false;
}

}  // namespace

ServerScript ServerScript::Default() {
    ServerScript script;
    std::string error;
    script.Parse("on init accept\non 1/2 ping 7 1\non 35/240 echo 35/241\n", error);
    return script;
}

// Rules are added to those already held. On a bad line the rules read before it stay, and error
// carries the line's number, counted from 1 with blank lines included.
bool ServerScript::Parse(std::string_view text, std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline removes only the line feed. A carriage return left at the end would cling to the
        // last word, and ReadInt or ParseHex would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string on, trigger;
        if (!(words >> on)) continue;
        ScriptRule rule;
        words >> trigger;
        bool ok = on == "on";
        if (ok && trigger == "init") {
            rule.onInit = true;
        } else {
            ok = ok && ReadPair(trigger, rule.pair);
        }
        if (!ok || !ParseReply(words, rule.reply)) {
            error = "script line " + std::to_string(number) + " does not read: " + line;
            return false;
        }
        rules_.push_back(std::move(rule));
    }
    return true;
}

std::vector<const ScriptReply*> ServerScript::RepliesToInit() const {
    std::vector<const ScriptReply*> out;
    for (const auto& rule : rules_) {
        if (rule.onInit) out.push_back(&rule.reply);
    }
    return out;
}

std::vector<const ScriptReply*> ServerScript::RepliesTo(morvane::net::PacketPair pair) const {
    std::vector<const ScriptReply*> out;
    for (const auto& rule : rules_) {
        if (!rule.onInit && rule.pair == pair) out.push_back(&rule.reply);
    }
    return out;
}

}  // namespace testserver
