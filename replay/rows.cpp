/*
 * Writes the small records as JSON arrays and reads them back, with a writer and a reader for each
 * type. Nothing in the text names an element, so the argument order in a writer, the order of
 * readers in its counterpart and the member order of the struct must agree; changing one means
 * changing all three. A reader unpacks the elements through TRY, which returns early with the
 * error, and only then builds the struct.
 */
#include "replay/rows.h"

#include "replay/record_json.h"

#include "base/json/readers.h"

namespace {

using base::json::RawError;
using base::json::RawValue;
using base::json::read_bool;
using base::json::read_whole_number;
using base::json::read_tuple;
using replay::detail::write_row;

} // namespace

void replay::write_json(base::json::Writer& out, const TickSpan& row)
{
    write_row(out, row.from, row.until);
}

void replay::write_json(base::json::Writer& out, const TakeoverRow& row)
{
    // Both indexes share a type, so swapping them would still compile and read: [640, 1280, 3, 7]
    // says that player 7 steered bot 3.
    write_row(out, row.from, row.until, row.bot, row.by);
}

void replay::write_json(base::json::Writer& out, const ShotRow& row)
{
    write_row(out, row.tick, row.player);
}

void replay::write_json(base::json::Writer& out, const PathPoint& row)
{
    write_row(out, row.tick, row.x, row.y, row.z);
}

void replay::write_json(base::json::Writer& out, const ThrowFrom& row)
{
    write_row(out, row.x, row.y, row.z, row.yaw, row.pitch);
}

void replay::write_json(base::json::Writer& out, const BurnPoint& row)
{
    write_row(out, row.x, row.y);
}

void replay::write_json(base::json::Writer& out, const StateRow& row)
{
    write_row(out, row.tick, row.money, row.armor, row.helmet, row.defuser, row.bomb, row.smoke, row.flash, row.he,
        row.fire, row.decoy, row.equipment);
}

base::Result<replay::TickSpan, RawError> replay::read_tick_span(const RawValue& value)
{
    auto [from, until] = TRY(base::json::read_fixed_array<2>(value, read_whole_number<std::uint32_t>));
    // Braces refuse narrowing, here and in the readers below: an element reader wider than its
    // member does not compile.
    return TickSpan { from, until };
}

base::Result<replay::TakeoverRow, RawError> replay::read_takeover_row(const RawValue& value)
{
    auto [from, until, bot, by]
        = TRY(read_tuple(value, read_whole_number<std::uint32_t>, read_whole_number<std::uint32_t>, read_whole_number<std::uint64_t>, read_whole_number<std::uint64_t>));
    return TakeoverRow { from, until, bot, by };
}

base::Result<replay::ShotRow, RawError> replay::read_shot_row(const RawValue& value)
{
    auto [tick, player] = TRY(read_tuple(value, read_whole_number<std::uint32_t>, read_whole_number<std::uint64_t>));
    return ShotRow { tick, player };
}

base::Result<replay::PathPoint, RawError> replay::read_path_point(const RawValue& value)
{
    // The tick is unsigned and the coordinates signed, so [900, -512, 64, 8] reads, while a first
    // element of -1 fails.
    auto [tick, x, y, z] = TRY(read_tuple(
        value, read_whole_number<std::uint32_t>, read_whole_number<std::int32_t>, read_whole_number<std::int32_t>, read_whole_number<std::int32_t>));
    return PathPoint { tick, x, y, z };
}

base::Result<replay::ThrowFrom, RawError> replay::read_throw_from(const RawValue& value)
{
    auto [x, y, z, yaw, pitch] = TRY(read_tuple(value, read_whole_number<std::int32_t>, read_whole_number<std::int32_t>,
        read_whole_number<std::int32_t>, read_whole_number<std::int16_t>, read_whole_number<std::int16_t>));
    return ThrowFrom { x, y, z, yaw, pitch };
}

base::Result<replay::BurnPoint, RawError> replay::read_burn_point(const RawValue& value)
{
    // The same two-element form as a tick span, but signed: [-512, 64] is accepted here and
    // refused there.
    auto [x, y] = TRY(base::json::read_fixed_array<2>(value, read_whole_number<std::int32_t>));
    return BurnPoint { x, y };
}

base::Result<replay::StateRow, RawError> replay::read_state_row(const RawValue& value)
{
    using std::uint32_t;
    using std::uint8_t;
    // The readers follow the names on the left. Counted from 0, the bools are elements 3 to 5 and
    // the grenade counts 6 to 10; those five share a type, so a swap among them would show only as
    // wrong counts.
    auto [tick, money, armor, helmet, defuser, bomb, smoke, flash, he, fire, decoy, equipment] = TRY(read_tuple(value,
        read_whole_number<uint32_t>, read_whole_number<uint32_t>, read_whole_number<uint8_t>, read_bool, read_bool, read_bool, read_whole_number<uint8_t>,
        read_whole_number<uint8_t>, read_whole_number<uint8_t>, read_whole_number<uint8_t>, read_whole_number<uint8_t>, read_whole_number<uint32_t>));
    return StateRow { tick, money, armor, helmet, defuser, bomb, smoke, flash, he, fire, decoy, equipment };
}
