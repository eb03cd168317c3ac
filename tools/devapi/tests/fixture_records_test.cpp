// Every answer of the stand-in read by the launcher's own API client over real HTTP, so that a fixture the launcher
// could not read, or a reader that refuses what the fixtures hold, fails here. Each manifest route has a row that
// names the client operation and the record it reads, and the rows together must reach every fixture file.
#include "tools/devapi/fixtures.h"
#include "tools/devapi/handler.h"
#include "tools/devapi/server.h"

#include "contract/client/account.h"
#include "contract/client/answer.h"
#include "contract/client/arenas.h"
#include "contract/client/content.h"
#include "contract/client/paths.h"
#include "contract/client/creator.h"
#include "contract/client/runs.h"
#include "contract/client/service_address.h"
#include "contract/client/support.h"
#include "contract/client/teams.h"
#include "contract/client/training.h"
#include "contract/client/valve.h"
#include "base/file.h"
#include "base/time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace client = contract::client;
using contract::ApiError;

// RFC 7636 appendix B.
constexpr std::string_view verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
constexpr std::string_view challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

const base::Uuid team = base::Uuid::parse("3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c").value();
const base::Uuid kite = base::Uuid::parse("a41d6e93-2b7c-4f05-8e1a-6c9d0b3f7e24").value();
const base::Uuid marlow = base::Uuid::parse("c93e1b27-5d48-4a6f-b0e2-8f7a1c4d6b35").value();
const base::Uuid warmup = base::Uuid::parse("1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d").value();
const base::Uuid utility = base::Uuid::parse("2b3c4d5e-6f7a-4b8c-9dae-1f2a3b4c5d6e").value();
const base::Uuid mine = base::Uuid::parse("3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f").value();
const base::Uuid team_set = base::Uuid::parse("4d5e6f7a-8b9c-4dae-bfc0-3b4c5d6e7f80").value();
const base::Uuid open_ticket = base::Uuid::parse("8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a").value();
constexpr std::string_view mirage = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
constexpr std::string_view dust2 = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";

// An arena of the editor that the strict reader takes, named `name`.
base::json::Value editor_arena(std::string_view name)
{
    base::json::Object spawn;
    spawn.insert_or_assign("Id", "s1");
    base::json::Object pos;
    pos.insert_or_assign("X", 0);
    pos.insert_or_assign("Y", 0);
    pos.insert_or_assign("Z", 0);
    spawn.insert_or_assign("Pos", std::move(pos));
    base::json::Array spawns;
    spawns.emplace_back(std::move(spawn));
    base::json::Object player;
    player.insert_or_assign("Spawns", std::move(spawns));
    base::json::Object arena;
    arena.insert_or_assign("Id", "ed-records");
    arena.insert_or_assign("Map", "de_mirage");
    arena.insert_or_assign("Name", std::string(name));
    arena.insert_or_assign("Format", 2);
    arena.insert_or_assign("Player", std::move(player));
    return base::json::Value(std::move(arena));
}

// A client whose only use is to judge addresses the stand-in hands over: an http service on a loopback host admits
// http addresses on loopback hosts.
client::ApiClient loopback_client()
{
    return client::new_launcher_client("http://127.0.0.1:1/", "1.0.0").value();
}

std::filesystem::path fixtures_folder()
{
    return DEVAPI_FIXTURES_DIR;
}

devapi::Fixtures load_manifest()
{
    auto fixtures = devapi::Fixtures::load(
        fixtures_folder(), [](std::string_view name) { return devapi::find_handler(name).has_value(); });
    if (!fixtures)
        throw std::runtime_error(fixtures.error().to_string());
    return std::move(*fixtures);
}

// "GET v1/content/pages?section=legal": the method, the path pattern and the query members the route requires.
std::string route_key(const devapi::FixtureRoute& route)
{
    std::string key = route.method + " " + route.pattern.text();
    char separator = '?';
    for (const auto& [name, value] : route.query) {
        key += separator + name + "=" + value;
        separator = '&';
    }
    return key;
}

// The values of a file template's "{name}" parts for a file of the folder, or none when the file does not fit the
// template ("academy/lessons/{course}/{lesson}.json" fits "academy/lessons/aim-fundamentals/peeking.json").
std::optional<devapi::PathParams> match_file(const std::string& file_template, const std::string& file)
{
    std::filesystem::path pattern_path(file_template);
    std::filesystem::path file_path(file);
    if (pattern_path.extension() != file_path.extension())
        return std::nullopt;
    auto pattern = devapi::PathPattern::parse(pattern_path.replace_extension().generic_string());
    if (!pattern)
        throw std::runtime_error(pattern.error());
    return pattern->match(file_path.replace_extension().generic_string());
}

// Every file of the fixture folder, relative and sorted, but the manifest and the notes about it.
std::vector<std::string> fixture_files()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures_folder())) {
        if (!entry.is_regular_file())
            continue;
        auto relative = entry.path().lexically_relative(fixtures_folder()).generic_string();
        if (relative != "manifest.json" && relative != "README.md")
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A fixture file that holds the rows of a list answer and nothing around them.
template <typename T>
struct is_rows : std::false_type {};
template <typename Row>
struct is_rows<std::vector<Row>> : std::true_type {};

// One fixture file that a row's call is made for, with the values of its "{name}" parts.
struct Fill {
    std::string file; // empty for a row without files
    devapi::PathParams params;
    const devapi::FixtureRoute* route = nullptr;
    std::string origin{}; // where the stand-in serves, which its answers' links point at

    std::string operator[](std::string_view name) const
    {
        auto value = devapi::param(params, name);
        if (value.empty())
            throw std::runtime_error("the file template has no part {" + std::string(name) + "}");
        return std::string(value);
    }
    base::Uuid uuid(std::string_view name) const { return base::Uuid::parse((*this)[name]).value(); }

    // The fixture file read by the client's own reader of T, exactly as an answer body would be; a file of rows by
    // the reader of its rows.
    template <typename T>
    T fixture() const
    {
        if (file.empty())
            throw std::runtime_error("the row names no fixture file");
        auto text = base::read_file(fixtures_folder() / file, test_file_limit);
        if (!text)
            throw std::runtime_error(file + ": " + text.error().to_string());
        devapi::point_at_origin(*text, origin);
        if constexpr (is_rows<T>::value) {
            // A file of rows is no answer of its own: its rows are read as the answers that carry them read theirs.
            auto rows = base::json::from_text(*text, client::detail::answer_options, [](const base::json::RawValue& rows) {
                return base::json::read_list(rows, &client::detail::read_answer_value<typename T::value_type>);
            });
            if (!rows)
                throw std::runtime_error(file + ": " + rows.error().to_string());
            return std::move(*rows);
        } else {
            auto record = client::decode_body<T>(*text);
            if (!record)
                throw std::runtime_error(file + ": " + record.error().to_string());
            return std::move(*record);
        }
    }
};

// What a row's call has at hand: the stand-in, and the client aimed at it with the fixtures' token.
struct Session {
    devapi::Server& server;
    client::ApiClient api;
    client::RequestContext context;
};

struct Row {
    std::string name; // the client operation
    std::string route; // its manifest route, as route_key writes it
    // The fixture files a handler answers from. A static route's body file is taken from the manifest instead.
    std::vector<std::string> files;
    std::function<void(Session&, const Fill&)> run;
};

// gtest names a row by its operation and route rather than dumping its bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name << " (" << row.route << ")";
}

template <typename Record>
using Check = std::function<void(const Record&, const Fill&)>;

// The record read from the answer is the record read from the fixture file.
template <typename Record>
void same_as_file(const Record& record, const Fill& fill)
{
    EXPECT_TRUE(record == fill.fixture<Record>()) << "the answer differs from " << fill.file;
}

// Rows of a list answer are the rows of a fixture file, in any order.
template <typename Item>
void same_rows(const std::vector<Item>& answered, const std::vector<Item>& expected)
{
    EXPECT_EQ(answered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(std::find(answered.begin(), answered.end(), expected[i]), answered.end()) << "row " << i;
}

// A row whose operation reads Record, then `check` looks at it.
template <typename Record, typename Call>
Row reads(std::string name, std::string route, std::vector<std::string> files, Call call,
          Check<Record> check = &same_as_file<Record>)
{
    return Row{std::move(name), std::move(route), std::move(files),
               [call, check](Session& session, const Fill& fill) {
                   base::Result<Record, ApiError> answer = call(session, fill);
                   ASSERT_TRUE(answer.has_value()) << answer.error().to_string();
                   check(*answer, fill);
               }};
}

// A row whose operation reads no body.
template <typename Call>
Row empty(std::string name, std::string route, Call call, std::vector<std::string> files = {})
{
    return Row{std::move(name), std::move(route), std::move(files), [call](Session& session, const Fill& fill) {
                   base::Result<void, ApiError> answer = call(session, fill);
                   EXPECT_TRUE(answer.has_value()) << answer.error().to_string();
               }};
}

std::optional<contract::PageSection> section_named(std::string_view word)
{
    for (auto section : {contract::PageSection::legal, contract::PageSection::guide, contract::PageSection::support}) {
        if (contract::to_text(section) == word)
            return section;
    }
    return std::nullopt;
}

base::json::Value set_document(std::string_view name, std::string_view arena)
{
    base::json::Object document;
    document.insert_or_assign("Name", name);
    document.insert_or_assign("ArenaIds", base::json::Array{base::json::Value(arena)});
    return document;
}

// A connection started the way the creator page starts one, then completed with the state it handed out.
base::Result<contract::CreatorConnection, ApiError> connect(Session& s, contract::CreatorPlatform platform)
{
    auto started = TRY(client::start_creator_connection(s.api, s.context, platform));
    return client::complete_creator_connection(s.api, s.context, platform, "callback-code", started.state);
}

std::vector<Row> rows()
{
    using namespace contract;
    namespace arenas = client::arenas;
    namespace training = client::training;
    namespace valve = client::valve;
    namespace support = client::support;
    return {
        // The account.
        reads<Me>("get_me", "GET v1/me", {"account/me.json"},
                  [](Session& s, const Fill&) { return client::get_me(s.api, s.context); }),
        // The other players sign in with their own tokens and are answered their own record.
        reads<Me>(
            "get_me_of_another_player", "GET v1/me", {"account/players.json"},
            [](Session& s, const Fill&) {
                client::RequestContext rook = s.context;
                rook.bearer_token = "marrowfin-dev-token-rook";
                return client::get_me(s.api, rook);
            },
            [](const Me& me, const Fill&) {
                EXPECT_EQ(me.display_name, "Rook");
                EXPECT_EQ(me.id.to_string(), "e5b7a1c3-9d2f-4e6a-8b0c-3f1d5a7e9b24");
            }),
        reads<Me>(
            "update_me", "PATCH v1/me", {"account/me.json"},
            [](Session& s, const Fill&) { return client::update_me(s.api, s.context, "de"); },
            [](const Me& me, const Fill& fill) {
                auto expected = fill.fixture<Me>();
                expected.locale = "de";
                EXPECT_TRUE(me == expected);
            }),
        reads<CheckInboxResponse>(
            "change_email", "POST v1/me/email", {},
            [](Session& s, const Fill&) {
                return client::change_email(s.api, s.context, "nova.new@example.com", std::nullopt);
            },
            [](const CheckInboxResponse& answer, const Fill&) { EXPECT_EQ(answer.status, "check_inbox"); }),
        // The player starts with nothing linked; a link brings the fixture's account or link.
        reads<FaceitOverview>(
            "get_faceit", "GET v1/me/faceit", {},
            [](Session& s, const Fill&) { return client::get_faceit(s.api, s.context); },
            [](const FaceitOverview& overview, const Fill&) { EXPECT_FALSE(overview.account); }),
        reads<FaceitOverview>("link_faceit", "POST v1/me/faceit", {"account/faceit.json"},
                              [](Session& s, const Fill&) { return client::link_faceit(s.api, s.context); }),
        empty("unlink_faceit", "DELETE v1/me/faceit",
              [](Session& s, const Fill&) { return client::unlink_faceit(s.api, s.context); }),
        reads<ValveOverview>(
            "valve_get_link", "GET v1/me/valve", {},
            [](Session& s, const Fill&) { return valve::get_link(s.api, s.context); },
            [](const ValveOverview& overview, const Fill&) { EXPECT_FALSE(overview.link); }),
        reads<ValveOverview>("valve_link", "PUT v1/me/valve", {"account/valve.json"},
                             [](Session& s, const Fill&) {
                                 return valve::link(s.api, s.context, "AAAA-BBBBB-CCCC",
                                                    "CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o");
                             }),
        empty("valve_unlink", "DELETE v1/me/valve",
              [](Session& s, const Fill&) { return valve::unlink(s.api, s.context); }),
        reads<MatchDemo>("valve_request_demo", "POST v1/me/matches/{match}/demo", {},
                         [](Session& s, const Fill& f) { return valve::request_demo(s.api, s.context, f.uuid("match")); }),
        reads<PlayerMatchList>(
            "valve_list_matches", "GET v1/me/matches", {"matches/matches.json"},
            [](Session& s, const Fill&) {
                MatchListQuery query;
                query.limit = 100;
                return valve::list_matches(s.api, s.context, query);
            },
            [](const PlayerMatchList& list, const Fill& fill) {
                same_rows(list.items, fill.fixture<std::vector<PlayerMatch>>());
            }),

        // The creator programme.
        // The player has not applied yet; an application is the fixture's, with the code and message sent.
        reads<CreatorOverview>(
            "get_creator", "GET v1/me/creator", {"creator/overview.json"},
            [](Session& s, const Fill&) { return client::get_creator(s.api, s.context); },
            [](const CreatorOverview& overview, const Fill& fill) {
                auto expected = fill.fixture<CreatorOverview>();
                expected.application.reset();
                EXPECT_TRUE(overview == expected);
            }),
        reads<CreatorApplication>(
            "apply_creator", "POST v1/me/creator/application", {"creator/application.json"},
            [](Session& s, const Fill&) { return client::apply_creator(s.api, s.context, "NOVA11", std::nullopt); },
            [](const CreatorApplication& application, const Fill& fill) {
                auto expected = fill.fixture<CreatorApplication>();
                expected.requested_code = "NOVA11";
                expected.message.reset();
                expected.applied_at = application.applied_at;
                EXPECT_TRUE(application == expected);
            }),
        reads<ConnectStartResponse>(
            "start_creator_connection", "POST v1/me/creator/connections/{platform}/start", {},
            [](Session& s, const Fill&) {
                return client::start_creator_connection(s.api, s.context, CreatorPlatform::kick);
            },
            [](const ConnectStartResponse& start, const Fill&) {
                EXPECT_FALSE(start.state.empty());
                EXPECT_TRUE(client::service_address(loopback_client(), start.url).has_value()) << start.url;
            }),
        reads<CreatorConnection>("complete_creator_connection", "POST v1/me/creator/connections/{platform}/complete",
                                 {"creator/connections/{platform}.json"},
                                 [](Session& s, const Fill& f) {
                                     return connect(s, parse_creator_platform(f["platform"]).value());
                                 }),
        empty("remove_creator_connection", "DELETE v1/me/creator/connections/{platform}",
              [](Session& s, const Fill&) {
                  return client::remove_creator_connection(s.api, s.context, CreatorPlatform::twitch);
              }),

        // Teams and invites.
        reads<MyTeams>("get_my_teams", "GET v1/me/teams", {"teams/my-teams.json"},
                       [](Session& s, const Fill&) { return client::get_my_teams(s.api, s.context); }),
        empty("rename_team", "PATCH v1/me/teams/{team}",
              [](Session& s, const Fill&) { return client::rename_team(s.api, s.context, team, "Falcons"); }),
        empty("set_member_role", "PUT v1/me/teams/{team}/members/{user}/role",
              [](Session& s, const Fill&) {
                  return client::set_member_role(s.api, s.context, team, kite, TeamRole::coach);
              }),
        empty("team_member_request", "DELETE v1/me/teams/{team}/members/{user}",
              [](Session& s, const Fill&) { return client::team_member_request(s.api, s.context, team, marlow); }),
        empty("hand_over_team", "PUT v1/me/teams/{team}/owner",
              [](Session& s, const Fill&) { return client::hand_over_team(s.api, s.context, team, kite); }),
        reads<InviteLink>(
            "create_invite_link", "POST v1/me/teams/{team}/invite-link", {},
            [](Session& s, const Fill&) { return client::create_invite_link(s.api, s.context, team); },
            [](const InviteLink& link, const Fill&) { EXPECT_TRUE(client::is_invite_code(link.code)) << link.code; }),
        empty("delete_invite_link", "DELETE v1/me/teams/{team}/invite-link",
              [](Session& s, const Fill&) { return client::delete_invite_link(s.api, s.context, team); }),
        reads<TeamInvite>("get_team_invite", "GET v1/team-invites/{code}", {"teams/invites/{code}.json"},
                          [](Session& s, const Fill& f) { return client::get_team_invite(s.api, s.context, f["code"]); }),
        empty(
            "accept_team_invite", "POST v1/team-invites/{code}/accept",
            [](Session& s, const Fill& f) {
                return client::accept_team_invite(s.api, s.context, f["code"],
                                                  f.fixture<TeamInvite>().notice_version);
            },
            {"teams/invites/{code}.json"}),

        // Sign-in and languages.
        reads<SessionResponse>(
            "redeem_launcher_code", "POST v1/auth/launcher/redeem", {},
            [](Session& s, const Fill&) {
                auto code = s.server.issue_sign_in_code(std::string(challenge), "de");
                if (!code)
                    throw std::runtime_error(code.error());
                return client::redeem_launcher_code(s.api, client::RequestContext{}, *code, std::string(verifier));
            },
            [](const SessionResponse& session, const Fill&) {
                EXPECT_FALSE(session.token.empty());
                EXPECT_EQ(session.locale, "de");
                EXPECT_GT(session.expires_at, base::Timestamp::now());
            }),
        reads<GameServerTokenResponse>(
            "gameserver_token", "POST v1/auth/gameserver/token", {},
            [](Session& s, const Fill&) { return client::gameserver_token(s.api, s.context); },
            [](const GameServerTokenResponse& answer, const Fill&) {
                EXPECT_FALSE(answer.token.empty());
                EXPECT_GT(answer.expires_at, base::Timestamp::now());
            }),
        empty("logout", "POST v1/auth/logout", [](Session& s, const Fill&) { return client::logout(s.api, s.context); }),
        reads<std::vector<LocaleInfo>>("get_locales", "GET v1/i18n/locales", {},
                                       [](Session& s, const Fill&) {
                                           return client::get_locales(s.api, client::RequestContext{});
                                       }),

        // Content and the academy.
        reads<PageTree>("get_page_tree", "GET v1/content/pages?section=legal", {},
                        [](Session& s, const Fill&) {
                            return client::get_page_tree(s.api, s.context, PageSection::legal);
                        }),
        reads<PageTree>("get_page_tree", "GET v1/content/pages?section=guide", {},
                        [](Session& s, const Fill&) {
                            return client::get_page_tree(s.api, s.context, PageSection::guide);
                        }),
        reads<PageTree>("get_page_tree", "GET v1/content/pages?section=support", {},
                        [](Session& s, const Fill&) {
                            return client::get_page_tree(s.api, s.context, PageSection::support);
                        }),
        reads<ContentPage>("get_page", "GET v1/content/pages/{section}/{slug}", {},
                           [](Session& s, const Fill& f) {
                               return client::get_page(s.api, s.context, section_named(f["section"]).value(),
                                                       f["slug"]);
                           }),
        reads<std::string>(
            "media_link", "GET v1/content/media/{media}", {"media/{media}.png", "media/{media}.mp4"},
            [](Session& s, const Fill& f) { return client::media_link(s.api, s.context, f.uuid("media")); },
            [](const std::string& link, const Fill& f) {
                // The link is fetched the way the media cache fetches it.
                auto api = loopback_client();
                auto address = client::service_address(api, link);
                ASSERT_TRUE(address.has_value()) << link;
                auto picture = client::fetch_external(api, client::ExternalRequest(*address));
                ASSERT_TRUE(picture.has_value()) << picture.error().to_string();
                EXPECT_EQ(picture->status, 200);
                EXPECT_TRUE(picture->body == base::read_file(fixtures_folder() / f.file, test_file_limit).value());
            }),
        reads<CourseCatalog>("get_courses", "GET v1/content/courses", {},
                             [](Session& s, const Fill&) { return client::get_courses(s.api, s.context); }),
        reads<CourseDetail>("get_course", "GET v1/content/courses/{course}", {},
                            [](Session& s, const Fill& f) { return client::get_course(s.api, s.context, f["course"]); }),
        reads<LessonView>("get_lesson", "GET v1/content/courses/{course}/lessons/{lesson}", {},
                          [](Session& s, const Fill& f) {
                              return client::get_lesson(s.api, s.context, f["course"], f["lesson"]);
                          }),
        reads<ProgressView>(
            "save_lesson_progress", "PUT v1/content/lessons/{lesson}/progress", {"academy/courses/{course}.json"},
            [](Session& s, const Fill& f) {
                auto course = f.fixture<CourseDetail>();
                return client::save_lesson_progress(s.api, s.context, course.modules.rows.at(0).lessons.rows.at(0).id, 95,
                                                    false);
            },
            [](const ProgressView& progress, const Fill& f) {
                auto course = f.fixture<CourseDetail>();
                std::size_t lessons = 0;
                for (const auto& module : course.modules.rows)
                    lessons += module.lessons.rows.size();
                EXPECT_EQ(progress.position_seconds, 95u);
                EXPECT_EQ(progress.course.total, lessons);
                EXPECT_EQ(progress.course.last_lesson_slug, course.modules.rows.at(0).lessons.rows.at(0).slug);
            }),

        // Support tickets.
        reads<SupportTicketList>(
            "support_list_tickets", "GET v1/me/support/tickets", {"support/tickets/{ticket}.json"},
            [](Session& s, const Fill&) { return support::list_tickets(s.api, s.context); },
            [](const SupportTicketList& list, const Fill& f) {
                auto ticket = f.fixture<SupportTicket>();
                const auto& rows = list.tickets.rows;
                EXPECT_NE(std::find(rows.begin(), rows.end(), ticket.summary), rows.end());
            }),
        reads<SupportTicket>("support_get_ticket", "GET v1/me/support/tickets/{ticket}",
                             {"support/tickets/{ticket}.json"},
                             [](Session& s, const Fill& f) { return support::get_ticket(s.api, s.context, f.uuid("ticket")); }),
        reads<SupportTicket>(
            "support_create_ticket", "POST v1/me/support/tickets", {},
            [](Session& s, const Fill&) {
                client::NewTicketRequest ticket{.kind = SupportKind::idea,
                                                .title = "Dark radar",
                                                .body = "A darker radar would help.",
                                                .context = {},
                                                .attachment_ids = {}};
                return support::create_ticket(s.api, s.context, ticket);
            },
            [](const SupportTicket& ticket, const Fill&) {
                EXPECT_EQ(ticket.summary.kind, SupportKind::idea);
                EXPECT_EQ(ticket.summary.title.text, "Dark radar");
                ASSERT_EQ(ticket.messages.rows.size(), 1u);
                EXPECT_EQ(ticket.messages.rows[0].body, "A darker radar would help.");
            }),
        reads<SupportMessage>(
            "support_reply", "POST v1/me/support/tickets/{ticket}/messages", {},
            [](Session& s, const Fill&) {
                return support::reply(s.api, s.context, open_ticket, {.body = "Only on the local server."});
            },
            [](const SupportMessage& message, const Fill&) {
                EXPECT_EQ(message.author, SupportAuthor::player);
                EXPECT_EQ(message.body, "Only on the local server.");
            }),
        empty("support_mark_seen", "PUT v1/me/support/tickets/{ticket}/seen",
              [](Session& s, const Fill&) { return support::mark_seen(s.api, s.context, open_ticket); }),
        reads<SupportUpload>(
            "support_request_upload", "POST v1/me/support/attachments", {},
            [](Session& s, const Fill&) {
                return support::request_upload(
                    s.api, s.context,
                    {.kind = SupportAttachmentKind::screenshot, .content_type = "image/png", .size_bytes = 5120});
            },
            [](const SupportUpload& upload, const Fill&) { EXPECT_GT(upload.expires_at, base::Timestamp::now()); }),

        // Arenas.
        reads<ArenaListResponse>(
            "list_arenas", "GET v1/arenas", {"training/arenas.json"},
            [](Session& s, const Fill&) {
                ArenaListQuery query;
                query.per_page = 200;
                return arenas::list_arenas(s.api, s.context, query);
            },
            [](const ArenaListResponse& page, const Fill& f) {
                same_rows(page.items, f.fixture<std::vector<ArenaSummary>>());
            }),
        reads<client::ArenaDocument>(
            "get_arena_document", "GET v1/arenas/{arena}", {"training/arena-documents/{arena}.json"},
            [](Session& s, const Fill& f) -> base::Result<client::ArenaDocument, ApiError> {
                auto fetch = TRY(arenas::get_arena_document(s.api, s.context, f["arena"], std::nullopt, std::nullopt));
                if (const auto* document = std::get_if<client::ArenaDocument>(&fetch))
                    return *document;
                return base::unexpected(ApiError(ApiError::UnexpectedStatus{304}));
            },
            [](const client::ArenaDocument& answer, const Fill& f) {
                auto document = f.fixture<base::json::Value>();
                EXPECT_TRUE(answer.document == document);
                const auto& members = *document.get_if<base::json::Object>();
                EXPECT_EQ(answer.revision, static_cast<std::int32_t>(*members.find("Revision")->get_if<std::uint64_t>()));
                EXPECT_EQ(answer.rules_revision, *members.find("RulesRevision")->get_if<std::string>());
            }),
        reads<ArenaSaved>(
            "copy_arena", "POST v1/arenas/{arena}/copy", {},
            [](Session& s, const Fill&) { return arenas::copy_arena(s.api, s.context, mirage, team); },
            [](const ArenaSaved& saved, const Fill&) {
                EXPECT_EQ(saved.revision, 1);
                EXPECT_TRUE(saved.warnings.empty());
            }),
        // The editor's writes; each row but the first makes its arena first, as every row starts from the fixtures.
        reads<ArenaSaved>(
            "create_arena", "POST v1/arenas", {},
            [](Session& s, const Fill&) { return arenas::create_arena(s.api, s.context, editor_arena("Made")); },
            [](const ArenaSaved& saved, const Fill&) {
                EXPECT_EQ(saved.id, "ed-records");
                EXPECT_EQ(saved.revision, 1);
            }),
        reads<ArenaSaved>(
            "save_arena", "PUT v1/arenas/{arena}", {},
            [](Session& s, const Fill&) -> base::Result<ArenaSaved, ApiError> {
                TRY(arenas::create_arena(s.api, s.context, editor_arena("Made")));
                return arenas::save_arena(s.api, s.context, "ed-records", 1, editor_arena("Saved"));
            },
            [](const ArenaSaved& saved, const Fill&) { EXPECT_EQ(saved.revision, 2); }),
        reads<ArenaSummary>(
            "publish_arena", "POST v1/arenas/{arena}/publish", {},
            [](Session& s, const Fill&) -> base::Result<ArenaSummary, ApiError> {
                TRY(arenas::create_arena(s.api, s.context, editor_arena("Made")));
                return arenas::publish_arena(s.api, s.context, "ed-records");
            },
            [](const ArenaSummary& row, const Fill&) {
                EXPECT_EQ(row.name, "Made");
                EXPECT_EQ(row.visibility, contract::Visibility::published);
            }),
        reads<ArenaSummary>(
            "unpublish_arena", "POST v1/arenas/{arena}/unpublish", {},
            [](Session& s, const Fill&) -> base::Result<ArenaSummary, ApiError> {
                TRY(arenas::create_arena(s.api, s.context, editor_arena("Made")));
                return arenas::unpublish_arena(s.api, s.context, "ed-records");
            },
            [](const ArenaSummary& row, const Fill&) { EXPECT_EQ(row.visibility, contract::Visibility::private_); }),
        empty("delete_arena", "DELETE v1/arenas/{arena}",
              [](Session& s, const Fill&) -> base::Result<void, ApiError> {
                  TRY(arenas::create_arena(s.api, s.context, editor_arena("Made")));
                  return arenas::delete_arena(s.api, s.context, "ed-records");
              }),
        reads<VoteState>(
            "vote_arena", "PUT v1/arenas/{arena}/vote", {},
            [](Session& s, const Fill&) { return training::vote_arena(s.api, s.context, dust2, Vote::down); },
            [](const VoteState& vote, const Fill&) { EXPECT_EQ(vote.my_vote, Vote::down); }),
        reads<VoteState>(
            "clear_arena_vote", "DELETE v1/arenas/{arena}/vote", {},
            [](Session& s, const Fill&) { return training::clear_arena_vote(s.api, s.context, dust2); },
            [](const VoteState& vote, const Fill&) { EXPECT_EQ(vote.my_vote, std::nullopt); }),
        empty("report_arena", "POST v1/arenas/{arena}/reports",
              [](Session& s, const Fill&) {
                  return training::report_arena(s.api, s.context, dust2, client::ReportReason::low_quality,
                                                std::nullopt);
              }),
        reads<ZeduvaListResponse>(
            "list_zeduvas", "GET v1/zeduvas", {"training/zeduvas.json"},
            [](Session& s, const Fill&) {
                ZeduvaListQuery query;
                query.per_page = 200;
                return training::list_zeduvas(s.api, s.context, query);
            },
            [](const ZeduvaListResponse& page, const Fill& f) {
                same_rows(page.items, f.fixture<std::vector<ZeduvaSummary>>());
            }),

        // Sets.
        reads<SetListResponse>(
            "list_sets", "GET v1/sets", {"training/sets.json"},
            [](Session& s, const Fill&) {
                SetListQuery query;
                query.per_page = 200;
                return arenas::list_sets(s.api, s.context, query);
            },
            [](const SetListResponse& page, const Fill& f) {
                same_rows(page.items, f.fixture<std::vector<SetSummary>>());
            }),
        reads<SetSaved>(
            "create_set", "POST v1/sets", {},
            [](Session& s, const Fill&) {
                return arenas::create_set(s.api, s.context, set_document("Retake drills", mirage));
            },
            [](const SetSaved& saved, const Fill&) { EXPECT_EQ(saved.revision, 1); }),
        reads<SetSaved>(
            "create_team_set", "POST v1/sets", {},
            [](Session& s, const Fill&) {
                return arenas::create_team_set(s.api, s.context, team, set_document("Team drills", mirage));
            },
            [](const SetSaved& saved, const Fill&) { EXPECT_EQ(saved.revision, 1); }),
        reads<client::SetDocument>(
            "get_set", "GET v1/sets/{set}", {"training/set-documents/{set}.json"},
            [](Session& s, const Fill& f) -> base::Result<client::SetDocument, ApiError> {
                auto fetch = TRY(arenas::get_set(s.api, s.context, f.uuid("set"), std::nullopt));
                if (const auto* document = std::get_if<client::SetDocument>(&fetch))
                    return *document;
                return base::unexpected(ApiError(ApiError::UnexpectedStatus{304}));
            },
            [](const client::SetDocument& answer, const Fill& f) {
                auto document = f.fixture<base::json::Value>();
                EXPECT_TRUE(answer.set == document);
                const auto& members = *document.get_if<base::json::Object>();
                ASSERT_TRUE(answer.etag.has_value());
                EXPECT_EQ(client::revision_from_etag(*answer.etag),
                          static_cast<std::int32_t>(*members.find("Revision")->get_if<std::uint64_t>()));
            }),
        reads<SetSaved>(
            "update_set", "PUT v1/sets/{set}", {},
            [](Session& s, const Fill&) {
                return arenas::update_set(s.api, s.context, mine, 4, set_document("My practice", mirage));
            },
            [](const SetSaved& saved, const Fill&) {
                EXPECT_EQ(saved.id, mine);
                EXPECT_EQ(saved.revision, 5);
            }),
        empty("delete_set", "DELETE v1/sets/{set}",
              [](Session& s, const Fill&) { return arenas::delete_set(s.api, s.context, team_set); }),
        reads<SetSaved>(
            "copy_set_to_team", "POST v1/sets/{set}/copy", {},
            [](Session& s, const Fill&) { return arenas::copy_set_to_team(s.api, s.context, warmup, team); },
            [](const SetSaved& saved, const Fill&) { EXPECT_NE(saved.id, warmup); }),
        reads<SetSummary>(
            "publish_set", "POST v1/sets/{set}/publish", {},
            [](Session& s, const Fill&) -> base::Result<SetSummary, ApiError> {
                // The player's own sets hold private arenas, which are not published; a new set of an official
                // arena is.
                auto created = TRY(arenas::create_set(s.api, s.context, set_document("Mirage opening", mirage)));
                return arenas::publish_set(s.api, s.context, created.id);
            },
            [](const SetSummary& set, const Fill&) { EXPECT_EQ(set.visibility, Visibility::published); }),
        reads<SetSummary>(
            "unpublish_set", "POST v1/sets/{set}/unpublish", {},
            [](Session& s, const Fill&) { return arenas::unpublish_set(s.api, s.context, mine); },
            [](const SetSummary& set, const Fill&) {
                EXPECT_EQ(set.id, mine);
                EXPECT_EQ(set.visibility, Visibility::private_);
            }),
        reads<VoteState>(
            "vote_set", "PUT v1/sets/{set}/vote", {},
            [](Session& s, const Fill&) { return training::vote_set(s.api, s.context, utility, Vote::up); },
            [](const VoteState& vote, const Fill&) { EXPECT_EQ(vote.my_vote, Vote::up); }),
        reads<VoteState>(
            "clear_set_vote", "DELETE v1/sets/{set}/vote", {},
            [](Session& s, const Fill&) { return training::clear_set_vote(s.api, s.context, utility); },
            [](const VoteState& vote, const Fill&) { EXPECT_EQ(vote.my_vote, std::nullopt); }),
        empty("report_set", "POST v1/sets/{set}/reports",
              [](Session& s, const Fill&) {
                  return training::report_set(s.api, s.context, utility, client::ReportReason::offensive, "x");
              }),
        empty("save_set", "PUT v1/me/saved-sets/{set}",
              [](Session& s, const Fill&) { return training::save_set(s.api, s.context, utility); }),
        empty("unsave_set", "DELETE v1/me/saved-sets/{set}",
              [](Session& s, const Fill&) { return training::unsave_set(s.api, s.context, utility); }),

        // Training filters, staff notices and runs.
        reads<client::FreshFilters>(
            "get_filters", "GET v1/training/filters", {},
            [](Session& s, const Fill&) -> base::Result<client::FreshFilters, ApiError> {
                auto fetch = TRY(training::get_filters(s.api, s.context, ""));
                const auto* fresh = std::get_if<client::FreshFilters>(&fetch);
                if (!fresh)
                    return base::unexpected(ApiError(ApiError::UnexpectedStatus{304}));
                // The tag it came with makes the next read a 304.
                auto again = TRY(training::get_filters(s.api, s.context, fresh->etag));
                EXPECT_TRUE(std::holds_alternative<client::NotModified>(again));
                return *fresh;
            },
            [](const client::FreshFilters& fresh, const Fill& f) {
                EXPECT_TRUE(fresh.filters == f.fixture<TrainingFilters>());
                const auto* etag = devapi::find_header(f.route->answer.headers, "etag");
                ASSERT_NE(etag, nullptr);
                EXPECT_EQ(fresh.etag, *etag);
            }),
        reads<OwnerNoticeListResponse>(
            "list_notices", "GET v1/me/training/notices", {"training/notices.json"},
            [](Session& s, const Fill&) { return training::list_notices(s.api, s.context, 1); },
            [](const OwnerNoticeListResponse& page, const Fill& f) {
                same_rows(page.items, f.fixture<std::vector<OwnerNotice>>());
            }),
        empty("mark_notices_read", "POST v1/me/training/notices/read",
              [](Session& s, const Fill&) { return training::mark_notices_read(s.api, s.context, std::nullopt); }),
        reads<std::vector<RunSummary>>(
            "list_runs", "GET v1/me/runs", {"training/runs.json"},
            [](Session& s, const Fill&) {
                RunListQuery query;
                query.limit = 500;
                return client::runs::list_runs(s.api, s.context, query);
            },
            [](const std::vector<RunSummary>& runs, const Fill& f) {
                same_rows(runs, f.fixture<std::vector<RunSummary>>());
            }),
    };
}

// The fills a row is run with: one per fixture file of its templates (the manifest's body template for a static
// route), or one without a file.
std::vector<Fill> fills(const Row& row, const devapi::FixtureRoute& route, const std::vector<std::string>& files)
{
    std::vector<std::string> templates = row.files;
    if (templates.empty() && route.answer.body_file)
        templates.push_back(*route.answer.body_file);
    if (templates.empty())
        return {Fill{.file = {}, .params = {}, .route = &route}};
    std::vector<Fill> result;
    for (const auto& file_template : templates) {
        for (const auto& file : files) {
            if (auto params = match_file(file_template, file))
                result.push_back(Fill{.file = file, .params = std::move(*params), .route = &route});
        }
    }
    return result;
}

const devapi::FixtureRoute* find_route(const devapi::Fixtures& fixtures, const std::string& key)
{
    for (const auto& route : fixtures.routes()) {
        if (route_key(route) == key)
            return &route;
    }
    return nullptr;
}

TEST(DevApiFixtureRecords, EveryRouteAndEveryFixtureFileHasARow)
{
    auto fixtures = load_manifest();
    auto table = rows();
    std::set<std::string> keys;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(find_route(fixtures, row.route), nullptr) << "no manifest route " << row.route;
        keys.insert(row.route);
    }
    for (const auto& route : fixtures.routes())
        EXPECT_TRUE(keys.contains(route_key(route))) << "no client operation reads " << route_key(route);

    std::set<std::string> reached;
    auto files = fixture_files();
    for (const auto& row : table) {
        const auto* route = find_route(fixtures, row.route);
        if (!route)
            continue;
        auto row_fills = fills(row, *route, files);
        bool wants_files = !row.files.empty() || route->answer.body_file;
        EXPECT_TRUE(!wants_files || !row_fills.empty()) << row.name << ": no fixture file fits its template";
        for (const auto& fill : row_fills)
            reached.insert(fill.file);
    }
    for (const auto& file : files)
        EXPECT_TRUE(reached.contains(file)) << "no row reads the fixture " << file;
}

class DevApiFixtureRecord : public ::testing::TestWithParam<Row> {};

TEST_P(DevApiFixtureRecord, ReadsAsItsRecordOverHttp)
{
    const Row& row = GetParam();
    auto fixtures = load_manifest();
    const auto* route = find_route(fixtures, row.route);
    ASSERT_NE(route, nullptr) << row.route;

    auto server = devapi::Server::create(fixtures_folder());
    ASSERT_TRUE(server.has_value()) << server.error().to_string();
    auto port = (*server)->start(0);
    ASSERT_TRUE(port.has_value()) << port.error().to_string();
    auto api = client::new_launcher_client((*server)->origin() + "/", "1.0.0");
    ASSERT_TRUE(api.has_value()) << api.error().to_string();

    for (const auto& fill : fills(row, *route, fixture_files())) {
        SCOPED_TRACE(fill.file);
        // Each call starts from the state the fixtures seed, whatever the one before changed.
        (*server)->reset();
        Session session{.server = **server, .api = *api, .context = {}};
        session.context.bearer_token = fixtures.bearer_tokens().at(0);
        Fill served = fill;
        served.origin = (*server)->origin();
        row.run(session, served);
        auto log = (*server)->request_log();
        ASSERT_FALSE(log.empty());
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const devapi::LoggedRequest& request) {
            auto path = request.target.substr(1, request.target.find('?') - 1);
            return request.method == route->method && route->pattern.match(path).has_value();
        })) << "the call did not reach " << row.route;
    }
}

std::string test_name(const ::testing::TestParamInfo<Row>& info)
{
    std::string name;
    bool upper = true;
    // The page trees share one operation; their section tells them apart.
    auto query = info.param.route.rfind('=');
    auto words = info.param.name + (query == std::string::npos ? "" : "_" + info.param.route.substr(query + 1));
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Operations, DevApiFixtureRecord, ::testing::ValuesIn(rows()), test_name);

} // namespace
