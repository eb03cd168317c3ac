#include "sim/compile/results.h"


#include <cfenv>
#include <cmath>
#include <cstdio>

namespace {

double no_negative_zero(double value)
{
    return value == 0 ? 0.0 : value;
}

} // namespace

double sim::compile::round_value(double value)
{
    // nearbyint rounds ties to even in the default rounding mode.
    return no_negative_zero(std::nearbyint(value * 100) / 100);
}

arena::V3 sim::compile::round_point(const arena::V3& point)
{
    return { round_value(point.x), round_value(point.y), round_value(point.z) };
}

double sim::compile::round_wait(double seconds)
{
    return no_negative_zero(std::round(seconds * 10'000) / 10'000);
}

arena::Step sim::compile::wait_step(double seconds)
{
    double d = round_wait(seconds);
    arena::WaitStep wait;
    wait.s = arena::NumRange { d, d };
    return arena::Step { wait };
}

std::optional<std::vector<std::array<double, 3>>> sim::compile::round_path(
    const std::optional<std::vector<std::array<double, 3>>>& path)
{
    if (!path)
        return std::nullopt;
    auto out = *path;
    for (auto& point : out) {
        for (double& c : point)
            c = round_value(c);
    }
    return out;
}

std::string sim::compile::fixed(double value, int decimals)
{
    // As long as the number needs: a time of 1e100 s has a hundred digits before its point.
    int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length < 0)
        return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, value);
    // "-0" and "-0.0" read as a sign on nothing.
    if (out.find_first_not_of("-0.") == std::string::npos && out[0] == '-')
        out.erase(0, 1);
    return out;
}

std::optional<double> sim::compile::ground_below(const HullWorld* world, const arena::V3& point)
{
    if (!world)
        return std::nullopt;
    // The hull, step height and standable normal are the player's, whatever the weapon.
    const auto& model = timeline::default_profile();
    double standable = model.standable_normal;
    const auto& hull = model.standing_hull;
    arena::V3 end { point.x, point.y, point.z - 64 };
    auto hit = world->sweep(hull, { point.x, point.y, point.z + model.step_height }, end);
    if (hit.started_in_solid) {
        hit = world->sweep(hull, { point.x, point.y, point.z + 36 }, end);
        if (hit.started_in_solid)
            return std::nullopt;
    }
    if (hit.fraction >= 1 || hit.normal.z < standable)
        return std::nullopt;
    return hit.end_position.z - 0.03125;
}
