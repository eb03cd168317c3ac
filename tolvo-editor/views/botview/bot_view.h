#pragma once
// Which motion each bot shows and where it is at the playhead: the shown variant, its timeline and its sampled track
// (cached per bot and variant under a fingerprint of what they are made from, so nothing has to tell the cache that
// the document changed), the bot's pose and path points, and the edits that key a bot's timeline at the playhead
// and store an edited timeline back into the arena.
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/toast.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/recording.h"
#include "sim/timeline/schedule.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::botview {

// What a bot's shown motion is read from: the arena, the variant the view shows for each bot with the roll and the
// cache of parsed timelines and tracks, and the loaded map's collision world (none without a map) with its key (the
// world's key: it changes with the map and with the arena's solid props on it).
struct Motions {
    const base::json::Value& arena;
    const views::BotView& bot_view;
    std::uint64_t map_state = 0;
    const sim::timeline::HullWorld* world = nullptr;
    // The document's edit revision where every change of `arena` raises it: the per-frame reads then hash no variant
    // twice under one revision. None where the arena may change without it.
    std::optional<std::uint64_t> revision;
};

// What the bot view's edits change besides the arena: the variant a bot shows (a bot's first variant made by an
// edit is shown, and the timeline lets go of its key), and where a refused edit says why.
struct MotionEdit {
    OpenDocument& document;
    views::BotView& bot_view;
    timeline_ui::TimelineView& timeline;
    std::uint64_t map_state = 0;
    // Shows the toast of a refused edit.
    std::function<void(std::string_view text)> toast;
    const sim::timeline::HullWorld* world = nullptr;

    Motions motions() const { return {document.arena, bot_view, map_state, world}; }
};

using Timeline = sim::timeline::BotTimeline;
using Track = sim::timeline::Recording;

// The variants' compiled motions, parsed keys and tracks, one compile per change that the document's rebuild of
// the stored motions shares (by bot and variant id, under the compile's fingerprint with the collision world's
// key); and the tracks of a rolled bot by (bot index, variant index), under that fingerprint and the roll's seed. It
// holds only what can be made again from the document, so reading a bot's motion fills it even through read-only
// motions.
struct TimelineCache {
    arena::CompiledMotions compiled;
    struct Rolled {
        std::uint64_t fingerprint = 0;
        std::shared_ptr<const Track> track;
    };
    std::map<std::pair<std::size_t, std::size_t>, Rolled> rolled;
    // How many times a bot's shown variant or one of its compiled entries was looked up (each a search by the bot's
    // ids): what drawing thousands of bots again costs beside the drawing itself.
    std::uint64_t lookups = 0;
};
// The compiled motions the bot view shows, made empty on first use.
arena::CompiledMotions& compiled_motions(const views::BotView& bot_view);
// What every bot's shown motion is read from, as one number: the document's edit revision, the compiled motions'
// generation, the variants chosen to show and the roll previewed. Equal numbers read the same poses and paths.
std::uint64_t shown_motions_stamp(const Motions& motions);
// The same with the compiled motions' generation as `hold` lets it move (see arena::held_generation), on the
// clock and the window's frame count.
std::uint64_t shown_motions_stamp(const Motions& motions, arena::GenerationHold& hold);
// That generation alone.
std::uint64_t held_motions_generation(const Motions& motions, arena::GenerationHold& hold);
// What every bot's shown motion is read from but the compiled entries: each bot's entries then say whether it
// changed (see bot_made).
std::uint64_t shown_motions_scene(const Motions& motions);
// The same but the document's revision: what a picture of the bots drawn bot by bot is read from when each bot's
// drawing is kept apart by what it was drawn from (its entries and its own members).
std::uint64_t shown_motions_setting(const Motions& motions);

// The latest generation at which an entry of the bot's variants was made (arena::CompiledVariant::made); 0 for a
// missing bot or one without variants. Under one shown-motions stamp but the generation, a bot whose number did not
// move shows what it showed.
std::uint64_t bot_made(const Motions& motions, std::size_t bot);

struct Pose {
    float x = 0;
    float y = 0;
    float z = 0;
    float yaw = 0;
    bool operator==(const Pose&) const = default;
};

struct PathPoint {
    double time = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    float yaw = 0;
    std::uint8_t flags = 0;
};

// The fingerprint of a bot's motion, the compile's (arena::variant_fingerprint): its Pos, Yaw, Weapon, Engage and
// Skill, the variant (null when none) but its compiled "Motion", and the collision world's key.
std::uint64_t motion_fingerprint(const base::json::Value& bot, const base::json::Value* variant, std::uint64_t world_key);

// The index of the variant shown for bot `bot`: the recorded one, 0 when none is recorded or it has gone; none for a
// missing bot or one without variants.
std::optional<std::size_t> shown_variant(const Motions& motions, std::size_t bot);
// The keys of the shown variant; none when it is no keyed variant or does not read.
std::shared_ptr<const Timeline> variant_timeline(const Motions& motions, std::size_t bot);
// The keys of variant `variant`, as its compiled entry holds them; none as above.
std::shared_ptr<const Timeline> variant_keys(const Motions& motions, std::size_t bot, std::size_t variant);
// A copy of the shown variant's keys to edit; none as above.
std::optional<Timeline> editable_timeline(const Motions& motions, std::size_t bot);
// The sampled motion of a variant (recipe compiled, keys sampled, recording read); none when it has nothing to play.
std::shared_ptr<const Track> variant_track(const Motions& motions, std::size_t bot, std::size_t variant);
std::shared_ptr<const Track> shown_track(const Motions& motions, std::size_t bot);
// The shown variant of bot `bot` with its keys and its track, as shown_variant, variant_timeline and shown_track give
// them, the variant looked up once: for a reader of all three for each of thousands of bots.
struct ShownMotion {
    std::optional<std::size_t> variant;
    std::shared_ptr<const Timeline> keys;
    std::shared_ptr<const Track> track;
};
ShownMotion shown_motion(const Motions& motions, std::size_t bot);
// The same with the shown variant known (as shown_variant gave it for the bot as it is, under the same choice of
// variants): only its entry is looked up.
ShownMotion shown_motion_of(const Motions& motions, std::size_t bot, std::optional<std::size_t> variant);
// Seconds of a track: (frames - 1) / rate, 0 without frames.
double track_seconds(const Track* track);
// The longest shown motion over all bots, in seconds; 0 when no bot moves.
double longest_motion(const Motions& motions);
// Makes the entries of every bot's shown variant at once, as reading each one's motion would one after another, with
// what they are made from read on all cores: an opened arena's first read of every motion. Needs the revision;
// without it, does nothing.
void prime_entries(const Motions& motions);

// Where the bot stands at `playhead` seconds: on its shown track, else at its own Pos and Yaw; none without either.
std::optional<Pose> pose_at_playhead(const Motions& motions, std::size_t bot, double playhead);
// The same for `bot` of the shown track `track` (null without one).
std::optional<Pose> pose_on_track(const Track* track, const base::json::Value& bot, double playhead);
// The path of a variant thinned to about 32 points a second; one point at the bot's spot without a track.
std::vector<PathPoint> path_points(const Motions& motions, std::size_t bot, std::optional<std::size_t> variant);

// Stores `timeline` as variant `variant`'s "Timeline", sorted and with its times settled to the bot's path; a
// timeline without keys removes the variant. Always one edit, named `name` as undo says it.
void write_timeline(const MotionEdit& edit, std::size_t bot, std::size_t variant, Timeline timeline,
                    std::string_view name = "Edit timeline");
// Stores an edited timeline into the shown variant, or into a new "Keys" variant of a bot without variants, as one
// edit named `name`. Recipe and recording variants are refused with a toast and the document stays as it was.
void commit_timeline(const MotionEdit& edit, std::size_t bot, Timeline timeline,
                     std::string_view name = "Edit timeline");
// Adds (or switches, for the on/off and on-sight tracks) the key of `track` at `time` snapped to the key grid, with
// the value the bot has at the timeline's `playhead`, and commits; the index of the key at that time, or none when
// refused (a recipe or recording, the first frame on any track but the yaw, a bot without a Pos).
std::optional<std::size_t> key_at_playhead(const MotionEdit& edit, std::size_t bot, std::uint8_t track, double time,
                                           double playhead);

// Where the timeline goes after a waypoint was added: the playhead to `time`, and the new key selected when it is
// there.
struct AddedWaypoint {
    double time = 0;
    std::optional<std::size_t> key;
};
// The Waypoint tool's click at `point`: a position key after the last one, reached at `gait` (the timeline's
// waypoint gait: 0 run, 1 walk, 2 crouch). Recipe and recording variants are refused with their toast (none).
std::optional<AddedWaypoint> add_waypoint(const MotionEdit& edit, std::size_t bot, std::array<float, 3> point,
                                          std::uint8_t gait);

} // namespace editor::botview
