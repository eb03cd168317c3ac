// Frame time of the fixed box scene at 960 x 540 with 4x multisampling, per pass, from GPU timestamps. Not a test:
// run it by hand (on a machine without a GPU with MARROWFIN_GPU_SOFTWARE=1 in a build that reads the environment).
//   cs2_render_gpu_bench_frame_bench [frames]
#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gpu/tests/box_scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    gfx::DeviceRequest request;
    request.label = "frame bench";
    request.accept_software = gfx::software_adapter_allowed();
    auto device = gfx::open_device(request);
    if (!device.has_value()) {
        std::fprintf(stderr, "no device: %s\n", gfx::to_string(device.error()).c_str());
        return 1;
    }
    auto renderer = render::gpu::Renderer::create(*device);
    render::gpu::testing::install_scene(*renderer, render::gpu::testing::box_scene());
    const std::uint32_t w = 960, h = 540;
    const auto camera = render::gpu::testing::box_camera(w, h);
    const render::gpu::PassTimestamps stamps{(*device)->create_timestamp_queries(6)};
    const char* names[5] = {"shadow (not redrawn)", "scene", "water and overlays", "view model", "composite"};

    // The first frame makes the pipelines and targets and draws the shadow map; it is reported on its own.
    std::vector<std::vector<double>> passes(5);
    std::vector<double> walls;
    for (int i = 0; i <= frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        renderer->render_frame(camera, w, h, 4, render::gpu::ViewSwitches{0x00010101}, float(i) / 60, &stamps);
        if (!(*device)->wait_idle().has_value()) {
            std::fprintf(stderr, "the device was lost\n");
            return 1;
        }
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto t = stamps.queries->read_nanoseconds();
        if (i == 0) {
            std::printf("first frame (pipelines, targets, shadow map): %.1f ms wall, shadow pass %.1f ms\n", wall,
                        (t[1] - t[0]) / 1e6);
            continue;
        }
        walls.push_back(wall);
        for (int p = 0; p < 5; ++p)
            passes[p].push_back((t[p + 1] - t[p]) / 1e6);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("adapter: %s; %d frames of %ux%u, 4x MSAA, median per pass:\n", (*device)->adapter().name.c_str(),
                frames, w, h);
    for (int p = 0; p < 5; ++p)
        std::printf("  %-22s %8.2f ms\n", names[p], median(passes[p]));
    std::printf("  %-22s %8.2f ms (wall, submit to idle)\n", "frame", median(walls));
    auto picture = render::gpu::read_frame(*renderer);
    if (!picture.has_value()) {
        std::fprintf(stderr, "%s\n", render::gpu::to_string(picture.error()).c_str());
        return 1;
    }
    return 0;
}
