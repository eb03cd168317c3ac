#include "core/server/address.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseHostPort, AcceptsNamesAndDottedQuadsWithTheirPort)
{
    struct Case {
        std::string host;
        std::string port;
        std::string want_host;
        unsigned want_port;
    };
    const std::vector<Case> cases = {
        {" a.b ", " 80 ", "a.b", 80},
        {"a.b", "+1", "a.b", 1},
        {"a.b", "00080", "a.b", 80},
        {"My-Server.lan", "27015", "My-Server.lan", 27015},
        {"192.168.1.10", "65535", "192.168.1.10", 65535},
        {"0.0.0.0", "1", "0.0.0.0", 1},
        {"1e5", "1", "1e5", 1},
        {"x0x.lan", "1", "x0x.lan", 1},
        {"-a-.b", "1", "-a-.b", 1},
        {std::string(63, 'a'), "1", std::string(63, 'a'), 1},
        {"\u00a0host\u3000", "\t1\n", "host", 1}, // Unicode white space is trimmed too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + " " + c.port);
        auto parsed = server::parse_host_port(c.host, c.port);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->host, c.want_host);
        EXPECT_EQ(parsed->port, c.want_port);
    }
}

TEST(ParseHostPort, RefusesEverythingElseAsBadAddress)
{
    // 253 bytes of valid labels are accepted; one more byte is not.
    std::string label(63, 'a');
    std::string longest = label + "." + label + "." + label + "." + std::string(61, 'b');
    ASSERT_EQ(longest.size(), 253u);
    EXPECT_TRUE(server::parse_host_port(longest, "1").has_value());

    struct Case {
        std::string host;
        std::string port;
    };
    const std::vector<Case> cases = {
        {"a.b", "65536"}, {"a.b", "0"}, {"a.b", "1a"}, {"a.b", ""}, {"a.b", "+"}, {"a.b", "-1"},
        {"a.b", "99999999999999999999"}, {std::string(64, 'a'), "1"}, {longest + "c", "1"}, {"", "1"},
        {"[::1]", "1"}, {"::1", "1"}, {"host:1", "1"}, {"a..b", "1"}, {".a", "1"}, {"a.", "1"},
        {"a_b", "1"}, {"h\u00e9", "1"}, {"127.1", "1"}, {"1.2.3", "1"}, {"1.2.3.4.5", "1"},
        {"01.2.3.4", "1"}, {"999.1.1.1", "1"}, {"a.12", "1"}, {"0xab.lan", "1"}, {"0Xab.lan", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + " " + c.port);
        auto parsed = server::parse_host_port(c.host, c.port);
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error(), server::ServerFailure::BadAddress);
    }
}

TEST(IsPrivateHost, LocalRangesAndNamesAreTold)
{
    struct Case {
        const char* host;
        bool is_private;
    };
    const Case cases[] = {
        {"localhost", true},   {"LOCALHOST", true},     {"localhost.", true},   {"myserver", true},
        {"", true},            {"a.b", false},          {"game.example.com", false},
        {"100.63.1.1", false}, {"100.64.1.1", true},    {"100.127.0.1", true},  {"100.128.0.1", false},
        {"172.15.0.1", false}, {"172.31.255.1", true},  {"172.32.0.1", false},  {"10.0.0.1.", true},
        {"127.0.0.1", true},   {"169.254.3.4", true},   {"192.168.0.1", true},  {"192.169.0.1", false},
        {"0.0.0.0", false},    {"255.255.255.255", false}, {"8.8.8.8", false},
        {"a.local ", true},    {"box.LAN", true},       {"x.home.arpa", true},  {"home.arpa", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(server::is_private_host(c.host), c.is_private);
    }
}

} // namespace
