#pragma once
// Point rows: where the owner of a match killed, died and saw their grenades go off, as positional arrays. Older
// files hold the rows without their last element, the tick; such a row reads with tick 0 and is written back in
// full.
#include "replay/enums.h"

#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>

namespace replay {

// A place on the map (whole world units), the owner's side in that round, the round's number and the tick (0 when
// the row came without one).
struct PointRow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    Side side = Side::ct;
    std::uint32_t round = 0;
    std::uint32_t tick = 0;
    bool operator==(const PointRow&) const = default;
};

struct GrenadePointRow {
    GrenadeKind kind = GrenadeKind::smoke;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    Side side = Side::ct;
    std::uint32_t round = 0;
    std::uint32_t tick = 0;
    bool operator==(const GrenadePointRow&) const = default;
};

void write_json(base::json::Writer& out, const PointRow& row);
void write_json(base::json::Writer& out, const GrenadePointRow& row);

// A row of all its elements, or of all but the tick (tick 0). The side and the kind may also be given by their
// number (side 1 is "t", kind 0 is "smoke"). A value that fits neither length fails with "data did not match any
// variant of untagged enum Row"; what went wrong inside is not told.
base::Result<PointRow, base::json::RawError> read_point_row(const base::json::RawValue& value);
base::Result<GrenadePointRow, base::json::RawError> read_grenade_point_row(const base::json::RawValue& value);

} // namespace replay
