#include "base/url.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using base::HostKind;
using base::Url;
using Kind = base::UrlError::Kind;

struct Parses {
    std::string input;
    std::string href;
};

struct Refused {
    std::string input;
    Kind kind;
};

Url must_parse(const std::string& text)
{
    auto url = Url::parse(text);
    if (!url)
        throw std::runtime_error(text + ": " + url.error().to_string());
    return *url;
}

// Checks each serialisation and that reading it back gives the same URL.
void expect_parses(const std::vector<Parses>& cases, const std::optional<Url>& base = std::nullopt)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        auto url = base ? Url::parse(c.input, *base) : Url::parse(c.input);
        if (!url) {
            ADD_FAILURE() << "refused: " << url.error().to_string();
            continue;
        }
        EXPECT_EQ(url->href(), c.href);
        auto again = Url::parse(url->href());
        ASSERT_TRUE(again) << again.error().to_string();
        EXPECT_TRUE(*again == *url) << again->href();
    }
}

void expect_refused(const std::vector<Refused>& cases, const std::optional<Url>& base = std::nullopt)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        auto url = base ? Url::parse(c.input, *base) : Url::parse(c.input);
        if (url) {
            ADD_FAILURE() << "parsed as " << url->href();
            continue;
        }
        EXPECT_EQ(url.error().to_string(), base::UrlError{c.kind}.to_string());
    }
}

TEST(Url, SpecialSchemesNormaliseSchemeHostPortAndSlashes)
{
    expect_parses({
        {"http://example.com/", "http://example.com/"},
        {"HTTP://EXAMPLE.COM/Path?Q#F", "http://example.com/Path?Q#F"},
        {"http://example.com", "http://example.com/"},
        {"http://example.com:80/", "http://example.com/"},
        {"http://example.com:0080/x", "http://example.com/x"},
        {"https://example.com:443", "https://example.com/"},
        {"https://example.com:80/", "https://example.com:80/"},
        {"ws://h:80/", "ws://h/"},
        {"wss://h:443/", "wss://h/"},
        {"ftp://h:21/", "ftp://h/"},
        {"http://h:65535/", "http://h:65535/"},
        {"http://h:0/", "http://h:0/"},
        {"http://h:/", "http://h/"},
        {"http://localhost:8000", "http://localhost:8000/"},
        {"http://LocalHost./", "http://localhost./"},
        // Missing or extra slashes after the scheme, and backslashes, are read as the usual two slashes.
        {"http:example.com/x", "http://example.com/x"},
        {"http:/example.com/", "http://example.com/"},
        {"http:///example.com/", "http://example.com/"},
        {"http:\\\\example.com\\a\\b", "http://example.com/a/b"},
        {"http://example.com\\a\\..\\b", "http://example.com/b"},
        // Outer C0 controls and spaces are stripped; tabs and newlines vanish everywhere.
        {"  \t http://example.com/ \n", "http://example.com/"},
        {"\x01http://h/\x1F", "http://h/"},
        {"ht\ttp://exa\nmple.com/p\ra", "http://example.com/pa"},
    });
}

TEST(Url, PathsDropDotSegments)
{
    expect_parses({
        {"http://h/a/./b/../c", "http://h/a/c"},
        {"http://h/a/%2e/b/%2E%2e/c", "http://h/a/c"},
        {"http://h/a/.%2e", "http://h/"},
        {"http://h/a/b/..", "http://h/a/"},
        {"http://h/a/b/.", "http://h/a/b/"},
        {"http://h/../../x", "http://h/x"},
        {"http://h/a/.../b", "http://h/a/.../b"},
        {"http://h/a/%2f/b", "http://h/a/%2f/b"},
        {"http://h//a//", "http://h//a//"},
        // Non-special schemes drop dot segments too, but a backslash is just a character there.
        {"sc://h/a/../b/./c", "sc://h/b/c"},
        {"sc://h/a\\b", "sc://h/a\\b"},
    });
}

TEST(Url, EachPartHasItsOwnPercentEncodeSet)
{
    expect_parses({
        {"http://h/a b\"<>`{}^|\xC3\xA9", "http://h/a%20b%22%3C%3E%60%7B%7D%5E|%C3%A9"},
        {"http://h/?a b\"'<>`{}|^\xC3\xA9", "http://h/?a%20b%22%27%3C%3E`{}|^%C3%A9"},
        {"sc://h/?a b'", "sc://h/?a%20b'"},
        {"http://h/#a b\"'<>`{}#\xC3\xA9", "http://h/#a%20b%22'%3C%3E%60{}#%C3%A9"},
        {"http://a b:c;d@h/", "http://a%20b:c%3Bd@h/"},
        {"http://a:b:c@h/", "http://a:b%3Ac@h/"},
        {"http://a@b@h/", "http://a%40b@h/"},
        {"http://@h/", "http://h/"},
        {"http://:@h/", "http://h/"},
        {"http://u:@h/", "http://u@h/"},
        {"http://:p@h/", "http://:p@h/"},
        // Escapes already present are neither decoded nor escaped again.
        {"http://h/%41%zz?%41#%41", "http://h/%41%zz?%41#%41"},
        {"http://h/a\x01" "b\x7F", "http://h/a%01b%7F"},
        {"http://h/\xFF", "http://h/%FF"},
    });
    auto url = must_parse("https://user:pa%20ss@Example.COM:8443/a/b?x=1#frag");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.username(), "user");
    EXPECT_EQ(url.password(), "pa%20ss");
    EXPECT_EQ(url.host(), "example.com");
    EXPECT_EQ(url.host_kind(), HostKind::domain);
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), "/a/b");
    EXPECT_EQ(url.path_segments(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(url.query(), "x=1");
    EXPECT_EQ(url.fragment(), "frag");
}

TEST(Url, HostsOfSpecialSchemes)
{
    expect_parses({
        {"http://%41.com/", "http://a.com/"},
        {"http://192.168.0.1:8080/", "http://192.168.0.1:8080/"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"http://127.1/", "http://127.0.0.1/"},
        {"http://0300.0250.0.1/", "http://192.168.0.1/"},
        {"http://3232235521/", "http://192.168.0.1/"},
        {"http://4294967295/", "http://255.255.255.255/"},
        {"http://1.2.3.4./", "http://1.2.3.4/"},
        {"http://0x/", "http://0.0.0.0/"},
        {"http://foo.1x/", "http://foo.1x/"},
        {"http://[::1]/", "http://[::1]/"},
        {"http://[0:0:0:0:0:0:0:1]:8000/", "http://[::1]:8000/"},
        {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
        {"http://[1:0:0:2:0:0:3:4]/", "http://[1::2:0:0:3:4]/"},
        {"http://[1:2:3:4:5:6:7:0]/", "http://[1:2:3:4:5:6:7:0]/"},
        {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
        {"http://[ABCD::]/", "http://[abcd::]/"},
    });
    EXPECT_EQ(must_parse("http://127.0.0.1:8000/").host_kind(), HostKind::ipv4);
    EXPECT_EQ(must_parse("http://[::1]/").host_kind(), HostKind::ipv6);
    expect_refused({
        {"http://1.2.3.256/", Kind::invalid_ipv4},
        {"http://256.1/", Kind::invalid_ipv4},
        {"http://4294967296/", Kind::invalid_ipv4},
        {"http://1.2.3.4.5/", Kind::invalid_ipv4},
        {"http://09/", Kind::invalid_ipv4},
        {"http://foo.09/", Kind::invalid_ipv4},
        {"http://1..2/", Kind::invalid_ipv4},
        {"http://[::1/", Kind::invalid_ipv6},
        {"http://[::1]x/", Kind::invalid_ipv6},
        {"http://[1::2::3]/", Kind::invalid_ipv6},
        {"http://[1:2:3:4:5:6:7:8:9]/", Kind::invalid_ipv6},
        {"http://[1:2:3:4:5:6:7]/", Kind::invalid_ipv6},
        {"http://[::1.2.3]/", Kind::invalid_ipv6},
        {"http://[::01.2.3.4]/", Kind::invalid_ipv6},
        {"http://[g::]/", Kind::invalid_ipv6},
        {"http://a b/", Kind::invalid_domain_character},
        {"http://a<b/", Kind::invalid_domain_character},
        {"http://a^b/", Kind::invalid_domain_character},
        {"http://a%25b/", Kind::invalid_domain_character},
        {"http://a%00b/", Kind::invalid_domain_character},
        {"http://ex\xC3\xA4mple.com/", Kind::unsupported_idn},
        {"http://ex%C3%A4mple/", Kind::unsupported_idn},
        {"http://xn--nxasmq6b/", Kind::unsupported_idn},
        {"http://a.XN--b/", Kind::unsupported_idn},
    });
}

TEST(Url, MissingHostsAndBadPortsAreRefused)
{
    expect_refused({
        {"http://", Kind::empty_host},
        {"http://?x", Kind::empty_host},
        {"http://:80/", Kind::empty_host},
        {"http://u@/", Kind::empty_host},
        {"http://u:p@", Kind::empty_host},
        {"sc://u@/", Kind::empty_host},
        {"sc://:1/", Kind::empty_host},
        {"http://h:65536/", Kind::invalid_port},
        {"http://h:99999999999999999999/", Kind::invalid_port},
        {"http://h:8a/", Kind::invalid_port},
        {"http://h:-1/", Kind::invalid_port},
        {"http://h: 80/", Kind::invalid_port},
        {"sc://h:1:2/", Kind::invalid_port},
        {"", Kind::relative_without_base},
        {"example.com/x", Kind::relative_without_base},
        {"//h/x", Kind::relative_without_base},
        {"?q", Kind::relative_without_base},
        {"1http://h/", Kind::relative_without_base},
        {"http//h", Kind::relative_without_base},
    });
    EXPECT_EQ(Url::parse("http://h:65536/").error().to_string(), "invalid port number");
}

TEST(Url, NonSpecialSchemesKeepOpaqueHosts)
{
    expect_parses({
        {"sc://ExAmPlE/", "sc://ExAmPlE/"},
        {"sc://0x7f.1/", "sc://0x7f.1/"},
        {"sc://%41/", "sc://%41/"},
        {"sc://\xC3\xA9/", "sc://%C3%A9/"},
        {"sc://[::1]:5/", "sc://[::1]:5/"},
        {"sc://h:80/", "sc://h:80/"},
        {"sc://", "sc://"},
        {"sc:///x", "sc:///x"},
    });
    expect_refused({
        {"sc://a b/", Kind::invalid_domain_character},
        {"sc://a<b>/", Kind::invalid_domain_character},
        {"sc://a|b/", Kind::invalid_domain_character},
        {"sc://[::1/", Kind::invalid_ipv6},
    });
    EXPECT_EQ(must_parse("sc://Host/").host_kind(), HostKind::opaque);
    EXPECT_EQ(must_parse("sc:///x").host_kind(), HostKind::empty);
    EXPECT_EQ(must_parse("sc:x").host_kind(), std::nullopt);
}

TEST(Url, DeepLinks)
{
    auto sign_in = must_parse("tolvo://auth?code=x&state=y");
    EXPECT_EQ(sign_in.scheme(), "tolvo");
    EXPECT_TRUE(sign_in.has_host());
    EXPECT_EQ(sign_in.host(), "auth");
    EXPECT_EQ(sign_in.path(), "");
    EXPECT_TRUE(sign_in.path_segments().empty());
    EXPECT_EQ(sign_in.query(), "code=x&state=y");
    EXPECT_EQ(base::form_urldecode(*sign_in.query()), (base::FormPairs{{"code", "x"}, {"state", "y"}}));
    EXPECT_EQ(sign_in.href(), "tolvo://auth?code=x&state=y");

    auto shouted = must_parse("TOLVO://Auth/?code=a+b%2B");
    EXPECT_EQ(shouted.scheme(), "tolvo");
    EXPECT_EQ(shouted.host(), "Auth");
    EXPECT_EQ(shouted.path_segments(), (std::vector<std::string>{""}));
    EXPECT_EQ(base::form_urldecode(*shouted.query()), (base::FormPairs{{"code", "a b+"}}));

    auto team = must_parse("quarro://team/join/ABC#frag");
    EXPECT_EQ(team.host(), "team");
    EXPECT_EQ(team.path_segments(), (std::vector<std::string>{"join", "ABC"}));
    EXPECT_EQ(team.fragment(), "frag");

    auto connect = must_parse("steam://connect/1.2.3.4:27015/pass-word");
    EXPECT_EQ(connect.host(), "connect");
    EXPECT_EQ(connect.port(), std::nullopt);
    EXPECT_EQ(connect.path_segments(), (std::vector<std::string>{"1.2.3.4:27015", "pass-word"}));
    EXPECT_EQ(connect.href(), "steam://connect/1.2.3.4:27015/pass-word");

    auto no_slashes = must_parse("tolvo:auth?code=x");
    EXPECT_FALSE(no_slashes.has_host());
    EXPECT_TRUE(no_slashes.has_opaque_path());
    EXPECT_EQ(no_slashes.path(), "auth");
    EXPECT_TRUE(no_slashes.path_segments().empty());
    EXPECT_EQ(no_slashes.query(), "code=x");

    expect_parses({
        {"steam://install/730", "steam://install/730"},
        {"tolvo://creator/kick/callback?code=c&state=s&error=e", "tolvo://creator/kick/callback?code=c&state=s&error=e"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"javascript:alert(1)", "javascript:alert(1)"},
    });
}

TEST(Url, OpaqueAndHostlessPaths)
{
    expect_parses({
        {"sc:a b?c d#e f", "sc:a b?c%20d#e%20f"},
        // A space right before the query or fragment is escaped so that it survives their removal.
        {"sc:a ?q", "sc:a%20?q"},
        {"sc:a #f", "sc:a%20#f"},
        {"sc:\x01\xC3\xA9\x7F", "sc:%01%C3%A9%7F"},
        {"sc:", "sc:"},
        // Without a host, a path starting with "//" is written behind "/." so it cannot read back as a host.
        {"sc:/.//x", "sc:/.//x"},
        {"sc:/..//x", "sc:/.//x"},
        {"sc:/a/../b", "sc:/b"},
    });
    EXPECT_EQ(must_parse("sc:/.//x").path(), "//x");
}

TEST(Url, FileUrls)
{
    expect_parses({
        {"file:///C:/x", "file:///C:/x"},
        {"file:c:\\x\\y", "file:///c:/x/y"},
        {"file://localhost/etc/hosts", "file:///etc/hosts"},
        {"file://LOCALHOST/x", "file:///x"},
        {"file://server/share/x", "file://server/share/x"},
        {"FILE:/x", "file:///x"},
        {"file:///C:/../..", "file:///C:/"},
        {"file://C|/x", "file:///C:/x"},
        {"file:", "file:///"},
    });
    auto local = must_parse("file://localhost/tmp/a%20b");
    EXPECT_TRUE(local.has_host());
    EXPECT_EQ(local.host(), "");
    EXPECT_EQ(local.path(), "/tmp/a%20b");
}

TEST(Url, RelativeReferencesResolveAgainstAHierarchicalBase)
{
    expect_parses(
        {
            {"g:h", "g:h"},
            {"g", "http://a/b/c/g"},
            {"./g", "http://a/b/c/g"},
            {"g/", "http://a/b/c/g/"},
            {"/g", "http://a/g"},
            {"//g", "http://g/"},
            {"?y", "http://a/b/c/d;p?y"},
            {"g?y", "http://a/b/c/g?y"},
            {"#s", "http://a/b/c/d;p?q#s"},
            {"g#s", "http://a/b/c/g#s"},
            {";x", "http://a/b/c/;x"},
            {"", "http://a/b/c/d;p?q"},
            {".", "http://a/b/c/"},
            {"..", "http://a/b/"},
            {"../g", "http://a/b/g"},
            {"../..", "http://a/"},
            {"../../../g", "http://a/g"},
            {"/./g", "http://a/g"},
            {"g.", "http://a/b/c/g."},
            {"..g", "http://a/b/c/..g"},
            {"g;x=1/../y", "http://a/b/c/y"},
            {"%2e%2E/g", "http://a/b/g"},
            {"http:g", "http://a/b/c/g"},
            {"https:g", "https://g/"},
            {"\\\\x\\y", "http://x/y"},
            {"  ../g  ", "http://a/b/g"},
        },
        must_parse("http://a/b/c/d;p?q"));
    expect_parses(
        {
            {"c", "sc://h/a/c"},
            {"../c", "sc://h/c"},
            {"//other/x", "sc://other/x"},
            {"?z", "sc://h/a/b?z"},
            {"#f", "sc://h/a/b?q#f"},
            {"\\x", "sc://h/a/\\x"},
            {"/", "sc://h/"},
        },
        must_parse("sc://h/a/b?q"));
    expect_parses(
        {
            {"/x", "file:///C:/x"},
            {"x", "file:///C:/a/x"},
            {"..", "file:///C:/"},
            {"../../..", "file:///C:/"},
            {"/D:/x", "file:///D:/x"},
            {"D:/x", "d:/x"}, // a drive letter alone reads as a scheme
            {"//h/x", "file://h/x"},
            {"?q", "file:///C:/a/b?q"},
        },
        must_parse("file:///C:/a/b"));
}

TEST(Url, OnlyAFragmentResolvesAgainstAnOpaqueBase)
{
    auto base = must_parse("sc:opaque?q");
    expect_parses({{"#f", "sc:opaque?q#f"}}, base);
    expect_refused({{"x", Kind::relative_with_opaque_base}, {"?x", Kind::relative_with_opaque_base}}, base);
}

TEST(Url, JoinAddsApiPathsUnderTheBase)
{
    auto local = must_parse("http://127.0.0.1:8000/");
    EXPECT_EQ(local.join("v1/me")->href(), "http://127.0.0.1:8000/v1/me");
    EXPECT_EQ(local.join("v1/arenas/a%20b/x")->href(), "http://127.0.0.1:8000/v1/arenas/a%20b/x");
    auto with_slash = must_parse("https://api.example.com/api/");
    EXPECT_EQ(with_slash.join("v1/me/matches/x/demo")->path(), "/api/v1/me/matches/x/demo");
    // Without the trailing slash the last segment is replaced: why API bases are kept ending in "/".
    auto without_slash = must_parse("https://api.example.com/api");
    EXPECT_EQ(without_slash.join("v1/me")->path(), "/v1/me");
    EXPECT_EQ(local.join("http://[::1/").error().kind, Kind::invalid_ipv6);
}

TEST(Url, PortsAndOrigins)
{
    EXPECT_EQ(must_parse("http://h/").port(), std::nullopt);
    EXPECT_EQ(must_parse("http://h/").port_or_default(), 80);
    EXPECT_EQ(must_parse("https://h:8443/").port_or_default(), 8443);
    EXPECT_EQ(must_parse("sc://h/").port_or_default(), std::nullopt);

    struct Case {
        std::string url;
        std::string origin;
    };
    const Case cases[] = {
        {"http://h:80/x?y#z", "http://h"},
        {"https://U:P@H:8443/", "https://h:8443"},
        {"http://[::1]:8000/", "http://[::1]:8000"},
        {"ws://h/", "ws://h"},
        {"ftp://h:2121/", "ftp://h:2121"},
        {"blob:https://h:1/uuid", "https://h:1"},
        {"blob:sc://h/x", "null"},
        {"tolvo://auth", "null"},
        {"file:///x", "null"},
        {"data:text/plain,x", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(must_parse(c.url).origin(), c.origin);
    }
}

TEST(Url, QueryPairsDecodeTheFormFormat)
{
    auto url = must_parse("http://h/?a=1&b=x+y&c=%2B&d&=e&&f=%zz&g=%C3%A9&h=%FF");
    EXPECT_EQ(base::form_urldecode(*url.query()), (base::FormPairs{{"a", "1"},
                                                  {"b", "x y"},
                                                  {"c", "+"},
                                                  {"d", ""},
                                                  {"", "e"},
                                                  {"f", "%zz"},
                                                  {"g", "\xC3\xA9"},
                                                  {"h", "\xEF\xBF\xBD"}}));
    EXPECT_FALSE(must_parse("http://h/").query());
}

TEST(Url, SettersEscapeAndKeepTheUrlReadable)
{
    auto url = must_parse("http://h/p");
    ASSERT_TRUE(url.set_path("/x y/../z?#"));
    EXPECT_EQ(url.href(), "http://h/z%3F%23");
    ASSERT_TRUE(url.set_path("a\\b"));
    EXPECT_EQ(url.path(), "/a/b");
    ASSERT_TRUE(url.set_path(""));
    EXPECT_EQ(url.href(), "http://h/");

    auto opaque_host = must_parse("sc://h/x");
    ASSERT_TRUE(opaque_host.set_path(""));
    EXPECT_EQ(opaque_host.href(), "sc://h");
    ASSERT_TRUE(opaque_host.set_path("y"));
    EXPECT_EQ(opaque_host.href(), "sc://h/y");

    auto hostless = must_parse("sc:/x");
    ASSERT_TRUE(hostless.set_path("//y"));
    EXPECT_EQ(hostless.href(), "sc:/.//y");
    EXPECT_TRUE(must_parse(hostless.href()) == hostless);

    auto mail = must_parse("mailto:x");
    EXPECT_EQ(mail.set_path("y").error().kind, Kind::opaque_path);
    EXPECT_EQ(mail.href(), "mailto:x");
}

} // namespace
