/*
 * Draws a run's plan from one stream seeded by the run, in a fixed sequence: layout, spawn, each
 * bot's chance, shuffle, shared wait. The draws share one state, so adding, skipping or moving one
 * changes what comes after it for the same seed. Positions index the caller's bot list, disabled
 * bots included.
 */
#include "sim/pacing/plan.h"

#include "arena-format/rng/stream.h"
#include "arena-format/saturate.h"

#include <algorithm>
#include <cmath>

namespace sim::pacing {
namespace {

constexpr double default_wait_lo = 0.6;
constexpr double default_wait_hi = 2.0;

std::int64_t rounded(double value) { return arena::saturate_to_i64(std::round(value)); }

} // namespace

std::uint64_t Stream::next()
{
    state_ += 0x9E3779B97F4A7C15ull;
    return arena::rng::mix(state_);
}

double Stream::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

std::int64_t Stream::index_up_to(std::int64_t n)
{
    // Drawn before the check, so a choice with nothing to choose still moves the stream one step.
    double u = uniform();
    if (n < 1)
        return 0;
    // With n = 2 and u = 0.7, floor(3 * 0.7) picks 2. The min holds the range where a huge n
    // rounds up as a double.
    auto pick = static_cast<std::int64_t>(std::floor((static_cast<double>(n) + 1.0) * u));
    return std::min(n, pick);
}

std::int64_t Stream::between(double lo, double hi) { return arena::rng::int_in_range(state_, lo, hi); }

double Stream::in_range(double lo, double hi) { return lo + uniform() * (hi - lo); }

std::uint64_t keyed_stream(std::uint64_t seed, std::string_view key, std::uint64_t counter)
{
    return arena::rng::stream_seed(seed, key, counter);
}

std::uint64_t plan_stream(std::uint64_t seed) { return arena::rng::mix(seed ^ 0x7ACCEE37EBBF3C57ull); }

RunPlan plan_run(std::span<const arena::Bot> bots, const std::optional<arena::Pacing>& pacing, std::size_t spawns,
                 std::uint64_t seed)
{
    arena::Pacing p = pacing.value_or(arena::Pacing{});
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (bots[i].enabled != false)
            candidates.push_back(i);
    std::vector<std::int32_t> layouts;
    for (std::size_t i : candidates)
        layouts.push_back(bots[i].layout.value_or(0));
    // Layouts 2, 0, 2 become 0, 2: First then takes the lowest number, not the first listed, and a
    // layout's chance does not grow with its bots.
    std::sort(layouts.begin(), layouts.end());
    layouts.erase(std::unique(layouts.begin(), layouts.end()), layouts.end());

    Stream stream(plan_stream(seed));
    RunPlan plan;
    if (p.layouts == arena::LayoutPick::First) {
        plan.layout = layouts.empty() ? 0 : layouts.front();
    } else {
        auto at = stream.index_up_to(rounded(static_cast<double>(layouts.size()) - 1.0));
        plan.layout = layouts.empty() ? 0 : layouts[static_cast<std::size_t>(at)];
    }
    if (spawns >= 2)
        plan.spawn_index = static_cast<std::size_t>(stream.index_up_to(rounded(static_cast<double>(spawns) - 1.0)));

    std::int32_t percent = p.spawn_percent.value_or(100);
    for (std::size_t i : candidates) {
        if (bots[i].layout.value_or(0) != plan.layout)
            continue;
        // 100 percent always passes because uniform() stays below 1, and 0 never does. A bot that
        // always plays takes no draw.
        if (bots[i].always_plays == true || static_cast<double>(percent) > stream.uniform() * 100.0)
            plan.players.push_back(i);
    }

    plan.order = plan.players;
    if (p.order != arena::Order::Listed && plan.order.size() >= 2) {
        // Fisher-Yates from the back; j may equal i, so a bot can keep its place.
        for (std::size_t i = plan.order.size() - 1; i >= 1; --i) {
            auto j = static_cast<std::size_t>(stream.index_up_to(static_cast<std::int64_t>(i)));
            std::swap(plan.order[i], plan.order[j]);
        }
    }
    if (p.together == true) {
        arena::NumRange wait = p.wait.value_or(arena::NumRange{default_wait_lo, default_wait_hi});
        plan.shared_wait = stream.in_range(wait.first, wait.second);
    }
    return plan;
}

} // namespace sim::pacing
