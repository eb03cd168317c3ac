/*
 * Remembers the answers of a MapProbe in four hash tables, so that a repeated question doesn't
 * reach the map again. A single question is looked up first and, except for free_spot, stored
 * after asking; ask_ahead and search_ahead fill the tables in bulk from several threads. The const
 * methods change the tables without a lock, so one thread at a time may call them, and the worker
 * threads speak to the underlying probe directly. That probe must therefore bear simultaneous
 * calls, and `use` must set it before single questions are asked.
 */
#include "tolvo-editor/document/remembered_probe.h"

#include "base/usable_cores.h"

#include <algorithm>
#include <bit>
#include <thread>
#include <unordered_set>
#include <vector>

namespace editor::validate {

namespace {

// ask(i) for every i below `count`, shared out in runs over a few threads; returns once all are asked.
template <typename Ask>
void ask_on_threads(std::size_t count, const Ask& ask)
{
    // At least 1, as the next step divides by it.
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(base::usable_cores(), 1, most_asking_threads));
    std::vector<std::jthread> askers;
    // Rounded up so that no index is left over: 10 questions on 4 threads give runs of 3, 3, 3 and
    // 1. With a count of 0 the loop starts no thread.
    const std::size_t share = (count + threads - 1) / threads;
    // Each thread copies its bounds but refers to `ask`; the jthreads join when `askers` is
    // destroyed, before the caller's `ask` can go away.
    for (std::size_t first = 0; first < count; first += share)
        askers.emplace_back([&ask, first, end = std::min(first + share, count)] {
            for (std::size_t i = first; i < end; ++i)
                ask(i);
        });
}

} // namespace

void RememberedProbe::use(const MapProbe* probe, std::uint64_t map_state)
{
    // The address alone isn't enough: the same probe with another map state would otherwise go on
    // giving old answers.
    if (probe == probe_ && map_state == map_state_)
        return;
    probe_ = probe;
    map_state_ = map_state;
    floors_.clear();
    rooms_.clear();
    far_.clear();
    free_.clear();
}

// Multiplying after each part makes the order of the parts count, and the last shift brings high
// bits into the low ones. A collision does no harm, since the tables compare whole keys.
std::size_t RememberedProbe::KeyHash::operator()(const Key& key) const
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint32_t part : key) {
        hash ^= part;
        hash *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// Keys match by exact bits, without rounding: 0.0 and -0.0 are two keys, which costs one more
// question but never mixes answers.
RememberedProbe::Key RememberedProbe::key_of(Point3 point, float a, float b)
{
    return {std::bit_cast<std::uint32_t>(point[0]), std::bit_cast<std::uint32_t>(point[1]),
            std::bit_cast<std::uint32_t>(point[2]), std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)};
}

// Called after a failed lookup and before storing; it drops everything at once, not just the
// oldest answers.
void RememberedProbe::make_room() const
{
    if (remembered() < most_remembered_answers)
        return;
    floors_.clear();
    rooms_.clear();
    far_.clear();
    free_.clear();
}

std::optional<float> RememberedProbe::floor_below(Point3 point, float reach) const
{
    const Key key = key_of(point, reach, 0);
    // An empty answer, no floor within reach, is remembered like any other.
    if (const auto found = floors_.find(key); found != floors_.end())
        return found->second;
    make_room();
    return floors_.emplace(key, probe_->floor_below(point, reach)).first->second;
}

float RememberedProbe::headroom(Point3 floor_point) const
{
    const Key key = key_of(floor_point, 0, 0);
    if (const auto found = rooms_.find(key); found != rooms_.end())
        return found->second;
    make_room();
    return rooms_.emplace(key, probe_->headroom(floor_point)).first->second;
}

bool RememberedProbe::no_floor_near(Point3 point, float radius, float reach) const
{
    const Key key = key_of(point, radius, reach);
    if (const auto found = far_.find(key); found != far_.end())
        return found->second;
    make_room();
    return far_.emplace(key, probe_->no_floor_near(point, radius, reach)).first->second;
}

template <typename Known>
std::vector<Point3> RememberedProbe::unknown_of(std::span<const Point3> points, const Known& known, float reach)
{
    std::vector<Point3> unknown;
    // Keeps a spot that occurs twice from being asked twice; the first occurrence stays, in the
    // given order.
    std::unordered_set<Key, KeyHash> taken;
    for (const Point3& point : points)
        if (const Key key = key_of(point, reach, 0); !known.contains(key) && taken.insert(key).second)
            unknown.push_back(point);
    return unknown;
}

void RememberedProbe::ask_ahead(std::span<const Point3> spots, float reach) const
{
    if (!probe_)
        return;
    const std::vector<Point3> unknown = unknown_of(spots, floors_, reach);
    // A spot can add two answers, a floor and a headroom, hence the 2. Whatever isn't asked here
    // is asked singly later.
    if (unknown.size() < least_spots_asked_ahead || remembered() + 2 * unknown.size() > most_remembered_answers)
        return;
    struct Answer {
        std::optional<float> floor;
        float room = 0;
    };
    // Sized before the threads start, so each writes its own element and needs no lock.
    std::vector<Answer> answers(unknown.size());
    ask_on_threads(unknown.size(), [&](std::size_t i) {
        const Point3& spot = unknown[i];
        answers[i].floor = probe_->floor_below(spot, reach);
        if (answers[i].floor)
            answers[i].room = probe_->headroom({spot[0], spot[1], *answers[i].floor});
    });
    for (std::size_t i = 0; i < unknown.size(); ++i) {
        const Point3& spot = unknown[i];
        floors_.emplace(key_of(spot, reach, 0), answers[i].floor);
        // Keyed by the floor's height, as headroom will ask it: a spot at Z 64 over a floor at 32
        // is stored under 32.
        if (answers[i].floor)
            rooms_.emplace(key_of({spot[0], spot[1], *answers[i].floor}, 0, 0), answers[i].room);
    }
}

std::optional<Point3> RememberedProbe::free_spot(Point3 point) const
{
    if (const auto found = free_.find(key_of(point, 0, 0)); found != free_.end())
        return found->second;
    // The search asks through this object, so it can use remembered answers; its own result isn't
    // stored.
    return find_free_spot(*this, point);
}

void RememberedProbe::search_ahead(std::span<const Point3> points) const
{
    if (!probe_)
        return;
    const std::vector<Point3> unknown = unknown_of(points, free_, 0);
    if (unknown.size() < least_searches_asked_ahead || remembered() + unknown.size() > most_remembered_answers)
        return;
    std::vector<std::optional<Point3>> found(unknown.size());
    ask_on_threads(unknown.size(), [&](std::size_t i) { found[i] = probe_->free_spot(unknown[i]); });
    for (std::size_t i = 0; i < unknown.size(); ++i)
        free_.emplace(key_of(unknown[i], 0, 0), found[i]);
}

// Lines of sight pair two spots, which few checks ask and an edit moves together: asked each time.
bool RememberedProbe::sees(Point3 eye, Point3 target) const { return probe_->sees(eye, target); }

bool RememberedProbe::blocked(Point3 from, Point3 to) const { return probe_->blocked(from, to); }

} // namespace editor::validate
