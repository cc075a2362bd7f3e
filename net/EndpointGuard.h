#pragma once
// Decides whether a host and port may be dialled at all, before the
// transport resolves or connects anything. The host checks are pure
// functions over the host text.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvane::net {

// 0: this machine only, 1: also a private LAN address, 2: any valid host.
// Both stricter policies refuse the game port 8078; any other value acts as 0.
using GuardPolicy = int;

enum EndpointVerdict : int {
    kEndpointAllowed = 0,
    kEndpointEmptyHost = 1,
    kEndpointBadHost = 2,
    kEndpointBadPort = 3,
    kEndpointGamePortRefused = 4,
    kEndpointNotLocal = 5,
    kEndpointOfficialHost = 6,
};

EndpointVerdict CheckEndpoint(std::string_view host, int port, GuardPolicy policy);
bool IsValidHost(std::string_view host);
bool IsLoopbackHost(std::string_view host);
bool IsPrivateLanHost(std::string_view host);
bool IsOfficialHost(std::string_view host);
const char* DescribeVerdict(int verdict);

// The four numbers of a dotted IPv4 text as the guard reads them (decimal,
// leading zeros allowed), or nothing when the text is not one.
std::optional<std::array<std::uint8_t, 4>> ParseIpv4(std::string_view text);
bool IsIpv6Text(std::string_view text);

}  // namespace morvane::net
