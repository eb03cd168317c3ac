/*
 * Turns a recorded zeduva into a short clip at 30 frames a second: the throw through the thrower's
 * eye, a chase after the grenade, then a fixed camera on the landing. plan_zeduva checks the
 * recording and does the camera work that needs the world. frame_state then maps a frame number to
 * a camera, phase and flight time from the plan alone, so frames can be asked for in any order.
 * frame_overlay and grenade_place turn that state into markers and the grenade's matrix. Flight
 * time counts from the release and can run faster than the clip during the chase.
 */
#include "cs2-render/helper/process/zeduva_clip.h"

#include "cs2-render/helper/process/stills.h"

#include "cs2-render/pose/viewmodel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace render::gameplay::zeduva;
using render::Vec3;

constexpr double fps = 30;
// Both are clip seconds. The throw phase ends 0.3 s after the release, the flight time at which
// the chase begins, so the cut between them skips nothing.
constexpr double release_at = 1.6, throw_end = 1.9;
constexpr float degree = float(std::numbers::pi / 180);
// The square of take_off is 91200, so a jump peaks at 91200 / 1600 = 57 units after 301.99 / 800 =
// 0.3775 s. The literals 400, 1600, 91200 and 0.37749171 below derive from these two and must
// change with them.
constexpr float take_off = 301.99338f, gravity = 800;

Vec3 v3(const arena::V3& v)
{
    return {float(v.x), float(v.y), float(v.z)};
}

std::array<float, 3> a3(Vec3 v)
{
    return {v.x, v.y, v.z};
}

float jump_height(float x)
{
    return std::max(take_off * x - 400 * x * x, 0.0f);
}

// The chase's clock: real speed for its first and last 0.75 s, the middle compressed into 4 s at most.
double chase_time(const ZeduvaPlan& plan, double e)
{
    // With det 10 the flight time is 9.6 and the span 9.3 s, so the middle 7.8 s play in 2.5 s,
    // about 3.1 times real speed. The pieces join at e = 0.75 and e = 3.25. The span comes from
    // the flight and not from chase_length, so shortening the chase later leaves the times of its
    // remaining frames unchanged.
    const double span = plan.flight_time - plan.chase_start;
    if (span > 4 && e >= 0.75) {
        if (e < 3.25)
            return plan.chase_start + 0.75 + (e - 0.75) * (span - 1.5) / 2.5;
        return plan.flight_time - (4 - e);
    }
    return plan.chase_start + e;
}

Vec3 throw_direction(const ZeduvaPlan& plan)
{
    const float y = float(plan.yaw) * degree, p = float(plan.pitch) * degree;
    return {std::cos(y) * std::cos(p), std::sin(y) * std::cos(p), -std::sin(p)};
}

// Finds the chase camera's place for one moment, or nothing when place_camera finds none. Side 1
// stands to the left of the flight and side 0 to the right: for a flight along +X, side 1 starts
// from about (-74, +52, +30) relative to the grenade.
std::optional<Vec3> chase_spot(const ZeduvaPlan& plan, const sim::bvh::Bvh& world, double t, int side)
{
    const Vec3 g = flight_position(plan, t);
    const double last = plan.keys.empty() ? 0 : plan.keys.back().t;
    Vec3 direction = throw_direction(plan);
    // The direction of travel is measured over 0.1 s on either side of t. Where the grenade lies
    // still the difference is zero, so the search steps back up to 3.9 s to the last movement;
    // failing that, the throw's direction stands.
    for (int j = 0; j < 40; ++j) {
        const Vec3 d = flight_position(plan, std::min(t - 0.1 * j + 0.1, last)) -
                       flight_position(plan, std::max(t - 0.1 * j - 0.1, 0.0));
        if (render::length(d) > 0.001f) {
            direction = render::normalize(d);
            break;
        }
    }
    Vec3 offset = direction * -90.0f;
    const float turn = (side == 1 ? -35.0f : 35.0f) * degree;
    offset = {offset.x * std::cos(turn) - offset.y * std::sin(turn), offset.x * std::sin(turn) + offset.y * std::cos(turn),
              offset.z + 30};
    const float reach = render::length(offset);
    auto spot = render::stills::place_camera(world, a3(g), a3(render::normalize(offset)), reach, 24);
    if (!spot)
        return std::nullopt;
    return Vec3{(*spot)[0], (*spot)[1], (*spot)[2]};
}

// Fills plan.chase with one eye per frame, or leaves it empty and films from the thrower's eye. It
// needs flight_time, chase_length, landing_start, throw_eye and the keys to be set already, and
// may shorten chase_length and move landing_start.
void plan_chase(ZeduvaPlan& plan, const sim::bvh::Bvh& world)
{
    // One sample more than the frames, so that both ends are covered: 4 s give 121.
    const std::size_t n = std::size_t(std::ceil(plan.chase_length * fps)) + 1;
    std::vector<double> times;
    for (std::size_t i = 0; i < n; ++i)
        times.push_back(chase_time(plan, double(i) / fps));
    for (int side : {1, 0}) {
        std::vector<std::optional<Vec3>> spots;
        std::size_t found = 0;
        for (double t : times) {
            spots.push_back(chase_spot(plan, world, t, side));
            found += spots.back() ? 1 : 0;
        }
        // A side needs places for at least 90% of the samples, 109 of 121. This also ensures that
        // one place exists for the gap filling to spread.
        if (double(found) < 0.9 * double(n))
            continue;
        // Gaps take the last place before them; the backward pass then fills a gap at the very
        // start. Both passes are needed before the places are dereferenced.
        for (std::size_t i = 1; i < n; ++i)
            if (!spots[i] && spots[i - 1])
                spots[i] = spots[i - 1];
        for (std::size_t i = n - 1; i-- > 0;)
            if (!spots[i] && spots[i + 1])
                spots[i] = spots[i + 1];
        std::vector<Vec3> raw;
        for (const auto& s : spots)
            raw.push_back(*s);
        plan.chase = smooth_path(raw, times, plan, 3, world);
        plan.chase_side = std::uint8_t(side);
        return;
    }
    // No side films the whole flight: the thrower's own view, cut where it loses the grenade.
    for (std::size_t k = 0; k < n; ++k)
        if (!world.line_clear(a3(plan.throw_eye), a3(flight_position(plan, times[k])))) {
            // A view lost within half a second is dropped altogether. Otherwise the landing takes
            // over from the lost moment, or from 2 s before det if that is later. With det 10 and
            // the line blocked at sample 60, the chase lasts 2 s and stops at flight time 4.95,
            // and the landing starts at 8.
            double length = double(k) / fps;
            if (length < 0.5)
                length = 0;
            plan.chase_length = length;
            const double t = length > 0 ? times[k] : plan.chase_start;
            plan.landing_start = std::min(std::max(t, plan.det - 2), plan.flight_time);
            return;
        }
}

float reduce_yaw(double yaw)
{
    // Brings the yaw into -180 up to but not including 180: 330 gives 870, then 150, then -30.
    double r = std::fmod(yaw + 540, 360.0);
    if (r < 0)
        r += 360;
    return float(r - 180);
}

} // namespace

// Gives the first match, or null. The pointer leads into the arena's own list, so it holds no
// longer than that list does.
const arena::Zeduva* render::gameplay::zeduva::find_zeduva(const arena::Arena& arena, const std::string& id)
{
    if (arena.zeduvas)
        for (const auto& z : *arena.zeduvas)
            if (z.id == id)
                return &z;
    return nullptr;
}

const render::pose::viewmodel::ViewModelRow* render::gameplay::zeduva::grenade_row(const std::string& item)
{
    // The returned row must name the very item asked for; a row for another item is refused like a
    // missing one.
    const auto* row = pose::viewmodel::find_view_model(item, {});
    if (!row || row->item != item || row->view_class != pose::viewmodel::ViewModelClass::Grenade)
        return nullptr;
    return row;
}

Vec3 render::gameplay::zeduva::flight_position(const ZeduvaPlan& plan, double t)
{
    const auto& keys = plan.keys;
    if (keys.empty())
        return plan.stand_eye;
    // The keys must be sorted by time. The search finds the first key later than t, so a key's own
    // time gives exactly that key's place, and of several keys with one time the last counts. With
    // keys at x = 0 and 40, 0.2 s apart, t = 0.1 gives x = 20.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const FlightKey& k) { return v < k.t; });
    if (after == keys.begin())
        return keys.front().position;
    if (after == keys.end())
        return keys.back().position;
    const FlightKey& a = *(after - 1);
    const FlightKey& b = *after;
    if (!(a.t < b.t))
        return a.position;
    const float f = float((t - a.t) / (b.t - a.t));
    return a.position + (b.position - a.position) * f;
}

std::vector<Vec3> render::gameplay::zeduva::smooth_path(const std::vector<Vec3>& raw, const std::vector<double>& times,
                                                        const ZeduvaPlan& plan, int half, const sim::bvh::Bvh& world)
{
    std::vector<Vec3> out;
    const int n = int(raw.size());
    // Each mean is taken from the raw points, so an accepted or rejected mean never affects its
    // neighbours. At the ends the window shrinks instead of repeating points. `times` needs an
    // entry for each raw point.
    for (int i = 0; i < n; ++i) {
        Vec3 sum;
        int count = 0;
        for (int j = std::max(i - half, 0); j < std::min(n, i + 1 + half); ++j) {
            sum = sum + raw[std::size_t(j)];
            ++count;
        }
        const Vec3 mean = sum * (1.0f / float(count));
        const Vec3 look = flight_position(plan, times[std::size_t(i)]);
        out.push_back(world.line_clear(a3(mean), a3(look)) ? mean : raw[std::size_t(i)]);
    }
    return out;
}

base::Result<ZeduvaPlan, std::string> render::gameplay::zeduva::plan_zeduva(const arena::Arena& arena,
                                                                          const std::string& id, const sim::bvh::Bvh& world,
                                                                          const std::optional<helper::MapBounds>& bounds,
                                                                          const ThrowTiming& timing)
{
    const arena::Zeduva* zeduva = find_zeduva(arena, id);
    if (!zeduva)
        return base::unexpected("the arena has no zeduva " + id);
    // This check has to pass before the flight is read below, as det is taken from it without
    // another test.
    auto flight = helper::check_zeduva_flight(*zeduva, bounds);
    if (!flight)
        return base::unexpected(helper::flight_problem_text(flight.error()));
    if (!zeduva->stand_pos)
        return base::unexpected(std::string("the zeduva has no StandPos"));

    ZeduvaPlan plan;
    plan.timing = timing;
    plan.det = zeduva->flight->det;
    plan.stand_eye = v3(*zeduva->stand_pos) + Vec3{0, 0, float(zeduva->eye_height.value_or(64))};
    plan.yaw = std::fmod(zeduva->throw_yaw.value_or(0), 360.0);
    if (plan.yaw < 0)
        plan.yaw += 360;
    plan.pitch = std::clamp(zeduva->throw_pitch.value_or(0), -89.0, 89.0);
    plan.grenade = zeduva->grenade.value_or("weapon_smokegrenade");
    const auto* row = grenade_row(plan.grenade);
    if (!row)
        return base::unexpected(plan.grenade + " is not a grenade");
    plan.weapon = row;
    plan.click = zeduva->click ? std::uint8_t(*zeduva->click) : 0;
    if (arena.player && arena.player->team)
        plan.side = *arena.player->team == arena::Team::CT ? 1 : *arena.player->team == arena::Team::T ? 0 : 2;
    for (const auto& p : *flight)
        plan.keys.push_back({p[0], {float(p[1]), float(p[2]), float(p[3])}});

    const auto technique = zeduva->technique;
    plan.throw_eye = plan.stand_eye;
    // The recording holds the hand's place at the release. Turning the clip's hand offset into the
    // throw's view and subtracting it gives the eye that puts the hand there. The offset's axes
    // are forward, left and up.
    if (technique && *technique != arena::Technique::Stand && zeduva->release_pos) {
        const float y = float(plan.yaw) * degree, p = float(plan.pitch) * degree;
        const Vec3 forward{std::cos(y) * std::cos(p), std::sin(y) * std::cos(p), -std::sin(p)};
        const Vec3 left{-std::sin(y), std::cos(y), 0};
        const Vec3 up = cross(forward, left);
        const Vec3& o = timing.release_offset;
        plan.throw_eye = v3(*zeduva->release_pos) - (forward * o.x + left * o.y + up * o.z);
    }
    const float d = std::hypot(plan.throw_eye.x - plan.stand_eye.x, plan.throw_eye.y - plan.stand_eye.y);
    float speed = 0;
    if (technique) {
        switch (*technique) {
        case arena::Technique::Stand:
            speed = d / 0.3f;
            break;
        case arena::Technique::Walk:
            speed = 127.4f;
            break;
        case arena::Technique::Run:
            speed = 245;
            plan.moving_at_release = true;
            break;
        case arena::Technique::Jump:
        case arena::Technique::RunJump: {
            plan.jump = true;
            const float h = plan.throw_eye.z - plan.stand_eye.z;
            // Solves the jump's height for the earlier moment at which it reaches h. For h = 40, s
            // is 27200 and the rise takes 0.171 s. Above 57 no such moment exists, so the peak's
            // time is used and the curve stretched: h = 64 gives a scale of 1.123. A throw below
            // the stand has no rise, and its whole drop goes into the residual.
            const float s = 91200 - 1600 * std::max(h, 0.0f);
            plan.rise_time = s > 0 ? (take_off - std::sqrt(s)) / gravity : 0.37749171f;
            const float peak = jump_height(plan.rise_time);
            plan.jump_scale = peak > 0.001f && peak < h ? h / peak : 1;
            plan.residual = h - plan.jump_scale * peak;
            if (*technique == arena::Technique::RunJump) {
                speed = 245;
                plan.moving_at_release = true;
            } else {
                speed = d / std::max(plan.rise_time, 0.3f);
            }
            break;
        }
        }
        // The approach can't begin before the clip: 1.475 s is the release at 1.6 s less the 0.125
        // s by which the eye arrives early. A longer way is covered faster instead: 490 units at
        // 245 would take 2 s, so the eye moves at about 332.
        plan.approach_time = !std::isfinite(speed) || speed <= 0 || d < 0.001f ? 0 : std::min(d / speed, 1.475f);
        if (plan.approach_time > 0)
            plan.approach_velocity = Vec3{plan.throw_eye.x - plan.stand_eye.x, plan.throw_eye.y - plan.stand_eye.y, 0} *
                                     (1 / plan.approach_time);
    }
    plan.landing_point = zeduva->target ? v3(*zeduva->target)
                                        : plan.keys.empty() ? plan.stand_eye : plan.keys.back().position;
    plan.target_radius = zeduva->radius.value_or(40);
    const auto stills = render::stills::zeduva_stills(arena, id, world);
    const auto landing = stills ? std::find_if(stills->begin(), stills->end(),
                                               [](const auto& s) { return s.kind == render::stills::StillKind::landing; })
                                : std::vector<render::stills::StillView>::const_iterator();
    // The iterator is meaningful only when there are stills, so they must be tested first.
    if (!stills || landing == stills->end())
        return base::unexpected(std::string("no place for the landing's camera"));
    plan.landing = landing->camera;

    // The landing phase normally takes over 0.4 s before det. For det 1.5 the flight time is 1.1
    // and the chase would last 0.8 s, under the 0.9 s minimum, so it is left out.
    plan.flight_time = std::max(plan.det - 0.4, 0.3);
    plan.chase_length = plan.flight_time - 0.3;
    if (plan.chase_length < 0.9)
        plan.chase_length = 0;
    plan.chase_length = std::min(plan.chase_length, 4.0);
    plan.landing_start = plan.flight_time;
    if (plan.chase_length > 0)
        plan_chase(plan, world);
    return plan;
}

double render::gameplay::zeduva::clip_seconds(const ZeduvaPlan& plan)
{
    // The landing phase also covers whatever flight a shortened chase left over. For det 2 this
    // gives 1.9 + 1.3 + 0 + 3.4 = 6.6 s, which ends 3 s after det.
    return throw_end + plan.chase_length + (plan.flight_time - plan.landing_start) + 3.4;
}

FrameState render::gameplay::zeduva::frame_state(const ZeduvaPlan& plan, std::uint32_t frame, std::uint32_t width,
                                                 std::uint32_t height)
{
    FrameState state;
    // The small addition keeps a frame that falls on a phase boundary, such as frame 57 at 1.9 s,
    // in the later phase despite rounding.
    const double c = double(frame) / fps + 1e-9;
    Camera& camera = state.camera;
    camera.width = float(width);
    camera.height = float(height);
    camera.fov_y = 1.287f;
    double flight = 0;
    if (c < throw_end) {
        state.phase = 0;
        const double u = c - release_at;
        state.clip_time = u;
        // g is the time from the moment the eye reaches the throw's place. The ramp blends in the
        // jump's residual over the 0.3 s before it, so that at g = 0 the eye's height is exactly
        // that of throw_eye.
        const float g = float(u + 0.125);
        const float ramp = std::clamp((g + 0.3f) / 0.3f, 0.0f, 1.0f);
        const float a = plan.approach_time;
        Vec3 eye;
        auto jumped = [&] {
            return plan.stand_eye.z + jump_height(std::max(g + plan.rise_time, 0.0f)) * plan.jump_scale + ramp * plan.residual;
        };
        if (a > 0) {
            // A runner keeps moving past the throw's place, while the others stop there. The lower
            // limit of -a holds the eye at the stand until the approach begins.
            const float m = plan.moving_at_release || g < 0 ? g : 0;
            const Vec3 at = plan.throw_eye + plan.approach_velocity * std::max(m, -a);
            eye = {at.x, at.y,
                   plan.jump ? jumped()
                             : plan.stand_eye.z + (plan.throw_eye.z - plan.stand_eye.z) * std::clamp((g + a) / a, 0.0f, 1.0f)};
        } else if (plan.jump) {
            const Vec3& at = g < 0 ? plan.stand_eye : plan.throw_eye;
            eye = {at.x, at.y, jumped()};
        } else {
            eye = g < 0 ? plan.stand_eye : plan.throw_eye;
        }
        camera.eye = eye;
        // The camera takes its yaw in degrees but its pitch in radians, positive upwards, hence
        // the changed sign.
        camera.yaw = reduce_yaw(plan.yaw);
        camera.pitch = std::clamp(float(-plan.pitch) * degree, -1.55f, 1.55f);
        state.aim_marker = u < -0.6;
        state.before_release = u < -0.125;
        // The clip's own release falls on u = -0.125, when the eye reaches the throw's place.
        const double w = -0.125 - plan.timing.release;
        if (u >= w) {
            state.sequence = pose::viewmodel::ViewModelClip::Throw;
            state.sequence_time = u - w;
        } else if (u >= w - plan.timing.pull_pin) {
            state.sequence = pose::viewmodel::ViewModelClip::PullPin;
            state.sequence_time = u - (w - plan.timing.pull_pin);
        } else {
            state.sequence = pose::viewmodel::ViewModelClip::Idle;
            state.sequence_time = u + release_at;
        }
        // The flight begins 0.125 s after the clip's release; in between, neither before_release
        // nor a flying grenade is set.
        if (u >= 0)
            state.grenade = flight_position(plan, u);
        state.burst = u >= plan.det;
        return state;
    }
    if (c < throw_end + plan.chase_length) {
        state.phase = 1;
        const double e = c - throw_end;
        flight = chase_time(plan, e);
        if (plan.chase && !plan.chase->empty()) {
            const long n = long(plan.chase->size());
            // Rounding picks the sample that plan_chase took for this same frame.
            camera.eye = (*plan.chase)[std::size_t(std::clamp(std::lround(e * fps), 0L, n - 1))];
        } else {
            camera.eye = plan.throw_eye;
        }
        const double last = plan.keys.empty() ? 0 : plan.keys.back().t;
        // Looks at where the grenade will be 0.25 s later, but not past the last key. If that
        // point coincides with the eye, both angles become 0 instead of dividing by zero.
        const Vec3 look = flight_position(plan, std::min(flight + 0.25, last)) - camera.eye;
        const float l2 = dot(look, look);
        camera.yaw = l2 < 1e-6f ? 0 : std::atan2(look.y, look.x) / degree;
        camera.pitch = l2 < 1e-6f ? 0 : std::clamp(std::asin(look.z / std::sqrt(l2)), -1.55f, 1.55f);
        if (!std::isfinite(camera.eye.x + camera.eye.y + camera.eye.z) || !std::isfinite(camera.yaw) ||
            !std::isfinite(camera.pitch)) {
            // The landing's camera replaces the whole struct, so the frame's size has to be set
            // again.
            camera = plan.landing;
            camera.width = float(width);
            camera.height = float(height);
        }
    } else {
        state.phase = 2;
        flight = c - throw_end - plan.chase_length + plan.landing_start;
        camera = plan.landing;
        camera.width = float(width);
        camera.height = float(height);
    }
    state.clip_time = flight;
    if (flight >= 0)
        state.grenade = flight_position(plan, flight);
    state.burst = flight >= plan.det;
    return state;
}

render::markers::Vertices render::gameplay::zeduva::frame_overlay(const ZeduvaPlan& plan, const FrameState& state,
                                                                  markers::Vertices out)
{
    if (state.phase > 0 && state.clip_time >= 0) {
        std::vector<markers::TrailPoint> points;
        // The strict comparison leaves out a key at the current time, since the point added after
        // the loop already stands there. That point's time stops at det, and the trail's strength
        // falls from 1 to 0 in the second after it.
        for (const auto& key : plan.keys)
            if (key.t < state.clip_time)
                points.push_back({key.t, key.position});
        points.push_back({std::min(state.clip_time, plan.det), flight_position(plan, state.clip_time)});
        markers::trail(out, points, 0xC8F53C, float(1 - std::max(state.clip_time - plan.det, 0.0)), state.clip_time,
                       state.camera.eye);
    }
    if (state.burst) {
        // The effect stands at the flight's last x and y but at the landing point's height.
        const Vec3 at = plan.keys.empty() ? plan.landing_point
                                          : Vec3{plan.keys.back().position.x, plan.keys.back().position.y, plan.landing_point.z};
        markers::grenade_effect(out, plan.grenade, state.clip_time - plan.det, at, state.camera.eye);
    }
    if (state.phase == 2)
        markers::ring(out, plan.landing_point, float(plan.target_radius), {0.78431374f, 0.9607843f, 0.23529412f, 0.9f});
    return out;
}

std::optional<render::Mat4> render::gameplay::zeduva::grenade_place(const ZeduvaPlan& plan, const FrameState& state)
{
    if (!state.grenade || state.burst)
        return std::nullopt;
    const float yaw = float(plan.yaw) * degree;
    // The tumble follows flight time, 54 degrees after 0.1 s, so it speeds up with the chase's
    // compressed middle.
    const float tumble = float(540 * state.clip_time) * degree;
    Mat4 turn = Mat4::identity();
    turn.at(0, 0) = std::cos(yaw);
    turn.at(0, 1) = -std::sin(yaw);
    turn.at(1, 0) = std::sin(yaw);
    turn.at(1, 1) = std::cos(yaw);
    Mat4 roll = Mat4::identity();
    roll.at(0, 0) = std::cos(tumble);
    roll.at(0, 2) = std::sin(tumble);
    roll.at(2, 0) = -std::sin(tumble);
    roll.at(2, 2) = std::cos(tumble);
    Mat4 place = Mat4::identity();
    place.at(0, 3) = state.grenade->x;
    place.at(1, 3) = state.grenade->y;
    place.at(2, 3) = state.grenade->z;
    // Applied from right to left: tumble about the model's own side axis, turn to the throw's yaw,
    // then move. Another order would tilt the tumble or swing the grenade off its path.
    return place * turn * roll;
}
