#include "replay/round_data.h"

#include "replay/record_json.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

namespace json = base::json;
using json::RawError;
using json::RawValue;
using json::read_bool;
using json::read_int;
using json::read_text;
using json::read_u64;
using replay::detail::list_of;
using replay::detail::nullable;
using replay::detail::read_record;
using replay::detail::write_member;

constexpr auto read_u32 = read_int<std::uint32_t>;
constexpr auto read_i32 = read_int<std::int32_t>;
constexpr json::RecordOptions array_form { .array_form = json::ArrayForm::accepted };

using replay::PlayerTrack;
constexpr json::Record<PlayerTrack, 8> player_track_record { "PlayerTrack",
    {
        json::required<&PlayerTrack::x, list_of<read_i32>>("x"),
        json::required<&PlayerTrack::y, list_of<read_i32>>("y"),
        json::required<&PlayerTrack::z, list_of<read_i32>>("z"),
        json::required<&PlayerTrack::yaw, list_of<read_int<std::int16_t>>>("yaw"),
        json::required<&PlayerTrack::hp, list_of<read_int<std::uint8_t>>>("hp"),
        json::required<&PlayerTrack::w, list_of<read_int<std::uint16_t>>>("w"),
        json::required<&PlayerTrack::f, list_of<read_int<std::uint8_t>>>("f"),
        json::required<&PlayerTrack::state, list_of<replay::read_state_row>>("state"),
    },
    array_form };

using replay::KillRow;
constexpr json::Record<KillRow, 11> kill_row_record { "KillRow",
    {
        json::required<&KillRow::tick, read_u32>("tick"),
        json::required<&KillRow::victim, read_u64>("victim"),
        json::optional<&KillRow::attacker, read_u64>("attacker"),
        json::optional<&KillRow::assister, read_u64>("assister"),
        json::required<&KillRow::weapon, read_text>("weapon"),
        json::required<&KillRow::headshot, read_bool>("headshot"),
        json::required<&KillRow::wallbang, read_bool>("wallbang"),
        json::required<&KillRow::through_smoke, read_bool>("through_smoke"),
        json::required<&KillRow::noscope, read_bool>("noscope"),
        json::required<&KillRow::flash_assist, read_bool>("flash_assist"),
        json::required<&KillRow::attacker_blind, read_bool>("attacker_blind"),
    },
    array_form };

using replay::BlindRow;
constexpr json::Record<BlindRow, 4> blind_row_record { "BlindRow",
    {
        json::required<&BlindRow::tick, read_u32>("tick"),
        json::required<&BlindRow::victim, read_u64>("victim"),
        json::optional<&BlindRow::attacker, read_u64>("attacker"),
        json::required<&BlindRow::seconds, json::read_f32>("seconds"),
    },
    array_form };

using replay::GrenadeRow;
constexpr json::Record<GrenadeRow, 9> grenade_row_record { "GrenadeRow",
    {
        json::required<&GrenadeRow::index, read_u32>("index"),
        json::required<&GrenadeRow::kind, replay::read_wire_enum<replay::GrenadeKind>>("kind"),
        json::optional<&GrenadeRow::thrower, read_u64>("thrower"),
        json::required<&GrenadeRow::thrown, read_u32>("thrown"),
        json::optional<&GrenadeRow::from, replay::read_throw_from>("from"),
        json::required<&GrenadeRow::path, list_of<replay::read_path_point>>("path"),
        json::optional<&GrenadeRow::detonated, replay::read_path_point>("detonated"),
        json::optional<&GrenadeRow::end, read_u32>("end"),
        json::required<&GrenadeRow::burn, list_of<replay::read_burn_point>>("burn"),
    },
    array_form };

using replay::BombRow;
constexpr json::Record<BombRow, 6> bomb_row_record { "BombRow",
    {
        json::required<&BombRow::tick, read_u32>("tick"),
        json::required<&BombRow::kind, replay::read_wire_enum<replay::BombEventKind>>("kind"),
        json::optional<&BombRow::player, read_u64>("player"),
        json::required<&BombRow::x, read_i32>("x"),
        json::required<&BombRow::y, read_i32>("y"),
        json::required<&BombRow::z, read_i32>("z"),
    },
    array_form };

using replay::RoundData;
constexpr json::Record<RoundData, 8> round_data_record { "RoundData",
    {
        json::required<&RoundData::t0, read_u32>("t0"),
        json::required<&RoundData::n, read_u32>("n"),
        json::required<&RoundData::players, list_of<nullable<read_record<player_track_record>>>>("players"),
        json::required<&RoundData::kills, list_of<read_record<kill_row_record>>>("kills"),
        json::required<&RoundData::blinds, list_of<read_record<blind_row_record>>>("blinds"),
        json::required<&RoundData::shots, list_of<replay::read_shot_row>>("shots"),
        json::required<&RoundData::grenades, list_of<read_record<grenade_row_record>>>("grenades"),
        json::required<&RoundData::bomb, list_of<read_record<bomb_row_record>>>("bomb"),
    },
    array_form };

} // namespace

void replay::write_json(json::Writer& out, const PlayerTrack& track)
{
    out.begin_object();
    write_member(out, "x", track.x);
    write_member(out, "y", track.y);
    write_member(out, "z", track.z);
    write_member(out, "yaw", track.yaw);
    write_member(out, "hp", track.hp);
    write_member(out, "w", track.w);
    write_member(out, "f", track.f);
    write_member(out, "state", track.state);
    out.end_object();
}

void replay::write_json(json::Writer& out, const KillRow& row)
{
    out.begin_object();
    write_member(out, "tick", row.tick);
    write_member(out, "victim", row.victim);
    write_member(out, "attacker", row.attacker);
    write_member(out, "assister", row.assister);
    write_member(out, "weapon", row.weapon);
    write_member(out, "headshot", row.headshot);
    write_member(out, "wallbang", row.wallbang);
    write_member(out, "through_smoke", row.through_smoke);
    write_member(out, "noscope", row.noscope);
    write_member(out, "flash_assist", row.flash_assist);
    write_member(out, "attacker_blind", row.attacker_blind);
    out.end_object();
}

void replay::write_json(json::Writer& out, const BlindRow& row)
{
    out.begin_object();
    write_member(out, "tick", row.tick);
    write_member(out, "victim", row.victim);
    write_member(out, "attacker", row.attacker);
    write_member(out, "seconds", row.seconds);
    out.end_object();
}

void replay::write_json(json::Writer& out, const GrenadeRow& row)
{
    out.begin_object();
    write_member(out, "index", row.index);
    write_member(out, "kind", row.kind);
    write_member(out, "thrower", row.thrower);
    write_member(out, "thrown", row.thrown);
    write_member(out, "from", row.from);
    write_member(out, "path", row.path);
    write_member(out, "detonated", row.detonated);
    write_member(out, "end", row.end);
    write_member(out, "burn", row.burn);
    out.end_object();
}

void replay::write_json(json::Writer& out, const BombRow& row)
{
    out.begin_object();
    write_member(out, "tick", row.tick);
    write_member(out, "kind", row.kind);
    write_member(out, "player", row.player);
    write_member(out, "x", row.x);
    write_member(out, "y", row.y);
    write_member(out, "z", row.z);
    out.end_object();
}

void replay::write_json(json::Writer& out, const RoundData& round)
{
    out.begin_object();
    write_member(out, "t0", round.t0);
    write_member(out, "n", round.n);
    write_member(out, "players", round.players);
    write_member(out, "kills", round.kills);
    write_member(out, "blinds", round.blinds);
    write_member(out, "shots", round.shots);
    write_member(out, "grenades", round.grenades);
    write_member(out, "bomb", round.bomb);
    out.end_object();
}

base::Result<std::string, json::WriteError> replay::to_json(const RoundData& round)
{
    json::Writer out;
    write_json(out, round);
    return std::move(out).finish();
}

base::Result<replay::RoundData, RawError> replay::read_round_data(const RawValue& value)
{
    return round_data_record.read(value);
}

base::Result<replay::RoundData, json::ParseError> replay::parse_round_data(std::string_view text)
{
    return json::from_text(text, detail::record_parse_options, read_round_data);
}
