// Reads a world out of any bytes taken as a map package: the reader either fails or returns meshes whose indices,
// material and model numbers all point inside the world.
#include "cs2-assets/game_files.h"
#include "cs2-assets/map/world.h"
#include "test-support/fuzz_heap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto package = assets::vpk::package_from_bytes("fuzz.vpk", std::vector<std::uint8_t>(data, data + size));
    if (!package)
        return 0;
    assets::GameFiles files;
    files.packages.push_back(*package);
    assets::IgnoreProgress progress;
    // An input has seconds here, in a sanitized build: limits of a size such a run can reach and still refuse.
    const assets::map::WorldOptions options{.threads = 1,
                                            .limits = {.vertices = std::uint64_t{2} << 20,
                                                       .indices = std::uint64_t{6} << 20,
                                                       .decoded_bytes = std::uint64_t{1} << 30,
                                                       .held_bytes = std::uint64_t{256} << 20}};
    namespace map = assets::map;
    // A ceiling, not a ratio: the reads copy out of the package, which was made before this counts.
    auto world = fuzz_heap::read_within("the world reader", size, 0, map::read_world_heap_ceiling(options.limits),
                                        [&] { return map::read_world(files, "mf_synthetic", progress, options); });
    if (!world)
        return 0;
    for (const auto& mesh : world->meshes) {
        for (auto index : mesh.indices)
            if (index >= mesh.positions.size())
                std::abort();
        if (mesh.material >= world->materials.size() || mesh.normals.size() != mesh.positions.size())
            std::abort();
        if (!world->models.empty() && mesh.model >= world->models.size())
            std::abort();
    }
    for (const auto& group : world->collision)
        for (auto index : group.triangles)
            if (index >= group.vertices.size())
                std::abort();
    return 0;
}
