/*
 * Checks the rules that decide whether the client may connect to a host and port. CheckEndpoint
 * gives one verdict from host, port and a policy number, and the other tests cover the questions
 * behind it: whether a host is well formed, loopback, on a private network or under the forbidden
 * domain. The functions keep no state between calls, so the order of the rows does not matter.
 */
#include "net/EndpointGuard.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ProjectValues.h"

namespace {

using namespace morvane::net;

// One call of CheckEndpoint; where several rules would refuse the endpoint, verdict is the one
// that has to win.
struct EndpointCase {
    const char* name;
    const char* host;
    int port;
    int policy;
    EndpointVerdict verdict;
};

TEST(EndpointGuardTest, CheckEndpointTakesTheFirstMatchingRule) {
    // An empty host and the forbidden domain are reported before a bad port, as their rows use
    // port 0 as well. Policy 0 allows only loopback, policy 1 also private networks, and policy 2
    // public addresses too. Port 8078 is refused under 0 and 1 even on 127.0.0.1. An unknown
    // policy number falls back to 0, the strictest, so a bad setting cannot widen access.
    static const EndpointCase cases[] = {
        {"empty_host_before_port", "", 0, 2, kEndpointEmptyHost},
        {"valid_host_bad_port", "example.org", 0, 2, kEndpointBadPort},
        {"port_above_range", "example.org", 70000, 2, kEndpointBadPort},
        {"game_port_allowed_by_transport_policy", "127.0.0.1", 8078, 2, kEndpointAllowed},
        {"game_port_refused_policy_0", "127.0.0.1", 8078, 0, kEndpointGamePortRefused},
        {"game_port_refused_policy_1", "127.0.0.1", 8078, 1, kEndpointGamePortRefused},
        {"lan_192_policy_1", "192.168.1.5", 8080, 1, kEndpointAllowed},
        {"lan_10_policy_1", "10.0.0.1", 8080, 1, kEndpointAllowed},
        {"public_policy_1", "8.8.8.8", 8080, 1, kEndpointNotLocal},
        {"localhost_any_case_policy_0", "LOCALHOST", 8080, 0, kEndpointAllowed},
        {"bracketed_v6_loopback_policy_0", "[::1]", 8080, 0, kEndpointAllowed},
        {"lan_policy_0", "192.168.1.5", 8080, 0, kEndpointNotLocal},
        {"unknown_policy_acts_as_0", "192.168.1.5", 8080, 7, kEndpointNotLocal},
        {"public_policy_2", "8.8.8.8", 8080, 2, kEndpointAllowed},
        {"bad_host", "1.2.3.999", 8080, 2, kEndpointBadHost},
        {"forbidden_domain_before_port", morvane::values::kForbiddenServerDomain, 0, 2, kEndpointOfficialHost},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckEndpoint(c.host, c.port, c.policy), c.verdict) << c.name;
    }
}

struct HostCase {
    const char* host;
    bool valid;
};

TEST(EndpointGuardTest, IsValidHostReadsAddressesAndNames) {
    const std::string label63(63, 'a');
    const std::string label64(64, 'a');
    const std::string long254 = std::string(250, 'a').insert(100, ".") + "bcd";
    // A host whose last part is all digits has to be a full IPv4 address, so "1.2.3" and "123"
    // fail while "1.2.3.x" passes as a name. Parts have at most three digits and end at 255. In
    // IPv6, "::" may stand once for missing groups; without it there must be exactly eight.
    // Brackets are accepted only around IPv6.
    static const HostCase cases[] = {
        {"127.0.0.1", true},
        {"010.0.0.1", true},
        {"256.1.1.1", false},
        {"1.2.3", false},
        {"1.2.3.999", false},
        {"1.2.3.x", true},
        {"1.2.3.0001", false},
        {"1..2.3", false},
        {"::", true},
        {"::1", true},
        {"1::", true},
        {"2001:db8::1", true},
        {"::ffff:192.0.2.1", true},
        {"1:2:3:4:5:6:7:8", true},
        {"1:2:3:4:5:6:7", false},
        {"1:2:3:4:5:6:7:8:9", false},
        {"1::2::3", false},
        {"12345::1", false},
        {"1:::2", false},
        {"[::1]", true},
        {"[127.0.0.1]", false},
        {"[]", false},
        {"-a.com", false},
        {"a_b.com", false},
        {"a.com.", false},
        {"a-b.com", true},
        {"123", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidHost(c.host), c.valid) << c.host;
    }
    // A label may have 63 characters but not 64, which is the DNS limit.
    EXPECT_TRUE(IsValidHost(label63 + ".com"));
    EXPECT_FALSE(IsValidHost(label64 + ".com"));
    EXPECT_FALSE(IsValidHost(long254));
}

TEST(EndpointGuardTest, LoopbackAndLanRanges) {
    static const struct {
        const char* host;
        bool loopback;
        bool lan;
    } cases[] = {
        {"127.9.9.9", true, false},    {"localhost", true, false},    {"::1", true, false},
        {"[::1]", true, false},        {"10.255.0.1", false, true},   {"172.16.0.1", false, true},
        {"172.31.255.1", false, true}, {"172.32.0.1", false, false},  {"192.168.0.1", false, true},
        {"169.254.3.4", false, true},  {"192.169.0.1", false, false}, {"8.8.8.8", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
        EXPECT_EQ(IsPrivateLanHost(c.host), c.lan) << c.host;
    }
}

TEST(EndpointGuardTest, OfficialHostCoversTheDomainAndItsSubdomainsOnly) {
    const std::string domain = morvane::values::kForbiddenServerDomain;
    std::string upper = domain;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(IsOfficialHost(domain));
    EXPECT_TRUE(IsOfficialHost("play." + domain));
    EXPECT_TRUE(IsOfficialHost(upper));
    // A trailing dot names the same host in DNS, so it must not get past the check.
    EXPECT_TRUE(IsOfficialHost(domain + "."));
    // A match needs a dot before the domain; ending in the same letters is not enough.
    EXPECT_FALSE(IsOfficialHost("x" + domain));
    EXPECT_FALSE(IsOfficialHost(domain.substr(1)));
}

TEST(EndpointGuardTest, VerdictTexts) {
    EXPECT_STREQ(DescribeVerdict(0), "allowed");
    EXPECT_STREQ(DescribeVerdict(4), "this build never dials port 8078");
    EXPECT_STREQ(DescribeVerdict(6), "the official Morvane servers are never dialled");
    // Numbers outside the known verdicts, on either side, still have to give a text.
    EXPECT_STREQ(DescribeVerdict(7), "unknown verdict");
    EXPECT_STREQ(DescribeVerdict(-1), "unknown verdict");
}

TEST(EndpointGuardTest, Ipv4NumbersAreDecimal) {
    // Some address parsers read a leading zero as octal, which would make these 8 and 15 instead
    // of 10 and 17.
    const auto v = ParseIpv4("010.0.0.017");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)[0], 10);
    EXPECT_EQ((*v)[3], 17);
}

}  // namespace
