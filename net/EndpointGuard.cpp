/*
 * Judges a host and port by their text alone and answers with a verdict, which DescribeVerdict
 * turns into words. CheckEndpoint runs its tests in a fixed order and the first that fails names
 * the verdict: empty, official, malformed, port, then locality as the policy asks. A host is well
 * formed when it reads as an IPv4 address, an IPv6 text or a host name. The functions keep no
 * state between calls.
 */
#include "net/EndpointGuard.h"

#include <cstddef>
#include <iterator>

#include "runtime/ProjectValues.h"

namespace morvane::net {

namespace {

// Refused under policies other than 2 even on this machine: localhost with 8078 gives
// kEndpointGamePortRefused.
constexpr int kGamePortOfStricterBuilds = 8078;

// Indexed by the EndpointVerdict value, so the order must follow the enum: entry 3 is
// kEndpointBadPort.
constexpr const char* kVerdictTexts[] = {
    "allowed",
    "empty host",
    "not a host name or address",
    "port out of range",
    "this build never dials port 8078",
    "this build only connects to this machine (and, in the play build, a private LAN address)",
    "the official Morvane servers are never dialled",
};

// Plain range tests keep the locale out and take char values below zero, which std::isdigit does
// not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsHexGroup(std::string_view group) {
    if (group.empty() || group.size() > 4) return false;
    for (char c : group) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

// Groups of a part of an IPv6 text without a double colon; -1 when invalid.
// A dotted IPv4 address may end the part and counts as two groups.
int CountGroups(std::string_view part) {
    // An empty part is what stands beside a leading or trailing double colon, and counts as no
    // groups.
    if (part.empty()) return 0;
    int groups = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = part.find(':', start);
        const std::string_view group =
            part.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (colon == std::string_view::npos) {
            if (IsHexGroup(group)) return groups + 1;
            if (ParseIpv4(group)) return groups + 2;
            return -1;
        }
        if (!IsHexGroup(group)) return -1;
        ++groups;
        start = colon + 1;
    }
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    std::string_view last;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label =
            host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty label means a leading, trailing or doubled dot. Testing it first also keeps
        // front() and back() off an empty view.
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
        }
        last = label;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    for (char c : last) {
        if (!IsDigit(c)) return true;
    }
    return false;
}

bool IsBracketed(std::string_view host) { return host.size() >= 2 && host.front() == '[' && host.back() == ']'; }

}  // namespace

std::optional<std::array<std::uint8_t, 4>> ParseIpv4(std::string_view text) {
    std::array<std::uint8_t, 4> numbers{};
    std::size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.') return std::nullopt;
            ++i;
        }
        int value = 0;
        int digits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            // Stopping at the fourth digit also keeps value at 999 or less, so it cannot overflow.
            if (++digits > 3) return std::nullopt;
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        if (digits == 0 || value > 255) return std::nullopt;
        numbers[static_cast<std::size_t>(part)] = static_cast<std::uint8_t>(value);
    }
    if (i != text.size()) return std::nullopt;
    return numbers;
}

bool IsIpv6Text(std::string_view text) {
    const std::size_t dbl = text.find("::");
    if (dbl == std::string_view::npos) return CountGroups(text) == 8;
    const std::string_view before = text.substr(0, dbl);
    const std::string_view after = text.substr(dbl + 2);
    // A second double colon, or a third colon in a row.
    if (after.find("::") != std::string_view::npos || (!after.empty() && after.front() == ':')) return false;
    const int groupsBefore = CountGroups(before);
    const int groupsAfter = CountGroups(after);
    // Must come before the sum, where a -1 would merely lower the total and let a bad half
    // through.
    if (groupsBefore < 0 || groupsAfter < 0) return false;
    // The groups before must be plain hex groups: an IPv4 tail belongs at the end.
    if (!before.empty() &&
        !IsHexGroup(before.substr(before.rfind(':') == std::string_view::npos ? 0 : before.rfind(':') + 1)))
        return false;
    // The double colon stands for at least one group, so at most seven may be written: fe80::1 has
    // 2, and :: alone has 0.
    return groupsBefore + groupsAfter < 8;
}

bool IsValidHost(std::string_view host) {
    if (IsBracketed(host)) return IsIpv6Text(host.substr(1, host.size() - 2));
    return ParseIpv4(host).has_value() || IsIpv6Text(host) || IsHostName(host);
}

bool IsLoopbackHost(std::string_view host) {
    if (IsBracketed(host)) host = host.substr(1, host.size() - 2);
    // IPv6 loopback is matched by spelling, so only the short form ::1 counts.
    if (host == "::1" || EqualsIgnoringCase(host, "localhost")) return true;
    const auto v4 = ParseIpv4(host);
    return v4 && (*v4)[0] == 127;
}

bool IsPrivateLanHost(std::string_view host) {
    // Host names and IPv6 texts are never private here, since nothing is resolved.
    const auto v4 = ParseIpv4(host);
    if (!v4) return false;
    const std::uint8_t a = (*v4)[0];
    const std::uint8_t b = (*v4)[1];
    // The ranges are 10.x, 172.16 to 172.31, 192.168 and the link-local 169.254.
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168) || (a == 169 && b == 254);
}

bool IsOfficialHost(std::string_view host) {
    const std::string_view domain = morvane::values::kForbiddenServerDomain;
    if (domain.empty()) return false;
    // A final dot marks a fully qualified name and names the same host, so it is dropped before
    // the comparison.
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    if (host.size() < domain.size()) return false;
    if (!EqualsIgnoringCase(host.substr(host.size() - domain.size()), domain)) return false;
    // A longer host must have a dot before the domain: with a domain a.test, x.a.test matches and
    // xa.test does not. The equal-size test comes first because the index would otherwise wrap
    // below zero.
    return host.size() == domain.size() || host[host.size() - domain.size() - 1] == '.';
}

EndpointVerdict CheckEndpoint(std::string_view host, int port, GuardPolicy policy) {
    if (host.empty()) return kEndpointEmptyHost;
    // Comes before the validity test, so an official name with a final dot is reported as official
    // and not as malformed. No policy lifts it.
    if (IsOfficialHost(host)) return kEndpointOfficialHost;
    if (!IsValidHost(host)) return kEndpointBadHost;
    if (port < 1 || port > 65535) return kEndpointBadPort;
    if (port == kGamePortOfStricterBuilds) return policy == 2 ? kEndpointAllowed : kEndpointGamePortRefused;
    if (policy == 2) return kEndpointAllowed;
    if (policy == 1) return (IsLoopbackHost(host) || IsPrivateLanHost(host)) ? kEndpointAllowed : kEndpointNotLocal;
    // Policy 0 and values other than 1 and 2 end here, so an unknown policy gets the strictest
    // rule.
    return IsLoopbackHost(host) ? kEndpointAllowed : kEndpointNotLocal;
}

const char* DescribeVerdict(int verdict) {
    if (verdict < 0 || verdict >= static_cast<int>(std::size(kVerdictTexts))) return "unknown verdict";
    return kVerdictTexts[verdict];
}

}  // namespace morvane::net
