// The firing effects: the flash sheet and shell model found through the particle systems, the kick table, and the
// sprites, shells, marks, tracers and dust of a frame's shots at the edges of their lifetimes.
#include "cs2-render/helper/process/scene/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace render::effects;
using assets::kv3::Value;
using render::Vec3;

Value text(const char* t)
{
    return Value(assets::kv3::make_text(t));
}

// Members keep the order they are given in, which matters to the tests that check the order in
// which nested strings are found.
Value object(std::vector<std::pair<const char*, Value>> members)
{
    assets::kv3::Object o;
    for (auto& [name, value] : members)
        o.push_back({assets::kv3::make_text(name), std::move(value)});
    return Value(std::move(o));
}

Value list(std::vector<Value> values)
{
    return Value(assets::kv3::Array(std::move(values)));
}

// The two ways an event is recognised are kept apart here: the flash by "muzzleflash" among its
// tags, the shell by the config "shell_eject".
Value particle(const char* system, const char* tags, const char* config = "")
{
    return object({{"_class", text("CNmParticleEvent")},
                   {"m_hParticleSystem", text(system)},
                   {"m_tags", text(tags)},
                   {"m_config", text(config)}});
}

TEST(FiringEffects, FindsTheFlashSheetAndTheShellModel)
{
    // The flash system holds no texture itself and only names two children, so the search has to
    // follow references to reach a sheet. Both children have a texture, which makes a wrong choice
    // between them visible.
    const std::map<std::string, Value> files = {
        {"flash.vpcf", object({{"children", list({text("b_primaryflash.vpcf"), text("x_primaryflash_alt.vpcf")})}})},
        {"b_primaryflash.vpcf", object({{"m_tex", text("materials/flash.vtex")}})},
        {"x_primaryflash_alt.vpcf", object({{"m_tex", text("materials/alt.vtex")}})},
        {"shell.vpcf", object({{"m_model", text("weapons/models/shared/shells/shell_9mm.vmdl")}})},
    };
    std::vector<std::string> reads;
    // Each path is noted before the lookup, so a read of a file that does not exist would appear
    // in `reads` as well.
    const ResourceReader read = [&](const std::string& path) -> std::optional<Value> {
        reads.push_back(path);
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    };
    // The footstep event names no particle system and has to be passed over without ending the
    // search.
    const Value clip = object({{"m_events", list({object({{"_class", text("CNmFootstepEvent")}}),
                                                  particle("shell.vpcf", "", "shell_eject"),
                                                  particle("flash.vpcf", "weapon muzzleflash")})}});
    // The texture and the model are returned as names only: neither path is among the reads
    // checked below.
    EXPECT_EQ(find_firing_effect(clip, read),
              (FiringEffect{"materials/flash.vtex", "weapons/models/shared/shells/shell_9mm.vmdl"}));
    // The systems are searched last named first; an "_alt" system is never the flash.
    EXPECT_EQ(reads, (std::vector<std::string>{"shell.vpcf", "flash.vpcf", "x_primaryflash_alt.vpcf",
                                               "b_primaryflash.vpcf"}));

    // The same system that gave a flash above gives nothing once its tags lack "muzzleflash".
    const Value untagged = object({{"m_events", list({particle("flash.vpcf", "weapon")})}});
    EXPECT_EQ(find_firing_effect(untagged, read), FiringEffect{});
    // Here the tag is right and the file has a texture, but the system's own name rules it out, so
    // the result stays empty instead of falling back to it.
    const Value only_alt = object({{"m_events", list({particle("x_primaryflash_alt.vpcf", "muzzleflash")})}});
    EXPECT_EQ(find_firing_effect(only_alt, read), FiringEffect{});
    // Strings are gathered through nested lists and objects in document order; the number 3 is
    // skipped, and the keys "a" and "b" are not counted as strings.
    EXPECT_EQ(collect_strings(object({{"a", list({text("x"), Value(std::int64_t(3)), object({{"b", text("y")}})})}})),
              (std::vector<std::string>{"x", "y"}));
}

TEST(FiringEffects, KickStrengths)
{
    // Compared exactly, without a tolerance, so the strengths must come back as these very floats.
    EXPECT_EQ(view_kick("weapon_awp"), 2.4f);
    EXPECT_EQ(view_kick("weapon_revolver"), 2.2f);
    EXPECT_EQ(view_kick("weapon_elite"), 1.1f);
    EXPECT_EQ(view_kick("weapon_taser"), 0.4f);
    EXPECT_EQ(view_kick("weapon_knife"), 0.9f);
    EXPECT_EQ(view_kick("weapon_hegrenade"), 0.9f);
}

// A shot at the origin along +X. The age is in seconds since it was fired, and a negative age
// means it has not been fired yet at the frame's time.
FiringInstance shot(float age, std::uint32_t seed = 7)
{
    return {"weapon_ak47", age, seed, {0, 0, 0}, {1, 0, 0}};
}

TEST(FiringEffects, FlashAndShellsLastTheirTime)
{
    const render::Camera view; // at the origin, looking along +X
    // A default sheet stands for one frame covering the whole texture, which is why the corners
    // below have u 0 or 1.
    const assets::TextureSheet whole;
    // Eight sprites of two triangles each, 48 vertices for one shot; at 0.05 s they are already
    // gone.
    EXPECT_EQ(muzzle_sprites(std::vector{shot(0)}, {}, view, whole).size(), 8u * 6);
    EXPECT_TRUE(muzzle_sprites(std::vector{shot(0.05f)}, {}, view, whole).empty());
    EXPECT_TRUE(muzzle_sprites(std::vector{shot(-0.01f)}, {}, view, whole).empty());
    for (const auto& v : muzzle_sprites(std::vector{shot(0.01f)}, {}, view, whole)) {
        EXPECT_TRUE(v.uv[0] == 0 || v.uv[0] == 1);
        // A square of half size 2.5 has its corners 2.5 x 1.414 = 3.54 from its centre, so with
        // the centre 3 units ahead no corner lies below about -0.54, however it is turned.
        EXPECT_GE(v.pos[0], 3 - 2.5f * std::sqrt(2.0f) - 1e-4) << "from 3 units before the muzzle";
    }
    // A sheet with an empty frame list is not the default sheet: there is nothing to pick a frame
    // from, so no sprite is made.
    const assets::TextureSheet no_frames = {{}};
    EXPECT_TRUE(muzzle_sprites(std::vector{shot(0)}, {}, view, no_frames).empty());
    const assets::TextureSheet one = {{{0.25f, 0.5f, 0.75f, 1.0f}}};
    for (const auto& v : muzzle_sprites(std::vector{shot(0)}, {}, view, one))
        EXPECT_TRUE((v.uv[0] == 0.25f || v.uv[0] == 0.75f) && (v.uv[1] == 0.5f || v.uv[1] == 1.0f));
    // The variation comes from the seed alone, so drawing the same frame again gives the same
    // picture.
    EXPECT_EQ(muzzle_sprites(std::vector{shot(0.02f, 9)}, {}, view, whole).front().pos[1],
              muzzle_sprites(std::vector{shot(0.02f, 9)}, {}, view, whole).front().pos[1])
        << "the same shot gives the same flash";

    // Of the three only the shell at 0.44 s is placed: 0.45 s is the first moment without it, and
    // the last shot is still ahead.
    EXPECT_EQ(shell_placements(std::vector{shot(0.44f), shot(0.45f), shot(-0.1f)}, {}, view).size(), 1u);
    const auto start = shell_placements(std::vector{shot(0)}, {10, 0, 0}, view);
    ASSERT_EQ(start.size(), 1u);
    // Column 3 of the matrix is the translation.
    EXPECT_EQ((std::array{start[0].at(0, 3), start[0].at(1, 3), start[0].at(2, 3)}), (std::array{10.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(start[0].at(0, 0), 1, 1e-6) << "unturned at the shot: the shell lies along the view";
    const auto later = shell_placements(std::vector{shot(0.2f)}, {}, view);
    // With Z up, the right of +X is -Y.
    EXPECT_LT(later[0].at(1, 3), 0) << "thrown to the right of a view along +X";
}

TEST(FiringEffects, MarksTracersAndDust)
{
    const Vec3 eye{0, 0, 0};
    // By default the shot hits a surface 100 units ahead whose normal points back at the shooter;
    // without a hit it is a miss.
    auto traced = [](float age, std::optional<Vec3> hit = Vec3{100, 0, 0}) {
        return TracedInstance{shot(age), hit, {-1, 0, 0}};
    };
    // Sizes in vertices: 42 for a mark, 960 for a sphere, 6 for the tracer's single quad. The
    // tests tell which parts were drawn by adding these up.
    constexpr std::size_t mark = 14 * 3, sphere = 320 * 3, tracer = 6;
    // No light, no flash, no dust: only the marks, of the newest 40 of 41 shots.
    std::vector<TracedInstance> many(41, traced(1));
    EXPECT_EQ(shot_effects(many, std::nullopt, eye, {}).size(), 40 * mark);
    EXPECT_TRUE(shot_effects(std::vector{traced(-0.1f)}, Vec3{}, eye, {}).empty()) << "a shot still ahead";

    // The tracer of a hit 100 units from the light: 0 to 70 units at 0.01 s, 0 to 100 at 0.05 s, gone at 0.052 s.
    auto tracer_span = [&](float age) -> std::optional<std::pair<float, float>> {
        // A miss leaves no mark, so the tracer starts at index 0. The eye is 50 units above the
        // path, since a ribbon turned toward an eye on its own line would have no width. Vertices
        // 0 and 2 lie at its tail and its head.
        const auto out = shot_effects(std::vector{traced(age, std::nullopt)}, Vec3{0, 0, 0}, {0, 0, 50}, {});
        if (out.size() < tracer)
            return std::nullopt;
        return std::pair{out[0].pos[0], out[2].pos[0]};
    };
    auto span_at = [&](float age, float hit_x) -> std::optional<std::pair<float, float>> {
        const auto out = shot_effects(std::vector{TracedInstance{shot(age), Vec3{hit_x, 0, 0}, {-1, 0, 0}}},
                                      Vec3{0, 0, 0}, {0, 0, 50}, {});
        // The mark first, then the tracer.
        if (out.size() < mark + tracer)
            return std::nullopt;
        return std::pair{out[mark].pos[0], out[mark + 2].pos[0]};
    };
    // The assertion leaves only this lambda when there is no tracer, which keeps the values below
    // from being read; the spans after it are still checked.
    auto near = [](std::optional<std::pair<float, float>> s, float a, float b) {
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->first, a, 1e-3);
        EXPECT_NEAR(s->second, b, 1e-3);
    };
    // The numbers fit a head moving 7000 units a second, stopped at the hit, and a tail 260 behind
    // it but not behind the start. At 0.01 s the head is at 70; at 0.05 s it would be at 350 and
    // is held at 100, so the tail stays at 0.
    near(span_at(0.01f, 100), 0, 70);
    near(span_at(0.05f, 100), 0, 100);
    // By 0.052 s the flight would be 364 units, past the hit's 100 plus the trail's 260, so the
    // tracer has ended.
    const auto gone = shot_effects(std::vector{traced(0.052f)}, Vec3{0, 0, 0}, eye, {});
    EXPECT_EQ(gone.size(), mark + 3 * sphere) << "no tracer, no flash; the dust";
    near(tracer_span(0.1f), 440, 700); // a miss flies on
    EXPECT_EQ(shot_effects(std::vector{traced(0.2f)}, Vec3{0, 0, 0}, eye, {}).size(), mark + 3 * sphere)
        << "0.2 s: no tracer";
    // Without a light there is no tracer even at age 0; the fourth sphere is the flash.
    EXPECT_EQ(shot_effects(std::vector{traced(0.0f)}, std::nullopt, eye, {}).size(), mark + 4 * sphere)
        << "the flash and the dust";
    EXPECT_EQ(shot_effects(std::vector{traced(0.6f)}, std::nullopt, eye, {}).size(), mark) << "no dust at 0.6 s";
    // The markers handed in come first, unchanged.
    const render::markers::Vertices markers = {{{1, 2, 3}, {1, 1, 1, 1}}};
    EXPECT_EQ(shot_effects(std::vector{traced(1)}, std::nullopt, eye, markers).front().pos[2], 3);
}

} // namespace
