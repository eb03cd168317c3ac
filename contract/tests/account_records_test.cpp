/*
 * Tests how JSON answers about the account, teams, connections, the creator programme, notices,
 * invites and support tickets become contract records. Tables given to check_cases pair a JSON
 * text with a fragment of the error it should cause, and read_ok supplies records whose fields are
 * then compared. The JSON is pieced together from shared string fragments, so a case spells out
 * little beyond what it varies. Much of the checking is about how far a bad value reaches: it may
 * cost one field, one row, one nested detail or the whole answer.
 */
#include "contract/account.h"
#include "contract/connections.h"
#include "contract/creator.h"
#include "contract/notices.h"
#include "contract/support.h"
#include "contract/teams.h"

#include "contract/tests/record_cases.h"

#include <gtest/gtest.h>

namespace {

using contract::testing::check_cases;
using contract::testing::read_ok;

// Bare text without JSON quotes, so each place that splices it in adds them. One id serves users,
// teams, tickets and attachments alike, and no test here depends on ids being distinct.
const std::string U1 = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
// Unlike U1, this carries its own JSON quotes and goes in directly as a value.
const std::string T = R"("2025-03-05T12:00:00Z")";
// A member without surrounding braces, to be joined with others by commas.
const std::string steam = R"("steam":{"steam_id64":"76561198000000000","nickname":"n"})";
// Has to stay below U1 and steam: strings at namespace scope are initialised in the order of their
// definitions within a file, and this one copies both.
const std::string me = R"("id":")" + U1 + R"(","display_name":"p","has_password":false,)" + steam;

TEST(AccountRecords, Me)
{
    // Several inputs lack required members and still expect an error about a value, because a bad
    // value is reported before a missing member. {"id":5}, for instance, complains about the 5 and
    // not about display_name. A null locale is an error although locale may be left out, which
    // sets it apart from email, where null means none.
    check_cases<contract::Me>({
        {"required members", "{" + me + "}", ""},
        {"locale null", "{" + me + R"(,"locale":null})", "invalid type: unit value"},
        {"steam null", R"({"id":")" + U1 + R"(","display_name":"p","has_password":false,"steam":null})",
         "invalid type: unit value"},
        {"without steam", R"({"id":")" + U1 + R"(","display_name":"p","has_password":false})",
         "missing field `steam`"},
        {"steam id as a number", R"({"steam":{"steam_id64":7656,"nickname":"n"}})", "invalid type: integer"},
        {"id no UUID", R"({"id":"me"})", "UUID"},
        {"id a number", R"({"id":5})", "invalid type: integer `5`"},
        {"id twice", R"({"id":")" + U1 + R"(","id":")" + U1 + R"("})", "duplicate field `id`"},
        {"has_password as text",
         R"({"id":")" + U1 + R"(","display_name":"p","has_password":"true",)" + steam + "}", "invalid type: string"},
        {"an array is no account", "[]", "invalid type: sequence, expected struct Me"},
    });
    // Covers three things at once: a null optional member, members left out, and a nested member
    // the record does not know, which is skipped.
    auto plain = read_ok<contract::Me>("{" + me + R"(,"email":null,"extra":[1,{}]})");
    // The answer has no locale, so this is the default. The "en" read further down shows that a
    // sent locale replaces it.
    EXPECT_EQ(plain.locale, "pl");
    EXPECT_EQ(plain.email, std::nullopt);
    EXPECT_EQ(plain.pending_email, std::nullopt);
    EXPECT_EQ(plain.steam.avatar_url, std::nullopt);
    EXPECT_EQ(read_ok<contract::Me>("{" + me + R"(,"locale":"en"})").locale, "en");
    // A mail address is kept only with something on both sides of its "@"; a malformed one reads as none.
    const struct {
        // The address goes into the JSON unescaped, so it must not contain quotes or backslashes.
        const char* address;
        // "a @b.c" has text on both sides of its "@" and is still dropped, so the space alone is
        // enough to reject it.
        bool kept;
    } addresses[] = {
        {"a@b", true}, {"@b.c", false}, {"a@", false}, {"ab.c", false}, {"a @b.c", false}, {"@", false},
    };
    // Both mail members get the same address, and the second is compared with the first, so the
    // one rule is checked on each. The address is streamed into the failure message to tell the
    // rounds apart.
    for (const auto& a : addresses) {
        auto read = read_ok<contract::Me>("{" + me + R"(,"email":")" + a.address + R"(","pending_email":")" +
                                          a.address + R"("})");
        EXPECT_EQ(read.email, a.kept ? std::optional<std::string>(a.address) : std::nullopt) << a.address;
        EXPECT_EQ(read.pending_email, read.email) << a.address;
    }

    // The status here is free text, unlike the closed word lists of other records, so "whatever"
    // is as good as any word.
    check_cases<contract::CheckInboxResponse>({
        {"any status", R"({"status":"whatever"})", ""},
        {"empty object", "{}", "missing field `status`"},
    });
}

// The time has an offset of two hours so that the conversion to UTC can be seen when the teams are
// read.
const std::string person = R"({"user_id":")" + U1 + R"(","display_name":"d","role":"coach","owner":true,)"
                           R"("joined_at":"2025-03-05T12:00:00+02:00"})";

// The argument is the text of all remaining members of the team, library included, not only the
// member list. It follows a comma and precedes the closing brace, so it must be neither empty nor
// end in a comma.
std::string team(const std::string& members)
{
    return R"({"teams":[{"id":")" + U1 + R"(","my_role":"player","i_own":false,)" + members + "}]}";
}

TEST(AccountRecords, Teams)
{
    // 2147483647 is the largest count that keeps its team; one more costs the row.
    const std::string library = R"("library":{"arenas":2147483647,"sets":0})";
    // Counts out of range appear here without an error because only their team is dropped and the
    // answer still reads. A missing member or a wrong type inside a team does fail the whole
    // answer. The member without joined_at has the role "x", which passes as unknown, so the error
    // reached is the one about the time.
    check_cases<contract::MyTeams>({
        {"no teams", R"({"teams":[]})", ""},
        {"empty object", "{}", "missing field `teams`"},
        {"teams null", R"({"teams":null})", "invalid type: unit value"},
        {"team with no members", team(R"("members":[],)" + library), ""},
        {"team without members", team(library), "missing field `members`"},
        {"team without library", team(R"("members":[])"), "missing field `library`"},
        {"library past a count", team(R"("members":[],"library":{"arenas":2147483648,"sets":0})"), ""},
        {"library negative", team(R"("members":[],"library":{"arenas":-1,"sets":0})"), ""},
        {"library with a fraction", team(R"("members":[],"library":{"arenas":2.0,"sets":0})"), ""},
        {"role a number", team(R"("members":[{"role":1}],)" + library), "expected a string or an object with one key"},
        {"member without joined_at",
         team(R"("members":[{"user_id":")" + U1 + R"(","display_name":"d","role":"x","owner":false}],)" + library),
         "missing field `joined_at`"},
    });
    // The second member's role is "COACH", which checks that role words are matched by exact case.
    // Its avatar_url and the team's name are null, while invite_code is left out, so both ways of
    // having no value occur.
    auto teams = read_ok<contract::MyTeams>(team(R"("members":[)" + person + R"(,{"user_id":")" + U1 +
                                                 R"(","display_name":"e","role":"COACH","owner":false,)"
                                                 R"("avatar_url":null,"joined_at":)" + T + R"(}],"name":null,)" +
                                                 library));
    // A reference into teams, used again further down, so teams has to stay a named variable that
    // lives as long.
    const contract::Team& first = teams.teams.at(0);
    EXPECT_EQ(first.name, std::nullopt);
    EXPECT_EQ(first.invite_code, std::nullopt);
    EXPECT_EQ(first.members.rows.at(0).role, contract::TeamRole::coach);
    // "COACH" is not "coach", so it takes the fallback and does not fail the list.
    EXPECT_EQ(first.members.rows.at(1).role, contract::TeamRole::unknown);
    // 12:00 at +02:00 is 10:00 in UTC, so the offset is applied and not just dropped.
    EXPECT_EQ(base::format_rfc3339(first.members.rows.at(0).joined_at), "2025-03-05T10:00:00Z");
    EXPECT_EQ(first.library.arenas, 2147483647u);
    // A count out of its range costs its team's row, and the teams stand without it.
    for (std::string arenas : {"-1", "2147483648", "2.0", "-0", "1e308"}) {
        // Names the count under test in any failure of this round.
        SCOPED_TRACE(arenas);
        // Two teams that differ only in their arenas: the first has the count under test, the
        // second a good library.
        const std::string two = R"({"teams":[{"id":")" + U1 + R"(","my_role":"player","i_own":false,"members":[],)"
                                R"("library":{"arenas":)" + arenas + R"(,"sets":0}},{"id":")" + U1 +
                                R"(","my_role":"player","i_own":false,"members":[],)" + library + "}]}";
        // One team left means the bad row went and its neighbour stayed. "2.0" and "-0" are
        // refused for how they are written, although their values are whole and not below zero.
        EXPECT_EQ(read_ok<contract::MyTeams>(two).teams.size(), 1u);
    }
    EXPECT_FALSE(first.library_open); // left out: the library takes no copies
    EXPECT_TRUE(read_ok<contract::MyTeams>(team(R"("members":[],"library_open":true,)" + library))
                    .teams.at(0)
                    .library_open);
    EXPECT_EQ(contract::to_text(contract::TeamRole::unknown), "unknown");

    // An object may leave out the name, but an array may not: its elements are told apart by
    // position, so a missing name has to be written as null.
    check_cases<contract::TeamRef>({
        {"only id", R"({"id":")" + U1 + R"("})", ""},
        {"without id", R"({"name":"n"})", "missing field `id`"},
        {"array of both", R"([")" + U1 + R"(",null])", ""},
        {"array of one", R"([")" + U1 + R"("])", "invalid length 1, expected struct TeamRef with 2 elements"},
    });
}

// The members of a complete account without braces, so a case can append skill_level or elo. The
// offset of minus five hours is there for the UTC check below.
const std::string account = R"("player_id":"p","nickname":"n","profile_url":"u","status":"active",)"
                            R"("matches_synced":0,"linked_at":"2025-03-05T12:00:00-05:00")";

TEST(AccountRecords, Connections)
{
    // Numbers out of range appear without an error because they are dropped inside the account,
    // while a text in place of a number fails. Status words are strict, in contrast to team roles:
    // "Active" and "banned" both fail. Those two cases need no other account members, as the
    // unfamiliar word is reported first.
    check_cases<contract::FaceitOverview>({
        {"nothing connected", R"({"available":true})", ""},
        {"account null", R"({"available":false,"account":null})", ""},
        {"without available", R"({"account":null})", "missing field `available`"},
        {"account", R"({"available":true,"account":{)" + account + "}}", ""},
        {"skill level and elo null", R"({"available":true,"account":{)" + account + R"(,"skill_level":null,"elo":null}})",
         ""},
        {"skill level at its limits", R"({"available":true,"account":{)" + account + R"(,"skill_level":255}})", ""},
        {"skill level past its kind", R"({"available":true,"account":{)" + account + R"(,"skill_level":32768}})", ""},
        {"elo beyond 32 bits", R"({"available":true,"account":{)" + account + R"(,"elo":2147483648}})", ""},
        {"skill level a text", R"({"available":true,"account":{)" + account + R"(,"skill_level":"3"}})",
         "invalid type: string"},
        {"status in capitals", R"({"available":true,"account":{"status":"Active"}})", "unknown variant `Active`"},
        {"status unknown", R"({"available":true,"account":{"status":"banned"}})", "unknown variant `banned`"},
        {"extra member", R"({"available":true,"extra":[1,2]})", ""},
    });
    // Both numbers are out of range in one account, one below zero and one far too large.
    auto faceit = read_ok<contract::FaceitOverview>(R"({"available":true,"account":{)" + account +
                                                    R"(,"skill_level":-3,"elo":1e308}})");
    // A level or a rating out of its kind's range is left out, the account kept.
    EXPECT_EQ(faceit.account->skill_level, std::nullopt);
    EXPECT_EQ(faceit.account->elo, std::nullopt);
    // A level within range comes through, so the empty results above are due to the range and not
    // to the member being ignored.
    EXPECT_EQ(read_ok<contract::FaceitOverview>(R"({"available":true,"account":{)" + account +
                                                R"(,"skill_level":10}})")
                  .account->skill_level,
              10);
    EXPECT_EQ(faceit.account->last_synced_at, std::nullopt);
    // 12:00 at -05:00 is 17:00 in UTC.
    EXPECT_EQ(base::format_rfc3339(faceit.account->linked_at), "2025-03-05T17:00:00Z");

    // Lacks matches_found, which each complete case adds for itself.
    const std::string link = R"("status":"active","linked_at":)" + T;
    // 9223372036854775808 is one past the largest signed 64-bit number. Like -1, it causes no
    // error here, since only the link is lost. An unfamiliar status is not softened that way and
    // fails the whole overview.
    check_cases<contract::ValveOverview>({
        {"link", R"({"available":true,"link":{)" + link + R"(,"matches_found":1}})", ""},
        {"matches negative", R"({"available":true,"link":{)" + link + R"(,"matches_found":-1}})", ""},
        {"matches beyond 64 bits", R"({"available":true,"link":{)" + link + R"(,"matches_found":9223372036854775808}})",
         ""},
        {"status pending", R"({"available":true,"link":{"status":"pending"}})", "unknown variant `pending`"},
    });
    // A count of matches out of its range costs the link, a detail of the overview.
    EXPECT_EQ(read_ok<contract::ValveOverview>(R"({"available":true,"link":{)" + link + R"(,"matches_found":-1}})").link,
              std::nullopt);
    // The counterpart of the -1 above: the same link with a count in range is kept.
    EXPECT_EQ(read_ok<contract::ValveOverview>(R"({"available":true,"link":{)" + link + R"(,"matches_found":7}})")
                  .link->matches_found,
              7);
}

TEST(AccountRecords, CreatorProgramme)
{
    // A complete object with its braces, unlike most fragments here, so it can be used directly as
    // the value of connection.
    const std::string connection = R"({"platform":"kick","handle":"h","display_name":"d","profile_url":"u",)"
                                   R"("meets_threshold":false,"status":"reauth_required"})";
    // Deliberately stops after the colon of connection. The user of it appends a value and the
    // closing brace, as in platform + "null}".
    const std::string platform = R"({"platform":"twitch","available":true,"metric_kind":"followers",)"
                                 R"("threshold":5,"connection":)";
    // An unfamiliar word fails the whole overview however deep it sits, here in a connection
    // inside a platform. In the daily statistics, 2025-02-30 fails because there is no such day,
    // whereas 2025-2-3 reads without leading zeros.
    check_cases<contract::CreatorOverview>({
        {"empty", R"({"platforms":[],"eligible":true})", ""},
        {"platform with and without connection",
         R"({"platforms":[)" + platform + "null}," + platform + connection + R"(}],"eligible":false})", ""},
        {"unknown platform deep inside",
         R"({"platforms":[)" + platform + R"({"platform":"youtube"}}],"eligible":false})",
         "unknown variant `youtube`"},
        {"unknown metric kind", R"({"platforms":[{"platform":"kick","available":true,"metric_kind":"views"}]})",
         "unknown variant `views`"},
        {"stats with a day that does not exist",
         R"({"platforms":[],"eligible":true,"stats":{"total":1,"last_30_days":0,"daily":[{"date":"2025-02-30",)"
         R"("count":1}]}})",
         "invalid value: string \"2025-02-30\", expected a formatted date string"},
        {"stats", R"({"platforms":[],"eligible":true,"stats":{"total":1,"last_30_days":0,"daily":[{"date":"2025-2-3",)"
                  R"("count":4}]}})",
         ""},
        {"approved without code or discount",
         R"({"platforms":[],"eligible":true,"application":{"status":"approved","requested_code":"X",)"
         R"("applied_at":)" + T + "}}",
         ""},
        {"application status unknown", R"({"platforms":[],"eligible":true,"application":{"status":"waiting"}})",
         "unknown variant `waiting`"},
    });
    // The array form lists the members by position: metric_value is fifth, status seventh and
    // metrics_refreshed_at last. Seven elements are too few even though the missing last one could
    // have been null. A status may also be an object whose one key is the word and whose value is
    // null.
    check_cases<contract::CreatorConnection>({
        {"array of eight", R"(["kick","h","d","u",null,true,"active",null])", ""},
        {"array of seven", R"(["kick","h","d","u",null,true,"active"])", "invalid length 7"},
        {"object form of the status", R"(["kick","h","d","u",5,true,{"active":null},null])", ""},
        {"metric null", R"({"platform":"tiktok","handle":"h","display_name":"d","profile_url":"u","metric_value":null,)"
                        R"("meets_threshold":true,"status":"active","metrics_refreshed_at":null})",
         ""},
    });
    // Combines the array form with the object form of the status; the status is checked at the end
    // of the test.
    auto read = read_ok<contract::CreatorConnection>(R"(["kick","h","d","u",5,true,{"active":null},null])");
    EXPECT_EQ(read.platform, contract::CreatorPlatform::kick);
    EXPECT_EQ(read.metric_value, 5);

    // A count is never below zero: an audience out of its range is left out, the channel kept; a threshold out of
    // it costs its platform's row; referral counts out of it cost the statistics, a detail of the overview; a
    // percent past 100 costs the discount.
    EXPECT_EQ(read_ok<contract::CreatorConnection>(R"(["kick","h","d","u",-1,true,"active",null])").metric_value,
              std::nullopt);
    // One answer holds a bad value at three levels: a threshold of -1 in the second platform, a
    // total of -1 in the statistics and a discount of 101 percent. Checking them together shows
    // that each loss stays where it arose.
    auto overview = read_ok<contract::CreatorOverview>(
        R"({"platforms":[)" + platform + R"(null},{"platform":"kick","available":true,"metric_kind":"followers",)"
        R"("threshold":-1}],"eligible":true,"stats":{"total":-1,"last_30_days":0,"daily":[]},)"
        R"("application":{"status":"approved","requested_code":"X","applied_at":)" + T +
        R"(,"discount":{"percent":101,"payments":1}}})");
    // An assertion that ends the test, because the next line indexes the first row and must not do
    // so on an empty list.
    ASSERT_EQ(overview.platforms.rows.size(), 1u);
    // The remaining row is the one with a threshold of 5, so the right platform was dropped.
    EXPECT_EQ(overview.platforms.rows[0].platform, contract::CreatorPlatform::twitch);
    EXPECT_EQ(overview.stats, std::nullopt);
    // The application has to be there before its discount is looked at. Its presence also shows
    // that a bad discount does not take the application with it.
    ASSERT_TRUE(overview.application.has_value());
    EXPECT_EQ(overview.application->discount, std::nullopt);
    EXPECT_EQ(read.status, contract::CreatorConnectionStatus::active);
}

// The kind is inserted as raw JSON, so a caller passes a word with its quotes or an object such as
// {"arena":null}. The result has no braces and no reason, which lets a case add one.
std::string notice_of_kind(const std::string& kind)
{
    return R"("id":")" + U1 + R"(","kind":)" + kind + R"(,"subject_id":"not-a-uuid","subject_name":"S",)"
           R"("action":"deleted","created_at":)" + T + R"(,"read":false)";
}
// Calls the function above and, through it, uses U1 and T, so it has to be defined after all
// three.
const std::string notice = notice_of_kind(R"("set")");

TEST(AccountRecords, NoticesAndInvites)
{
    // Both the list and its notices can come as objects or as arrays, and an array must have the
    // exact number of elements: a notice takes eight, so seven and nine both fail. In the list's
    // array form the order is items, page, per_page, total. Kind and action words are strict and
    // match by case.
    check_cases<contract::OwnerNoticeListResponse>({
        {"empty page", R"({"items":[],"page":1,"per_page":20,"total":0})", ""},
        {"notice", R"({"items":[{)" + notice + R"(,"reason":null}],"page":1,"per_page":20,"total":1})", ""},
        {"kind zeduva", R"({"items":[{"kind":"zeduva"}],"page":1,"per_page":20,"total":1})",
         "unknown variant `zeduva`"},
        {"action in capitals", R"({"items":[{"action":"Deleted"}],"page":1,"per_page":20,"total":1})",
         "unknown variant `Deleted`"},
        {"kind as an object", R"({"items":[{)" + notice_of_kind(R"({"arena":null})") + R"(}],"page":1,"per_page":20,"total":1})",
         ""},
        {"array of eight", R"({"items":[[")" + U1 + R"(",{"arena":null},"a","A","unpublished",null,)" + T +
                               R"(,true]],"page":1,"per_page":20,"total":1})",
         ""},
        {"array of seven", R"({"items":[[")" + U1 + R"(","arena","a","A","unpublished",null,)" + T +
                               R"(]],"page":1,"per_page":20,"total":1})",
         "invalid length 7, expected struct OwnerNotice with 8 elements"},
        {"array of nine", R"({"items":[[")" + U1 + R"(","arena","a","A","unpublished",null,)" + T +
                              R"(,true,1]],"page":1,"per_page":20,"total":1})",
         "invalid length 9"},
        {"list in array form", R"([[],1,20,0])", ""},
        {"list array too short", R"([[],1,20])", "invalid length 3, expected struct OwnerNoticeListResponse with 4 elements"},
    });
    // 65535 is the largest version and 65536 is out of range, yet that causes no error, nor do -1
    // and 1.5. A null version does fail, so the leniency is for numbers only. For team_id it is
    // the other way round: null is accepted as no team, but an empty text is not a UUID and fails.
    check_cases<contract::TeamInvite>({
        {"only the owner", R"({"owner_display_name":"o"})", ""},
        {"version at its maximum", R"({"owner_display_name":"o","notice_version":65535})", ""},
        {"version beyond 16 bits", R"({"owner_display_name":"o","notice_version":65536})", ""},
        {"version negative", R"({"owner_display_name":"o","notice_version":-1})", ""},
        {"version with a fraction", R"({"owner_display_name":"o","notice_version":1.5})", ""},
        {"version null", R"({"owner_display_name":"o","notice_version":null})", "invalid type: unit value"},
        {"team id empty", R"({"owner_display_name":"o","team_id":""})", "UUID"},
        {"without the owner", R"({"team_id":null,"x":[1,{"y":2}]})", "missing field `owner_display_name`"},
    });
    auto invite = read_ok<contract::TeamInvite>(R"({"owner_display_name":"o","team_id":null})");
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments. Comparing the whole record also checks the members that were not sent.
    EXPECT_EQ(invite, (contract::TeamInvite{"o", std::nullopt, std::nullopt, 0}));
    // A version out of its range is taken as none was sent.
    EXPECT_EQ(read_ok<contract::TeamInvite>(R"({"owner_display_name":"o","notice_version":65536})").notice_version, 0);
    // A version in range is kept, so the 0 above comes from the range check.
    EXPECT_EQ(read_ok<contract::TeamInvite>(R"({"owner_display_name":"o","notice_version":3})").notice_version, 3);
    auto one = read_ok<contract::OwnerNoticeListResponse>(R"({"items":[{)" + notice +
                                                          R"(}],"page":1,"per_page":20,"total":1})");
    EXPECT_EQ(one.items.at(0).reason, std::nullopt);
    // The subject's id is kept as plain text and not parsed, so it need not be a UUID.
    EXPECT_EQ(one.items.at(0).subject_id, "not-a-uuid");
}

// The members of one ticket row without braces, used both inside a list and at the top level of a
// whole ticket. It has no fixed_in, so a case can add one without making a duplicate.
const std::string row = R"("id":")" + U1 + R"(","kind":"bug","title":"t","status":"open","has_unread":true,)"
                        R"("created_at":)" + T + R"(,"updated_at":)" + T;
// What a whole ticket must have besides its row members, in its shortest form with both lists
// empty.
const std::string conversation = R"("messages":[],"attachments":[],"can_answer":true)";

TEST(AccountRecords, SupportTickets)
{
    // A row in array form has eight elements in the order of SupportTicketSummary's fields, with
    // null in fifth place for fixed_in; the row of seven lacks updated_at. The kind may be an
    // object, but only with one key and null as its value, so {"bug":1} and an object of two keys
    // fail for different reasons. 4294967296 is one past what 32 bits hold and causes no error.
    check_cases<contract::SupportTicketList>({
        {"empty", R"({"unread_count":0,"tickets":[]})", ""},
        {"array form", "[3,[]]", ""},
        {"array too short", "[3]", "invalid length 1"},
        {"array too long", "[3,[],1]", "invalid length 3"},
        {"unread beyond 32 bits", R"({"unread_count":4294967296,"tickets":[]})", ""},
        {"unread a text", R"({"unread_count":"1","tickets":[]})", "invalid type: string"},
        {"tickets null", R"({"unread_count":0,"tickets":null})", "invalid type: unit value"},
        {"kind in capitals", R"({"unread_count":0,"tickets":[{"kind":"Bug"}]})", "unknown variant `Bug`"},
        {"kind as an object with a value", R"({"unread_count":0,"tickets":[{"kind":{"bug":1}}]})",
         "expected null"},
        {"kind as an object of two", R"({"unread_count":0,"tickets":[{"kind":{"bug":null,"idea":null}}]})",
         "exactly one key"},
        {"row of seven elements",
         R"({"unread_count":0,"tickets":[[")" + U1 + R"(","bug","t","open",null,true,)" + T + "]]}",
         "invalid length 7"},
        {"row of eight elements",
         R"({"unread_count":0,"tickets":[[")" + U1 + R"(","bug","t","open",null,true,)" + T + "," + T + "]]}", ""},
    });
    auto list = read_ok<contract::SupportTicketList>(R"({"unread_count":9,"tickets":[{)" + row + R"(,"fixed_in":""}]})");
    EXPECT_EQ(list.unread_count, 9u);
    // An empty fixed_in stays a value that is present. Only null or a missing member gives none,
    // as the whole ticket at the end of the next test shows for null.
    EXPECT_EQ(list.tickets.rows.at(0).fixed_in, "");
    EXPECT_TRUE(list.tickets.rows.at(0).has_unread);
}

TEST(AccountRecords, SupportTicketStatusesAndWholeTickets)
{
    // The status is raw JSON, quotes included, so that the object form can be tried as well as a
    // plain word.
    struct Case {
        std::string status;
        contract::SupportStatus expected;
    };
    // "Open" is unknown because words match by case. The object form follows the same rules:
    // {"closed":null} is closed, and {"paused":null} falls back to unknown just as "paused" does.
    const Case statuses[] = {
        {R"("in_progress")", contract::SupportStatus::in_progress},
        {R"("paused")", contract::SupportStatus::unknown},
        {R"("Open")", contract::SupportStatus::unknown},
        {R"("unknown")", contract::SupportStatus::unknown},
        {R"({"paused":null})", contract::SupportStatus::unknown},
        {R"({"closed":null})", contract::SupportStatus::closed},
    };
    // Leaves the status out so that each round can add its own; a second status member would be a
    // duplicate.
    const std::string base_row = R"("id":")" + U1 + R"(","kind":"idea","title":"t","has_unread":false,)"
                                 R"("created_at":)" + T + R"(,"updated_at":)" + T;
    // Each status is read twice, once in a row of the list and once at the top level of a whole
    // ticket, since these are separate ways into the same summary and have to agree here.
    for (const Case& c : statuses) {
        SCOPED_TRACE(c.status);
        auto list = read_ok<contract::SupportTicketList>(R"({"unread_count":0,"tickets":[{)" + base_row +
                                                         R"(,"status":)" + c.status + "}]}");
        EXPECT_EQ(list.tickets.rows.at(0).status, c.expected);
        auto ticket = read_ok<contract::SupportTicket>("{" + base_row + R"(,"status":)" + c.status + "," +
                                                       conversation + "}");
        EXPECT_EQ(ticket.summary.status, c.expected);
    }
    // Only inside a whole ticket does a position stand for a status.
    EXPECT_EQ(read_ok<contract::SupportTicket>("{" + base_row + R"(,"status":1,)" + conversation + "}").summary.status,
              contract::SupportStatus::in_progress);
    // Positions count from zero in the order of SupportStatus, which makes the 1 above
    // in_progress. 17 lies past the last one and reads as unknown rather than failing.
    EXPECT_EQ(read_ok<contract::SupportTicket>("{" + base_row + R"(,"status":17,)" + conversation + "}").summary.status,
              contract::SupportStatus::unknown);
    // The same number 1 that a whole ticket accepts is an error in a row of the list.
    check_cases<contract::SupportTicketList>(
        {{"a position in a row", R"({"unread_count":0,"tickets":[{)" + base_row + R"(,"status":1}]})", "invalid type"}});

    // The row's members share one object with the ticket's own, so they may come in any order
    // around them, and a repeated member of either group is an error. With both can_answer and
    // messages missing, can_answer is the one reported. An unfamiliar author fails the whole
    // ticket, so messages do not get the leniency of attachments. Even for attachments it covers
    // the entries only: null or an object in place of the list fails.
    check_cases<contract::SupportTicket>({
        {"row members around the ticket's own",
         R"({"messages":[],)" + row + R"(,"attachments":[],"extra":{"a":[]},"can_answer":false})", ""},
        {"without can_answer and messages", "{" + row + R"(,"attachments":[]})", "missing field `can_answer`"},
        {"attachments null", "{" + row + R"(,"messages":[],"attachments":null,"can_answer":true})",
         "invalid type: unit value"},
        {"messages twice", "{" + row + R"(,"messages":[],"messages":[],"attachments":[],"can_answer":true})",
         "duplicate field `messages`"},
        {"row member twice", "{" + row + R"(,"title":"u",)" + conversation + "}", "duplicate field `title`"},
        {"row without title", R"({"id":")" + U1 + R"(","kind":"bug","status":"open","has_unread":true,)"
                              R"("created_at":)" + T + R"(,"updated_at":)" + T + "," + conversation + "}",
         "missing field `title`"},
        {"kind unknown", R"({"id":")" + U1 + R"(","kind":"other","title":"t","status":"open","has_unread":true,)"
                         R"("created_at":)" + T + R"(,"updated_at":)" + T + "," + conversation + "}",
         "unknown variant `other`, expected one of `bug`, `idea`, `account`, `question`"},
        {"fixed_in as a number", "{" + row + R"(,"fixed_in":2,)" + conversation + "}",
         "invalid type: integer `2`, expected a string"},
        {"an array is no ticket", "[]", "invalid type: sequence, expected struct SupportTicket"},
        {"message author unknown",
         "{" + row + R"(,"messages":[{"id":")" + U1 + R"(","author":"bot"}],"attachments":[],"can_answer":true})",
         "unknown variant `bot`"},
        {"attachments not a list", "{" + row + R"(,"messages":[],"attachments":{},"can_answer":true})",
         "invalid type: map, expected a sequence"},
    });
    // An attachment that does not read is left out, and the ticket stands with the others.
    for (std::string size : {"-1", "1.0", "18446744073709551616", "9007199254740993", R"("12")", "null"}) {
        // Names the size under test in any failure of this round.
        SCOPED_TRACE(size);
        // The first attachment has the size under test and the second a good one of 7, so the
        // survivor can be recognised by its size. 18446744073709551616 is one past the largest
        // unsigned 64-bit number. 9007199254740993 would fit in 64 bits but is refused too, being
        // one more than the size accepted at the end of this test. A text and null also cost only
        // their attachment.
        auto kept = read_ok<contract::SupportTicket>(
            "{" + row + R"(,"messages":[],"attachments":[{"id":")" + U1 + R"(","kind":"logs","size_bytes":)" + size +
            R"(},{"id":")" + U1 + R"(","kind":"screenshot","size_bytes":7}],"can_answer":true})");
        // Ends the test if the list has another length, before the first row is indexed.
        ASSERT_EQ(kept.attachments.rows.size(), 1u);
        EXPECT_EQ(kept.attachments.rows[0].size_bytes, 7u);
        // left_out counts entries past the list's limit, so an attachment that was dropped as
        // unreadable does not raise it.
        EXPECT_EQ(kept.attachments.left_out, 0u);
    }
    // A ticket with one message and one attachment, to check that values inside both lists arrive
    // and not merely that the lists read.
    auto ticket = read_ok<contract::SupportTicket>(
        "{" + row + R"(,"fixed_in":null,"messages":[{"id":")" + U1 + R"(","author":"staff","body":"b",)"
                    R"("created_at":)" + T + R"(,"updated_at":)" + T + R"(}],"attachments":[{"id":")" + U1 +
        R"(","kind":"diagnostics","size_bytes":9007199254740992}],"can_answer":true})");
    EXPECT_EQ(ticket.summary.fixed_in, std::nullopt);
    EXPECT_EQ(ticket.messages.rows.at(0).author, contract::SupportAuthor::staff);
    // 9007199254740992 is kept exactly, while one more was dropped in the loop above, which pins
    // the upper limit from both sides.
    EXPECT_EQ(ticket.attachments.rows.at(0).size_bytes, 9007199254740992u);
    EXPECT_TRUE(ticket.can_answer);
}

} // namespace
