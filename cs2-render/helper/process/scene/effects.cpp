/*
 * Follows the particle systems named by a weapon's firing clip to a flash sheet and a shell model,
 * and turns a list of shots into geometry for one picture: flash quads, shell matrices and the
 * triangles of marks, tracers and dust. The drawing functions keep no state between calls: a
 * shot's age decides what is drawn and how far it has moved, and its seed, passed through
 * shot_random, decides the variation. Pictures can therefore be drawn in any order. Shots must
 * come oldest first, because the impact marks are taken from the end of the list.
 */
#include "cs2-render/helper/process/scene/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

using namespace render::effects;
using render::Mat4;
using render::Vec3;

constexpr float degree = float(std::numbers::pi / 180);
constexpr float two_pi = float(2 * std::numbers::pi);

struct Axes {
    Vec3 forward, right, up;
};

// Yaw is converted from degrees, while pitch goes into the sine and cosine unchanged, so it counts
// as radians. Yaw 0 and pitch 0 give forward (1, 0, 0), right (0, -1, 0) and up (0, 0, 1).
Axes axes_of(const render::Camera& view)
{
    const float yaw = view.yaw * degree;
    const Vec3 f{std::cos(yaw) * std::cos(view.pitch), std::sin(yaw) * std::cos(view.pitch), std::sin(view.pitch)};
    Vec3 r{f.y, -f.x, 0};
    // A forward with no horizontal part gives a zero vector here, which has no direction to
    // normalise, so a fixed axis stands in.
    r = render::length(r) > 0 ? render::normalize(r) : Vec3{1, 0, 0};
    Vec3 u = render::cross(r, f);
    u = render::length(u) > 0 ? render::normalize(u) : Vec3{0, 0, 1};
    return {f, r, u};
}

Vec3 unit_or(Vec3 v, Vec3 fallback)
{
    return render::length(v) > 0 ? render::normalize(v) : fallback;
}

void put(render::markers::Vertices& out, Vec3 p, std::array<float, 4> c)
{
    out.push_back({{p.x, p.y, p.z}, {c[0], c[1], c[2], c[3]}});
}

bool ends_with(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Appends to one shared list through the recursion; a value that is neither text, array nor object
// adds nothing.
void collect(const assets::kv3::Value& value, std::vector<std::string>& out)
{
    if (auto text = value.as_text()) {
        out.emplace_back(*text);
        return;
    }
    if (const auto* array = value.get_if<assets::kv3::Array>()) {
        for (const auto& element : *array)
            collect(element, out);
        return;
    }
    if (const auto* object = value.get_if<assets::kv3::Object>())
        for (const auto& member : *object)
            collect(member.value, out);
}

// The flash's sheet: the first texture of a "primaryflash" system (never an "_alt" one), searched through the
// systems each names, at most two steps deep.
std::optional<std::string> find_flash_sheet(const std::string& system, const ResourceReader& read)
{
    // The stack is last in, first out, so the system named last is searched first. The visited set
    // keeps systems that name one another from looping.
    std::vector<std::pair<std::string, int>> stack{{system, 0}};
    std::set<std::string> visited;
    while (!stack.empty()) {
        auto [path, depth] = stack.back();
        stack.pop_back();
        if (!visited.insert(path).second)
            continue;
        auto data = read(path);
        if (!data)
            continue;
        const auto strings = collect_strings(*data);
        if (path.find("primaryflash") != std::string::npos && path.find("_alt") == std::string::npos) {
            for (const auto& s : strings)
                if (ends_with(s, ".vtex"))
                    return s;
            // The first matching system settles the search: if it names no sheet, the answer is
            // nothing even with systems left on the stack.
            return std::nullopt;
        }
        if (depth > 2)
            continue;
        for (const auto& s : strings)
            if (ends_with(s, ".vpcf"))
                stack.emplace_back(s, depth + 1);
    }
    return std::nullopt;
}

struct KickRow {
    float strength;
    std::initializer_list<std::string_view> items;
};

} // namespace

float render::effects::shot_random(std::uint32_t seed, std::uint32_t k)
{
    std::uint32_t x = (seed * 0x9E3779B9u) ^ k;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never rounds
    // up to 1.
    return float(x & 0xFFFFFFu) / float(1u << 24);
}

// Names must match whole and in case: "weapon_deagle" gives 2.2, while "weapon_ak47" is in no row
// and gets the default.
float render::effects::view_kick(std::string_view item)
{
    static const KickRow rows[] = {
        {2.4f, {"weapon_awp", "weapon_ssg08", "weapon_scar20", "weapon_g3sg1"}},
        {2.2f, {"weapon_deagle", "weapon_revolver"}},
        {2.0f, {"weapon_nova", "weapon_xm1014", "weapon_mag7", "weapon_sawedoff"}},
        {1.1f, {"weapon_glock", "weapon_hkp2000", "weapon_usp_silencer", "weapon_p250", "weapon_tec9",
                "weapon_fiveseven", "weapon_cz75a", "weapon_elite"}},
        {0.6f, {"weapon_mp9", "weapon_mac10", "weapon_mp7", "weapon_mp5sd", "weapon_ump45", "weapon_p90",
                "weapon_bizon"}},
        {0.4f, {"weapon_taser"}},
    };
    for (const auto& row : rows)
        if (std::find(row.items.begin(), row.items.end(), item) != row.items.end())
            return row.strength;
    return 0.9f;
}

std::vector<std::string> render::effects::collect_strings(const assets::kv3::Value& value)
{
    std::vector<std::string> out;
    collect(value, out);
    return out;
}

FiringEffect render::effects::find_firing_effect(const assets::kv3::Value& clip, const ResourceReader& read)
{
    FiringEffect effect;
    for (const auto& event : clip.get("m_events").as_list()) {
        const auto kind = event.get("_class").as_text();
        const auto system = event.get("m_hParticleSystem").as_text();
        // A missing class compares unequal to the name, so such an event is skipped too.
        if (kind != "CNmParticleEvent" || !system)
            continue;
        const std::string_view tags = event.get("m_tags").as_text().value_or("");
        if (event.get("m_config").as_text() == "shell_eject") {
            // The first model found wins. A system that cannot be read or names no shell leaves
            // the field empty for a later shell event to fill.
            if (effect.shell_model)
                continue;
            if (auto data = read(std::string(*system)))
                for (const auto& s : collect_strings(*data))
                    if (s.starts_with("weapons/models/shared/shells/") && ends_with(s, ".vmdl")) {
                        effect.shell_model = s;
                        break;
                    }
            // A shell event stops here, so its system is never searched for a flash, whatever its
            // tags say.
            continue;
        }
        if (!effect.sprite_sheet && tags.find("muzzleflash") != std::string_view::npos)
            effect.sprite_sheet = find_flash_sheet(std::string(*system), read);
    }
    return effect;
}

std::vector<render::gpu::SpriteVertex> render::effects::muzzle_sprites(std::span<const FiringInstance> shots,
                                                                       Vec3 muzzle, const Camera& view,
                                                                       const assets::TextureSheet& sheet)
{
    const Axes a = axes_of(view);
    std::vector<gpu::SpriteVertex> out;
    for (const FiringInstance& shot : shots) {
        // Written as a negated range so that a NaN age is skipped along with future and expired
        // ones.
        if (!(shot.age >= 0 && shot.age < 0.05f))
            continue;
        for (std::uint32_t i = 0; i < 8; ++i) {
            // Each quad shifts the purpose constants by its own base; without this all eight would
            // draw the same values and coincide in roll and colour.
            const std::uint32_t s = 0x7F796524u + i * 0x5EBCA6B0u;
            auto r = [&](std::uint32_t k) { return shot_random(shot.seed, s + k); };
            assets::SheetRect rect{0, 0, 1, 1};
            if (!sheet.empty()) {
                const std::size_t count = sheet.size();
                const std::size_t sequence = std::min(std::size_t(std::floor(r(0xD0A1ACA8u) * float(count))), count - 1);
                const auto& frames = sheet[sequence];
                // An empty sequence drops only this quad, while an empty sheet keeps the full 0 to
                // 1 rectangle set above.
                if (frames.empty())
                    continue;
                const std::size_t n = frames.size();
                // Picks from a quarter to four fifths of the way through the sequence: with 16
                // frames, index 4 to 12.
                rect = frames[std::min(std::size_t(std::floor(float(n) * (0.25f + 0.55f * r(0x568D7713u)))), n - 1)];
            }
            // Later quads reach further out: quad 0 sits at exactly 3 units, quad 7 between 11.5
            // and 20.
            const float d = (0.5f + 0.5f * r(0xDC79417Eu)) * (float(i) / 7) * 17 + 3;
            const Vec3 centre = muzzle + a.forward * d;
            // Rolls the quad by -30 to 120 degrees about the view direction. Up and side turn by
            // the same angle, so it stays square, and 2.5 is half its edge.
            const float theta = (r(0x62650BE9u) * 150 - 30) * degree;
            const Vec3 up = (a.up * std::cos(theta) - a.right * std::sin(theta)) * 2.5f;
            const Vec3 side = (a.right * std::cos(theta) + a.up * std::sin(theta)) * 2.5f;
            // Decodes a 0 to 255 display value to roughly linear light and brightens it fourfold,
            // so results can exceed 1: 198 gives about 2.29.
            auto channel = [](float v) { return std::pow(v / 255, 2.2f) * 4; };
            const float red = channel(198 + 18 * r(0xE850D654u));
            const float green = channel(131 + 85 * r(0x6E3CA0BFu));
            const float blue = channel(80 + 136 * r(0xF4286B2Au));
            const float alpha = 0.235f + 0.353f * r(0);
            auto vertex = [&](Vec3 p, float u, float v) {
                out.push_back({{p.x, p.y, p.z}, {u, v}, {red, green, blue, alpha}});
            };
            const float umin = rect[0], vmin = rect[1], umax = rect[2], vmax = rect[3];
            // Two triangles share the diagonal from lower left to upper right. The lower corners
            // take vmax because v grows downwards in the sheet's rectangle.
            vertex(centre - side - up, umin, vmax);
            vertex(centre + side - up, umax, vmax);
            vertex(centre + side + up, umax, vmin);
            vertex(centre - side - up, umin, vmax);
            vertex(centre + side + up, umax, vmin);
            vertex(centre - side + up, umin, vmin);
        }
    }
    return out;
}

std::vector<Mat4> render::effects::shell_placements(std::span<const FiringInstance> shots, Vec3 muzzle,
                                                    const Camera& view)
{
    const Axes a = axes_of(view);
    std::vector<Mat4> out;
    for (const FiringInstance& shot : shots) {
        if (!(shot.age >= 0 && shot.age < 0.45f))
            continue;
        const float t = shot.age;
        auto r = [&](std::uint32_t k) { return shot_random(shot.seed, k); };
        const float up = 50 + 25 * r(0x9D9AF417u), forward = 15 - 20 * r(0x17AF29ACu),
                    right = 200 + 50 * r(0x91C35F41u);
        // The throw follows the view's axes, but the fall is along world z however the camera is
        // tilted. At t = 0.4 the shell has gone 80 to 100 units right and 20 to 30 along up, and
        // has fallen 48.
        const Vec3 position = muzzle + (a.up * up + a.forward * forward + a.right * right) * t - Vec3{0, 0, 300 * t * t};
        const Vec3 x = a.forward, z = a.up;
        // Up cross forward points left, which makes x, y and z a right-handed set.
        const Vec3 y = unit_or(cross(a.up, a.forward), a.right * -1.0f);
        // The spin about the world axis along the view (Rodrigues' rotation of each base axis).
        const float spin = ((r(0x2386BE82u) - 0.5f) * 500 + 1400) * t * degree;
        const float c = std::cos(spin), s = std::sin(spin);
        const Vec3 k = a.forward;
        // The formula needs k at unit length. Since x is k itself, it comes out unchanged, and the
        // shell rolls about its own x axis at 1150 to 1650 degrees a second.
        auto turn = [&](Vec3 v) { return v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c)); };
        const Vec3 columns[3] = {turn(x), turn(y), turn(z)};
        Mat4 m = Mat4::identity();
        for (int col = 0; col < 3; ++col) {
            m.at(0, col) = columns[col].x;
            m.at(1, col) = columns[col].y;
            m.at(2, col) = columns[col].z;
        }
        m.at(0, 3) = position.x;
        m.at(1, 3) = position.y;
        m.at(2, 3) = position.z;
        out.push_back(m);
    }
    return out;
}

render::markers::Vertices render::effects::shot_effects(std::span<const TracedInstance> shots,
                                                        std::optional<Vec3> muzzle_light, Vec3 eye,
                                                        markers::Vertices out)
{
    // The impact marks of the newest 40 shots: dark discs lying on the struck surfaces.
    const std::size_t marks = std::min<std::size_t>(shots.size(), 40);
    // Counts back from the newest shot. Misses and shots still ahead use up places among the 40
    // too. A mark has no age limit and goes only when enough newer shots follow.
    for (std::size_t i = 0; i < marks; ++i) {
        const TracedInstance& shot = shots[shots.size() - 1 - i];
        if (!shot.hit || !(shot.shot.age >= 0))
            continue;
        // Lifted a quarter unit off the surface so that the disc does not compete with it for
        // depth.
        const Vec3 centre = *shot.hit + shot.normal * 0.25f;
        const Vec3 n = unit_or(shot.normal, {0, 0, 1});
        // Builds two axes across the normal without a square root. Taking the sign of n.z keeps
        // sign + n.z at least 1 in size, so the division holds for a normal pointing straight
        // down: (0, 0, -1) gives b1 (1, 0, 0) and b2 (0, -1, 0).
        const float sign = n.z >= 0 ? 1.0f : -1.0f;
        const float a = -1 / (sign + n.z);
        const float c = n.x * n.y * a;
        const Vec3 b1{1 + sign * n.x * n.x * a, sign * c, -sign * n.x};
        const Vec3 b2{c, sign + n.y * n.y * a, -n.y};
        for (int j = 0; j < 14; ++j) {
            const float t0 = float(j) / 14 * two_pi, t1 = float(j + 1) / 14 * two_pi;
            put(out, centre, {0.05f, 0.045f, 0.04f, 0.95f});
            put(out, centre + (b1 * std::cos(t0) + b2 * std::sin(t0)) * 1.1f, {0.12f, 0.10f, 0.08f, 0.5f});
            put(out, centre + (b1 * std::cos(t1) + b2 * std::sin(t1)) * 1.1f, {0.12f, 0.10f, 0.08f, 0.5f});
        }
    }
    for (const TracedInstance& shot : shots) {
        const float t = shot.shot.age;
        if (!(t >= 0))
            continue;
        if (muzzle_light && t < 0.2f) {
            // A miss aims at a point 8192 units along the shot's own line, measured from its
            // origin and not from the muzzle light.
            const Vec3 end = shot.hit ? *shot.hit : shot.shot.origin + shot.shot.direction * 8192;
            const Vec3 d = end - *muzzle_light;
            const float l = length(d);
            // The streak runs at 7000 units a second and is 260 long. With l = 700, age 0.05 gives
            // head 350 and tail 90; the head stops at 700 after 0.1 s, and the streak disappears
            // once 7000 t passes 960.
            if (l >= 1 && !(t * 7000 - 260 > l)) {
                const float head = std::min(t * 7000, l);
                const float tail = std::max(head - 260, 0.0f);
                // At age 0 head and tail are both 0, so there is nothing to draw.
                if (tail < head) {
                    const Vec3 e = d * (1 / l);
                    const Vec3 tp = *muzzle_light + e * tail, hp = *muzzle_light + e * head;
                    // Half the streak's width, turned to face the eye. It grows with distance so
                    // that a far streak stays visible: 0.12 close up, 2.62 at 1000 units.
                    auto half = [&](Vec3 p) {
                        return normalize(cross(e, eye - p)) * (length(p - eye) * 0.0025f + 0.12f);
                    };
                    const Vec3 wt = half(tp), wh = half(hp);
                    const std::array<float, 4> ct{1.6f, 1.3f, 0.7f, 0}, ch{2.0f, 1.8f, 1.2f, 0.95f};
                    put(out, tp - wt, ct);
                    put(out, tp + wt, ct);
                    put(out, hp + wh, ch);
                    put(out, tp - wt, ct);
                    put(out, hp + wh, ch);
                    put(out, hp - wh, ch);
                }
            }
        }
        if (shot.hit && t < 0.6f) {
            if (t < 0.05f)
                markers::sphere(out, *shot.hit + shot.normal * 0.8f, 1.6f, {2.0f, 1.7f, 1.1f, 0.9f});
            for (std::uint32_t j = 0; j < 3; ++j) {
                const std::uint32_t p = 0x280D88E6u + j * 0x85EBCA6Bu;
                auto r = [&](std::uint32_t k) { return shot_random(shot.shot.seed, p + k); };
                const Vec3 jitter{r(0x89942FA4u) - 0.5f, r(0xC4CA17D2u) - 0.5f, r(0) - 0.5f};
                // For a unit normal the scaled jitter is at most about 0.52 long, less than the
                // smallest normal part of 0.6, so a puff never heads into the surface.
                const Vec3 direction = unit_or(shot.normal * (0.6f + 0.5f * float(j)) + jitter * 0.6f, shot.normal);
                // Growth is fast at first and then slows: at t = 0.15 the root is 0.5, and the
                // three radii are 6.4, 8.5 and 10.6.
                const float radius = (0.7f + 0.3f * float(j)) * std::sqrt(t / 0.6f) * 14 + 1.5f;
                const float fade = 1 - t / 0.6f;
                // The centre moves out with the radius, so the puff swells away from the hit while
                // staying in touch with it. Squaring the fade thins it early: at t = 0.15 alpha is
                // about 0.31.
                markers::sphere(out, *shot.hit + direction * (radius * 0.8f), radius,
                                {0.72f, 0.65f, 0.55f, 0.55f * fade * fade});
            }
        }
    }
    return out;
}
