/*
 * Turns rounds into JSON and back through one constexpr table per record type, which pairs each
 * member with its key and the reader of its value. The same table serves both directions, so an
 * edit to it changes the written text and the accepted text together. The round's table reads
 * tracks, kills, blinds, grenades and bomb events through their own tables, while shots, path
 * points and state rows go through the positional row readers. Text enters by parse_round_data,
 * which passes the parsed value to read_round_data, and leaves by to_json.
 */
#include "replay/round_data.h"

#include "replay/demo/demo.h"
#include "replay/record_json.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

namespace json = base::json;
using json::RawError;
using json::RawValue;
using json::read_bool;
using json::read_whole_number;
using json::read_text;
using replay::detail::defaulted;
using replay::detail::list_of;
using replay::detail::nullable;
using replay::detail::optional;
using replay::detail::read_record;
using replay::detail::RecordMap;
using replay::detail::required;

// The type argument sets the accepted range, so a tick of -1 is refused, while a coordinate of -1
// reads.
constexpr auto read_u32 = read_whole_number<std::uint32_t>;
constexpr auto read_i32 = read_whole_number<std::int32_t>;
// Lets a record also be given as a bare array, where place stands for the key. The order of
// entries in the tables below is therefore part of the format: moving one would misread such
// arrays.
constexpr json::RecordOptions array_form { .array_form = json::ArrayForm::accepted };

using replay::PlayerTrack;
// Each column is read on its own with the range of its element type, so an `hp` of 256 fails. That
// the columns are equally long is not looked at here but in round_mismatch.
constexpr RecordMap<PlayerTrack, 8> player_track_record { "PlayerTrack",
    {
        required<&PlayerTrack::x, list_of<read_i32>>("x"),
        required<&PlayerTrack::y, list_of<read_i32>>("y"),
        required<&PlayerTrack::z, list_of<read_i32>>("z"),
        required<&PlayerTrack::yaw, list_of<read_whole_number<std::int16_t>>>("yaw"),
        required<&PlayerTrack::hp, list_of<read_whole_number<std::uint8_t>>>("hp"),
        required<&PlayerTrack::w, list_of<read_whole_number<std::uint16_t>>>("w"),
        required<&PlayerTrack::f, list_of<read_whole_number<std::uint8_t>>>("f"),
        required<&PlayerTrack::state, list_of<replay::read_state_row>>("state"),
    },
    array_form };

using replay::KillRow;
// Only `attacker` and `assister` may be missing; a kill without `noscope`, say, fails the read and
// does not count as false.
constexpr RecordMap<KillRow, 11> kill_row_record { "KillRow",
    {
        required<&KillRow::tick, read_u32>("tick"),
        required<&KillRow::victim, read_whole_number<std::uint64_t>>("victim"),
        optional<&KillRow::attacker, read_whole_number<std::uint64_t>>("attacker"),
        optional<&KillRow::assister, read_whole_number<std::uint64_t>>("assister"),
        required<&KillRow::weapon, read_text>("weapon"),
        required<&KillRow::headshot, read_bool>("headshot"),
        required<&KillRow::wallbang, read_bool>("wallbang"),
        required<&KillRow::through_smoke, read_bool>("through_smoke"),
        required<&KillRow::noscope, read_bool>("noscope"),
        required<&KillRow::flash_assist, read_bool>("flash_assist"),
        required<&KillRow::attacker_blind, read_bool>("attacker_blind"),
    },
    array_form };

using replay::BlindRow;
constexpr RecordMap<BlindRow, 4> blind_row_record { "BlindRow",
    {
        required<&BlindRow::tick, read_u32>("tick"),
        required<&BlindRow::victim, read_whole_number<std::uint64_t>>("victim"),
        optional<&BlindRow::attacker, read_whole_number<std::uint64_t>>("attacker"),
        required<&BlindRow::seconds, json::read_f32>("seconds"),
    },
    array_form };

using replay::GrenadeRow;
// A grenade without flight points or fire still needs `path` and `burn`, as empty arrays, whereas
// `from`, `detonated` and `end` may be left out.
constexpr RecordMap<GrenadeRow, 9> grenade_row_record { "GrenadeRow",
    {
        required<&GrenadeRow::index, read_u32>("index"),
        required<&GrenadeRow::kind, replay::read_wire_enum<replay::GrenadeKind>>("kind"),
        optional<&GrenadeRow::thrower, read_whole_number<std::uint64_t>>("thrower"),
        required<&GrenadeRow::thrown, read_u32>("thrown"),
        optional<&GrenadeRow::from, replay::read_throw_from>("from"),
        required<&GrenadeRow::path, list_of<replay::read_path_point>>("path"),
        optional<&GrenadeRow::detonated, replay::read_path_point>("detonated"),
        optional<&GrenadeRow::end, read_u32>("end"),
        required<&GrenadeRow::burn, list_of<replay::read_burn_point>>("burn"),
    },
    array_form };

using replay::BombRow;
// The place is three named members here, not a positional row like a grenade's path points.
constexpr RecordMap<BombRow, 6> bomb_row_record { "BombRow",
    {
        required<&BombRow::tick, read_u32>("tick"),
        required<&BombRow::kind, replay::read_wire_enum<replay::BombEventKind>>("kind"),
        optional<&BombRow::player, read_whole_number<std::uint64_t>>("player"),
        required<&BombRow::x, read_i32>("x"),
        required<&BombRow::y, read_i32>("y"),
        required<&BombRow::z, read_i32>("z"),
    },
    array_form };

using replay::RoundData;
// Stands after the tables it names, as read_record takes them as template arguments. Players are
// nullable one by one so that a null keeps its place: in [track, null, track] the last one is
// still player 2 of the header.
constexpr RecordMap<RoundData, 8> round_data_record { "RoundData",
    {
        required<&RoundData::t0, read_u32>("t0"),
        required<&RoundData::n, read_u32>("n"),
        required<&RoundData::players, list_of<nullable<read_record<player_track_record>>>>("players"),
        required<&RoundData::kills, list_of<read_record<kill_row_record>>>("kills"),
        required<&RoundData::blinds, list_of<read_record<blind_row_record>>>("blinds"),
        required<&RoundData::shots, list_of<replay::read_shot_row>>("shots"),
        required<&RoundData::grenades, list_of<read_record<grenade_row_record>>>("grenades"),
        required<&RoundData::bomb, list_of<read_record<bomb_row_record>>>("bomb"),
    },
    array_form };

} // namespace

// This and the overloads below differ only in the table they hand on, so a new member needs an
// entry there and no change here.
void replay::write_json(json::Writer& out, const PlayerTrack& track)
{
    detail::write_record(out, player_track_record, track);
}

void replay::write_json(json::Writer& out, const KillRow& row)
{
    detail::write_record(out, kill_row_record, row);
}

void replay::write_json(json::Writer& out, const BlindRow& row)
{
    detail::write_record(out, blind_row_record, row);
}

void replay::write_json(json::Writer& out, const GrenadeRow& row)
{
    detail::write_record(out, grenade_row_record, row);
}

void replay::write_json(json::Writer& out, const BombRow& row)
{
    detail::write_record(out, bomb_row_record, row);
}

void replay::write_json(json::Writer& out, const RoundData& round)
{
    detail::write_record(out, round_data_record, round);
}

base::Result<std::string, json::WriteError> replay::to_json(const RoundData& round)
{
    json::Writer out(detail::record_write_options);
    write_json(out, round);
    // write_json returns nothing, so a failure met while writing comes out only here.
    return std::move(out).finish();
}

// Settles shape and ranges only; whether the counts agree with `n` and the header is left to
// round_mismatch, which needs the header for it.
base::Result<replay::RoundData, RawError> replay::read_round_data(const RawValue& value)
{
    // A failed read has no kills to go over, so the pass over the weapons runs on success alone
    // and the error is returned as it came.
    auto round = round_data_record.read(value);
    // As the header's: a kill's weapon is a demo's text.
    if (round)
        for (KillRow& kill : round->kills)
            cs2_demo::cut_text(kill.weapon);
    return round;
}

// Text takes the same path as a value, weapon pass included, because read_round_data itself is the
// reader handed on.
base::Result<replay::RoundData, json::ParseError> replay::parse_round_data(std::string_view text)
{
    return json::from_text(text, detail::record_parse_options, read_round_data);
}
