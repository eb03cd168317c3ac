#include "tolvo-editor/document/remembered_probe.h"

#include <bit>

namespace editor::validate {

void RememberedProbe::use(const MapProbe* probe, std::uint64_t map_state)
{
    if (probe == probe_ && map_state == map_state_)
        return;
    probe_ = probe;
    map_state_ = map_state;
    floors_.clear();
    rooms_.clear();
    far_.clear();
}

std::size_t RememberedProbe::KeyHash::operator()(const Key& key) const
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint32_t part : key) {
        hash ^= part;
        hash *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

RememberedProbe::Key RememberedProbe::key_of(Point3 point, float a, float b)
{
    return {std::bit_cast<std::uint32_t>(point[0]), std::bit_cast<std::uint32_t>(point[1]),
            std::bit_cast<std::uint32_t>(point[2]), std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)};
}

void RememberedProbe::make_room() const
{
    if (remembered() < most_remembered_answers)
        return;
    floors_.clear();
    rooms_.clear();
    far_.clear();
}

std::optional<float> RememberedProbe::floor_below(Point3 point, float reach) const
{
    const Key key = key_of(point, reach, 0);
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

// Lines of sight pair two spots, which few checks ask and an edit moves together: asked each time.
bool RememberedProbe::sees(Point3 eye, Point3 target) const { return probe_->sees(eye, target); }

bool RememberedProbe::blocked(Point3 from, Point3 to) const { return probe_->blocked(from, to); }

} // namespace editor::validate
