#pragma once
// Compiled materials (vmat resources): the texture paths and few numbers the map view draws with, and the kind
// that decides how, and whether, surfaces with the material are drawn. Loading never fails: a material that is
// missing or cannot be read becomes the fallback, so one bad file never stops a map from loading.
#include "cs2-assets/kv3/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace assets {
struct GameFiles;
}

namespace assets::material {

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;

enum class MaterialKind : std::uint8_t { Opaque = 0, AlphaTest = 1, Translucent = 2, Unlit = 3, LightBlocker = 4, Hidden = 5 };

struct MaterialLayer {
    std::string colour;
    std::optional<std::string> normal;
    std::optional<std::string> height;
    Vec2 uv_scale{1, 1};
    Vec3 tint{1, 1, 1};
    float height_scale = 0;
    float blend_softness = 0.1f;
};

struct WaterParams {
    std::optional<std::string> waves_normal;
    Vec3 texture_colour{};
    Vec3 fog_colour{};
    float fog_strength = 0;
    Vec3 decay_colour{};
    float decay_strength = 0;
    float wave_scale = 0;
};

struct TextureAnimation {
    Vec2 grid{1, 1};
    float cell_count = 1;
    float time_per_frame = 0.1f;
};

struct PuddleParams {
    Vec3 sediment_colour{};
    float sediment_opacity = 0;
    float sediment_height = 0;
    float puddle_blend_softness = 0;
};

struct Material {
    std::string name;
    std::string shader;
    std::vector<MaterialLayer> layers;
    std::optional<std::string> tint_mask;
    std::optional<std::string> ambient_occlusion;
    std::optional<std::string> colour;
    std::optional<std::string> normal;
    std::optional<std::string> height_or_blend_mask;
    std::optional<WaterParams> water;
    std::unordered_map<std::string, std::int64_t> int_params;
    std::unordered_map<std::string, float> float_params;
    Vec2 scroll_speed{0, 0};
    Vec2 layer1_uv_scale{1, 1};
    std::optional<TextureAnimation> animation;
    std::optional<PuddleParams> puddles;
    Vec3 tint{1, 1, 1};
    float height_scale = 1;
    float alpha_test_reference = 0.5f;
    bool unlit = false;
    bool additive = false;
    bool render_backfaces = false;
    bool blend_mode_3 = false;
    MaterialKind kind = MaterialKind::Opaque;
};

// The material named `name` from the game files, or the fallback for a name that is missing or unreadable.
Material load_material(const GameFiles& files, std::string_view name);
// load_material for each name, into `out` in the order of the names.
void load_materials(const GameFiles& files, std::span<const std::string> names, std::vector<Material>& out);
// The material that the DATA value `root` describes.
Material read_material(std::string_view name, const kv3::Value& root);
// Grey, backfaces drawn; Hidden under "materials/tools/", else Opaque.
Material fallback_material(std::string_view name);

} // namespace assets::material
