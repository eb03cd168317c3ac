#pragma once
// The 3D view's GPU state: the renderer made on the GUI's device, and the hand-over of its output texture to the
// GUI, which shows it as an image. The image is registered again only when the renderer replaced its texture.
#include "tolvo-editor/gui/gui_renderer.h"

#include "cs2-render/gpu/renderer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace editor::views {

// The frame's render request: the central view's size in pixels and its camera.
struct RenderRequest {
    render::Camera camera;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t samples = 1;
    render::gpu::ViewSwitches switches;
};

class ViewRenderer {
public:
    // Makes the renderer on the GUI's device; the lightmap debug value goes to the renderer.
    ViewRenderer(const gfx::DevicePtr& device, std::uint32_t lightmap_debug, std::chrono::steady_clock::time_point now);

    // Draws the view and gives the GUI's id of its image.
    std::uintptr_t paint(const RenderRequest& request, gui::GuiRenderer& gui, std::chrono::steady_clock::time_point now);

    render::gpu::Renderer& renderer() { return *renderer_; }
    const gfx::Device& device() const { return *device_; }
    // How many times the image was registered or re-pointed (once per texture the renderer made).
    std::uint32_t registrations() const { return registrations_; }
    // How many times the view was drawn.
    std::uint64_t paints() const { return paints_; }

private:
    gfx::DevicePtr device_;
    std::unique_ptr<render::gpu::Renderer> renderer_;
    std::optional<std::uintptr_t> image_;
    std::uint64_t registered_generation_ = 0;
    std::chrono::steady_clock::time_point created_at_;
    std::uint32_t registrations_ = 0;
    std::uint64_t paints_ = 0;
};

} // namespace editor::views
