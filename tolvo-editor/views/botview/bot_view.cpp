#include "tolvo-editor/views/botview/bot_view.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/document/members.h"
#include "sim/compile/bot_attributes.h"
#include "sim/compile/variant_track.h"
#include "sim/recipes/recipes.h"
#include "arena-format/json/access.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/retime.h"
#include "sim/timeline/schedule.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace editor::botview {

namespace {

using base::json::Value;

constexpr std::uint64_t fnv_basis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnv_prime = 0x100000001b3ULL;

void mix(std::uint64_t& state, std::uint64_t v) { state = std::rotl((state ^ v) * fnv_prime, 23); }

constexpr std::string_view recipe_refusal =
    "This variant is made by a recipe: Edit anyway (timeline) turns it into keys first.";
constexpr std::string_view recording_refusal =
    "This variant is a recording: Make editable (timeline) turns it into keys first.";

const Value* bot_at(const Value& arena, std::size_t bot)
{
    const auto bots = ::arena::json::array_at_path(arena, "Bots");
    return bot < bots.size() ? &bots[bot] : nullptr;
}

const Value* variant_at(const Value& arena, std::size_t bot, std::size_t variant)
{
    const Value* object = bot_at(arena, bot);
    if (!object)
        return nullptr;
    const auto variants = ::arena::json::variants_of(*object);
    return variant < variants.size() ? &variants[variant] : nullptr;
}

std::uint64_t entry_fingerprint(const Motions& motions, std::size_t bot, std::size_t variant)
{
    std::uint64_t f = motion_fingerprint(*bot_at(motions.arena, bot), variant_at(motions.arena, bot, variant),
                                         motions.map_state);
    const RollPreview& roll = motions.bot_view.roll_preview;
    if (roll.on && roll.bot == bot)
        f ^= std::rotl(roll.seed, 7);
    return f;
}

TimelineCache& cache_of(const Motions& motions)
{
    if (!motions.bot_view.timeline_cache)
        motions.bot_view.timeline_cache = std::make_shared<TimelineCache>();
    return *motions.bot_view.timeline_cache;
}

// The cache entry of (bot, variant), rebuilt when what it was made from changed; the bot must exist.
TimelineCache::Entry& entry(const Motions& motions, std::size_t bot, std::size_t variant)
{
    const std::uint64_t f = entry_fingerprint(motions, bot, variant);
    TimelineCache::Entry& e =
        cache_of(motions).entries.try_emplace({bot, variant}, TimelineCache::Entry{~f}).first->second;
    if (e.fingerprint != f) {
        e = TimelineCache::Entry{f};
        const Value* v = variant_at(motions.arena, bot, variant);
        if (v && ::arena::json::motion_source(*v) == ::arena::json::MotionSource::Timeline)
            if (auto keys = sim::timeline::bot_timeline_from_json(*v))
                e.timeline = std::make_shared<const Timeline>(std::move(*keys));
    }
    return e;
}

// The refusal toast of a shown recipe or recording variant; false when the shown variant takes keys.
bool refused(const MotionEdit& edit, std::size_t bot)
{
    const auto shown = shown_variant(edit.motions(), bot);
    const Value* v = shown ? variant_at(edit.document.arena, bot, *shown) : nullptr;
    const auto source = v ? ::arena::json::motion_source(*v) : std::nullopt;
    if (source == ::arena::json::MotionSource::Recipe) {
        edit.toast(recipe_refusal);
        return true;
    }
    if (source == ::arena::json::MotionSource::Frames) {
        edit.toast(recording_refusal);
        return true;
    }
    return false;
}

std::optional<sim::timeline::Point3> spot_of(const Value& bot)
{
    const auto pos = ::arena::json::xyz_field(bot, "Pos");
    if (!pos)
        return std::nullopt;
    return sim::timeline::Point3{static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z)};
}

template <typename Key> const Key* in_effect(const std::vector<Key>& keys, double t)
{
    const Key* found = nullptr;
    for (const Key& key : keys)
        if (key.t <= t + 1e-9)
            found = &key;
    return found;
}

// Switches the on/off key at `t`, or adds one that turns the value of the track over; `before_first` is the value
// before the first key.
void toggle_key(std::vector<::arena::BoolKey>& keys, std::optional<std::size_t> found, double t, bool before_first)
{
    if (found) {
        keys[*found].v = !keys[*found].v;
        return;
    }
    const ::arena::BoolKey* current = in_effect(keys, t);
    keys.push_back(::arena::BoolKey{t, !(current ? current->v : before_first)});
}

// Adds or changes the key of any track but Pos at `t` with the value the bot has there.
void key_values(Timeline& timeline, std::uint8_t track, double t, std::optional<std::size_t> found, const Value& bot,
                const Pose& pose)
{
    switch (static_cast<sim::timeline::Track>(track)) {
    case sim::timeline::Track::Yaw: {
        const double value = std::round(pose.yaw * 10.0) / 10.0;
        if (found)
            timeline.yaw[*found].v = value;
        else
            timeline.yaw.push_back(::arena::YawKey{t, value});
        break;
    }
    case sim::timeline::Track::Pitch:
        if (!found)
            timeline.pitch.push_back(::arena::NumKey{t, sim::timeline::pitch_at(timeline, t)});
        break;
    case sim::timeline::Track::Walk:
        toggle_key(timeline.walk, found, t, false);
        break;
    case sim::timeline::Track::Crouch:
        toggle_key(timeline.crouch, found, t, false);
        break;
    case sim::timeline::Track::Air:
        toggle_key(timeline.air, found, t, false);
        break;
    case sim::timeline::Track::Alive:
        toggle_key(timeline.alive, found, t, true);
        break;
    case sim::timeline::Track::OnSight: {
        const ::arena::OnSightKey* current = in_effect(timeline.on_sight, t);
        const auto mode = current ? current->v : sim::compile::bot_on_sight(bot);
        const auto next = static_cast<::arena::OnSightMode>((static_cast<int>(mode) + 1) % 4);
        if (found)
            timeline.on_sight[*found].v = next;
        else
            timeline.on_sight.push_back(::arena::OnSightKey{t, next});
        break;
    }
    case sim::timeline::Track::Health:
        if (!found) {
            const ::arena::NumKey* current = in_effect(timeline.health, t);
            timeline.health.push_back(::arena::NumKey{t, current ? current->v : 100.0});
        }
        break;
    case sim::timeline::Track::Weapon:
        if (!found)
            timeline.weapon.push_back(::arena::StrKey{
                t, sim::timeline::weapon_at(timeline, t).value_or(std::string(sim::compile::bot_weapon(bot)))});
        break;
    case sim::timeline::Track::Fire:
        if (!found)
            timeline.fire.push_back(::arena::EvKey{t});
        break;
    case sim::timeline::Track::Throws:
        if (!found) {
            ::arena::ThrowKey key{t, "weapon_smokegrenade"};
            key.path = std::vector<std::array<double, 4>>{{t, pose.x, pose.y, pose.z + 64.0}};
            timeline.throws.push_back(std::move(key));
        }
        break;
    case sim::timeline::Track::Pos:
        break;
    }
}

} // namespace

void hash_value(std::uint64_t& state, const Value& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                mix(state, 1);
            } else if constexpr (std::is_same_v<T, bool>) {
                mix(state, v ? 3 : 2);
            } else if constexpr (std::is_same_v<T, std::string>) {
                mix(state, 5);
                for (unsigned char c : v)
                    mix(state, c);
            } else if constexpr (std::is_same_v<T, base::json::Array>) {
                const std::size_t n = v.size();
                mix(state, n + 6);
                if (n == 0)
                    return;
                const std::size_t step = n <= 256 ? 1 : n >> 7;
                for (std::size_t i = 0; i < n; i += step)
                    hash_value(state, v[i]);
                hash_value(state, v.back());
            } else if constexpr (std::is_same_v<T, base::json::Object>) {
                mix(state, v.size() + 7);
                for (const auto& [name, member] : v) {
                    if (name == "Motion")
                        continue;
                    for (unsigned char c : name)
                        mix(state, c);
                    hash_value(state, member);
                }
            } else {
                mix(state, std::bit_cast<std::uint64_t>(static_cast<double>(v)));
            }
        },
        value.data());
}

std::uint64_t motion_fingerprint(const Value& bot, const Value* variant, std::uint64_t world_key)
{
    static const Value null;
    std::uint64_t state = fnv_basis;
    for (const char* member : {"Pos", "Yaw", "Weapon", "Engage", "Skill"}) {
        const Value* found = ::arena::json::field(bot, member);
        hash_value(state, found ? *found : null);
    }
    hash_value(state, variant ? *variant : null);
    mix(state, world_key);
    return state;
}

std::optional<std::size_t> shown_variant(const Motions& motions, std::size_t bot)
{
    const Value* object = bot_at(motions.arena, bot);
    return object ? shown_variant_of(motions.bot_view, *object) : std::nullopt;
}

std::shared_ptr<const Timeline> variant_timeline(const Motions& motions, std::size_t bot)
{
    const auto shown = shown_variant(motions, bot);
    if (!shown)
        return nullptr;
    return entry(motions, bot, *shown).timeline;
}

std::optional<Timeline> editable_timeline(const Motions& motions, std::size_t bot)
{
    const auto shared = variant_timeline(motions, bot);
    if (!shared)
        return std::nullopt;
    return *shared;
}

std::shared_ptr<const Track> variant_track(const Motions& motions, std::size_t bot, std::size_t variant)
{
    if (!bot_at(motions.arena, bot))
        return nullptr;
    TimelineCache::Entry& e = entry(motions, bot, variant);
    if (!e.track_built) {
        e.track_built = true;
        if (const Value* v = variant_at(motions.arena, bot, variant)) {
            const RollPreview& preview = motions.bot_view.roll_preview;
            const bool roll = preview.on && preview.bot == bot;
            auto track = sim::compile::compile_variant_track(*bot_at(motions.arena, bot), *v, e.timeline.get(),
                                                             motions.world, roll, preview.seed);
            if (track)
                e.track = std::make_shared<const Track>(std::move(*track));
        }
    }
    return e.track;
}

std::shared_ptr<const Track> shown_track(const Motions& motions, std::size_t bot)
{
    const auto shown = shown_variant(motions, bot);
    return shown ? variant_track(motions, bot, *shown) : nullptr;
}

double track_seconds(const Track* track)
{
    if (!track || track->frames.empty())
        return 0;
    return static_cast<double>(track->frames.size() - 1) / track->rate;
}

double longest_motion(const Motions& motions)
{
    double longest = 0;
    const std::size_t count = ::arena::json::array_at_path(motions.arena, "Bots").size();
    for (std::size_t b = 0; b < count; ++b)
        longest = std::max(longest, track_seconds(shown_track(motions, b).get()));
    return longest;
}

std::optional<Pose> pose_at_playhead(const Motions& motions, std::size_t bot, double playhead)
{
    const Value* object = bot_at(motions.arena, bot);
    if (!object)
        return std::nullopt;
    if (const auto track = shown_track(motions, bot)) {
        const auto sample = sim::timeline::sample_recording(*track, playhead);
        if (!sample)
            return std::nullopt;
        return Pose{sample->x, sample->y, sample->z, sample->yaw};
    }
    const auto spot = spot_of(*object);
    if (!spot)
        return std::nullopt;
    return Pose{(*spot)[0], (*spot)[1], (*spot)[2],
                static_cast<float>(::arena::json::number_field(*object, "Yaw").value_or(0))};
}

std::vector<PathPoint> path_points(const Motions& motions, std::size_t bot, std::optional<std::size_t> variant)
{
    const Value* object = bot_at(motions.arena, bot);
    if (!object)
        return {};
    const auto track = variant ? variant_track(motions, bot, *variant) : nullptr;
    if (track) {
        std::vector<PathPoint> points;
        const std::size_t step = std::max<std::size_t>(static_cast<std::size_t>(std::llround(track->rate * 0.03125)), 1);
        for (std::size_t i = 0; i < track->frames.size(); i += step) {
            const auto& f = track->frames[i];
            const auto flags = static_cast<std::uint8_t>((f.d ? 1 : 0) | (f.a ? 2 : 0) | (f.i ? 4 : 0));
            points.push_back(PathPoint{static_cast<double>(i) / track->rate, f.x, f.y, f.z, f.yaw, flags});
        }
        return points;
    }
    const sim::timeline::Point3 spot = spot_of(*object).value_or(sim::timeline::Point3{});
    return {PathPoint{0, spot[0], spot[1], spot[2],
                      static_cast<float>(::arena::json::number_field(*object, "Yaw").value_or(0)), 0}};
}

namespace {

// write_timeline through an open edit, with the times settled over `world` (none: flat ground).
void write_timeline_into(Edit& edit, std::size_t bot, std::size_t variant, Timeline timeline,
                         const sim::timeline::HullWorld* world)
{
    sim::timeline::sort_tracks(timeline);
    const Value& arena = edit.document().arena;
    const Value* old_variant = variant_at(arena, bot, variant);
    const std::optional<Timeline> old =
        old_variant ? sim::timeline::bot_timeline_from_json(*old_variant) : std::nullopt;
    if (const Value* object = bot_at(arena, bot))
        if (const auto spot = spot_of(*object)) {
            // The pace the track of these keys is compiled at, so that a key's time is when the bot gets there.
            const sim::timeline::MovementContext context{world,
                                                         sim::recipes::weapon_profile(sim::compile::bot_weapon(*object))};
            sim::timeline::retime(timeline, *spot, old ? &*old : nullptr, *spot, context);
        }
    base::json::Array* bots = arena::array_at_path_mut(edit.arena(), "Bots");
    base::json::Array* variants =
        bots && bot < bots->size() ? arena::array_at_path_mut((*bots)[bot], "Variants") : nullptr;
    if (variants && variant < variants->size()) {
        if (sim::timeline::is_empty(timeline))
            variants->erase(variants->begin() + static_cast<std::ptrdiff_t>(variant));
        else
            arena::set_field((*variants)[variant], "Timeline", sim::timeline::timeline_to_json(timeline));
    }
}

} // namespace

void write_timeline(const MotionEdit& motions, std::size_t bot, std::size_t variant, Timeline timeline,
                    std::string_view name)
{
    auto edit = begin_edit(motions.document, name);
    write_timeline_into(edit, bot, variant, std::move(timeline), motions.world);
}

void commit_timeline(const MotionEdit& motions, std::size_t bot, Timeline timeline, std::string_view name)
{
    if (refused(motions, bot))
        return;
    if (const auto shown = shown_variant(motions.motions(), bot)) {
        write_timeline(motions, bot, *shown, std::move(timeline), name);
        return;
    }
    if (sim::timeline::is_empty(timeline) || bot >= ::arena::json::array_at_path(motions.document.arena, "Bots").size())
        return;
    auto edit = begin_edit(motions.document, name);
    Value& object = (*arena::array_at_path_mut(edit.arena(), "Bots"))[bot];
    base::json::Object keys;
    keys.insert_or_assign("Id", Value(arena::next_variant_id(object)));
    keys.insert_or_assign("Name", Value("Keys"));
    keys.insert_or_assign("Weight", Value(1));
    keys.insert_or_assign("Timeline", Value(base::json::Object{}));
    if (base::json::Array* variants = arena::array_at_path_mut(object, "Variants"))
        variants->push_back(Value(std::move(keys)));
    else
        arena::set_field(object, "Variants", Value(base::json::Array{Value(std::move(keys))}));
    show_variant(motions.document, motions.bot_view, motions.timeline, bot, 0);
    write_timeline_into(edit, bot, 0, std::move(timeline), motions.world);
}

std::optional<std::size_t> key_at_playhead(const MotionEdit& edit, std::size_t bot, std::uint8_t track, double time,
                                           double playhead)
{
    if (refused(edit, bot))
        return std::nullopt;
    const Motions motions = edit.motions();
    Timeline timeline = editable_timeline(motions, bot).value_or(sim::timeline::new_timeline());
    const double fps = std::max<double>(timeline.fps, 1);
    const double t = std::max(std::round(time * fps) / fps, 0.0);
    const auto kind = static_cast<sim::timeline::Track>(track > 11 ? 0 : track);
    if (kind != sim::timeline::Track::Yaw && !(t > 0)) {
        edit.toast("The first frame is the bot's own spot and yaw: move the playhead on to add a key.");
        return std::nullopt;
    }
    const Value* object = bot_at(edit.document.arena, bot);
    const auto spot = object ? spot_of(*object) : std::nullopt;
    if (!spot)
        return std::nullopt;
    const Value bot_copy = *object;
    const Pose pose = pose_at_playhead(motions, bot, playhead)
                          .value_or(Pose{(*spot)[0], (*spot)[1], (*spot)[2],
                                         static_cast<float>(::arena::json::number_field(bot_copy, "Yaw").value_or(0))});
    const auto found = sim::timeline::key_at(timeline, track, t);
    if (kind == sim::timeline::Track::Pos) {
        if (found)
            return found;
        const auto path = sim::timeline::default_motion(timeline, *spot);
        const auto p = sim::timeline::position_at(path, t);
        const auto hundredth = [](double v) { return std::round(v * 100.0) / 100.0; };
        const std::size_t at = sim::timeline::keys_reached(timeline, t);
        ::arena::PosKey key;
        key.t = t;
        key.v = {hundredth(p[0]), hundredth(p[1]), hundredth(pose.z)};
        timeline.pos.insert(timeline.pos.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
        commit_timeline(edit, bot, std::move(timeline), "Add key");
        return at;
    }
    key_values(timeline, track, t, found, bot_copy, pose);
    sim::timeline::sort_tracks(timeline);
    const auto placed = sim::timeline::key_at(timeline, track, t);
    commit_timeline(edit, bot, std::move(timeline), found ? "Change key" : "Add key");
    return placed;
}

std::optional<AddedWaypoint> add_waypoint(const MotionEdit& edit, std::size_t bot, std::array<float, 3> point,
                                          std::uint8_t gait)
{
    if (refused(edit, bot))
        return std::nullopt;
    Timeline timeline = editable_timeline(edit.motions(), bot).value_or(sim::timeline::new_timeline());
    const double last = timeline.pos.empty() ? 0 : timeline.pos.back().t;
    const double at = last > 0 ? last : 1.0 / std::max<double>(timeline.fps, 1);
    // Gait keys this close to the new leg's start are the old gait of the same moment: they give way.
    const double tolerance = sim::timeline::default_profile().tick / 2;
    for (auto [keys, wanted] : {std::pair{&timeline.crouch, gait == 2}, std::pair{&timeline.walk, gait == 1}}) {
        std::erase_if(*keys, [&](const ::arena::BoolKey& key) { return std::abs(key.t - at) <= tolerance; });
        const ::arena::BoolKey* current = in_effect(*keys, at);
        if ((current && current->v) != wanted)
            keys->push_back(::arena::BoolKey{at, wanted});
    }
    const auto hundredth = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    ::arena::PosKey key;
    key.t = last;
    key.v = {hundredth(point[0]), hundredth(point[1]), hundredth(point[2])};
    timeline.pos.push_back(std::move(key));
    const std::size_t index = timeline.pos.size() - 1;
    commit_timeline(edit, bot, std::move(timeline), "Add waypoint");
    const auto stored = editable_timeline(edit.motions(), bot);
    if (stored && index < stored->pos.size())
        return AddedWaypoint{stored->pos[index].t, index};
    return AddedWaypoint{last, std::nullopt};
}

} // namespace editor::botview
