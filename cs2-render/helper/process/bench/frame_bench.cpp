// The cost of one gameplay frame at 960 x 540 as the helper makes it on the synthetic map: drawing with 4x
// multisampling and reading the picture back, then the JPEG file at quality 70. The anchor, measured in the same
// run, is the 320 x 180 thumbnail's box average of a 1280 x 720 still, a plain CPU pass over as many pixels as a
// still has. Not a test: run it by hand (with MARROWFIN_GPU_SOFTWARE=1 on a machine without a GPU, in a build that
// reads the environment).
//   cs2_render_helper_bench_frame_bench [frames]
#include "cs2-render/helper/process/pictures.h"
#include "cs2-render/helper/process/plan.h"
#include "cs2-render/helper/process/process.h"

#include "cs2-render/gpu/readback.h"
#include "cs2-render/load/install.h"
#include "cs2-render/load/tests/synthetic_install.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    auto device = render::helper::open_gpu();
    if (!device) {
        std::fprintf(stderr, "no device: %s\n", gfx::to_string(device.error()).c_str());
        return 1;
    }
    platform::testing::TempFolder temp;
    render::load::testing::write_synthetic_install(temp.path());
    render::load::ArchiveCache cache;
    auto map = render::load::load_map({temp.path(), "mf_synthetic", temp.path() / "scratch", 1024, true}, cache, {});
    if (!map) {
        std::fprintf(stderr, "no map: %s\n", map.error().c_str());
        return 1;
    }
    auto renderer = render::gpu::Renderer::create(*device);
    render::load::install_loaded_map(*renderer, *map);
    sim::run::SampledPath path{{{-320, -320, 0, 45, 0, false}, {300, 300, 0, 45, 0, false}}, 1};

    std::vector<double> draw, jpeg, anchor;
    for (int i = 0; i <= frames; ++i) {
        const auto camera = render::helper::player_camera(path, render::helper::frame_tick(std::uint32_t(i)), 960, 540);
        auto start = std::chrono::steady_clock::now();
        renderer->render_frame(camera, 960, 540, 4, render::gpu::ViewSwitches{0x00010101}, float(i) / 30);
        auto picture = render::gpu::read_frame(*renderer);
        const double drawn = ms_since(start);
        if (!picture) {
            std::fprintf(stderr, "no picture: %s\n", render::gpu::to_string(picture.error()).c_str());
            return 1;
        }
        start = std::chrono::steady_clock::now();
        auto written = render::helper::write_gameplay_frame({picture->width, picture->height, picture->pixels},
                                                            temp.path() / "out", std::uint32_t(i));
        const double encoded = ms_since(start);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.error().c_str());
            return 1;
        }
        const render::helper::Picture still{1280, 720, std::vector<std::uint8_t>(1280 * 720 * 4, std::uint8_t(i))};
        start = std::chrono::steady_clock::now();
        const auto thumb = render::helper::box_average(still, 320, 180);
        const double averaged = ms_since(start);
        if (thumb.rgba.empty())
            return 1;
        // The first frame makes the pipelines and targets; it is left out of the medians.
        if (i == 0)
            continue;
        draw.push_back(drawn);
        jpeg.push_back(encoded);
        anchor.push_back(averaged);
    }
    std::printf("adapter: %s\n", (*device)->adapter().name.c_str());
    std::printf("frames: %d at 960 x 540, 4 samples\n", frames);
    std::printf("draw and read back: %.1f ms (median)\n", median(draw));
    std::printf("JPEG file, quality 70: %.1f ms (median)\n", median(jpeg));
    std::printf("frame total: %.1f ms\n", median(draw) + median(jpeg));
    std::printf("anchor, 1280 x 720 box average to 320 x 180: %.1f ms (median)\n", median(anchor));
    std::printf("frame / anchor: %.1f\n", (median(draw) + median(jpeg)) / median(anchor));
    return 0;
}
