/*
 * Adds a map's surroundings to a world that has already been read: 3D skybox geometry, the sky
 * cube, lightmaps, lights and exposure. merge_skybox finds or extracts the skybox's package, reads
 * it as a second world and appends that to the first, rewriting material indices and positions on
 * the way. load_sky and load_baked_lighting leave the world as it is and return records for the
 * GPU. Failures become lines in the caller's warning list. Callers must first check that the world
 * has a skybox, sky or lightmaps, because those optionals are dereferenced directly.
 */
#include "cs2-render/load/environment.h"

#include "cs2-render/load/textures.h"

#include "cs2-assets/vpk/package.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <thread>

namespace render::load {

namespace fs = std::filesystem;

std::string skybox_cache_name(std::string_view skybox_map)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Read as unsigned char so that bytes above 127 aren't sign-extended into the upper bits of
    // the hash. FNV-1a xors before it multiplies; the name "a" gives skybox-af63dc4c8601ec8c.vpk.
    for (unsigned char c : skybox_map) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return fmt::format("skybox-{:016x}.vpk", h);
}

void insert_archive(assets::GameFiles& files, assets::PackageHandle archive)
{
    // A list of (map, base) becomes (map, archive, base). The empty case is separate because
    // begin() + 1 would lie past the end.
    const auto at = files.packages.empty() ? files.packages.begin() : files.packages.begin() + 1;
    files.packages.insert(at, std::move(archive));
}

namespace {

bool regular_file(const fs::path& path)
{
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The skybox's package copied out of the archives into the cache folder; written under a temporary name and
// renamed so that a load running beside this one never opens a half-written file.
std::optional<fs::path> extract_skybox(const assets::GameFiles& files, const fs::path& cache_dir, const std::string& name)
{
    auto bytes = assets::read_game_file(files, "maps/" + name + ".vpk");
    // The outer result holds a read error and the inner one says whether the file exists; both
    // mean that there is nothing to extract.
    if (!bytes || !*bytes)
        return std::nullopt;
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(cache_dir, ec);
    if (ec)
        return std::nullopt;
    const fs::path target = cache_dir / skybox_cache_name(name);
    // The thread's hash in the name keeps loads on different threads from writing into one
    // temporary file.
    const fs::path temporary = cache_dir / (skybox_cache_name(name) + "." + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp");
    {
        // The block closes the stream before the rename, which Windows can refuse while the file
        // is open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>((*bytes)->data()), static_cast<std::streamsize>((*bytes)->size()));
        if (!out)
            return std::nullopt;
    }
    // Renaming replaces a target left by an earlier extraction.
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return std::nullopt;
    }
    return target;
}

} // namespace

// Nothing is appended to the world until both the package and the skybox's world have been read,
// so a failure leaves its meshes and materials as they were. The caller must note the mesh count
// beforehand if it wants to tell the two sets apart later.
float merge_skybox(assets::map::World& world, const fs::path& game_folder, const fs::path& cache_dir,
                   assets::GameFiles& files, std::vector<std::string>& warnings)
{
    const std::string name = world.environment.skybox->map;
    // An unknown location becomes an empty path, which fails regular_file and leads to the
    // extraction. If that fails too, the path stays as it is and open_package supplies the error
    // for the single warning.
    fs::path path = assets::game_map_package_path(game_folder, name).value_or(fs::path{});
    if (!regular_file(path))
        if (auto extracted = extract_skybox(files, cache_dir, name))
            path = *extracted;
    auto package = assets::vpk::open_package(path);
    if (!package) {
        warnings.push_back("3D skybox " + name + ": " + package.error().to_string());
        return 1;
    }
    // The archive has to be in the list before read_world, which looks the skybox map's files up
    // through it.
    insert_archive(files, *package);
    assets::IgnoreProgress quiet;
    auto sky_world = assets::map::read_world(files, name, quiet);
    if (!sky_world) {
        warnings.push_back("3D skybox " + name + ": " + sky_world.error().to_string());
        return 1;
    }
    // Without a sky camera the skybox is taken as built around the origin at a scale of 16.
    const auto camera = sky_world->environment.sky_camera.value_or(assets::map::SkyCamera{{0, 0, 0}, 16});
    const auto r = world.environment.skybox->origin;
    // Taken before the append, since the skybox's material indices start at 0 again. With 200 map
    // materials, skybox material 3 becomes 203.
    const auto material_base = static_cast<std::uint32_t>(world.materials.size());
    for (auto& m : sky_world->materials)
        world.materials.push_back(std::move(m));
    for (auto& mesh : sky_world->meshes) {
        mesh.material += material_base;
        // Moves the camera's origin to zero, scales, then moves to the reference's origin. With a
        // camera at x = 100, scale 16 and the reference at x = 50, a point at x = 110 lands at 10
        // * 16 + 50 = 210.
        for (auto& p : mesh.positions)
            for (int k = 0; k < 3; ++k)
                p[k] = (p[k] - camera.origin[k]) * camera.scale + r[k];
        world.meshes.push_back(std::move(mesh));
    }
    return std::max(camera.scale, 1.0f);
}

namespace {

// Follows the material's DATA block to its sky texture. The errors carry no material name, because
// load_sky puts it in front.
base::Result<SkyTexture, std::string> read_sky(const assets::map::SkyMaterial& sky, const assets::GameFiles& files,
                                               std::uint32_t texture_size)
{
    auto resource = assets::read_resource_context(files, sky.material);
    if (!resource)
        return base::unexpected(resource.error().to_string());
    if (!*resource)
        return base::unexpected(std::string("not found"));
    auto data = assets::resource::read_kv3_block(**resource, "DATA");
    if (!data)
        return base::unexpected(data.error().to_string());
    std::optional<std::string> texture_name;
    for (const auto& param : data->get("m_textureParams").as_list())
        if (param.get("m_name").as_text() == std::optional<std::string_view>("g_tSkyTexture")) {
            if (auto v = param.get("m_pValue").as_text())
                texture_name = std::string(*v);
            // The first parameter with this name decides. If its value isn't text, the name stays
            // empty and the load ends with "no g_tSkyTexture".
            break;
        }
    if (!texture_name)
        return base::unexpected(std::string("no g_tSkyTexture"));
    auto texture_resource = assets::read_resource_context(files, *texture_name);
    if (!texture_resource)
        return base::unexpected(texture_resource.error().to_string());
    if (!*texture_resource)
        return base::unexpected(*texture_name + " not found");
    auto texture = assets::load_texture(**texture_resource, std::min(texture_size, 1024u), true);
    if (!texture)
        return base::unexpected(texture.error().to_string());
    using F = assets::texture::TextureFormat;
    // The result is marked as compressed below, so the two plain 8-bit formats are refused, as is
    // a width that doesn't divide into 4-texel blocks: 1022 leaves 2 over.
    if (texture->format == F::Rgba8 || texture->format == F::Bgra8 || texture->width % 4 != 0)
        return base::unexpected("sky format " + assets::texture::format_text(texture->format, texture->format_code));
    SkyTexture out;
    out.texture.width = texture->width;
    out.texture.height = texture->height;
    out.texture.layers = 6;
    out.texture.mips = std::move(texture->mips);
    out.texture.kind = static_cast<std::uint8_t>(texture->format);
    out.texture.compressed = true;
    out.texture.linear = true;
    // Still in degrees; map_install turns it into radians.
    out.yaw = sky.yaw;
    out.tint = Vec3{sky.tint[0], sky.tint[1], sky.tint[2]} * sky.brightness_scale;
    return out;
}

} // namespace

std::optional<SkyTexture> load_sky(const assets::map::World& world, const assets::GameFiles& files,
                                   std::uint32_t texture_size, std::vector<std::string>& warnings)
{
    const auto& sky = *world.environment.sky;
    auto read = read_sky(sky, files, texture_size);
    if (!read) {
        warnings.push_back("sky " + sky.material + ": " + read.error());
        return std::nullopt;
    }
    return std::move(*read);
}

float exposure_of(const std::optional<assets::map::PostProcessingRef>& settings)
{
    if (!settings)
        return 1;
    float e = std::isnan(settings->max_exposure) ? settings->min_exposure
                                                 : std::min(settings->min_exposure, settings->max_exposure);
    // Written as a negated comparison so that NaN falls back to 1 together with zero and negative
    // values.
    if (!(e > 0) || !std::isfinite(e))
        return 1;
    // Limits of 0.5 and 2 give 0.5, while 0.001 is raised to 0.015625.
    return std::clamp(e, 0.015625f, 64.0f);
}

MapLight map_light(const assets::map::MapLight& l)
{
    MapLight out;
    // A negative index means no baked shadow channel. The channel number is then 0, which is also
    // a valid channel, so readers must look at has_channel first.
    out.has_channel = l.baked_shadow && l.baked_shadow_index >= 0;
    out.channel = l.baked_shadow_index >= 0 ? static_cast<std::uint32_t>(l.baked_shadow_index) : 0;
    out.position = {l.position[0], l.position[1], l.position[2]};
    out.forward = {l.forward[0], l.forward[1], l.forward[2]};
    out.up = {l.up[0], l.up[1], l.up[2]};
    out.color = {l.color[0], l.color[1], l.color[2]};
    out.intensity = l.intensity;
    out.range = l.range;
    out.skirt = l.skirt;
    out.half_width = l.size[0] / 2;
    out.half_height = l.size[1] / 2;
    // A barn light's entity gives its opening but not how far its light widens past it. The frustum is taken to
    // spread barn_spread_tangent (60 degrees off the axis) across the opening's longer side, the light of a panel
    // with its doors open; the shorter side keeps the opening's proportions. Without an opening there is no frustum.
    const float widest = std::max(out.half_width, out.half_height);
    // An opening of 64 by 32 has halves 32 and 16, so the factor is 1.732 / 32 = 0.0541. That
    // spreads the long side by 1.732 and the short one by 0.866. Other kinds of light keep the
    // default factor.
    if (l.kind == assets::map::LightKind::Barn && widest > 0 && std::isfinite(widest))
        out.apex_factor = barn_spread_tangent / widest;
    out.soft_edge[0] = l.soft_x;
    out.soft_edge[1] = l.soft_y;
    out.kind = static_cast<std::uint8_t>(l.kind);
    return out;
}

Vec3 average_irradiance(const MapTexture& irradiance)
{
    if (irradiance.mips.empty())
        return {};
    // The smallest level is the lightmap already averaged down; decoding it costs a few blocks.
    assets::texture::Texture smallest;
    const auto level = irradiance.mips.size() - 1;
    smallest.mips = {irradiance.mips[level]};
    // Shifting gives the size of that level, and the floor of 1 covers the shorter side: 2048 by
    // 1024 at level 11 is 1 by 0 before it.
    smallest.width = std::max(irradiance.width >> level, 1u);
    smallest.height = std::max(irradiance.height >> level, 1u);
    smallest.format = static_cast<assets::texture::TextureFormat>(irradiance.kind);
    // Level 0 here is the smallest level, as it is the only one copied into this texture.
    auto rgba = assets::texture::decode_rgba8(smallest, 0);
    if (!rgba || rgba->empty())
        return {};
    double sum[3] = {0, 0, 0};
    const std::size_t texels = rgba->size() / 4;
    for (std::size_t i = 0; i < texels; ++i)
        for (int c = 0; c < 3; ++c)
            sum[c] += (*rgba)[4 * i + c];
    // Alpha is left out of the sums. A single texel of (255, 51, 0) gives (1, 0.2, 0).
    return {float(sum[0] / texels / 255), float(sum[1] / texels / 255), float(sum[2] / texels / 255)};
}

LoadedLighting load_baked_lighting(const assets::map::World& world, const assets::GameFiles& files,
                                   std::uint32_t texture_size, std::vector<std::string>& warnings)
{
    LoadedLighting out;
    const std::uint32_t cap = texture_size >= 2048 ? 8192 : 4096;
    const auto& names = *world.lightmaps;
    auto irradiance = load_named_texture(files, cap, names.irradiance);
    // The irradiance decides for the rest: without it the post-processing and lights stay empty as
    // well.
    if (!irradiance) {
        warnings.push_back(names.irradiance + ": " + irradiance.error());
        return out;
    }
    BakedLighting lighting;
    lighting.irradiance = std::move(*irradiance);
    lighting.average = average_irradiance(lighting.irradiance);
    // A shadow mask that fails only adds its warning, and the lighting is kept without one.
    if (names.direct_light_shadows)
        lighting.shadows = load_texture_or_warn(files, cap, *names.direct_light_shadows, warnings);
    out.lighting = std::move(lighting);
    if (const auto& settings = world.environment.post_processing; settings && !settings->resource.empty()) {
        const std::string& name = settings->resource;
        auto resource = assets::read_resource_context(files, name);
        if (!resource) {
            warnings.push_back(name + ": " + resource.error().to_string());
        } else if (!*resource) {
            warnings.push_back(name + ": not in the game files");
        } else if (auto data = assets::resource::read_kv3_block(**resource, "DATA"); !data) {
            warnings.push_back(name + ": " + data.error().to_string());
        } else {
            const auto tonemap = assets::lighting::read_tonemap(*data);
            // The map's exposure and the resource's scale multiply, so 0.5 with a scale of 3 gives
            // 1.5. The product isn't clamped again.
            out.post = PostProcess{tonemap.color_correction, tonemap.curve, exposure_of(settings) * tonemap.exposure_scale};
        }
    }
    // Runs whatever became of the post-processing, since a failure there only leaves the post
    // values empty.
    for (const auto& light : world.environment.lights)
        out.lights.push_back(map_light(light));
    return out;
}

} // namespace render::load
