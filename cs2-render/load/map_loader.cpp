/*
 * Loads a whole map on a worker thread and hands it over as one message. load_map opens the
 * archives through the shared cache, reads the world, merges the skybox, then loads textures and
 * lighting before it builds geometry and picking trees; later steps use counts and remapped
 * indices from earlier ones. Stages times these steps and is where most stops are noticed.
 * start_map_load wraps it in a thread and sends progress and the outcome through a channel. The
 * archive cache and the entity registry are shared between loads, each behind its own mutex.
 */
#include "cs2-render/load/map_loader.h"

#include "cs2-render/load/environment.h"
#include "cs2-render/load/geometry.h"
#include "cs2-render/load/textures.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/map/world.h"
#include "cs2-assets/vpk/package.h"
#include "base/ascii.h"
#include "base/exception_text.h"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

namespace render::load {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Holds at most one entry per map name, ignoring ASCII case; register_map_entities keeps it so.
// The mutex guards the list, while the entities themselves are const and can be read without it.
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::shared_ptr<const MapEntities>>> entries;
};

Registry& registry()
{
    // A function-local static is built on first use, and C++ makes that safe when several threads
    // arrive together.
    static Registry r;
    return r;
}

bool refused_name(std::string_view map)
{
    // Leading slashes and colons would make the name an absolute path or one with a drive.
    if (map.starts_with('/') || map.starts_with('\\') || map.find(':') != std::string_view::npos)
        return true;
    std::size_t start = 0;
    while (start <= map.size()) {
        const std::size_t end = map.find_first_of("/\\", start);
        const auto piece = map.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Only a whole piece counts: "a/../b" is refused, while "a..b" passes.
        if (piece == "..")
            return true;
        if (end == std::string_view::npos)
            break;
        // After a trailing slash, start equals the size, so one empty piece is looked at and the
        // loop ends.
        start = end + 1;
    }
    return false;
}

constexpr const char* stopped_text = "the map load was stopped";

// The progress the loader reports, with the time of every stage it opens, and the load's stop.
class Stages {
public:
    Stages(const ProgressSink& sink, std::stop_token stop)
        : sink_(sink), stop_(std::move(stop)), start_(Clock::now()), mark_(start_)
    {
    }
    // Opens a stage; `report` false times one whose texts another reader reports. False, with nothing reported,
    // once the load's stop was asked for: the load then ends.
    [[nodiscard]] bool begin(const std::string& stage, float fraction, bool report = true)
    {
        if (stop_.stop_requested())
            return false;
        // Closes the stage before this one, so its time ends where the new one begins.
        close();
        current_ = stage;
        if (report && sink_)
            sink_(stage, fraction);
        return true;
    }
    void close()
    {
        const auto now = Clock::now();
        // The name is empty before the first stage and after a close, so closing twice records
        // nothing extra.
        if (!current_.empty())
            timings.emplace_back(current_, std::chrono::duration<double>(now - mark_).count());
        current_.clear();
        mark_ = now;
    }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    std::vector<std::pair<std::string, double>> timings;

private:
    // Only a reference, so the sink must outlive this object; load_map declares its sink first.
    const ProgressSink& sink_;
    std::stop_token stop_;
    Clock::time_point start_, mark_;
    std::string current_;
};

class ScaledProgress final : public assets::ProgressSink {
public:
    // The load:: prefix is needed because inside this class a plain ProgressSink names the base
    // class.
    explicit ScaledProgress(const load::ProgressSink& sink) : sink_(sink) {}
    void report(std::string_view stage, float fraction) override
    {
        // Squeezes the world reader's 0 to 1 into 0 to 0.55, just below the 0.56 at which the
        // skybox stage begins.
        if (sink_)
            sink_(stage, fraction * 0.55f);
    }

private:
    const load::ProgressSink& sink_;
};

Vec3 v3(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

} // namespace

base::Result<std::vector<assets::PackageHandle>, std::string> ArchiveCache::game_archives(const fs::path& root)
{
    // Held while the packages are opened, so a second load waits for the result instead of opening
    // them again.
    std::lock_guard lock(mutex_);
    // The text comparison is the cheap test; path equality also matches spellings that differ only
    // in their separators.
    if (root_ && (root_->native() == root.native() || *root_ == root))
        return archives_;
    auto opened = assets::open_base_packages(assets::game_folder(root));
    if (!opened)
        return base::unexpected(opened.error().to_string());
    // Reached only after a successful open, so a failure keeps the earlier root and its archives
    // together.
    archives_ = std::move(*opened);
    root_ = root;
    return archives_;
}

std::shared_ptr<const MapEntities> register_map_entities(const std::string& map, MapEntities entities)
{
    auto handle = std::make_shared<const MapEntities>(std::move(entities));
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Replaces an earlier load of the same map. Anyone still holding the old handle keeps its
    // entities alive through the shared pointer.
    std::erase_if(r.entries, [&](const auto& e) { return base::ascii_iequals(e.first, map); });
    r.entries.emplace_back(map, handle);
    return handle;
}

// Gives null for a map that hasn't been registered.
std::shared_ptr<const MapEntities> map_entities(std::string_view map)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [name, handle] : r.entries)
        if (base::ascii_iequals(name, map))
            return handle;
    return nullptr;
}

base::Result<LoadedMap, std::string> load_map(const MapLoadRequest& request, ArchiveCache& cache,
                                              const ProgressSink& progress)
{
    // Readers on the pool finish what they began after a stop; none of it is reported any more.
    const ProgressSink reported = [&](std::string_view stage, float fraction) {
        if (progress && !request.stop.stop_requested())
            progress(stage, fraction);
    };
    Stages stages(reported, request.stop);
    if (!stages.begin("Opening the game files", 0.0f))
        return base::unexpected(std::string(stopped_text));
    auto archives = cache.game_archives(request.root);
    if (!archives)
        return base::unexpected(std::move(archives.error()));
    const fs::path game = assets::game_folder(request.root);
    // A refused name takes the same way out as one that yields no package path, so both end in one
    // message.
    const auto package_path = refused_name(request.map) ? std::nullopt : assets::game_map_package_path(game, request.map);
    if (!package_path)
        return base::unexpected(request.map + " is not a map's name");
    std::error_code ec;
    if (!fs::is_regular_file(*package_path, ec))
        return base::unexpected(request.map + " isn't in your CS2 install (" + package_path->string() + ")");
    LoadedMap map;
    map.name = request.map;
    // The size is only information: if it can't be read, the field keeps its default and the load
    // goes on.
    if (const auto size = fs::file_size(*package_path, ec); !ec)
        map.package_mb = double(size) / 1'000'000.0;
    auto package = assets::vpk::open_package(*package_path);
    if (!package)
        return base::unexpected(package.error().to_string());
    auto files = assets::open_game_files(game, request.map, *package, *archives);
    if (!files)
        return base::unexpected(files.error().to_string());

    // Not reported here, because the world reader sends its own texts through world_progress.
    if (!stages.begin("Reading the world", 0.011f, false))
        return base::unexpected(std::string(stopped_text));
    ScaledProgress world_progress(reported);
    auto read = assets::map::read_world(*files, request.map, world_progress,
                                        {.threads = 0, .limits = {}, .stop = request.stop});
    // Checked before the reader's error so that a stopped load gives the stop text, not whatever
    // the reader failed with.
    if (!read && request.stop.stop_requested())
        return base::unexpected(std::string(stopped_text));
    if (!read)
        return base::unexpected(read.error().to_string());
    assets::map::World world = std::move(*read);

    // The entities are moved out of the world and published now, so they stay registered even if a
    // later stage fails or is stopped.
    map.entities = register_map_entities(request.map, std::move(world.entities));
    map.warnings = world.warnings;
    // Must be taken before the skybox is merged: meshes from this index on belong to the skybox.
    // The bounds are computed here for the same reason, to cover the map alone.
    const std::size_t map_meshes = world.meshes.size();
    std::tie(map.bounds_min, map.bounds_max) = map_bounds(world.meshes, map_meshes, world.materials);

    if (world.environment.skybox && !world.environment.skybox->map.empty()) {
        if (!stages.begin("Reading the 3D skybox", 0.56f))
            return base::unexpected(std::string(stopped_text));
        map.skybox_scale = merge_skybox(world, game, request.cache_dir, *files, map.warnings);
    }
    if (request.bc_textures && world.environment.sky && !world.environment.sky->material.empty()) {
        if (!stages.begin("Reading the sky", 0.56f, false))
            return base::unexpected(std::string(stopped_text));
        map.sky = load_sky(world, *files, request.texture_size, map.warnings);
    }

    if (!stages.begin("Loading textures", 0.62f))
        return base::unexpected(std::string(stopped_text));
    UniqueTextures unique;
    const auto slots = collect_map_texture_slots(world.materials, request.texture_size, unique);
    auto loaded = load_texture_list(*files, request.bc_textures, unique, &reported, request.stop);
    // Checked again before the results are used, since a stop may have cut the texture loading
    // short.
    if (request.stop.stop_requested())
        return base::unexpected(std::string(stopped_text));
    // Maps a place in the unique list to one in map.textures, which holds only what loaded. If the
    // second of three textures fails, 0 stays 0 and 2 becomes 1, while entry 1 keeps the default
    // handle.
    std::vector<TextureHandle> remap(unique.list.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i]) {
            map.warnings.push_back("texture " + unique.list[i].name + ": " + loaded[i].error());
            ++map.texture_failures;
            continue;
        }
        // The size before the push is the index the texture is about to get.
        remap[i] = static_cast<std::uint32_t>(map.textures.size());
        map.textures.push_back(std::move(*loaded[i]));
    }

    if (request.bc_textures && world.lightmaps) {
        if (!stages.begin("Loading baked lighting", 0.83f))
            return base::unexpected(std::string(stopped_text));
        auto lighting = load_baked_lighting(world, *files, request.texture_size, map.warnings);
        map.lighting = std::move(lighting.lighting);
        map.post = std::move(lighting.post);
        map.lights = std::move(lighting.lights);
    }

    if (!stages.begin("Building geometry buffers", 0.84f))
        return base::unexpected(std::string(stopped_text));
    std::vector<MaterialRecord> records;
    records.reserve(world.materials.size());
    for (const auto& m : world.materials)
        records.push_back(material_record(m));
    map_draw_materials(records, slots, remap, map.materials);
    // Vertices are flagged as lightmapped only if the irradiance really loaded, not merely because
    // the world names one.
    auto geometry = build_geometry(world.meshes, map_meshes, world.materials, map.materials, map.lighting.has_value());
    // The chunks hold the map's vertices now; the meshes' records go before the picking structures are built.
    std::vector<assets::map::WorldMesh>().swap(world.meshes);
    map.chunks = std::move(geometry.chunks);
    // Read now, as the triangles are moved into the tree below.
    map.pick_triangle_count = geometry.pick_triangles.size();

    if (!stages.begin("Building picking structures", 0.90f))
        return base::unexpected(std::string(stopped_text));
    auto collision = build_collision(world.collision);
    map.collision_lines = std::move(collision.lines);
    // The two builds share no data: each consumes its own triangles and fills its own member. The
    // call returns once both are done, so capturing by reference holds.
    tbb::parallel_invoke([&] { map.pick_bvh = sim::bvh::Bvh::build(std::move(geometry.pick_triangles)); },
                         [&] { map.collision_bvh = sim::bvh::Bvh::build(std::move(collision.triangles)); });

    map.fog = {world.environment.cubemap_fog, world.environment.gradient_fog};
    // A world without a sun direction gets a fixed one, normalised like the rest.
    map.sun_dir = normalize(world.sun_direction ? v3(*world.sun_direction) : Vec3{1500, -800, 2000});
    if (world.sun_colour)
        map.sun_color = v3(*world.sun_colour);
    if (const auto& light = world.environment.environment_light) {
        // Values 2 and 3 count as direct light by themselves; another non-zero value needs a baked
        // shadow index. So 1 with index 0 keeps the brightness, and 1 with index -1 gives strength
        // 0.
        const bool direct = light->direct_light == 2 || light->direct_light == 3 ||
                            (light->direct_light != 0 && light->baked_shadow_index >= 0);
        map.sun_strength = direct ? std::max(light->brightness, 0.0f) : 0.0f;
    }
    // The last point at which a stop ends the load. The map is returned right after, and this
    // function does no upload itself.
    if (!stages.begin("Uploading to the GPU", 0.97f))
        return base::unexpected(std::string(stopped_text));
    // Records the last stage before the timings are moved out.
    stages.close();
    map.timings = std::move(stages.timings);
    map.load_seconds = stages.seconds();
    return map;
}

// The caller owns the returned thread and must join or detach it, because destroying a joinable
// std::thread ends the program. The request and the shared handles move into the thread, so
// nothing of the caller's needs to stay alive for them.
std::thread start_map_load(std::uint64_t sequence, MapLoadRequest request, std::shared_ptr<ArchiveCache> cache,
                           std::shared_ptr<MapLoadChannel> channel, std::function<void()> repaint)
{
    return std::thread([sequence, request = std::move(request), cache = std::move(cache), channel = std::move(channel),
                        repaint = std::move(repaint)] {
        const ProgressSink sink = [&](std::string_view stage, float fraction) {
            // The sequence number goes with each message, so the receiver can tell this load's
            // messages from another's.
            channel->send({sequence, MapLoadMessage::Progress{std::string(stage), fraction}});
            if (repaint)
                repaint();
        };
        MapLoadMessage::Finished finished;
        try {
            auto result = load_map(request, *cache, sink);
            if (result)
                finished = std::make_unique<LoadedMap>(std::move(*result));
            else
                finished = std::move(result.error());
        } catch (...) {
            // Anything the readers throw ends this load, never the editor.
            finished = "the map's reader failed (" + base::exception_text(std::current_exception(), "a panic") + ")";
        }
        // Sits after the try block so that success, an error and an exception all end in one
        // finishing message. The repaint follows the send, so the message is already in the
        // channel when the receiver wakes.
        channel->send({sequence, std::move(finished)});
        if (repaint)
            repaint();
    });
}

} // namespace render::load
