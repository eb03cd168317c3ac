// The pure rules of demo downloads: failure texts, Content-Range, the replay host address form, the public-address
// rule, finished download names.
#include "core/matches/download/address.h"
#include "core/matches/download/content_range.h"
#include "core/matches/download/download_error.h"
#include "core/matches/download/files.h"

#include <gtest/gtest.h>

namespace {

using namespace matches::download;
namespace ip = boost::asio::ip;

TEST(DownloadErrorTest, TextsCarryTheirData)
{
    struct Case {
        DownloadError error;
        std::string text;
    };
    // Stopped holds the bytes received and the total, if known: a missing total is written as
    // None, a known one as Some(4096). The variants with a text of their own put it after the code
    // and a colon.
    const Case cases[] = {
        {Gone{}, "download.gone"},
        {Throttled{"demo.busy"}, "download.throttled: demo.busy"},
        {Unavailable{"download.address_refused"}, "download.unavailable: download.address_refused"},
        {Stopped{1024, std::nullopt}, "download.http after 1024 of None"},
        {Stopped{1024, 4096}, "download.http after 1024 of Some(4096)"},
        {Slow{}, "download.slow"},
        {TooLarge{}, "download.too_large"},
        {Damaged{}, "download.damaged"},
        {Io{"disk full"}, "download.io: disk full"},
        {Cancelled{}, "download.cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_string(c.error), c.text);
        // The code must open the full text, so that both name the same failure; what follows it is
        // detail.
        EXPECT_TRUE(c.text.starts_with(code(c.error)));
    }
}

TEST(ContentRangeTest, ReadsFirstPositionAndLength)
{
    struct Case {
        std::string value;
        std::optional<ContentRange> expected;
    };
    // Only the first position and the length are read. "bytes 5-x/7" passes with 5 and 7 because
    // the last position is not checked, and a plus sign before a number is accepted. The unit must
    // be in lower case. 18446744073709551615 is the largest 64-bit value; one digit more gives
    // nothing instead of wrapping round. A "*" means an unknown length, which is not the same as
    // an empty one: that is refused.
    const Case cases[] = {
        {"bytes 0-99/200", ContentRange{0, 200}},
        {"bytes 100-199/*", ContentRange{100, std::nullopt}},
        {"bytes 5-x/7", ContentRange{5, 7}},
        {"bytes +5-9/+10", ContentRange{5, 10}},
        {"bytes 0-1/18446744073709551615", ContentRange{0, 18446744073709551615ULL}},
        {"bytes 0-1/184467440737095516150", std::nullopt},
        {"Bytes 0-99/200", std::nullopt},
        {"bytes -5/10", std::nullopt},
        {"bytes 0/10", std::nullopt},
        {"bytes 0-99/", std::nullopt},
        {"bytes 0-99/12a", std::nullopt},
        {"bytes 0-99", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parse_content_range(c.value), c.expected);
    }
}

TEST(ReplayAddressTest, OnlyTheReplayHostsOwnFormPasses)
{
    // Exactly 80 characters, the longest stem accepted here; the case with one more "a" is
    // refused.
    const std::string stem80(80, 'a');
    const std::string good = "http://replay183.valve.net/730/003598471203948712093_0817262518.dem.bz2";
    std::string long_host_path = "http://replay1.valve.net/730/" + stem80 + ".dem.bz2";
    struct Case {
        std::string text;
        bool accepted;
    };
    // Scheme and host may be in capitals, and port 80 may be written out since it is the default
    // of http. Another port, https, user information, or a "?" or "#" with nothing after it is
    // refused. So are a host that merely begins like a replay host, a folder other than 730, and a
    // stem with a dash, a percent escape or a step to the parent folder.
    const Case cases[] = {
        {good, true},
        {"HTTP://REPLAY183.VALVE.NET/730/003598471203948712093_0817262518.dem.bz2", true},
        {"http://replay183.valve.net:80/730/003598471203948712093_0817262518.dem.bz2", true},
        {"http://replay183.valve.net:8080/730/003598471203948712093_0817262518.dem.bz2", false},
        {"https://replay183.valve.net/730/003598471203948712093_0817262518.dem.bz2", false},
        {good + "?", false},
        {good + "#", false},
        {"http://user@replay183.valve.net/730/x.dem.bz2", false},
        {"http://replay12345.valve.net/730/x.dem.bz2", false},
        {"http://replay.valve.net/730/x.dem.bz2", false},
        {"http://replay1.valve.net.example.com/730/x.dem.bz2", false},
        {"http://127.0.0.1/730/x.dem.bz2", false},
        {long_host_path, true},
        {"http://replay1.valve.net/730/" + stem80 + "a.dem.bz2", false},
        {"http://replay1.valve.net/730/a-b.dem.bz2", false},
        {"http://replay1.valve.net/730/a%41.dem.bz2", false},
        {"http://replay1.valve.net/730/../730/a.dem.bz2", false},
        {"http://replay1.valve.net/731/a.dem.bz2", false},
        {"http://replay1.valve.net/730/a.dem", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto checked = address::check_demo_url(c.text);
        EXPECT_EQ(checked.has_value(), c.accepted);
    }
    auto checked = address::check_demo_url(good);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->host, "replay183.valve.net");
    // The stem is the file name without ".dem.bz2". Its part after the underscore later supplies
    // the number in the finished download's name.
    EXPECT_EQ(checked->stem, "003598471203948712093_0817262518");
}

TEST(PublicAddressTest, RefusesPrivateAndSpecialRanges)
{
    struct Case {
        std::string ip;
        // The trailing underscore is needed because "public" is a C++ keyword.
        bool public_;
    };
    const Case cases[] = {
        {"8.8.8.8", true},          {"0.1.2.3", false},        {"10.0.0.1", false},
        {"100.63.255.255", true},   {"100.64.0.0", false},     {"100.127.255.255", false},
        {"100.128.0.0", true},      {"127.0.0.1", false},      {"169.254.1.1", false},
        {"172.15.0.1", true},       {"172.16.0.1", false},     {"172.31.255.255", false},
        {"172.32.0.1", true},       {"192.0.0.1", true},       {"192.0.2.1", false},
        {"192.168.1.1", false},     {"198.17.0.1", true},      {"198.18.0.1", false},
        {"198.19.0.1", false},      {"198.20.0.1", true},      {"198.51.100.1", false},
        {"203.0.113.1", false},     {"203.0.114.1", true},     {"224.0.0.1", false},
        {"240.0.0.1", false},       {"255.255.255.255", false}, {"::", false},
        {"::1", false},             {"::ffff:10.0.0.1", false}, {"::ffff:8.8.8.8", true},
        {"fec0::1", true},          {"2001:db9::1", true},     {"fe80::1", false},
        {"fe81::1", false},         {"febf::1", false},        {"ff02::1", false},
        {"fd00::1", false},         {"fc00::1", false},        {"2001:db8::1", false},
        {"2606:4700::1111", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip);
        EXPECT_EQ(address::is_public(ip::make_address(c.ip)), c.public_);
    }
}

TEST(ReplayAddressTest, NameThatLeadsNowhereIsALookupFailure)
{
    // The ending .invalid is reserved and never registered, so the lookup has no address to find.
    auto resolved = address::resolve_replay_host("replay1.invalid");
    ASSERT_FALSE(resolved);
    EXPECT_TRUE(std::holds_alternative<address::LookupFailed>(resolved.error()));
    // A name of this computer resolves, but never to a public address.
    auto local = address::resolve_replay_host("localhost");
    // The lookup itself succeeds here, but loopback addresses fail the public-address rule, which
    // gives a different error from a name that is not found.
    ASSERT_FALSE(local);
    EXPECT_EQ(address::to_string(local.error()), "the replay host resolves to no public address");
}

TEST(StandInAddressTest, ReadsAddressAndPort)
{
    EXPECT_EQ(read_socket_address("127.0.0.1:8001"), (SocketAddress{ip::make_address("127.0.0.1"), 8001}));
    // An IPv6 address stands in brackets, which keep its own colons apart from the one before the
    // port; to_string writes them back.
    EXPECT_EQ(read_socket_address("[::1]:80"), (SocketAddress{ip::make_address("::1"), 80}));
    EXPECT_EQ(read_socket_address("[::1]:80")->to_string(), "[::1]:80");
    // Only a literal address is read, so a host name gives nothing, even one that would resolve.
    EXPECT_FALSE(read_socket_address("localhost:80"));
    EXPECT_FALSE(read_socket_address("127.0.0.1"));
    // The port is required and must lie between 1 and 65535: a missing port, 0 and 99999 are all
    // refused.
    EXPECT_FALSE(read_socket_address("127.0.0.1:0"));
    EXPECT_FALSE(read_socket_address("127.0.0.1:99999"));
}

TEST(FinishedNameTest, NumberComesFromTheStem)
{
    struct Case {
        std::string stem;
        std::string name;
    };
    // The number is the second part of the stem between underscores, and it counts only if it is
    // all digits. "1_22_333" gives 22; a part with a letter, an empty part or a missing one gives
    // 0. The match number comes from the first argument, not from the stem.
    const Case cases[] = {
        {"003598471203948712093_0817262518", "match730_42_0817262518.dem.bz2"},
        {"003598471203948712093_08172a2518", "match730_42_0.dem.bz2"},
        {"003598471203948712093", "match730_42_0.dem.bz2"},
        {"003598471203948712093__1", "match730_42_0.dem.bz2"},
        {"1_22_333", "match730_42_22.dem.bz2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(files::demo_file_name("42", c.stem), c.name);
        // Whatever name is built must also be recognised as a demo name, including those that fell
        // back to 0.
        EXPECT_TRUE(files::is_valve_demo_name(c.name));
    }
}

} // namespace
