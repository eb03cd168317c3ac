/*
 * Turns a compiled material into a Material for drawing. load_material reads the named resource,
 * takes its DATA block and hands it to read_material; a failure at either step gives the fallback
 * material instead of an error. read_material first collects the parameter lists into one Params,
 * and the later steps look values up there by name, with a default for what is absent. The layer
 * form is settled before the height or blend mask fields that depend on it, and the int and float
 * maps are moved into the result at the very end.
 */
#include "cs2-assets/material/material.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/resource/resource.h"
#include "base/ascii.h"

#include <algorithm>

namespace {

using namespace assets::material;
using assets::kv3::Value;

constexpr std::string_view kToolsPrefix = "materials/tools/";
constexpr std::string_view kDefaultNormal = "default/default_normal";

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The four parameter lists of a material, by name; a later entry of a name replaces an earlier one.
struct Params {
    // An entry whose value is no integer is stored as 0, so flag() treats it like an absent one.
    std::unordered_map<std::string, std::int64_t> ints;
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, std::string> textures;
    std::unordered_map<std::string, std::array<float, 4>> vectors;

    // Present and not 0.
    bool flag(const std::string& name) const
    {
        auto it = ints.find(name);
        return it != ints.end() && it->second != 0;
    }
    std::optional<float> number(const std::string& name) const
    {
        auto it = floats.find(name);
        return it == floats.end() ? std::nullopt : std::optional(it->second);
    }
    // The path when present and not empty.
    std::optional<std::string> path(const std::string& name) const
    {
        auto it = textures.find(name);
        return it == textures.end() || it->second.empty() ? std::nullopt : std::optional(it->second);
    }
    std::optional<Vec3> vec3(const std::string& name) const
    {
        auto it = vectors.find(name);
        return it == vectors.end() ? std::nullopt : std::optional(Vec3{it->second[0], it->second[1], it->second[2]});
    }
    std::optional<Vec2> vec2(const std::string& name) const
    {
        auto it = vectors.find(name);
        return it == vectors.end() ? std::nullopt : std::optional(Vec2{it->second[0], it->second[1]});
    }
    // The order of the names is the priority. A name that is present with an empty path is passed
    // over, because path() gives nothing for it.
    std::optional<std::string> first_path(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            if (auto found = path(name))
                return found;
        return std::nullopt;
    }
};

// Calls read(name, value) for the elements of one list, in list order, which is what lets a later
// duplicate overwrite an earlier one in read_params. An element without a text name is passed on
// under the empty name.
template <typename Read>
void read_list(const Value& root, std::string_view list, std::string_view value_member, Read read)
{
    for (const auto& element : root.get(list).as_list()) {
        const std::string name(element.get("m_name").as_text().value_or(""));
        read(name, element.get(value_member));
    }
}

Params read_params(const Value& root)
{
    Params params;
    read_list(root, "m_intParams", "m_nValue",
              [&](const std::string& name, const Value& v) { params.ints[name] = v.as_i64().value_or(0); });
    read_list(root, "m_floatParams", "m_flValue", [&](const std::string& name, const Value& v) {
        params.floats[name] = static_cast<float>(v.as_f64().value_or(0));
    });
    // Paths are lowered here so that the lowercase substring tests further down, such as the one
    // for the default normal, match whatever the case in the data.
    read_list(root, "m_textureParams", "m_pValue", [&](const std::string& name, const Value& v) {
        params.textures[name] = base::ascii_lower(v.as_text().value_or(""));
    });
    read_list(root, "m_vectorParams", "m_value",
              [&](const std::string& name, const Value& v) { params.vectors[name] = v.to_vec4(); });
    return params;
}

// A normal path that names the engine's flat default is no normal map.
std::optional<std::string> without_default_normal(std::optional<std::string> path)
{
    if (path && contains(*path, kDefaultNormal))
        return std::nullopt;
    return path;
}

Vec2 uv_scale(const Params& params, const std::string& name)
{
    // A scale with a 0 in either component is dropped as a whole: {2, 0} gives {1, 1}, not {2, 1}.
    auto scale = params.vec2(name);
    if (scale && (*scale)[0] != 0 && (*scale)[1] != 0)
        return *scale;
    return {1, 1};
}

// Numbered layers 2 and 3 of a "blend" material; layer 3 only when enabled.
void read_numbered_layers(const Params& params, std::vector<MaterialLayer>& layers)
{
    // Both exits are breaks, so layers stay contiguous: a material with g_tColor3 but no g_tColor2
    // gets no extra layer, even with F_ENABLE_LAYER_3 set.
    for (int n : {2, 3}) {
        if (n == 3 && !params.flag("F_ENABLE_LAYER_3"))
            break;
        const std::string number = std::to_string(n);
        auto colour = params.path("g_tColor" + number);
        if (!colour)
            break;
        MaterialLayer layer;
        layer.colour = *colour;
        layer.tint = params.vec3("g_vTextureColorTint" + number).value_or(Vec3{1, 1, 1});
        layer.normal = without_default_normal(params.path("g_tNormal" + number));
        layer.height = params.path("g_tHeight" + number);
        layer.height_scale = params.number("g_flHeightMapScale" + number).value_or(1.0f);
        layer.uv_scale = uv_scale(params, "g_vTexCoordScale" + number);
        // The floor keeps the softness above 0: a stored 0 becomes 0.01, and an absent value 0.1.
        layer.blend_softness = std::clamp(params.number("g_flBlendSoftness" + number).value_or(0.1f), 0.01f, 1.0f);
        layers.push_back(std::move(layer));
    }
}

// The single extra layer of the layer-2 and two-way blend forms.
MaterialLayer simple_layer(const Params& params, std::string colour, std::optional<std::string> normal)
{
    MaterialLayer layer;
    layer.colour = std::move(colour);
    layer.normal = without_default_normal(std::move(normal));
    // This form reads the name without a number and has a higher floor than the numbered layers,
    // 0.02. Tint, uv scale, height and height scale keep the defaults of MaterialLayer.
    layer.blend_softness = std::clamp(params.number("g_flBlendSoftness").value_or(0.1f), 0.02f, 1.0f);
    return layer;
}

// The first matching test decides, so the order is part of the rule. Name and shader must already
// be lowercase, since the parts searched for are. A shader with "glass" that also sets
// F_ALPHA_TEST is Translucent, because that test comes before the one for AlphaTest.
MaterialKind classify(const std::string& name, const std::string& shader, const Params& params)
{
    const bool tools = name.starts_with(kToolsPrefix);
    // Must come before the general tools test: "materials/tools/toolsblocklight" is a
    // LightBlocker, while other names under the prefix end up Hidden unless their shader contains
    // "blocklight".
    if (tools && contains(name, "blocklight"))
        return MaterialKind::LightBlocker;
    if (contains(shader, "blocklight"))
        return MaterialKind::LightBlocker;
    if (tools)
        return MaterialKind::Hidden;
    for (const char* hidden : {"csgo_effects", "sky", "tools_", "spritecard", "refract", "projected_decals"})
        if (contains(shader, hidden))
            return MaterialKind::Hidden;
    // "csgo_water" also contains "water", so it is excluded here and reaches the Translucent test
    // below.
    if (contains(shader, "water") && !contains(shader, "csgo_water"))
        return MaterialKind::Hidden;
    // Settles the unlit shaders before the alpha test is looked at: an unlit material with only
    // F_ALPHA_TEST set stays Unlit.
    if (contains(shader, "unlit"))
        return params.flag("F_BLEND_MODE") || params.flag("F_TRANSLUCENT") ? MaterialKind::Translucent
                                                                          : MaterialKind::Unlit;
    if (contains(shader, "csgo_water") || params.flag("F_TRANSLUCENT") || contains(shader, "glass"))
        return MaterialKind::Translucent;
    // An overlay with F_ALPHA_TEST falls through to the next test and becomes AlphaTest.
    if (contains(shader, "static_overlay") && !params.flag("F_ALPHA_TEST"))
        return MaterialKind::Translucent;
    if (params.flag("F_ALPHA_TEST") || contains(shader, "foliage"))
        return MaterialKind::AlphaTest;
    return MaterialKind::Opaque;
}

WaterParams read_water(const Params& params)
{
    WaterParams water;
    water.texture_colour = params.vec3("TextureColor").value_or(Vec3{0.3f, 0.5f, 0.55f});
    water.fog_colour = params.vec3("g_vWaterFogColor").value_or(Vec3{0.3f, 0.45f, 0.5f});
    water.fog_strength = params.number("g_flWaterFogStrength").value_or(1.0f);
    water.decay_colour = params.vec3("g_vWaterDecayColor").value_or(Vec3{0.3f, 0.9f, 0.9f});
    water.decay_strength = params.number("g_flWaterDecayStrength").value_or(4.0f);
    // The default is tested after the choice: when the first path found is the flat default, the
    // result is no normal, and the next name is not tried.
    water.waves_normal = without_default_normal(params.first_path({"g_tWavesNormalHeight", "g_tNormal"}));
    auto scale = params.vec2("g_vWaveScale");
    // Only the first component is used, and it is held at 0.01 or more, so 0 or -2 both give 0.01.
    water.wave_scale = scale ? std::max((*scale)[0], 0.01f) : 1.0f;
    return water;
}

} // namespace

Material assets::material::read_material(std::string_view asked_name, const kv3::Value& root)
{
    Material m;
    m.name = base::ascii_lower(asked_name);
    m.shader = base::ascii_lower(root.get("m_shaderName").as_text().value_or(""));
    Params params = read_params(root);

    // White leaves colours unchanged when multiplied, and it also serves below as the sign that no
    // tint was set.
    m.tint = params.vec3("g_vColorTint").value_or(Vec3{1, 1, 1});
    m.colour = params.first_path({"g_tColor", "g_tColor1", "g_tColorA", "g_tLayer1Color", "g_tColor0", "g_tBaseColor",
                                  "g_tColorB", "g_tColor2"});

    // Tests that g_tColor1 is present, even with an empty path. The flag picks the layer form here
    // and the source of the height fields near the end.
    const bool numbered = contains(m.shader, "blend") && params.textures.contains("g_tColor1");
    std::optional<std::string> blend_mask;
    if (numbered)
        read_numbered_layers(params, m.layers);
    // The single-layer forms are tried only when the numbered form gave no layer. F_LAYERS takes
    // precedence over the shader name: with it set but no g_tLayer2Color, the 2way_blend form is
    // not tried.
    if (m.layers.empty()) {
        if (params.flag("F_LAYERS")) {
            if (auto colour = params.path("g_tLayer2Color")) {
                m.layers.push_back(simple_layer(params, *colour, params.path("g_tLayer2NormalRoughness")));
                blend_mask = params.path("g_tBlendModulation");
            }
        } else if (contains(m.shader, "2way_blend")) {
            if (auto colour = params.path("g_tColorB")) {
                m.layers.push_back(simple_layer(params, *colour, params.path("g_tNormalB")));
                blend_mask = params.path("g_tMask");
            }
        }
    }

    m.normal = without_default_normal(params.first_path(
        {"g_tNormal", "g_tNormal1", "g_tLayer1NormalRoughness", "g_tNormalRoughness", "g_tNormalA"}));

    if (params.flag("F_WETNESS")) {
        PuddleParams puddles;
        puddles.sediment_colour = params.vec3("g_vPuddleSedimentColor").value_or(Vec3{0.62f, 0.56f, 0.5f});
        puddles.sediment_opacity = params.number("g_fPuddleSedimentOpacity").value_or(0.25f);
        puddles.sediment_height = params.number("g_fPuddleSedimentHeight").value_or(0.9f);
        puddles.puddle_blend_softness =
            std::clamp(params.number("g_fPuddleBlendSoftness").value_or(0.08f), 0.01f, 1.0f);
        m.puddles = puddles;
    }

    // Needs the lowered name and shader, and reads the flags while the int map is still in params.
    m.kind = classify(m.name, m.shader, params);

    // Without a colour texture the tint alone gives the colour. Black and glass shaders override a
    // stored tint; otherwise grey replaces only exact white, so a tint of {1, 0, 0} is kept.
    if (!m.colour) {
        if (contains(m.shader, "black"))
            m.tint = {0, 0, 0};
        else if (contains(m.shader, "glass"))
            m.tint = {0.72f, 0.8f, 0.84f};
        else if (m.tint == Vec3{1, 1, 1})
            m.tint = {0.6f, 0.6f, 0.6f};
    }

    const auto blend_mode = params.ints.contains("F_BLEND_MODE") ? params.ints.at("F_BLEND_MODE") : 0;
    m.additive = blend_mode == 4 || params.flag("F_ADDITIVE_BLEND");
    m.blend_mode_3 = blend_mode == 3;
    m.unlit = contains(m.shader, "unlit");

    if (params.flag("F_TEXTURE_ANIMATION")) {
        TextureAnimation animation;
        auto grid = params.vec2("g_vAnimationGrid").value_or(Vec2{1, 1});
        // Both sides are at least 1, so the product used as the default cell count is too. A 4 by
        // 2 grid without a positive g_nNumAnimationCells has 8 cells.
        animation.grid = {std::max(grid[0], 1.0f), std::max(grid[1], 1.0f)};
        auto cells = params.ints.find("g_nNumAnimationCells");
        animation.cell_count = cells != params.ints.end() && cells->second > 0 ? static_cast<float>(cells->second)
                                                                              : animation.grid[0] * animation.grid[1];
        auto time = params.number("g_flAnimationTimePerFrame");
        // Absent gives 0.1; anything not above 0.001, NaN included, gives 0.001, so the time per
        // frame is never 0 or negative.
        animation.time_per_frame = !time ? 0.1f : *time > 0.001f ? *time : 0.001f;
        m.animation = animation;
    }

    m.scroll_speed = params.vec2("g_vTexCoordScrollSpeed").value_or(Vec2{0, 0});
    if (contains(m.shader, "csgo_water"))
        m.water = read_water(params);

    m.render_backfaces = params.flag("F_RENDER_BACKFACES");
    if (params.flag("F_TINT_MASK"))
        m.tint_mask = params.path("g_tTintMask");
    m.ambient_occlusion = params.first_path({"g_tAmbientOcclusion", "g_tLayer1AmbientOcclusion"});
    if (m.ambient_occlusion && contains(*m.ambient_occlusion, "default/default_ao"))
        m.ambient_occlusion.reset();
    m.alpha_test_reference = params.number("g_flAlphaTestReference").value_or(0.5f);
    // Has to follow the general choice of the normal, because a wave map that is not the default
    // replaces it.
    if (contains(m.shader, "csgo_water"))
        if (auto waves = without_default_normal(params.path("g_tWavesNormalHeight")))
            m.normal = waves;
    // One field carries either a height map or a blend mask. In the second branch a height scale
    // of -1 goes with a mask, and 1 with an empty field.
    if (numbered) {
        m.height_or_blend_mask = params.path("g_tHeight1");
        m.height_scale = params.number("g_flHeightMapScale1").value_or(1.0f);
        m.layer1_uv_scale = uv_scale(params, "g_vTexCoordScale1");
    } else {
        m.height_or_blend_mask = blend_mask;
        m.height_scale = blend_mask ? -1.0f : 1.0f;
        m.layer1_uv_scale = {1, 1};
    }
    // The moves empty the lookups, so any read of an int or float parameter has to stay above
    // them.
    m.int_params = std::move(params.ints);
    m.float_params = std::move(params.floats);
    return m;
}

Material assets::material::fallback_material(std::string_view name)
{
    // Fields not set here keep the defaults of Material: no textures, no layers and an empty
    // shader name.
    Material m;
    m.name = std::string(name);
    m.tint = {0.7f, 0.7f, 0.7f};
    m.render_backfaces = true;
    m.kind = name.starts_with(kToolsPrefix) ? MaterialKind::Hidden : MaterialKind::Opaque;
    return m;
}

Material assets::material::load_material(const GameFiles& files, std::string_view name)
{
    // Two levels are tested: the read itself may fail, or it may succeed and hold nothing. Both
    // must pass before the double dereference below.
    auto resource = read_resource_context(files, name);
    if (!resource || !*resource)
        return fallback_material(name);
    auto root = resource::read_kv3_block(**resource, "DATA");
    if (!root)
        return fallback_material(name);
    return read_material(name, *root);
}

void assets::material::load_materials(const GameFiles& files, std::span<const std::string> names,
                                      std::vector<Material>& out)
{
    // Appends one material per name, repeats and fallbacks included, and leaves what `out` already
    // holds. With an empty `out`, out[i] belongs to names[i].
    for (const auto& name : names)
        out.push_back(load_material(files, name));
}
