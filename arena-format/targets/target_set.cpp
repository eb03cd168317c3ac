/*
 * Turns grid cell numbers into positions and parses the names of target counters. Neither depends
 * on the state of a run.
 */
#include "arena-format/targets/target_set.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double radians_per_degree = 0.017453292519943295;

} // namespace

std::uint64_t arena::targets::TargetGrid::cells() const
{
    // Each factor is raised to 0 before widening, so a negative size gives no cells and the
    // product cannot overflow.
    return static_cast<std::uint64_t>(std::max(rows, 0)) * static_cast<std::uint64_t>(std::max(cols, 0));
}

arena::V3 arena::targets::TargetGrid::cell_position(std::uint64_t cell) const
{
    // At least one column, so that the division below is never by zero.
    auto columns = static_cast<std::uint64_t>(std::max(cols, 1));
    std::uint64_t col = cell % columns;
    std::uint64_t row = cell / columns;
    double s = spacing.value_or(32);
    double theta = yaw.value_or(0) * radians_per_degree;
    // Centres the row on Origin: 4 columns with spacing 32 lie at -48, -16, 16 and 48.
    double across = (static_cast<double>(columns - 1) * -0.5 + static_cast<double>(col)) * s;
    return V3 {
        origin.x - across * std::sin(theta),
        origin.y + across * std::cos(theta),
        origin.z + static_cast<double>(row) * s,
    };
}

std::optional<arena::targets::TargetCounter> arena::targets::counter_name(std::string_view text)
{
    using Kind = TargetCounter::Kind;
    if (text == "targetsHit")
        return TargetCounter { Kind::all_hit, {} };
    if (text == "targetsMissed")
        return TargetCounter { Kind::all_missed, {} };
    // The first dot splits the text, so "targetsHit.a.b" names the set "a.b".
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot + 1 == text.size())
        return std::nullopt;
    std::string_view prefix = text.substr(0, dot);
    std::string set(text.substr(dot + 1));
    if (prefix == "targetsHit")
        return TargetCounter { Kind::set_hit, std::move(set) };
    if (prefix == "targetsMissed")
        return TargetCounter { Kind::set_missed, std::move(set) };
    return std::nullopt;
}
