// The readers of the plugin's answers: link answer lines and the hello, the status report and its refusals, fetch
// replies, and the UTF-8 check of fetched answers.
#include "cs2-server-link/link.h"
#include "cs2-server-link/chunks.h"
#include "cs2-server-link/plugin.h"

#include <gtest/gtest.h>

namespace {

using server_link::LinkError;
using server_link::plugin::PluginInfo;
using server_link::plugin::TargetState;
using Kind = server_link::plugin::TargetState::Kind;

// Calls to_string of whichever error the variant holds. The result must have failed; a `<<
// error_text(result)` behind an ASSERT_TRUE is evaluated only when that assertion fails, so a good
// result does not get here.
template <typename T, typename E> std::string error_text(const base::Result<T, E>& result)
{
    return std::visit([](const auto& e) { return e.to_string(); }, result.error());
}

// An echo of the command may stand before the plugin's line, and the first `rbf2` line settles the
// answer: in LaterLinesIgnored the ok after the error changes nothing. With no such line, the text
// decides between a missing plugin and an unexpected answer.
TEST(LinkAnswer, FirstPluginLineDecides)
{
    struct Case {
        const char* name;
        std::string answer;
        std::string word;
        std::optional<std::string> rest; // success
        // Counted from 0 in the order Unreachable, RefusedPassword, PluginMissing, LinkVersion,
        // PluginFailed, Unexpected: 2 is a missing plugin, 4 the plugin's own error, 5 an answer
        // that does not fit.
        std::size_t error_index = 0; // LinkError variant otherwise
        std::string error_text = {};
    };
    const Case cases[] = {
        { "EchoThenOk", "rb_f2 hello\nrbf2 ok hello 1 map=de_mirage driver=input feat=a,b\r\n", "hello",
            " 1 map=de_mirage driver=input feat=a,b" },
        { "OkEndsAfterWord", "rbf2 ok hello", "hello", "" },
        { "ErrorWithoutSpace", "rbf2 errorbusy", "hello", std::nullopt, 4, "busy" },
        { "LaterLinesIgnored", "rbf2 error  full  \nrbf2 ok hello 1", "hello", std::nullopt, 4, "full" },
        // The player is still told something when the plugin gives no reason.
        { "ErrorWithoutText", "rbf2 error \r\n", "hello", std::nullopt, 4,
            "The plugin on the server reported an error without saying what." },
        { "OtherWord", "rbf2 ok put 3", "hello", std::nullopt, 5,
            "Unexpected answer from the server: expected hello: put 3" },
        { "OnlySpaces", "  \n \r\n ", "hello", std::nullopt, 2, "" },
        { "UnknownCommand", "some output\nUnknown command \"rb_f2\"\n", "hello", std::nullopt, 2, "" },
        { "OtherText", "  garbage here ", "hello", std::nullopt, 5, "Unexpected answer from the server: garbage here" },
        { "OtherLines", "line one\nline\x1b two\t", "hello", std::nullopt, 5,
            "Unexpected answer from the server: line one\\nline\\u{1b} two" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = server_link::link::parse_answer(c.answer, c.word);
        if (c.rest) {
            ASSERT_TRUE(result.has_value()) << error_text(result);
            EXPECT_EQ(*result, *c.rest);
            continue;
        }
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().index(), c.error_index);
        // An empty text in the table means unchecked, not an empty message; the missing-plugin
        // rows are judged by their index alone.
        if (!c.error_text.empty()) {
            EXPECT_EQ(error_text(result), c.error_text);
        }
    }
}

TEST(LinkAnswer, HelloWords)
{
    auto hello = server_link::link::parse_hello(" 1 map=de_mirage driver=input feat=a,b");
    EXPECT_EQ(hello.version, 1u);
    EXPECT_EQ(hello.map, "de_mirage");
    EXPECT_EQ(hello.driver, "input");
    EXPECT_EQ(hello.features, (std::vector<std::string> { "a", "b" }));
    // Without its word, inputs stays empty, which is not the same as the inputs=0 read below.
    EXPECT_FALSE(hello.inputs.has_value());
    EXPECT_FALSE(hello.running);

    // Numbers may carry a plus sign, an empty entry between commas is kept, and a word without an
    // equals sign is passed over.
    auto other = server_link::link::parse_hello("+7 tick=+12 feat=a,,b nonce=x1 inputs=0 running=1 tick=no junk");
    EXPECT_EQ(other.version, 7u);
    EXPECT_FALSE(other.tick.has_value()); // the repeated key's unreadable value wins
    EXPECT_EQ(other.features, (std::vector<std::string> { "a", "", "b" }));
    EXPECT_EQ(other.nonce, "x1");
    EXPECT_EQ(other.inputs, false);
    EXPECT_TRUE(other.running);

    EXPECT_EQ(server_link::link::parse_hello("").version, 0u);
    EXPECT_EQ(server_link::link::parse_hello("x map=a").version, 0u);
    // 4294967296 is 2^32, one more than 32 bits hold; it gives 0, the same as a missing or
    // unreadable version.
    EXPECT_EQ(server_link::link::parse_hello("4294967296").version, 0u);
    // The first word is taken as the version whatever it looks like, so this feat is lost. In the
    // next line it stands second, and its empty value splits into one empty name.
    EXPECT_EQ(server_link::link::parse_hello("feat=").features, std::vector<std::string> {});
    EXPECT_EQ(server_link::link::parse_hello("1 feat=").features, std::vector<std::string> { "" });
}

// The kind must match as a whole word, so the `tolvo infox` line is passed over. Unknown keys are
// skipped, which lets a plugin add words without breaking this reader.
TEST(StatusReport, EveryFieldRead)
{
    auto info = server_link::plugin::parse_info(
        "Rcon output\ntolvo infox 9\ntolvo info 3 link=1 version=1.4.0 channel=beta platform=linux map=de_inferno "
        "ready=1 humans=+2 player=0 target=loading session=ready gamedata=7 extra=1 verylongkey=3\n");
    ASSERT_TRUE(info.has_value()) << error_text(info);
    PluginInfo expected { .form = 3,
        .map = "de_inferno",
        .ready = true,
        .humans = 2,
        .player = false,
        .target = { Kind::Loading, "" },
        .version = "1.4.0",
        .channel = "beta",
        .session = server_link::plugin::SessionState::Ready,
        .platform = "linux",
        .gamedata = 7 };
    EXPECT_EQ(*info, expected);

    // Form and link are enough for a report; the other fields keep their PluginInfo defaults.
    auto defaults = server_link::plugin::parse_info("tolvo info 3 link=1");
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(*defaults, (PluginInfo { .form = 3 }));
}

// The limit counts characters, not bytes: é takes two bytes in UTF-8, so the kept text is twice
// longest_version bytes long and ends on a whole character.
TEST(StatusReport, AVersionLongerThanTheRecordKeepsIsCut)
{
    std::string utf8;
    for (std::size_t i = 0; i < server_link::plugin::longest_version + 10; ++i)
        utf8 += "\xc3\xa9";
    auto info = server_link::plugin::parse_info("tolvo info 3 link=1 version=" + utf8);
    ASSERT_TRUE(info.has_value()) << error_text(info);
    EXPECT_EQ(info->version, utf8.substr(0, 2 * server_link::plugin::longest_version));
}

// An unreadable value in these fields does not refuse the report; the field keeps its default, as
// with humans=abc and player=2. A target word the reader doesn't know becomes Failed with that
// word as its reason, so it is not lost.
TEST(StatusReport, ValueForms)
{
    struct Case {
        const char* name;
        const char* words;
        PluginInfo expected;
    };
    // Where the expected value names the form alone, the words left no trace: a dash or nothing
    // for the map counts as no map, and in NoneRepeat the later target=none takes back the ready.
    const Case cases[] = {
        { "MapDash", "map=- humans=abc player=2", { .form = 3 } },
        { "MapEmpty", "map= ready=yes", { .form = 3 } },
        { "FailedEmpty", "target=failed:", { .form = 3, .target = { Kind::Failed, "" } } },
        { "FailedOwn", "target=failed:timeout session=upgrade",
            { .form = 3,
                .target = { Kind::Failed, "timeout" },
                .session = server_link::plugin::SessionState::Upgrade } },
        { "UnknownWord", "target=exploded", { .form = 3, .target = { Kind::Failed, "exploded" } } },
        { "NotFound", "target=failed:not_found", { .form = 3, .target = { Kind::NotFound, "" } } },
        { "Unreachable", "target=failed:unreachable", { .form = 3, .target = { Kind::ApiUnreachable, "" } } },
        { "NoMap", "target=failed:no_map", { .form = 3, .target = { Kind::NoMap, "" } } },
        { "Ready", "target=ready player=1", { .form = 3, .player = true, .target = { Kind::Ready, "" } } },
        { "NoneRepeat", "target=ready target=none", { .form = 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = server_link::plugin::parse_info(std::string("tolvo info 3 link=1 ") + c.words);
        ASSERT_TRUE(info.has_value()) << error_text(info);
        EXPECT_EQ(*info, c.expected);
    }
}

// Link version 1 is the one accepted. A link that is not a number counts as no link at all, while
// 0 is a readable number and means too old, and 2 means too new.
TEST(StatusReport, RefusedReports)
{
    struct Case {
        const char* name;
        const char* answer;
        std::string launcher;
    };
    const Case cases[] = {
        { "NoForm", "tolvo info x link=1", "tolvo info without its form" },
        { "NoLink", "tolvo info 3", "tolvo info without link" },
        { "LinkNotNumber", "tolvo info 3 link=one", "tolvo info without link" },
        { "LinkZero", "tolvo info 3 link=0", "the plugin is too old" },
        { "LinkTwo", "tolvo info 3 link=2", "the plugin speaks the newer link version 2" },
        { "NoLine", "other text", "no `tolvo info` line in the reply" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto launcher = server_link::plugin::parse_info(c.answer);
        ASSERT_FALSE(launcher.has_value());
        EXPECT_EQ(error_text(launcher), c.launcher);
    }
    // The number travels inside the error, so that a message can name the version the plugin
    // speaks.
    auto too_new = server_link::plugin::parse_info("tolvo info 3 link=2");
    EXPECT_EQ(std::get<server_link::plugin::EditorTooOld>(too_new.error()).link, 2u);
    // An answer without a report, empty or "Unknown command", comes from a server that answered, but not with the
    // report: a plugin too old to give it.
    for (const char* answer : { "", " \n ", "Unknown command \"tolvo_info\"" }) {
        SCOPED_TRACE(answer);
        auto none = server_link::plugin::parse_info(answer);
        ASSERT_FALSE(none.has_value());
        EXPECT_TRUE(std::holds_alternative<server_link::plugin::PluginTooOld>(none.error())) << error_text(none);
    }
}

// The fields are found by position: key, index, count, checksum, chunk. The checksum is
// hexadecimal with letters of either case, a word after the chunk is ignored, and a missing chunk
// reads as an empty one.
TEST(FetchReply, Words)
{
    auto reply = server_link::chunks::parse_fetch_reply(" key 7 12 +DEADbeef piece more ");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->index, 7u);
    EXPECT_EQ(reply->count, 12u);
    EXPECT_EQ(reply->checksum, 0xdeadbeefu);
    EXPECT_EQ(reply->chunk, "piece");
    auto empty = server_link::chunks::parse_fetch_reply("key 0 1 0");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->chunk, "");
    // A lone sign, a negative count and a 0x prefix are refused, and so are numbers that overflow:
    // 100000000 in hexadecimal is 2^32, too large for the 32-bit checksum, and the last index is
    // 2^64.
    for (const char* bad : { "key 0 1", "key - 1 0", "key 0 -1 0", "key 0 1 0x10", "key 0 1 100000000", "key + 1 0",
             "key 18446744073709551616 1 0" }) {
        SCOPED_TRACE(bad);
        auto refused = server_link::chunks::parse_fetch_reply(bad);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(error_text(refused), std::string("Unexpected answer from the server: fetch reply: ") + bad);
    }
}

TEST(FetchedText, Utf8Errors)
{
    EXPECT_FALSE(server_link::chunks::utf8_error("plain é ✓").has_value());
    // 0xe2 opens a three-byte sequence, but 0x28 is no continuation byte, so the bad sequence is
    // the single byte at index 2, after `ab`.
    auto invalid = server_link::chunks::utf8_error("ab\xe2\x28\xa1");
    ASSERT_TRUE(invalid.has_value());
    EXPECT_EQ(server_link::to_string(*invalid),
        "Unexpected answer from the server: invalid utf-8 sequence of 1 bytes from index 2");
    // Here 0x82 is a proper second byte and the text ends before the third, so the sequence
    // starting at index 3 is reported as incomplete, not invalid.
    auto cut = server_link::chunks::utf8_error("abc\xe2\x82");
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(
        server_link::to_string(*cut), "Unexpected answer from the server: incomplete utf-8 byte sequence from index 3");
}

// 880 characters are exactly two slices of 440 and must not leave an empty third; one more
// character makes a third slice of length 1. Empty text gives no slices.
TEST(PutPieces, SlicesOf440)
{
    EXPECT_TRUE(server_link::chunks::put_chunks("").empty());
    EXPECT_EQ(server_link::chunks::put_chunks(std::string(880, 'a')).size(), 2u);
    auto three = server_link::chunks::put_chunks(std::string(881, 'a'));
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].size(), 1u);
}

// A key has 1 to 32 characters and no space; a space would split it into two words and shift the
// fields of a fetch reply, which are read by position.
TEST(AnswerKey, Rule)
{
    EXPECT_TRUE(server_link::chunks::is_answer_key("lastclear"));
    EXPECT_TRUE(server_link::chunks::is_answer_key(std::string(32, 'k')));
    EXPECT_FALSE(server_link::chunks::is_answer_key(std::string(33, 'k')));
    EXPECT_FALSE(server_link::chunks::is_answer_key(""));
    EXPECT_FALSE(server_link::chunks::is_answer_key("a b"));
}

} // namespace
