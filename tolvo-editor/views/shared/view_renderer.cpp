/*
 * Renders the 3D view into a texture and keeps one GUI image pointed at it, using the output's
 * generation to notice a replaced texture.
 */
#include "tolvo-editor/views/shared/view_renderer.h"


namespace editor::views {

ViewRenderer::ViewRenderer(const gfx::DevicePtr& device, std::uint32_t lightmap_debug,
                           std::chrono::steady_clock::time_point now)
    : device_(device), renderer_(render::gpu::Renderer::create(device)), created_at_(now)
{
    renderer_->lightmap_debug = lightmap_debug;
}

std::uintptr_t ViewRenderer::paint(const RenderRequest& request, gui::GuiRenderer& gui,
                                   std::chrono::steady_clock::time_point now)
{
    // Seconds since construction, so the renderer's time starts near zero.
    const float time = std::chrono::duration<float>(now - created_at_).count();
    render::gpu::OutputTarget output =
        renderer_->render_frame(request.camera, request.width, request.height, request.samples, request.switches, time);
    if (!image_) {
        image_ = gui.register_texture(output.view);
        registered_generation_ = output.generation;
        ++registrations_;
    } else if (output.generation != registered_generation_) {
        // Re-points the existing id, so the value paint returns stays the same across texture
        // changes.
        gui.update_texture(*image_, output.view);
        registered_generation_ = output.generation;
        ++registrations_;
    }
    // Called on every paint, as new pixels can arrive in an unchanged texture.
    gui.image_changed();
    ++paints_;
    return *image_;
}

} // namespace editor::views
