/*
 * Runs whole texts through the scrubber and compares the full result, so both a leaked value and a
 * needlessly changed character fail. A Scrubber is built from the secrets known beforehand and, in
 * the second test, a home folder; scrub then applies it to one text. Values that no secret names,
 * such as passwords after a key, tokens, addresses and user folders, have to be found by their
 * shape. The last test turns to size and checks only that long inputs finish and that nothing
 * hidden remains.
 */
#include "core/support/scrubber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One text and what must come out of it. Rows come in pairs around a boundary: a lower-case hex
// digest stays while an upper-case one goes, and a UUID stays until further token characters are
// joined to it.
struct Case {
    const char* name;
    // Secrets known beforehand, masked wherever they occur, also in escaped form. The secret ab"cd
    // has five characters and stays when raw, but its JSON form ab\"cd has six and is masked. Rows
    // with an empty list rest on the patterns alone.
    std::vector<std::string> secrets;
    std::string input;
    // Matches that overlap merge into one marker: abababab lies in the twelve letters abababababab
    // at offsets 0, 2 and 4, which together cover them all. Matches that only touch, as in
    // qwerty12qwerty12, stay two markers. Where a secret lies inside an e-mail address, the whole
    // address becomes one <email>.
    std::string expected;
};

// Hostile inputs: texts a log or a diagnostics value may carry, each with what may leave the computer.
const std::vector<Case> cases = {
    {"NothingToHide", {}, "server.start: the server is ready port=27015", "server.start: the server is ready port=27015"},
    {"ShortSecretOnlyInItsLongerJsonForm", {"ab\"cd"}, R"(value ab"cd in {"v":"ab\"cd"})",
     R"(value ab"cd in {"v":"<secret>"})"},
    {"SecretInsideAnotherIsOneMarker", {"hunter22", "xhunter22x"}, "a xhunter22x b", "a <secret> b"},
    {"OverlappingOccurrencesAreOneMarker", {"abababab"}, "[abababababab]", "[<secret>]"},
    {"TouchingOccurrencesAreTwoMarkers", {"qwerty12"}, "qwerty12qwerty12", "<secret><secret>"},
    {"SecretWrittenEscaped", {R"(pa\ss"word)"}, R"(token: "pa\\ss\"word" raw pa\ss"word)",
     R"(token: "<secret>" raw <secret>)"},
    {"GameServerTokenInServerLog", {"5A1B2C3D4E5F6A7B"},
     "Logging into Steam gameserver account with logon token '5A1B2C3D4E5F6A7B'",
     "Logging into Steam gameserver account with logon token '<secret>'"},
    {"RconPasswordWithoutKey", {"rc0nPass!"}, "connect 8.8.4.4; rc0nPass!", "connect <ip>; <secret>"},
    {"BearerInAnyCase", {}, "Authorization: BeArEr  abc.def-123/xyz==", "Authorization: BeArEr  <secret>"},
    {"RconPasswordQuoted", {}, R"(rcon_password "hunter2 x")", R"(rcon_password "<secret>")"},
    {"RconPasswordEscapedQuotes", {}, R"({"cmd":"rcon_password \"s3cr3t\""})",
     R"({"cmd":"rcon_password \"<secret>\""})"},
    {"ServerPasswordBare", {}, "sv_password=abc123 next", "sv_password=<secret> next"},
    {"PasswordInUrlQuery", {}, "GET /join?user=x&password=abc&next=1", "GET /join?user=x&password=<secret>&next=1"},
    {"PasswordAtLineStartAndAfterSemicolon", {}, "x\npassword hunter2\na;password 'two words'",
     "x\npassword <secret>\na;password '<secret>'"},
    {"LowerHexDigestKept", {}, "sha1 da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "sha1 da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"UpperHexDigestHidden", {}, "SHA1 DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", "SHA1 <secret>"},
    {"UuidKept", {}, "id 123E4567-e89b-12d3-a456-426614174000", "id 123E4567-e89b-12d3-a456-426614174000"},
    {"UuidJoinedToTokenHidden", {}, "id 123e4567-e89b-12d3-a456-426614174000_x", "id <secret>"},
    {"RandomTokenHidden", {}, "seszwke=Mf6_up7JbH5vLw0UeZr7KwSx3DhZiHhOb", "session=<secret>"},
    {"WindowsUserFolder", {}, R"(C:\Users\Alice Smith\AppData\x.log)", R"(%USERPROFILE%\AppData\x.log)"},
    {"AdministrativeShare", {}, R"(\\host\c$\Users\bob\f.txt)", R"(\\host\%USERPROFILE%\f.txt)"},
    {"WslMount", {}, "/mnt/c/Users/bob/f.txt", "%USERPROFILE%/f.txt"},
    {"HomeFolders", {}, "/home/alice/.local/share/x and /Users/bob/Library", "~/.local/share/x and ~/Library"},
    {"HomeFoldersWhereAPathStarts", {}, "home=/home/alice \"/home/bob/x\" file:///home/carol/y '/Users/dan'",
     "home=~ \"~/x\" file://~/y '~'"},
    // Image based systems keep their homes under /var/home or /srv/home: the name after any home folder goes.
    {"HomeFoldersInsideAPath", {}, "open /var/home/bob/.steam failed; /srv/home/carol/x; C:/games/home/dan/cfg",
     "open /var~/.steam failed; /srv~/x; C:/games~/cfg"},
    {"RemovableMedia", {}, "/run/media/alice/USB/x /media/bob/y", "/run/media/<user>/USB/x /media/<user>/y"},
    {"EmailAddress", {}, "mail alice.smith+cs@example.co.uk now", "mail <email> now"},
    {"EmailWithSecretInside", {"alice.smith"}, "from alice.smith@example.com", "from <email>"},
    {"LoopbackKept", {}, "127.0.0.1 ::1", "127.0.0.1 ::1"},
    {"PrivateAddressHidden", {}, "peer 10.0.0.5:27015", "peer <ip>:27015"},
    {"NotAddresses", {}, "v 1.2.3.4.5 999.1.1.1 01.2.3.4 at 12:30:45", "v 1.2.3.4.5 999.1.1.1 01.2.3.4 at 12:30:45"},
    {"Ipv6BeforeFullStop", {}, "from fe80::1.", "from <ip>."},
    {"Ipv6AfterWrittenLineFeed", {}, R"(line\nfe80::2:3 and 2001:db8::1:)", R"(line\n<ip> and <ip>:)"},
    {"Ipv6WithIpv4Tail", {}, "::ffff:192.0.2.1 ", "<ip> "},
    {"NotUtf8", {}, "\xff\xfe password=abc \xc3", "\xff\xfe password=<secret> \xc3"},
    {"UnicodeBlankEndsValue", {}, "password=abc\u2003rest", "password=<secret>\u2003rest"},
};

TEST(Scrubber, HostileInputs)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is by bytes, so input that is not valid UTF-8 must keep its odd bytes
        // around the masked value.
        EXPECT_EQ(support::scrub::scrub(support::scrub::Scrubber(c.secrets), c.input), c.expected);
    }
}

// The running user's home goes wherever it lies, also where no folder named home shows the name.
TEST(Scrubber, TheRunningUsersHomeWhereverItIs)
{
    // The home is given to the scrubber directly, so the result doesn't hang on the account that
    // runs the test.
    struct HomeCase {
        const char* name;
        std::string home;
        std::string input;
        std::string expected;
    };
    // The home must match up to the end of a folder name: /data/people/bob hides itself and what
    // lies below it but leaves /data/people/bobby alone. A known home also takes precedence over
    // the general rule for home folders: /var/home/bob becomes ~ here, while the table above,
    // without it, expects /var~.
    const std::vector<HomeCase> home_cases = {
        {"HomeOutsideAnyHomeFolder", "/data/people/bob", "open /data/people/bob/.steam failed; cd /data/people/bob",
         "open ~/.steam failed; cd ~"},
        {"TrailingSeparatorOfTheHome", "/data/people/bob/", "/data/people/bob/x.log", "~/x.log"},
        {"ALongerNameIsAnotherFolder", "/data/people/bob", "/data/people/bobby/x", "/data/people/bobby/x"},
        {"HomeUnderVarHome", "/var/home/bob", "open /var/home/bob/.steam failed", "open ~/.steam failed"},
        // The root folder as home would blank every path: it hides no name and is left alone.
        {"RootAsHomeHidesNothing", "/", "/tmp/x /usr/lib", "/tmp/x /usr/lib"},
        {"RelativeHomeHidesNothing", "bob", "bob/x and bob", "bob/x and bob"},
        {"NoHome", "", "/opt/bob/x", "/opt/bob/x"},
    };
    for (const auto& c : home_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(support::scrub::scrub(support::scrub::Scrubber({}, c.home), c.input), c.expected);
    }
}

TEST(Scrubber, LongTextsScrubInOneCall)
{
    // Two MiB of one character class: the patterns run in linear time, so this finishes and keeps the text.
    std::string colons(2 * 1024 * 1024, ':');
    // Colons can be part of an IPv6 address, so each position is a possible start of a match, yet
    // none is an address and the text must come back unchanged.
    EXPECT_EQ(support::scrub::scrub(support::scrub::Scrubber({}), colons), colons);
    // 20000 lines of 51 bytes make about one megabyte, and each line holds a known secret behind a
    // password key, a private address and a home folder.
    std::string log;
    for (int i = 0; i < 20000; ++i)
        log += "rcon_password hunter2 from 10.1.2.3 in /home/alice\n";
    auto scrubbed = support::scrub::scrub(support::scrub::Scrubber({"hunter2"}), log);
    // Searching the whole result for what must be gone means that one missed line among the 20000
    // is enough to fail.
    EXPECT_EQ(scrubbed.find("hunter2"), std::string::npos);
    EXPECT_EQ(scrubbed.find("alice"), std::string::npos);
    EXPECT_EQ(scrubbed.find("10.1.2.3"), std::string::npos);
}

} // namespace
