#include "replay/match_header.h"

#include "replay/record_json.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

namespace json = base::json;
using json::RawError;
using json::RawValue;
using json::read_int;
using json::read_text;
using json::read_u64;
using replay::detail::list_of;
using replay::detail::pair_of;
using replay::detail::read_record;
using replay::detail::write_member;

constexpr auto read_u32 = read_int<std::uint32_t>;
constexpr json::RecordOptions array_form { .array_form = json::ArrayForm::accepted };

using replay::Player;
constexpr json::Record<Player, 4> player_record { "Player",
    {
        json::required<&Player::name, read_text>("name"),
        json::required<&Player::steam_id, read_text>("steam_id"),
        json::required<&Player::roster, read_u64>("roster"),
        json::defaulted<&Player::away, list_of<replay::read_tick_span>>("away"),
    },
    array_form };

using replay::Roster;
constexpr json::Record<Roster, 1> roster_record { "Roster", { json::required<&Roster::name, read_text>("name") },
    array_form };

using replay::RoundHeader;
constexpr json::Record<RoundHeader, 13> round_header_record { "RoundHeader",
    {
        json::required<&RoundHeader::number, read_u32>("number"),
        json::required<&RoundHeader::from, read_u32>("from"),
        json::required<&RoundHeader::live, read_u32>("live"),
        json::required<&RoundHeader::decided, read_u32>("decided"),
        json::required<&RoundHeader::to, read_u32>("to"),
        json::required<&RoundHeader::sides, pair_of<replay::read_wire_enum<replay::Side>>>("sides"),
        json::optional<&RoundHeader::winner, read_u64>("winner"),
        json::required<&RoundHeader::reason, replay::read_wire_enum<replay::RoundEndReason>>("reason"),
        json::required<&RoundHeader::score, pair_of<read_u32>>("score"),
        json::required<&RoundHeader::time_limit, read_u32>("time_limit"),
        json::required<&RoundHeader::buy, pair_of<replay::read_wire_enum<replay::BuyKind>>>("buy"),
        json::defaulted<&RoundHeader::overtime, read_u32>("overtime"),
        json::defaulted<&RoundHeader::paused, list_of<replay::read_tick_span>>("paused"),
    },
    array_form };

using replay::ScoreRow;
constexpr json::Record<ScoreRow, 6> score_row_record { "ScoreRow",
    {
        json::required<&ScoreRow::player, read_u64>("player"),
        json::required<&ScoreRow::kills, read_u32>("kills"),
        json::required<&ScoreRow::deaths, read_u32>("deaths"),
        json::required<&ScoreRow::assists, read_u32>("assists"),
        json::required<&ScoreRow::damage, read_u32>("damage"),
        json::required<&ScoreRow::headshots, read_u32>("headshots"),
    },
    array_form };

using replay::Marker;
constexpr json::Record<Marker, 4> marker_record { "Marker",
    {
        json::required<&Marker::kind, replay::read_wire_enum<replay::MarkerKind>>("kind"),
        json::required<&Marker::round, read_u32>("round"),
        json::required<&Marker::tick, read_u32>("tick"),
        json::required<&Marker::player, read_u64>("player"),
    },
    array_form };

using replay::Points;
constexpr json::Record<Points, 3> points_record { "Points",
    {
        json::required<&Points::kills, list_of<replay::read_point_row>>("kills"),
        json::required<&Points::deaths, list_of<replay::read_point_row>>("deaths"),
        json::required<&Points::grenades, list_of<replay::read_grenade_point_row>>("grenades"),
    },
    array_form };

// The header takes the array form as well, like the records inside it; the match file's version probe is what
// turns such a header away in practice.
using replay::MatchHeader;
constexpr json::Record<MatchHeader, 17> match_header_record { "MatchHeader",
    {
        json::required<&MatchHeader::version, read_u32>("version"),
        json::required<&MatchHeader::map, read_text>("map"),
        json::required<&MatchHeader::server, read_text>("server"),
        json::required<&MatchHeader::source, replay::read_wire_enum<replay::Source>>("source"),
        json::optional<&MatchHeader::source_match_id, read_text>("source_match_id"),
        json::required<&MatchHeader::tick_rate, read_u32>("tick_rate"),
        json::required<&MatchHeader::step, read_u32>("step"),
        json::optional<&MatchHeader::me, read_u64>("me"),
        json::required<&MatchHeader::players, list_of<read_record<player_record>>>("players"),
        json::required<&MatchHeader::rosters, pair_of<read_record<roster_record>>>("rosters"),
        json::required<&MatchHeader::weapons, json::read_text_list>("weapons"),
        json::required<&MatchHeader::bomb_seconds, read_u32>("bomb_seconds"),
        json::required<&MatchHeader::rounds, list_of<read_record<round_header_record>>>("rounds"),
        json::required<&MatchHeader::scoreboard, list_of<read_record<score_row_record>>>("scoreboard"),
        json::required<&MatchHeader::markers, list_of<read_record<marker_record>>>("markers"),
        json::required<&MatchHeader::points, read_record<points_record>>("points"),
        json::defaulted<&MatchHeader::takeovers, list_of<replay::read_takeover_row>>("takeovers"),
    },
    array_form };

using replay::Versioned;
constexpr json::Record<Versioned, 1> versioned_record { "Versioned",
    { json::required<&Versioned::version, read_u32>("version") }, array_form };

} // namespace

void replay::write_json(json::Writer& out, const Player& player)
{
    out.begin_object();
    write_member(out, "name", player.name);
    write_member(out, "steam_id", player.steam_id);
    write_member(out, "roster", player.roster);
    if (!player.away.empty())
        write_member(out, "away", player.away);
    out.end_object();
}

void replay::write_json(json::Writer& out, const Roster& roster)
{
    out.begin_object();
    write_member(out, "name", roster.name);
    out.end_object();
}

void replay::write_json(json::Writer& out, const RoundHeader& round)
{
    out.begin_object();
    write_member(out, "number", round.number);
    write_member(out, "from", round.from);
    write_member(out, "live", round.live);
    write_member(out, "decided", round.decided);
    write_member(out, "to", round.to);
    write_member(out, "sides", round.sides);
    write_member(out, "winner", round.winner);
    write_member(out, "reason", round.reason);
    write_member(out, "score", round.score);
    write_member(out, "time_limit", round.time_limit);
    write_member(out, "buy", round.buy);
    if (round.overtime != 0)
        write_member(out, "overtime", round.overtime);
    if (!round.paused.empty())
        write_member(out, "paused", round.paused);
    out.end_object();
}

void replay::write_json(json::Writer& out, const ScoreRow& row)
{
    out.begin_object();
    write_member(out, "player", row.player);
    write_member(out, "kills", row.kills);
    write_member(out, "deaths", row.deaths);
    write_member(out, "assists", row.assists);
    write_member(out, "damage", row.damage);
    write_member(out, "headshots", row.headshots);
    out.end_object();
}

void replay::write_json(json::Writer& out, const Marker& marker)
{
    out.begin_object();
    write_member(out, "kind", marker.kind);
    write_member(out, "round", marker.round);
    write_member(out, "tick", marker.tick);
    write_member(out, "player", marker.player);
    out.end_object();
}

void replay::write_json(json::Writer& out, const Points& points)
{
    out.begin_object();
    write_member(out, "kills", points.kills);
    write_member(out, "deaths", points.deaths);
    write_member(out, "grenades", points.grenades);
    out.end_object();
}

void replay::write_json(json::Writer& out, const MatchHeader& header)
{
    out.begin_object();
    write_member(out, "version", header.version);
    write_member(out, "map", header.map);
    write_member(out, "server", header.server);
    write_member(out, "source", header.source);
    write_member(out, "source_match_id", header.source_match_id);
    write_member(out, "tick_rate", header.tick_rate);
    write_member(out, "step", header.step);
    write_member(out, "me", header.me);
    write_member(out, "players", header.players);
    write_member(out, "rosters", header.rosters);
    write_member(out, "weapons", header.weapons);
    write_member(out, "bomb_seconds", header.bomb_seconds);
    write_member(out, "rounds", header.rounds);
    write_member(out, "scoreboard", header.scoreboard);
    write_member(out, "markers", header.markers);
    write_member(out, "points", header.points);
    if (!header.takeovers.empty())
        write_member(out, "takeovers", header.takeovers);
    out.end_object();
}

base::Result<std::string, json::WriteError> replay::to_json(const MatchHeader& header)
{
    json::Writer out;
    write_json(out, header);
    return std::move(out).finish();
}

base::Result<replay::MatchHeader, RawError> replay::read_match_header(const RawValue& value)
{
    return match_header_record.read(value);
}

base::Result<replay::Versioned, RawError> replay::read_versioned(const RawValue& value)
{
    return versioned_record.read(value);
}

base::Result<replay::MatchHeader, json::ParseError> replay::parse_match_header(std::string_view text)
{
    return json::from_text(text, detail::record_parse_options, read_match_header);
}

base::Result<replay::Versioned, json::ParseError> replay::parse_versioned(std::string_view text)
{
    return json::from_text(text, detail::record_parse_options, read_versioned);
}
