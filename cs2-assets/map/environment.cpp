// The classes that describe a map's lighting and environment rather than objects: the sun, lights, sky, fog and
// post-processing.
#include "cs2-assets/map/entities.h"

#include "base/ascii.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using assets::kv3::Value;
using assets::map::EntityKeyValues;
using assets::map::Matrix4;
using assets::map::Vec3;

// A key that holds several numbers counts as its first one. The empty optional lets a caller tell
// an absent number from a zero, which matters where the number is a multiplier.
std::optional<float> first_number(const EntityKeyValues& keys, std::string_view name)
{
    auto numbers = assets::map::key_numbers(keys, name);
    return numbers.empty() ? std::nullopt : std::optional(numbers.front());
}

float first_or(const EntityKeyValues& keys, std::string_view name, float fallback)
{
    return first_number(keys, name).value_or(fallback);
}

// Converts without ever casting a value that does not fit, since such a cast is undefined in C++;
// NaN becomes 0 and the rest saturates.
std::int32_t to_i32(float value)
{
    if (std::isnan(value))
        return 0;
    // As a float this bound rounds up to 2147483648, so the test catches exactly the values too
    // large; the next float below, 2147483520, still converts.
    if (value >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    // The cast cuts toward zero: 2.9 gives 2 and -0.5 gives 0.
    return static_cast<std::int32_t>(value);
}

// The pointer reaches into `keys`, so it holds only while that map lives and keeps the entry; null
// means the key is absent.
const Value* find(const EntityKeyValues& keys, std::string_view name)
{
    auto it = keys.find(std::string(name));
    return it == keys.end() ? nullptr : &it->second;
}

// Column `c` of the transform's rotation: the column divided by its length, the first one negated when the 3x3
// part mirrors.
Vec3 rotation_column(const Matrix4& m, int c)
{
    // Columns lie at 0-2, 4-6 and 8-10; a negative determinant means the transform mirrors.
    const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                      m[8] * (m[1] * m[6] - m[5] * m[2]);
    float length = std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] + m[4 * c + 2] * m[4 * c + 2]);
    // Moves the mirroring out of the rotation. With a scale of (-2, 1, 1) the first column (-2, 0,
    // 0) has length 2, negated to -2, and comes out as (1, 0, 0).
    if (c == 0 && det < 0)
        length = -length;
    // A column scaled to nothing, or one that is not finite, has no direction to give, so the
    // matching identity axis stands in and the division below is never by zero.
    if (length == 0 || !std::isfinite(length))
        return c == 0 ? Vec3{1, 0, 0} : (c == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    return {m[4 * c] / length, m[4 * c + 1] / length, m[4 * c + 2] / length};
}

Vec3 translation(const Matrix4& m)
{
    return {m[12], m[13], m[14]};
}

// (first / 255, second / 255, third / 255) when the list holds three numbers, else `fallback`.
Vec3 colour_of(const std::vector<float>& numbers, Vec3 fallback)
{
    if (numbers.size() >= 3)
        return {numbers[0] / 255, numbers[1] / 255, numbers[2] / 255};
    return fallback;
}

// Overwrites both the sun and the environment light, so with several such entities the last one
// read stays. The direction is the transform's X axis negated: an unrotated entity gives (-1, 0,
// 0).
void sun(const EntityKeyValues& keys, const Matrix4& transform, assets::map::SunLight& sun,
         assets::map::MapEnvironment& environment)
{
    Vec3 x = rotation_column(transform, 0);
    Vec3 direction{-x[0], -x[1], -x[2]};
    const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (length > 0)
        for (float& c : direction)
            c /= length;
    // This default serves only when the key is absent; a present key replaces all three channels.
    Vec3 colour{1.0f, 0.89f, 0.75f};
    if (const Value* value = find(keys, "color")) {
        auto numbers = value->as_text() ? assets::map::plain_numbers(*value->as_text()) : value->to_f32_list();
        // Missing channels are filled with 1 one by one, unlike colour_of, which drops a short
        // list whole: 255 and 128 alone give (1, 0.502, 1).
        for (std::size_t i = 0; i < 3; ++i)
            colour[i] = i < numbers.size() ? numbers[i] / 255 : 1.0f;
    }
    sun = {true, direction, colour};
    environment.environment_light = assets::map::EnvironmentLight{
        to_i32(assets::map::key_number(keys, "directlight").value_or(0)),
        assets::map::key_number(keys, "brightness").value_or(1.0f),
        to_i32(assets::map::key_number(keys, "bakedshadowindex").value_or(-1))};
}

void light(assets::map::LightKind kind, const EntityKeyValues& keys, const Matrix4& transform,
           assets::map::MapEnvironment& environment)
{
    // Only a value stored as the boolean false drops the light; an absent key or a value of
    // another kind leaves it on.
    if (const Value* enabled = find(keys, "enabled"); enabled && enabled->get_if<bool>() && !*enabled->get_if<bool>())
        return;
    const std::int32_t baked = to_i32(first_or(keys, "bakedshadowindex", -1));
    const std::int32_t direct = to_i32(first_or(keys, "directlight", 2));
    // Modes 2 and 3 are always kept, 0 never, and any other mode only with a baked shadow index.
    // Mode 1 with index 0 stays, while mode 1 with the default -1 is dropped.
    if (!(direct == 2 || direct == 3 || (direct != 0 && baked >= 0)))
        return;
    assets::map::MapLight light;
    light.kind = kind;
    light.baked_shadow_index = baked;
    // The index itself is kept whatever it is; the flag is set only for 0 to 3.
    light.baked_shadow = baked >= 0 && baked <= 3;
    light.position = translation(transform);
    light.forward = rotation_column(transform, 0);
    light.up = rotation_column(transform, 2);
    if (first_or(keys, "colormode", 0) != 0)
        light.color = assets::map::temperature_colour(first_or(keys, "colortemperature", 6600));
    else
        light.color = colour_of(assets::map::key_numbers(keys, "color"), {1, 1, 1});
    const auto size = assets::map::key_numbers(keys, "size_params");
    for (std::size_t i = 0; i < 3; ++i)
        light.size[i] = i < size.size() ? size[i] : 1.0f;
    // Brightness is an exponent of two, so 0 gives 1 and 3 gives 8; a brightnessscale of 0.5 then
    // turns that 8 into 4.
    light.intensity = std::pow(2.0f, first_or(keys, "brightness", 0));
    if (auto scale = first_number(keys, "brightnessscale"))
        light.intensity *= *scale;
    light.range = first_or(keys, "range", 512);
    light.skirt = first_or(keys, "skirt", 0.1f);
    light.soft_x = first_or(keys, "soft_x", 0.25f);
    light.soft_y = first_or(keys, "soft_y", 0.25f);
    environment.lights.push_back(light);
}

// The environment is written only once the material name has passed, so a refused entity leaves an
// earlier sky in place.
bool sky(const EntityKeyValues& keys, assets::map::MapEnvironment& environment)
{
    const Value* name = find(keys, "skyname");
    if (!name || !name->as_text())
        return false;
    // Lowered before the suffix test, so that an upper-case extension passes too.
    std::string material = base::ascii_lower(*name->as_text());
    if (!material.ends_with(".vmat"))
        return false;
    assets::map::SkyMaterial sky;
    sky.material = std::move(material);
    const auto angles = assets::map::key_numbers(keys, "angles");
    // Yaw is the second of the angles: "0 90 0" gives 90.
    sky.yaw = angles.size() >= 2 ? angles[1] : 0.0f;
    sky.tint = colour_of(assets::map::key_numbers(keys, "tint_color"), {1, 1, 1});
    sky.brightness_scale = first_or(keys, "brightnessscale", 1);
    environment.sky = std::move(sky);
    return true;
}

void skybox(const EntityKeyValues& keys, const Matrix4& transform, assets::map::MapEnvironment& environment)
{
    const Value* target = find(keys, "targetmapname");
    if (!target || !target->as_text())
        return;
    const std::string name = base::ascii_lower(*target->as_text());
    // The prefix and suffix take 10 characters together, so the subtraction below cannot wrap.
    // "maps/prefabs/my_sky.vmap" leaves "prefabs/my_sky".
    if (name.size() < 10 || !name.starts_with("maps/") || !name.ends_with(".vmap"))
        return;
    std::string middle = name.substr(5, name.size() - 10);
    if (middle.find("sky") == std::string::npos)
        return;
    environment.skybox = assets::map::SkyboxReference{std::move(middle), translation(transform)};
}

} // namespace

assets::map::Vec3 assets::map::temperature_colour(float kelvin)
{
    // The curves work in hundreds of kelvin, here held to 10 to 400.
    const float t = std::min(std::max(kelvin, 1000.0f), 40000.0f) / 100.0f;
    float red, green, blue;
    if (t <= 66) {
        red = 255;
        green = 99.4708023f * std::log(t) - 161.1195679f;
    } else {
        red = 329.6987305f * std::pow(t - 60, -0.1332048f);
        green = 288.1221619f * std::pow(t - 60, -0.0755149f);
    }
    // Both this test and the red one include 66, so 6600 K, the default in light, comes out as
    // pure white. The branch for 19 and below also keeps the logarithm's argument above 9.
    if (t >= 66)
        blue = 255;
    else if (t <= 19)
        blue = 0;
    else
        blue = 138.5177307f * std::log(t - 10) - 305.0447998f;
    Vec3 colour{std::clamp(red, 0.0f, 255.0f) / 255, std::clamp(green, 0.0f, 255.0f) / 255,
                std::clamp(blue, 0.0f, 255.0f) / 255};
    // Scaled by the strongest channel, so that the temperature sets only the hue and the intensity
    // stays with the light.
    float largest = std::max({colour[0], colour[1], colour[2]});
    if (largest < 0.000001f)
        largest = 0.000001f;
    for (float& c : colour)
        c /= largest;
    return colour;
}

// The key names are parameters because the two fog classes spell them differently. Without the
// flag there is no height fog, even if the keys are present.
std::optional<assets::map::HeightFog> assets::map::key_height_fog(const EntityKeyValues& keys, bool flag,
                                                                  std::string_view start, std::string_view end,
                                                                  std::string_view exponent)
{
    if (!flag)
        return std::nullopt;
    return HeightFog{first_or(keys, start, 0), first_or(keys, end, 1), first_or(keys, exponent, 1)};
}

// Returns false for an unknown class, a sky without a usable material, and a fog or volume that
// starts disabled. True does not promise that something was stored: a dropped light or an ignored
// skybox reference returns it too. Lights add up, whereas the other classes fill a single slot.
bool assets::map::handle_environment_entity(std::string_view classname, const EntityKeyValues& keys,
                                            const Matrix4& transform, SunLight& sun_light, MapEnvironment& environment)
{
    if (classname == "light_environment") {
        sun(keys, transform, sun_light, environment);
        return true;
    }
    if (classname == "light_barn" || classname == "light_rect" || classname == "light_omni2") {
        light(classname == "light_barn" ? LightKind::Barn : classname == "light_rect" ? LightKind::Rect : LightKind::Omni,
              keys, transform, environment);
        return true;
    }
    if (classname == "sky_camera") {
        float scale = first_or(keys, "scale", 16);
        // Written as a negation so that NaN falls back to 16 along with zero and negative scales.
        if (!(scale > 0))
            scale = 16;
        environment.sky_camera = SkyCamera{translation(transform), scale};
        return true;
    }
    if (classname == "env_sky")
        return sky(keys, environment);
    if (classname == "skybox_reference") {
        skybox(keys, transform, environment);
        return true;
    }
    if (classname == "env_cubemap_fog") {
        if (key_flag(keys, "startdisabled"))
            return false;
        Fog fog;
        fog.height = key_height_fog(keys, key_flag(keys, "cubemapheightfog"), "cubemapfogheightstart",
                                    "cubemapfogheightend", "cubemapfogheightexponent");
        fog.start = first_or(keys, "cubemapfogstartdistance", 0);
        fog.end = first_or(keys, "cubemapfogenddistance", 10000);
        fog.falloff_exponent = first_or(keys, "cubemapfogfalloffexponent", 1);
        fog.max_opacity = first_or(keys, "cubemapfogmaxopacity", 1);
        environment.cubemap_fog = fog;
        return true;
    }
    if (classname == "env_gradient_fog") {
        if (key_flag(keys, "startdisabled"))
            return false;
        Fog fog;
        fog.color = colour_of(key_numbers(keys, "fogcolor"), {0.6f, 0.7f, 0.8f});
        fog.max_opacity = first_or(keys, "fogstrength", 1);
        // The two factors multiply: a strength of 0.5 and an opacity of 0.8 give 0.4.
        if (auto factor = first_number(keys, "fogmaxopacity"))
            fog.max_opacity *= *factor;
        fog.height = key_height_fog(keys, key_flag(keys, "heightfog"), "fogstartheight", "fogendheight",
                                    "fogverticalexponent");
        fog.start = first_or(keys, "fogstart", 0);
        fog.end = first_or(keys, "fogend", 10000);
        fog.falloff_exponent = first_or(keys, "fogfalloffexponent", 1);
        environment.gradient_fog = fog;
        return true;
    }
    if (classname == "post_processing_volume") {
        if (key_flag(keys, "startdisabled"))
            return false;
        // The first usable volume takes the slot and only a master may replace it. Of a plain, a
        // master and another plain volume, in that order, the master stays; a later master would
        // replace it in turn.
        if (!key_flag(keys, "master") && environment.post_processing)
            return true;
        const Value* resource = find(keys, "postprocessing");
        // A volume naming no resource leaves the slot as it was, so it neither clears an earlier
        // volume nor blocks a later one.
        if (!resource || !resource->as_text() || resource->as_text()->empty())
            return true;
        environment.post_processing = PostProcessingRef{base::ascii_lower(*resource->as_text()), first_or(keys, "minexposure", 0.25f),
                                                        first_or(keys, "maxexposure", 8.0f), key_flag(keys, "enableexposure")};
        return true;
    }
    return false;
}
