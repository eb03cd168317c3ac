/*
 * Reads and writes the positional rows of kills, deaths and grenades. Reading tries two fixed
 * layouts through read_either, the one with a tick and then the one without, and both use the same
 * element readers. Writing knows a single layout, so a short row or a numbered side that was read
 * comes out in full length and by name.
 */
#include "replay/point_rows.h"

#include "replay/record_json.h"

#include "base/json/readers.h"

#include <fmt/format.h>
#include <iterator>

namespace {

using base::json::RawError;
using base::json::RawValue;
using base::json::read_whole_number;
using base::json::read_tuple;

// Point rows may give the side and the grenade kind by their number as well as by their name; match files hold
// both forms. The one-member object form that other enumeration members accept is no form of a row's element.
template <typename E> base::Result<E, RawError> read_named_or_numbered(const RawValue& value)
{
    if (value.is_string())
        return replay::read_wire_enum<E>(value);
    if (!value.is_number())
        return base::unexpected(RawError::invalid_type(value, "a variant name or index"));
    // The name table sets the range, so the enumerators have to count up from 0 in the order of
    // the names: index 1 of Side is `t`, and an index equal to the count is refused before the
    // cast.
    constexpr std::size_t count = std::size(replay::WireNames<E>::names);
    std::uint64_t index = TRY(base::json::read_whole_number<std::uint64_t>(value));
    if (index >= count)
        return base::unexpected(
            RawError::invalid_value(base::json::found_integer(index), fmt::format("variant index 0 <= i < {}", count)));
    return static_cast<E>(index);
}

constexpr auto read_side = read_named_or_numbered<replay::Side>;
constexpr auto read_kind = read_named_or_numbered<replay::GrenadeKind>;
// Coordinates may be negative; round and tick, read by the next reader, may not.
constexpr auto read_i32 = read_whole_number<std::int32_t>;
constexpr auto read_u32 = read_whole_number<std::uint32_t>;

base::Result<replay::PointRow, RawError> read_timed(const RawValue& value)
{
    auto [x, y, z, side, round, tick]
        = TRY(read_tuple(value, read_i32, read_i32, read_i32, read_side, read_u32, read_u32));
    // The row is filled by position, so a swap of x and y here or in the struct would compile
    // unnoticed. `[10, -20, 5, "t", 3, 640]` gives side t in round 3 at tick 640.
    return replay::PointRow { x, y, z, side, round, tick };
}

base::Result<replay::PointRow, RawError> read_plain(const RawValue& value)
{
    auto [x, y, z, side, round] = TRY(read_tuple(value, read_i32, read_i32, read_i32, read_side, read_u32));
    // The 0 stands for a missing tick; a full row whose tick is 0 reads the same.
    return replay::PointRow { x, y, z, side, round, 0 };
}

base::Result<replay::GrenadePointRow, RawError> read_grenade_timed(const RawValue& value)
{
    auto [kind, x, y, z, side, round, tick]
        = TRY(read_tuple(value, read_kind, read_i32, read_i32, read_i32, read_side, read_u32, read_u32));
    return replay::GrenadePointRow { kind, x, y, z, side, round, tick };
}

base::Result<replay::GrenadePointRow, RawError> read_grenade_plain(const RawValue& value)
{
    auto [kind, x, y, z, side, round]
        = TRY(read_tuple(value, read_kind, read_i32, read_i32, read_i32, read_side, read_u32));
    return replay::GrenadePointRow { kind, x, y, z, side, round, 0 };
}

// The full form first, so that a row of full length is never taken as a short one.
template <typename Row>
base::Result<Row, RawError> read_either(const RawValue& value, base::Result<Row, RawError> (*timed)(const RawValue&),
    base::Result<Row, RawError> (*plain)(const RawValue&))
{
    if (auto row = timed(value))
        return row;
    if (auto row = plain(value))
        return row;
    // The error carries the offset of the row itself, as neither attempt's own error survives to
    // point at an element.
    return base::unexpected(RawError::custom("data did not match any variant of untagged enum Row").at(value.offset()));
}

} // namespace

void replay::write_json(base::json::Writer& out, const PointRow& row)
{
    detail::write_row(out, row.x, row.y, row.z, row.side, row.round, row.tick);
}

void replay::write_json(base::json::Writer& out, const GrenadePointRow& row)
{
    detail::write_row(out, row.kind, row.x, row.y, row.z, row.side, row.round, row.tick);
}

base::Result<replay::PointRow, RawError> replay::read_point_row(const RawValue& value)
{
    return read_either<PointRow>(value, read_timed, read_plain);
}

base::Result<replay::GrenadePointRow, RawError> replay::read_grenade_point_row(const RawValue& value)
{
    return read_either<GrenadePointRow>(value, read_grenade_timed, read_grenade_plain);
}
