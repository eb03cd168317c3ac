/*
 * Turns movement sampled frame by frame into a timeline of sparse keys and stores it in a bot's
 * variant. write_variant_keys drives the work: plan_to_keys chooses the frames worth keeping and
 * makes position, crouch, walk and yaw keys, while weapon, sight and throw keys come from the
 * variant's timeline or, through recorded_keys, from its recording. Keys are appended from several
 * sources, so the tracks are sorted before they are written. The document is edited only once the
 * keys are complete.
 */
#include "tolvo-editor/document/motion_keys.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/members.h"
#include "sim/compile/bot_attributes.h"
#include "arena-format/json/access.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace editor::keys {

namespace {

// Factor from radians to degrees, for the results of atan2.
constexpr double degrees = 180 / std::numbers::pi;

// Rounded to whole multiples of 1 / `per_unit` (100 for hundredths), divided last so 0.172 reads back as written.
double round_to(double v, double per_unit) { return std::round(v * per_unit) / per_unit; }
// Snaps a time to the nearest thirtieth of a second: 0.172 s is 5.16 thirtieths and becomes 5/30.
// Position keys don't go through this and keep the exact time of their frame.
double key_time(double t) { return std::round(t * 30) / 30; }

float distance_to_segment(const Point3& p, const Point3& a, const Point3& b)
{
    const float abx = b[0] - a[0], aby = b[1] - a[1], abz = b[2] - a[2];
    // The floor keeps the division below defined when both ends coincide; `u` is then 0 and the
    // result is the distance to `a`.
    const float length2 = std::max(abx * abx + aby * aby + abz * abz, 0.000001f);
    // Clamping holds the nearest point between the ends, so a path that overshoots or doubles back
    // is measured from an end and not from the endless line.
    const float u = std::clamp(((p[0] - a[0]) * abx + (p[1] - a[1]) * aby + (p[2] - a[2]) * abz) / length2, 0.0f, 1.0f);
    const float dx = a[0] + u * abx - p[0], dy = a[1] + u * aby - p[1], dz = a[2] + u * abz - p[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Signed turn in degrees from `a` to `b`, between -180 and 180. From 350 to 10 the difference is
// -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
double short_way(double a, double b)
{
    double d = std::fmod(b - a, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// The weapon, sight and throw keys of a recorded variant: the recording's own Weapon and Throws, and what its step
// list says between its frames (the sight keys only when the steps add up to the recording).
void recorded_keys(const base::json::Value& variant, sim::timeline::BotTimeline& keys)
{
    const base::json::Value* recording = ::arena::json::field(variant, "Frames");
    // A missing rate counts as 32 frames a second, and the floor of 1 keeps the division by it
    // below defined.
    const double rate = std::max(recording ? ::arena::json::number_field(*recording, "Rate").value_or(32) : 32, 1.0);
    const std::size_t frames = recording ? ::arena::json::array_field(*recording, "Frames").size() : 0;
    // Once the recording has either list, Weapon and Throw steps are ignored for both tracks, so
    // the same switch or throw isn't entered twice.
    const bool own_tracks =
        recording && (::arena::json::field(*recording, "Weapon") || ::arena::json::field(*recording, "Throws"));
    if (own_tracks) {
        // Read through the timeline reader, so the recording's key lists take the timeline's own key layouts.
        base::json::Object tracks;
        for (const char* name : {"Weapon", "Throws"})
            if (const base::json::Value* list = ::arena::json::field(*recording, name))
                tracks.insert_or_assign(name, *list);
        base::json::Object holder;
        holder.insert_or_assign("Timeline", base::json::Value(std::move(tracks)));
        if (const auto read = sim::timeline::bot_timeline_from_json(base::json::Value(std::move(holder)))) {
            keys.weapon = read->weapon;
            keys.throws = read->throws;
        }
    }
    const base::json::Value* motion = ::arena::json::field(variant, "Motion");
    std::vector<::arena::OnSightKey> sight;
    // Frame intervals played so far; divided by the rate it gives the time of the next step. Steps
    // without frames take no time here.
    std::size_t counter = 0;
    bool after_frames = false;
    for (const base::json::Value& step : motion ? ::arena::json::array_field(*motion, "Steps") : std::span<const base::json::Value>{}) {
        const double t = counter / rate;
        if (const base::json::Value* f = ::arena::json::field(step, "Frames")) {
            const std::size_t n = ::arena::json::array_field(*f, "Frames").size();
            // A run of n frames spans n - 1 intervals. At rate 32 a step of 33 frames moves the
            // clock by 32 / 32 = 1 s.
            counter += n > 0 ? n - 1 : 0;
            // OnSight steps ahead of the first Frames step make no key.
            after_frames = true;
        } else if (const base::json::Value* mode = ::arena::json::field(step, "OnSight"); mode && after_frames) {
            for (auto m : {::arena::OnSightMode::Fight, ::arena::OnSightMode::Shoot, ::arena::OnSightMode::Ignore,
                           ::arena::OnSightMode::Rush}) {
                // Indexed by the enum's value, so the names must stay in the order of OnSightMode,
                // counted from 0. A mode that matches none of them adds no key.
                constexpr std::array<std::string_view, 4> names = {"Fight", "Shoot", "Ignore", "Rush"};
                if (mode->get_if<std::string>() && *mode->get_if<std::string>() == names[static_cast<std::size_t>(m)])
                    sight.push_back(::arena::OnSightKey{t, m});
            }
        } else if (const base::json::Value* throw_step = ::arena::json::field(step, "Throw"); throw_step && !own_tracks) {
            ::arena::ThrowKey key;
            key.t = t;
            key.item = std::string(::arena::json::str_field(*throw_step, "Item"));
            const base::json::Value* release = ::arena::json::field(*throw_step, "Release");
            const auto pos = release ? ::arena::json::xyz_field(*release, "Pos") : std::nullopt;
            // A throw without a release position still gets its key, only without a path; a
            // missing velocity counts as zero.
            if (pos)
                key.path = release_path(t, *pos, ::arena::json::xyz_field(*release, "Velocity").value_or(::arena::V3{}));
            keys.throws.push_back(std::move(key));
        } else if (const base::json::Value* weapon = ::arena::json::field(step, "Weapon"); weapon && !own_tracks) {
            keys.weapon.push_back(
                sim::timeline::str_key(t, weapon->get_if<std::string>() ? *weapon->get_if<std::string>() : ""));
        }
    }
    // With the recording's own lists present, step times are trusted for sight only if they cover
    // it exactly: 65 frames need 64 intervals, as from two steps of 33 frames. Without those lists
    // the sight keys are taken as they are. They are appended, so keys already in the track
    // remain.
    if (!own_tracks || (frames > 0 && counter == frames - 1))
        keys.on_sight.insert(keys.on_sight.end(), sight.begin(), sight.end());
}

} // namespace

// Horizontal speed at frame `i`, taken across its two neighbours to even out jitter; height is
// ignored. At rate 32, neighbours 10 units apart give 32 * 10 / 2 = 160 units a second. The first
// and last frames use their one neighbour, and an index past the end gives 0.
float ground_speed(double rate, std::span<const Point3> points, std::size_t i)
{
    if (points.empty())
        return 0;
    const std::size_t last = points.size() - 1;
    const std::size_t previous = i == 0 ? 0 : std::min(i - 1, last);
    const std::size_t next = std::min(i + 1, last);
    const std::size_t steps = std::max<std::size_t>(next > previous ? next - previous : 0, 1);
    const float dx = points[next][0] - points[previous][0];
    const float dy = points[next][1] - points[previous][1];
    return static_cast<float>(rate) * std::sqrt(dx * dx + dy * dy) / static_cast<float>(steps);
}

// The result is indexed from `first`, not from the start of the recording. Airborne frames are
// excluded because the top of a jump on the spot has no horizontal speed either. A frame beyond
// `frames` counts as on the ground.
std::vector<bool> still_frames(std::span<const ::arena::json::FramePoint> frames, double rate,
                               std::span<const Point3> points, std::size_t first, std::size_t end)
{
    std::vector<bool> out;
    for (std::size_t i = first; i < end; ++i) {
        const bool in_air = i < frames.size() && frames[i].a;
        out.push_back(!in_air && ground_speed(rate, points, i) < 8);
    }
    return out;
}

std::vector<bool> walk_frames(std::span<const ::arena::json::FramePoint> frames, double rate,
                              std::span<const Point3> points, std::size_t first, std::size_t end)
{
    std::vector<bool> out;
    for (std::size_t i = first; i < end; ++i) {
        const bool crouching = i < frames.size() && frames[i].d;
        const bool in_air = i < frames.size() && frames[i].a;
        if (crouching || in_air) {
            out.push_back(false);
            continue;
        }
        const float speed = ground_speed(rate, points, i);
        // The lower limit equals the one in still_frames, so no frame is both still and walking.
        // Keep the two in step, since plan_to_keys relies on it when it switches walking.
        out.push_back(speed >= 8 && speed < 150);
    }
    return out;
}


// Two points 0.1 s apart on a straight line, so the pair holds both the release position and the
// velocity. A velocity of 100 along x puts the second point 10 units further on.
std::vector<std::array<double, 4>> release_path(double t, const ::arena::V3& position, const ::arena::V3& velocity)
{
    return {{t, position.x, position.y, position.z},
            {t + 0.1, position.x + 0.1 * velocity.x, position.y + 0.1 * velocity.y, position.z + 0.1 * velocity.z}};
}

// Adds to `kept` the frames between `first` and `last` that a straight line would miss by more
// than 4 units. It splits at the farthest point, recurses into the left part and loops on the
// right one, so each call appends in ascending order. The two ends are not added; the caller has
// them already. A `last` outside `points` adds nothing.
void simplify_path(std::span<const Point3> points, std::size_t first, std::size_t last, std::vector<std::size_t>& kept)
{
    while (last > first + 1 && last < points.size()) {
        std::size_t farthest = first;
        float worst = -1;
        for (std::size_t i = first + 1; i < last; ++i) {
            const float d = distance_to_segment(points[i], points[first], points[last]);
            if (d > worst) {
                worst = d;
                farthest = i;
            }
        }
        // Written as a negated test so that it also stops when no distance could be compared and
        // `worst` is still -1.
        if (!(worst > 4))
            return;
        simplify_path(points, first, farthest, kept);
        kept.push_back(farthest);
        first = farthest;
    }
}

// Builds the keys of a whole plan, in the order marks, positions, crouch, walk, yaw. `start` is
// where the bot stands before the plan, and position distances are measured from it. With an aim
// there is one yaw key at time 0 that carries the target point; without one the yaw follows the
// frames.
sim::timeline::BotTimeline plan_to_keys(const sim::timeline::Recording& plan, const ::arena::V3& start, const std::optional<Aim>& aim)
{
    sim::timeline::BotTimeline keys = sim::timeline::new_timeline();
    const std::size_t n = plan.frames.size();
    const double rate = std::max(plan.rate, 1.0);
    std::vector<Point3> points;
    std::vector<::arena::json::FramePoint> flags;
    std::vector<arena::MotionSample> samples;
    for (const auto& f : plan.frames) {
        points.push_back({f.x, f.y, f.z});
        flags.push_back({f.x, f.y, f.z, f.yaw, f.a, f.d});
        samples.push_back({f.x, f.y, f.z, f.a, static_cast<std::uint8_t>(f.d ? 1 : 0)});
    }
    if (aim)
        keys.yaw.push_back(::arena::YawKey{0, round_to(aim->yaw, 10), aim->at});
    // One frame has no movement to key, and with none `n - 1` below would wrap round.
    if (n < 2)
        return keys;
    const std::vector<bool> still = still_frames(flags, rate, points, 0, n);
    std::vector<bool> walking = walk_frames(flags, rate, points, 0, n);

    // Key frames: the ends, long stops, jumps, then what the path needs between them.
    std::set<std::size_t> marks = {0, n - 1};
    for (std::size_t i = 0; i < n;) {
        if (!still[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < n && still[j + 1])
            ++j;
        // Both ends of a stop are marked so that the path neither cuts across it nor drifts
        // through it. At rate 32 a stop needs 5 intervals (0.156 s); 4 give 0.125 s and are passed
        // over.
        if ((j - i) / rate >= 0.15) {
            marks.insert(i);
            marks.insert(j);
        }
        i = j + 1;
    }
    const std::vector<arena::JumpSpan> jumps = arena::jump_spans(samples);
    for (const auto& jump : jumps) {
        marks.insert(jump.take_off);
        marks.insert(jump.landing);
    }
    std::vector<std::size_t> ordered(marks.begin(), marks.end());
    std::vector<std::size_t> kept = ordered;
    for (std::size_t k = 0; k + 1 < ordered.size(); ++k) {
        const bool is_jump = std::any_of(jumps.begin(), jumps.end(), [&](const arena::JumpSpan& jump) {
            return jump.take_off == ordered[k] && jump.landing == ordered[k + 1];
        });
        // A jump is left as one stretch from take-off to landing; its arc would otherwise be
        // broken up by keys in mid-air.
        if (!is_jump)
            simplify_path(points, ordered[k], ordered[k + 1], kept);
    }
    kept.push_back(n - 1);
    // simplify_path appended its frames behind the marks, so they have to be put in time order
    // before the loop below pairs neighbours.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());

    // Position keys.
    Point3 previous{static_cast<float>(start.x), static_cast<float>(start.y), static_cast<float>(start.z)};
    std::size_t previous_frame = 0;
    // Starts at 1 because frame 0 is the start itself and needs no key.
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const std::size_t i = kept[k];
        const Point3& p = points[i];
        const float dx = p[0] - previous[0], dy = p[1] - previous[1], dz = p[2] - previous[2];
        // A skipped frame leaves `previous` and `previous_frame` alone, so small moves add up
        // until they reach 2 units, and the end of a stop leaves its waiting time to the next key.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < 2)
            continue;
        ::arena::PosKey key;
        key.t = static_cast<double>(i) / rate;
        key.v = {round_to(p[0], 100), round_to(p[1], 100), round_to(p[2], 100)};
        std::size_t stopped = 0;
        // Counts the still frames from the last written key until the bot first moves. For a stop
        // over frames 10 to 20 at rate 32, frame 20 gets no key, and the next one counts 11
        // frames: 11 / 32 s, stored as a wait of 0.344.
        for (std::size_t f = previous_frame; f < i && f < n && still[f]; ++f)
            ++stopped;
        if (stopped / rate >= 0.15)
            key.wait = round_to(stopped / rate, 1000);
        const auto landing = std::find_if(jumps.begin(), jumps.end(), [&](const arena::JumpSpan& j) { return j.landing == i; });
        if (landing != jumps.end()) {
            key.jump = true;
            if (landing->flags != 0)
                key.crouch_jump = true;
        }
        // Only a point passed in motion can be smooth: landings, stops and the last key stay
        // sharp. Legs of 1 unit or less have no reliable heading. Going in along (10, 0) and out
        // along (10, 5) turns 27 degrees and is smooth; out along (10, 10) turns 45 and is a
        // corner.
        if (k + 1 < kept.size() && landing == jumps.end() && !still[i]) {
            const Point3& next = points[kept[k + 1]];
            const double in_x = p[0] - previous[0], in_y = p[1] - previous[1];
            const double out_x = next[0] - p[0], out_y = next[1] - p[1];
            const double turn = std::abs(short_way(std::atan2(in_y, in_x) * degrees, std::atan2(out_y, out_x) * degrees));
            if (turn < 35 && std::hypot(in_x, in_y) > 1 && std::hypot(out_x, out_y) > 1)
                key.smooth = true;
        }
        keys.pos.push_back(std::move(key));
        previous = p;
        previous_frame = i;
    }

    // Crouch and walk switches; walks shorter than 0.3 s are no walks.
    bool crouched = false;
    for (std::size_t i = 0; i < n; ++i)
        if (!plan.frames[i].a && plan.frames[i].d != crouched) {
            crouched = plan.frames[i].d;
            keys.crouch.push_back(::arena::BoolKey{key_time(i / rate), crouched});
        }
    // Rounded up to whole frames: at rate 32, 9.6 becomes 10.
    const auto shortest = static_cast<std::size_t>(std::ceil(rate * 0.3));
    for (std::size_t i = 0; i < n;) {
        if (!walking[i]) {
            ++i;
            continue;
        }
        // Here `j` ends one past the run, unlike in the search for stops, where it is the last
        // still frame.
        std::size_t j = i;
        while (j < n && walking[j])
            ++j;
        if (j - i < shortest)
            std::fill(walking.begin() + static_cast<std::ptrdiff_t>(i), walking.begin() + static_cast<std::ptrdiff_t>(j), false);
        i = j;
    }
    bool walks = false;
    for (std::size_t i = 0; i < n; ++i)
        if (!still[i] && walking[i] != walks) {
            walks = walking[i];
            keys.walk.push_back(::arena::BoolKey{key_time(i / rate), walks});
        }
    if (!aim)
        for (std::size_t i = 0; i < n; ++i) {
            const double yaw = plan.frames[i].yaw;
            // Compared with the last key and not the last frame, so a slow turn is caught too:
            // yaws of 0, 2 and 4 give keys at 0 and 4. Going by the short way, 359 to 1 is a turn
            // of 2.
            if (keys.yaw.empty() || std::abs(short_way(keys.yaw.back().v, yaw)) > 3)
                keys.yaw.push_back(::arena::YawKey{key_time(i / rate), round_to(yaw, 10)});
        }
    return keys;
}

// Replaces a variant's motion by the keys of `plan`. Returns false when an index is out of range
// or the variant can't be written as an object.
bool write_variant_keys(OpenDocument& document, std::size_t bot, std::size_t variant,
                        const sim::timeline::Recording& plan)
{
    const auto bots = ::arena::json::array_at_path(document.arena, "Bots");
    if (bot >= bots.size())
        return false;
    const auto variants = ::arena::json::variants_of(bots[bot]);
    if (variant >= variants.size())
        return false;
    // `recipe` points into this copy, which must outlive the erasing below so that the recipe can
    // still be stored as From.
    const base::json::Value copy = variants[variant];
    const base::json::Value bot_copy = bots[bot];
    const auto pos = ::arena::json::xyz_field(bot_copy, "Pos");
    const ::arena::V3 start = pos ? *pos : ::arena::V3{};
    const base::json::Value* recipe = ::arena::json::field(copy, "Recipe");
    std::optional<Aim> aim;
    // The yaw is the horizontal direction from the start to the aim point: from (0, 0) to (100,
    // 100) it is 45 degrees.
    if (recipe)
        if (const auto at = ::arena::json::xyz_field(*recipe, "Aim"))
            aim = Aim{std::atan2(at->y - start.y, at->x - start.x) * degrees, *at};
    sim::timeline::BotTimeline keys = plan_to_keys(plan, start, aim);

    // Sight switches of the motion: Ignore while the bot ignores the player, its own mode otherwise.
    const auto own = sim::compile::bot_on_sight(bot_copy);
    // Starting from false means that a plan which never ignores the player adds no sight key.
    bool ignoring = false;
    for (std::size_t i = 0; i < plan.frames.size(); ++i)
        if (plan.frames[i].i != ignoring) {
            ignoring = plan.frames[i].i;
            keys.on_sight.push_back(::arena::OnSightKey{key_time(i / plan.rate), ignoring ? ::arena::OnSightMode::Ignore : own});
        }
    // Keys the variant already had for its weapon, sight and throws stay; else they come from its recording.
    if (const auto existing = sim::timeline::bot_timeline_from_json(copy)) {
        keys.weapon = existing->weapon;
        keys.on_sight = existing->on_sight;
        keys.throws = existing->throws;
    } else {
        recorded_keys(copy, keys);
    }
    // Recorded sight keys were appended behind the plan's own switches, so that track may be out
    // of time order until here.
    sim::timeline::sort_tracks(keys);

    auto edit = begin_edit(document, "Convert variant to keys");
    base::json::Value* written = writers::variant(edit, bot, variant);
    auto* members = written ? written->get_if<base::json::Object>() : nullptr;
    if (!members)
        return false;
    // Timeline is erased as well, so that it is inserted at its place in the variant's order
    // instead of keeping an old one. An earlier From goes too and comes back only if there was a
    // recipe.
    for (std::string_view member : {"Recipe", "Frames", "Timeline", "Motion", "From"})
        members->erase(member);
    base::json::Value& target = *written;
    arena::set_field_in_order(target, "Timeline", sim::timeline::timeline_to_json(keys), arena::variant_members());
    if (recipe)
        arena::set_field_in_order(target, "From", *recipe, arena::variant_members());
    return true;
}

} // namespace editor::keys
