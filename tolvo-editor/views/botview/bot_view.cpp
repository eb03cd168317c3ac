/*
 * Answers what motion a bot shows and writes key changes back to the document. Reads start from
 * the variant picked for the bot and pass through one cached compile per variant, which yields its
 * keys and its track; poses, paths and lengths are then sampled from that track. A change works on
 * a copy of the keys, which is then sorted, retimed from the bot's spot and stored in the variant.
 * Caches live in the bot view, so functions taking a const view still fill them. The stamps let a
 * caller notice that what it drew has gone stale.
 */
#include "tolvo-editor/views/botview/bot_view.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "sim/compile/bot_attributes.h"
#include "sim/compile/variant_track.h"
#include "sim/recipes/recipes.h"
#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/retime.h"
#include "sim/timeline/schedule.h"

#include "base/stamp.h"

#include <imgui.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

namespace editor::botview {

namespace {

using base::json::Value;

constexpr std::string_view recipe_refusal =
    "This variant is made by a recipe: Edit anyway (timeline) turns it into keys first.";
constexpr std::string_view recording_refusal =
    "This variant is a recording: Make editable (timeline) turns it into keys first.";

// Null for an index past the end. The pointer looks into the arena's own data, so it should not be
// kept across an edit of the document.
const Value* bot_at(const Value& arena, std::size_t bot)
{
    const auto bots = arena::bots_of(arena);
    return bot < bots.size() ? &bots[bot] : nullptr;
}

const Value* variant_at(const Value& arena, std::size_t bot, std::size_t variant)
{
    const Value* object = bot_at(arena, bot);
    if (!object)
        return nullptr;
    const auto variants = arena::BotRef(*object).variants();
    return variant < variants.size() ? &variants[variant] : nullptr;
}

// Makes the cache on first use, even through a const view, so callers need no setup step and get a
// usable reference.
TimelineCache& cache_of(const views::BotView& bot_view)
{
    if (!bot_view.timeline_cache)
        bot_view.timeline_cache = std::make_shared<TimelineCache>();
    return *bot_view.timeline_cache;
}

// Past the bots an arena holds no bot's motion is compiled (the problems say why), so none is shown either.
bool past_bot_limit(const Motions& motions)
{
    // The comparison is strict: an arena with exactly the permitted number of bots still shows its
    // motion.
    return arena::bots_of(motions.arena).size() > ::arena::validate::most_bots;
}

// The compiled entry of (bot, variant), compiled when what it is made from changed; none for a missing bot or
// variant, or past the bots an arena holds.
arena::CompiledVariant* entry(const Motions& motions, std::size_t bot, std::size_t variant)
{
    // Counted before the early return, so a hit in a slot counts as a lookup too.
    ++cache_of(motions.bot_view).lookups;
    arena::CompiledMotions& cache = compiled_motions(motions.bot_view);
    // With a revision, an entry filed for this place, revision and map state is returned without
    // touching the bot's data. A miss falls through to the search by content below.
    if (motions.revision)
        if (arena::CompiledVariant* slotted =
                arena::slotted_variant(cache, bot, variant, *motions.revision, motions.map_state))
            return slotted;
    const Value* object = bot_at(motions.arena, bot);
    const Value* v = object ? variant_at(motions.arena, bot, variant) : nullptr;
    if (!v || past_bot_limit(motions))
        return nullptr;
    arena::CompiledVariant& found =
        arena::compiled_variant(cache, *object, *v, motions.map_state, motions.world, nullptr, motions.revision);
    // Files the entry under its place, so the next call at this revision takes the short way at
    // the top.
    if (motions.revision)
        arena::slot_variant(cache, bot, variant, *motions.revision, motions.map_state, found);
    return &found;
}

// The refusal toast of a shown recipe or recording variant; false when the shown variant takes keys.
bool refused(const MotionEdit& edit, std::size_t bot)
{
    // A bot with no shown variant is not refused: commit_timeline relies on that to give such a
    // bot its first variant.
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

// None when the bot has no position; otherwise the stored doubles are narrowed to float.
std::optional<sim::timeline::Point3> spot_of(const Value& bot)
{
    const auto pos = arena::BotRef(bot).position();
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
    // A key already at this time is flipped in place, so the track does not get two keys for one
    // moment.
    if (found) {
        keys[*found].v = !keys[*found].v;
        return;
    }
    // The new key holds the opposite of what applies at `t`. On an empty Alive track before_first
    // is true, so the first key added is false. The value is worked out before push_back can move
    // the array `current` points into.
    const ::arena::BoolKey* current = in_effect(keys, t);
    keys.push_back(::arena::BoolKey{t, !(current ? current->v : before_first)});
}

// Adds or changes the key of any track but Pos at `t` with the value the bot has there.
void key_values(Timeline& timeline, std::uint8_t track, double t, std::optional<std::size_t> found, const Value& bot,
                const Pose& pose)
{
    // New keys are appended at the back whatever their time, so the caller has to sort the tracks
    // afterwards. For pitch, health, weapon, fire and throws, a key that already exists is left as
    // it is.
    switch (static_cast<sim::timeline::Track>(track)) {
    case sim::timeline::Track::Yaw: {
        // Rounded to a tenth of a degree: 90.27 becomes 902.7, then 903, then 90.3.
        const double value = std::round(pose.yaw * 10.0) / 10.0;
        if (found)
            timeline.yaw[*found].v = value;
        else
            timeline.yaw.push_back(::arena::YawKey{t, value});
        break;
    }
    case sim::timeline::Track::Pitch:
        // The key takes the pitch the timeline already has at `t`, so adding it gives the user
        // something to edit without changing the value there.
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
        // Steps to the next of four modes, with 3 wrapping round to 0. Without an earlier key the
        // step starts from the bot's own setting, so the first key differs from what the bot did
        // before.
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
            // Repeats the health in effect, or 100 when no key comes before `t`.
            const ::arena::NumKey* current = in_effect(timeline.health, t);
            timeline.health.push_back(::arena::NumKey{t, current ? current->v : 100.0});
        }
        break;
    case sim::timeline::Track::Weapon:
        // Without a weapon from the timeline at `t`, the key names the bot's own weapon.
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
            // The path starts with a single point of time, x, y and z, placed 64 units above the
            // pose's z.
            key.path = std::vector<std::array<double, 4>>{{t, pose.x, pose.y, pose.z + 64.0}};
            timeline.throws.push_back(std::move(key));
        }
        break;
    // Position keys are handled in key_at_playhead, which returns before it would call this
    // function for them.
    case sim::timeline::Track::Pos:
        break;
    }
}

} // namespace

arena::CompiledMotions& compiled_motions(const views::BotView& bot_view) { return cache_of(bot_view).compiled; }

namespace {

std::uint64_t motions_stamp(const Motions& motions, std::uint64_t generation, bool revision = true)
{
    base::Stamp h;
    // Without a revision the arena may have changed unseen: its address and size stand in, and the caller should not
    // keep what it drew from it.
    if (revision)
        h.mix(motions.revision.value_or(~std::uint64_t{0}));
    h.mix(generation);
    h.mix(motions.map_state);
    // The world counts by its address, not its content: a change made inside the same object has
    // to show through the map state or another part of the stamp.
    h.mix(reinterpret_cast<std::uintptr_t>(motions.world));
    // The count goes in before the pairs, so lists of different length differ from the start.
    h.mix(motions.bot_view.chosen_variants.size());
    for (const auto& [bot, variant] : motions.bot_view.chosen_variants) {
        h.mix_text(bot);
        h.mix_text(variant);
    }
    // The roll is part of the stamp because variant_track gives the rolled bot a different track
    // for each seed, without touching the shared entry.
    const RollPreview& roll = motions.bot_view.roll_preview;
    h.mix(roll.on);
    h.mix(roll.bot);
    h.mix(roll.seed);
    return h.value();
}

} // namespace

std::uint64_t shown_motions_stamp(const Motions& motions)
{
    return motions_stamp(motions, compiled_motions(motions.bot_view).generation);
}

std::uint64_t held_motions_generation(const Motions& motions, arena::GenerationHold& hold)
{
    // A steady clock keeps the hold's timing unaffected by changes to the system time.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // ImGui's frame count can be read only with a current context; without one the frame is given
    // as 0.
    const auto frame = static_cast<std::uint64_t>(ImGui::GetCurrentContext() ? ImGui::GetFrameCount() : 0);
    return arena::held_generation(compiled_motions(motions.bot_view), hold, now, frame);
}

// Uses the held generation in place of the live one, so the stamp follows new compiles at the pace
// the hold allows.
std::uint64_t shown_motions_stamp(const Motions& motions, arena::GenerationHold& hold)
{
    return motions_stamp(motions, held_motions_generation(motions, hold));
}

// The generation is fixed at 0, so finished compiles leave this stamp alone while the revision,
// map state, world, chosen variants and roll still change it.
std::uint64_t shown_motions_scene(const Motions& motions) { return motions_stamp(motions, 0); }

// Leaves out the revision as well, so an edit that changes nothing but the revision keeps the same
// stamp.
std::uint64_t shown_motions_setting(const Motions& motions) { return motions_stamp(motions, 0, false); }

std::uint64_t motion_fingerprint(const Value& bot, const Value* variant, std::uint64_t world_key)
{
    // Stands in for a missing variant, since the fingerprint takes a reference. It is static, so
    // it is built once.
    static const Value null;
    return arena::variant_fingerprint(bot, variant ? *variant : null, world_key);
}

std::uint64_t bot_made(const Motions& motions, std::size_t bot)
{
    // After the rebuild at the revision every bot's entries are in their slots: read there, a bot costs no search.
    if (motions.revision)
        if (const auto made =
                arena::slotted_bot_made(compiled_motions(motions.bot_view), bot, *motions.revision, motions.map_state))
            return *made;
    const Value* object = bot_at(motions.arena, bot);
    // The newest `made` among the bot's variants, and 0 for a missing bot or one without entries.
    // The loop goes through entry, so it may compile variants that were not yet in the cache.
    std::uint64_t made = 0;
    if (!object)
        return made;
    const std::size_t variants = arena::BotRef(*object).variants().size();
    for (std::size_t v = 0; v < variants; ++v)
        if (const arena::CompiledVariant* e = entry(motions, bot, v))
            made = std::max(made, e->made);
    return made;
}

std::optional<std::size_t> shown_variant(const Motions& motions, std::size_t bot)
{
    ++cache_of(motions.bot_view).lookups;
    if (past_bot_limit(motions))
        return std::nullopt;
    const Value* object = bot_at(motions.arena, bot);
    return object ? shown_variant_of(motions.bot_view, *object) : std::nullopt;
}

// The shared pointer keeps the keys alive for the caller even if the cache later replaces its
// entry.
std::shared_ptr<const Timeline> variant_keys(const Motions& motions, std::size_t bot, std::size_t variant)
{
    const arena::CompiledVariant* e = entry(motions, bot, variant);
    return e ? e->keys : nullptr;
}

std::shared_ptr<const Timeline> variant_timeline(const Motions& motions, std::size_t bot)
{
    const auto shown = shown_variant(motions, bot);
    return shown ? variant_keys(motions, bot, *shown) : nullptr;
}

std::optional<Timeline> editable_timeline(const Motions& motions, std::size_t bot)
{
    const auto shared = variant_timeline(motions, bot);
    if (!shared)
        return std::nullopt;
    // Returns a copy, because the cached keys are shared with other readers and must not change
    // under them.
    return *shared;
}

std::shared_ptr<const Track> variant_track(const Motions& motions, std::size_t bot, std::size_t variant)
{
    arena::CompiledVariant* e = entry(motions, bot, variant);
    if (!e)
        return nullptr;
    const RollPreview& preview = motions.bot_view.roll_preview;
    const bool rolled_bot = preview.on && preview.bot == bot;
    // Tests the flag rather than the pointer, so a track that was made and came out null is
    // returned as the answer.
    if (!rolled_bot && e->track_made)
        return e->track;
    // Dereferenced without a check because entry found this bot and variant. For an entry from a
    // slot this rests on the revision belonging to this very arena.
    const Value& object = *bot_at(motions.arena, bot);
    const Value& v = *variant_at(motions.arena, bot, variant);
    if (!rolled_bot)
        return arena::variant_track(*e, object, v, motions.world);
    // The rolled bot plays its motion with the roll's randomness, made apart from the shared compile.
    const std::uint64_t f = motion_fingerprint(object, &v, motions.map_state) ^ std::rotl(preview.seed, 7);
    // One rolled track is kept per bot and variant. A new record starts with ~f, which cannot
    // equal f, so the test below compiles it the first time; a later change of motion or seed
    // changes f and replaces the track.
    TimelineCache::Rolled& rolled =
        cache_of(motions.bot_view).rolled.try_emplace({bot, variant}, TimelineCache::Rolled{~f, nullptr}).first->second;
    if (rolled.fingerprint != f) {
        auto track = sim::compile::compile_variant_track(object, v, e->keys.get(), motions.world, true, preview.seed);
        // A null result is stored with its fingerprint too, so a compile that gives no track is
        // not repeated on each call.
        rolled = {f, track ? std::make_shared<const Track>(std::move(*track)) : nullptr};
    }
    return rolled.track;
}

std::shared_ptr<const Track> shown_track(const Motions& motions, std::size_t bot)
{
    const auto shown = shown_variant(motions, bot);
    return shown ? variant_track(motions, bot, *shown) : nullptr;
}

ShownMotion shown_motion(const Motions& motions, std::size_t bot)
{
    return shown_motion_of(motions, bot, shown_variant(motions, bot));
}

ShownMotion shown_motion_of(const Motions& motions, std::size_t bot, std::optional<std::size_t> variant)
{
    ShownMotion shown;
    shown.variant = variant;
    // Without a variant the keys and track stay null, which pose_on_track reads as a bot standing
    // at its spot.
    if (!shown.variant)
        return shown;
    shown.keys = variant_keys(motions, bot, *shown.variant);
    shown.track = variant_track(motions, bot, *shown.variant);
    return shown;
}

double track_seconds(const Track* track)
{
    // The empty case must leave here: size() - 1 on an unsigned zero would wrap to a huge number.
    if (!track || track->frames.empty())
        return 0;
    // Frames mark the ends of intervals, so 65 frames at a rate of 64 last 64 / 64 = 1 second.
    return static_cast<double>(track->frames.size() - 1) / track->rate;
}

double longest_motion(const Motions& motions)
{
    double longest = 0;
    const std::size_t count = arena::bots_of(motions.arena).size();
    // Goes through shown_track, so the previewed bot counts with its rolled track and tracks not
    // yet made are compiled here. The temporary shared pointer lives until track_seconds has
    // returned.
    for (std::size_t b = 0; b < count; ++b)
        longest = std::max(longest, track_seconds(shown_track(motions, b).get()));
    return longest;
}

void prime_entries(const Motions& motions)
{
    // Slots are filed by revision; without one, entries are made on demand in entry.
    if (!motions.revision)
        return;
    std::vector<std::pair<std::size_t, std::size_t>> shown;
    const std::size_t count = arena::bots_of(motions.arena).size();
    for (std::size_t b = 0; b < count; ++b)
        if (const auto v = shown_variant(motions, b))
            shown.emplace_back(b, *v);
    arena::prime_variants(compiled_motions(motions.bot_view), motions.arena, motions.map_state, motions.world,
                          *motions.revision, shown);
}

std::optional<Pose> pose_at_playhead(const Motions& motions, std::size_t bot, double playhead)
{
    const Value* object = bot_at(motions.arena, bot);
    if (!object)
        return std::nullopt;
    return pose_on_track(shown_track(motions, bot).get(), *object, playhead);
}

std::optional<Pose> pose_on_track(const Track* track, const Value& bot, double playhead)
{
    // A track that gives no sample at the playhead means no pose; the bot's spot is used only when
    // there is no track at all.
    if (track) {
        const auto sample = sim::timeline::sample_recording(*track, playhead);
        if (!sample)
            return std::nullopt;
        return Pose{sample->x, sample->y, sample->z, sample->yaw};
    }
    const auto spot = spot_of(bot);
    if (!spot)
        return std::nullopt;
    return Pose{(*spot)[0], (*spot)[1], (*spot)[2],
                static_cast<float>(arena::BotRef(bot).yaw())};
}

std::vector<PathPoint> path_points(const Motions& motions, std::size_t bot, std::optional<std::size_t> variant)
{
    const Value* object = bot_at(motions.arena, bot);
    if (!object)
        return {};
    const auto track = variant ? variant_track(motions, bot, *variant) : nullptr;
    if (track) {
        std::vector<PathPoint> points;
        // Takes about one frame per 0.03125 seconds: a rate of 64 gives every second frame. Low
        // rates would round to 0 and loop forever, so the step is at least 1.
        const std::size_t step = std::max<std::size_t>(static_cast<std::size_t>(std::llround(track->rate * 0.03125)), 1);
        for (std::size_t i = 0; i < track->frames.size(); i += step) {
            const auto& f = track->frames[i];
            // Packs three frame flags into bits: `d` is 1, `a` is 2 and `i` is 4, so `d` with `i`
            // gives 5.
            const auto flags = static_cast<std::uint8_t>((f.d ? 1 : 0) | (f.a ? 2 : 0) | (f.i ? 4 : 0));
            points.push_back(PathPoint{static_cast<double>(i) / track->rate, f.x, f.y, f.z, f.yaw, flags});
        }
        return points;
    }
    // A bot without a track gets a single point at time 0, placed at the origin if it has no
    // position.
    const sim::timeline::Point3 spot = spot_of(*object).value_or(sim::timeline::Point3{});
    return {PathPoint{0, spot[0], spot[1], spot[2],
                      static_cast<float>(arena::BotRef(*object).yaw()), 0}};
}

namespace {

// write_timeline through an open edit, with the times settled over `world` (none: flat ground).
void write_timeline_into(Edit& edit, std::size_t bot, std::size_t variant, Timeline timeline,
                         const sim::timeline::HullWorld* world)
{
    sim::timeline::sort_tracks(timeline);
    const Value& arena = edit.document().arena;
    // The stored keys are parsed into a separate timeline before anything is written, so retime
    // can compare the new keys with the old ones.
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
    // Looked up again through the edit, since the pointers above are read-only. If the bot or
    // variant is missing, nothing is written.
    Value* written = arena::bot_at_mut(edit.arena_for_bot(bot), bot);
    base::json::Array* variants = written ? arena::variants_mut(*written) : nullptr;
    if (variants && variant < variants->size()) {
        // Removing the last key removes the variant itself. Later variants then move down by one,
        // so an index held for them no longer fits.
        if (sim::timeline::is_empty(timeline))
            variants->erase(variants->begin() + static_cast<std::ptrdiff_t>(variant));
        else
            arena::set_variant_timeline((*variants)[variant], sim::timeline::timeline_to_json(timeline));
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
    // The usual case: the shown variant takes the keys. What follows handles a bot that shows
    // none.
    if (const auto shown = shown_variant(motions.motions(), bot)) {
        write_timeline(motions, bot, *shown, std::move(timeline), name);
        return;
    }
    // An empty timeline would add a variant that the write then erases again. The bounds check
    // also guards the dereference of bot_at_mut below.
    if (sim::timeline::is_empty(timeline) || bot >= arena::bots_of(motions.document.arena).size())
        return;
    // The new variant and its keys go through the same open edit, so write_timeline, which begins
    // its own, is not used here.
    auto edit = begin_edit(motions.document, name);
    Value& object = *arena::bot_at_mut(edit.arena_for_bot(bot), bot);
    arena::append_variant_last(object, arena::keys_variant(arena::next_variant_id(object), Value(base::json::Object{})));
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
    // Snaps to the nearest frame and not below 0: at 64 frames per second, 0.51 is 32.64 frames,
    // so the key lands at 33 / 64 = 0.515625. The lower limit of 1 on fps prevents a division by
    // zero.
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
    // The pose is read at the playhead while the key is placed at the snapped `time`. If the
    // motion gives no pose, the bot's spot and yaw serve.
    const Pose pose = pose_at_playhead(motions, bot, playhead)
                          .value_or(Pose{(*spot)[0], (*spot)[1], (*spot)[2],
                                         static_cast<float>(arena::BotRef(bot_copy).yaw())});
    const auto found = sim::timeline::key_at(timeline, track, t);
    if (kind == sim::timeline::Track::Pos) {
        // An existing position key is just handed back for selection, with no edit made.
        if (found)
            return found;
        // x and y come from the path through the position keys, the height from the shown pose.
        // All three are rounded to hundredths, so 12.346 becomes 12.35.
        const auto path = sim::timeline::default_motion(timeline, *spot);
        const auto p = sim::timeline::position_at(path, t);
        const auto hundredth = [](double v) { return std::round(v * 100.0) / 100.0; };
        // The number of keys reached by `t` is also the index that keeps the list in time order.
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
    // Sorting may have moved the key, so its index is looked up afresh, and before the timeline is
    // moved away in the commit.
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
    // The gait changes where the new leg starts. With no earlier leg that is the first frame after
    // 0, for example 1 / 64 = 0.015625 seconds at 64 frames per second.
    const double at = last > 0 ? last : 1.0 / std::max<double>(timeline.fps, 1);
    // Gait keys this close to the new leg's start are the old gait of the same moment: they give way.
    const double tolerance = sim::timeline::default_profile().tick / 2;
    // Gait 2 is crouching, 1 is walking and other values are neither. Both tracks are handled, so
    // choosing one gait also switches the other off.
    for (auto [keys, wanted] : {std::pair{&timeline.crouch, gait == 2}, std::pair{&timeline.walk, gait == 1}}) {
        std::erase_if(*keys, [&](const ::arena::BoolKey& key) { return std::abs(key.t - at) <= tolerance; });
        const ::arena::BoolKey* current = in_effect(*keys, at);
        // Adds a key only where the value has to change; a track with no key yet counts as off.
        if ((current && current->v) != wanted)
            keys->push_back(::arena::BoolKey{at, wanted});
    }
    const auto hundredth = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    ::arena::PosKey key;
    // A provisional time equal to the previous key's; the retime during the commit works out when
    // the bot gets there.
    key.t = last;
    key.v = {hundredth(point[0]), hundredth(point[1]), hundredth(point[2])};
    timeline.pos.push_back(std::move(key));
    const std::size_t index = timeline.pos.size() - 1;
    commit_timeline(edit, bot, std::move(timeline), "Add waypoint");
    // Read back after the commit because retiming may have changed the key's time. If the key is
    // not found, the result carries the old last time and no index.
    const auto stored = editable_timeline(edit.motions(), bot);
    if (stored && index < stored->pos.size())
        return AddedWaypoint{stored->pos[index].t, index};
    return AddedWaypoint{last, std::nullopt};
}

} // namespace editor::botview
