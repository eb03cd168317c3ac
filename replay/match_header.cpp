/*
 * Maps the match header and its parts to and from JSON through one table per type. Reading and
 * writing use the same table, so names and fields cannot drift apart between them. Text goes
 * through parse_match_header to read_match_header, which lets the header's table read the nested
 * records and then shortens the texts. The tables check single values, not how they relate:
 * whether an index lies within its list is for the code that uses it to test, as match_markers
 * does with me.
 */
#include "replay/match_header.h"

#include "replay/demo/demo.h"
#include "replay/record_json.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

namespace json = base::json;
using json::RawError;
using json::RawValue;
using json::read_whole_number;
using json::read_text;
using replay::detail::defaulted;
using replay::detail::list_of;
using replay::detail::optional;
using replay::detail::pair_of;
using replay::detail::read_record;
using replay::detail::RecordMap;
using replay::detail::required;

constexpr auto read_u32 = read_whole_number<std::uint32_t>;
// Passed to every table below, so the header and all records inside it accept the array form
// alike.
constexpr json::RecordOptions array_form { .array_form = json::ArrayForm::accepted };

using replay::Player;
// The number in the type is the count of fields listed, so a new field changes both. Tables stand
// before the ones that name them, as the header's does last of the nested ones.
constexpr RecordMap<Player, 4> player_record { "Player",
    {
        required<&Player::name, read_text>("name"),
        required<&Player::steam_id, read_text>("steam_id"),
        required<&Player::roster, read_whole_number<std::uint64_t>>("roster"),
        defaulted<&Player::away, list_of<replay::read_tick_span>>("away"),
    },
    array_form };

using replay::Roster;
constexpr RecordMap<Roster, 1> roster_record { "Roster", { required<&Roster::name, read_text>("name") },
    array_form };

using replay::RoundHeader;
// number is the round's label, not its position in the list: markers carry the number, while
// lost_advantage takes the position. winner is a roster index and may be absent, in which case no
// lost advantage is looked for. live and decided bound the samples that search covers.
constexpr RecordMap<RoundHeader, 13> round_header_record { "RoundHeader",
    {
        required<&RoundHeader::number, read_u32>("number"),
        required<&RoundHeader::from, read_u32>("from"),
        required<&RoundHeader::live, read_u32>("live"),
        required<&RoundHeader::decided, read_u32>("decided"),
        required<&RoundHeader::to, read_u32>("to"),
        required<&RoundHeader::sides, pair_of<replay::read_wire_enum<replay::Side>>>("sides"),
        optional<&RoundHeader::winner, read_whole_number<std::uint64_t>>("winner"),
        required<&RoundHeader::reason, replay::read_wire_enum<replay::RoundEndReason>>("reason"),
        required<&RoundHeader::score, pair_of<read_u32>>("score"),
        required<&RoundHeader::time_limit, read_u32>("time_limit"),
        required<&RoundHeader::buy, pair_of<replay::read_wire_enum<replay::BuyKind>>>("buy"),
        defaulted<&RoundHeader::overtime, read_u32>("overtime"),
        defaulted<&RoundHeader::paused, list_of<replay::read_tick_span>>("paused"),
    },
    array_form };

using replay::ScoreRow;
constexpr RecordMap<ScoreRow, 6> score_row_record { "ScoreRow",
    {
        required<&ScoreRow::player, read_whole_number<std::uint64_t>>("player"),
        required<&ScoreRow::kills, read_u32>("kills"),
        required<&ScoreRow::deaths, read_u32>("deaths"),
        required<&ScoreRow::assists, read_u32>("assists"),
        required<&ScoreRow::damage, read_u32>("damage"),
        required<&ScoreRow::headshots, read_u32>("headshots"),
    },
    array_form };

using replay::Marker;
// round holds the round's number as its header states it, and player an index into the header's
// players. kind travels as a wire name such as "team_flash".
constexpr RecordMap<Marker, 4> marker_record { "Marker",
    {
        required<&Marker::kind, replay::read_wire_enum<replay::MarkerKind>>("kind"),
        required<&Marker::round, read_u32>("round"),
        required<&Marker::tick, read_u32>("tick"),
        required<&Marker::player, read_whole_number<std::uint64_t>>("player"),
    },
    array_form };

using replay::Points;
// Kills and deaths share one row reader, while grenade rows have their own.
constexpr RecordMap<Points, 3> points_record { "Points",
    {
        required<&Points::kills, list_of<replay::read_point_row>>("kills"),
        required<&Points::deaths, list_of<replay::read_point_row>>("deaths"),
        required<&Points::grenades, list_of<replay::read_grenade_point_row>>("grenades"),
    },
    array_form };

// The header takes the array form as well, like the records inside it; the match file's version probe is what
// turns such a header away in practice.
using replay::MatchHeader;
// me may be absent, and the match then has no markers of an owner. A step of zero is not refused
// here; the marker search counts it as 1.
constexpr RecordMap<MatchHeader, 17> match_header_record { "MatchHeader",
    {
        required<&MatchHeader::version, read_u32>("version"),
        required<&MatchHeader::map, read_text>("map"),
        required<&MatchHeader::server, read_text>("server"),
        required<&MatchHeader::source, replay::read_wire_enum<replay::Source>>("source"),
        optional<&MatchHeader::source_match_id, read_text>("source_match_id"),
        required<&MatchHeader::tick_rate, read_u32>("tick_rate"),
        required<&MatchHeader::step, read_u32>("step"),
        optional<&MatchHeader::me, read_whole_number<std::uint64_t>>("me"),
        required<&MatchHeader::players, list_of<read_record<player_record>>>("players"),
        required<&MatchHeader::rosters, pair_of<read_record<roster_record>>>("rosters"),
        required<&MatchHeader::weapons, json::read_text_list>("weapons"),
        required<&MatchHeader::bomb_seconds, read_u32>("bomb_seconds"),
        required<&MatchHeader::rounds, list_of<read_record<round_header_record>>>("rounds"),
        required<&MatchHeader::scoreboard, list_of<read_record<score_row_record>>>("scoreboard"),
        required<&MatchHeader::markers, list_of<read_record<marker_record>>>("markers"),
        required<&MatchHeader::points, read_record<points_record>>("points"),
        defaulted<&MatchHeader::takeovers, list_of<replay::read_takeover_row>>("takeovers"),
    },
    array_form };

using replay::Versioned;
// Names the same version field as the full header, so the version can be asked for without
// building the other sixteen fields.
constexpr RecordMap<Versioned, 1> versioned_record { "Versioned",
    { required<&Versioned::version, read_u32>("version") }, array_form };

} // namespace

// This and the overloads after it hand the value to the table its reader uses, so a field added to
// a table is written as well as read.
void replay::write_json(json::Writer& out, const Player& player)
{
    detail::write_record(out, player_record, player);
}

void replay::write_json(json::Writer& out, const Roster& roster)
{
    detail::write_record(out, roster_record, roster);
}

void replay::write_json(json::Writer& out, const RoundHeader& round)
{
    detail::write_record(out, round_header_record, round);
}

void replay::write_json(json::Writer& out, const ScoreRow& row)
{
    detail::write_record(out, score_row_record, row);
}

void replay::write_json(json::Writer& out, const Marker& marker)
{
    detail::write_record(out, marker_record, marker);
}

void replay::write_json(json::Writer& out, const Points& points)
{
    detail::write_record(out, points_record, points);
}

void replay::write_json(json::Writer& out, const MatchHeader& header)
{
    detail::write_record(out, match_header_record, header);
}

// finish uses up the writer, hence the move, and gives either the whole text or the write error,
// so a caller never gets half a header.
base::Result<std::string, json::WriteError> replay::to_json(const MatchHeader& header)
{
    json::Writer out(detail::record_write_options);
    write_json(out, header);
    return std::move(out).finish();
}

base::Result<replay::MatchHeader, RawError> replay::read_match_header(const RawValue& value)
{
    // A failed read skips the cutting and is returned with its error as it is.
    auto header = match_header_record.read(value);
    // The texts come from a demo, whose read keeps each to what a text holds: a file the launcher wrote reads back
    // as it was, and one made to say more is shown no further.
    if (header) {
        cs2_demo::cut_text(header->map);
        cs2_demo::cut_text(header->server);
        // Players, rosters and weapons are taken by reference because the texts are cut in place;
        // with copies the header would keep the long ones.
        for (Player& player : header->players) {
            cs2_demo::cut_text(player.name);
            cs2_demo::cut_text(player.steam_id);
        }
        for (Roster& roster : header->rosters)
            cs2_demo::cut_text(roster.name);
        for (std::string& weapon : header->weapons)
            cs2_demo::cut_text(weapon);
    }
    return header;
}

// A version holds no text, so there is nothing to cut after the table has read it.
base::Result<replay::Versioned, RawError> replay::read_versioned(const RawValue& value)
{
    return versioned_record.read(value);
}

// Goes through read_match_header rather than the table itself, so a header parsed from text has
// its texts cut too.
base::Result<replay::MatchHeader, json::ParseError> replay::parse_match_header(std::string_view text)
{
    return json::from_text(text, detail::record_parse_options, read_match_header);
}

// Uses the same parse options as the full header, so both hold the text to the same JSON rules.
base::Result<replay::Versioned, json::ParseError> replay::parse_versioned(std::string_view text)
{
    return json::from_text(text, detail::record_parse_options, read_versioned);
}
