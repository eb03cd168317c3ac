/*
 * Renders the scene into the renderer's own output and returns the id under which the GUI draws
 * it. The output is registered on the first paint and handed over again only when its generation
 * changes, so the returned id comes from that one registration.
 */
#include "tolvo-editor/app/view_renderer.h"

#include "tolvo-editor/debug/script.h"

#include <limits>

namespace editor::app {

std::uint32_t lightmap_debug_value(std::optional<std::string_view> text)
{
    if (!text)
        return 0;
    // Text that isn't a whole number and values above 4294967295 give 0, the same as no text;
    // without the range test 4294967297 would be cast to 1.
    auto number = debug::whole_number(*text);
    if (!number || *number > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::uint32_t>(*number);
}

ViewRenderer::ViewRenderer(const gfx::DevicePtr& device, std::uint32_t lightmap_debug,
                           std::chrono::steady_clock::time_point now)
    : renderer_(render::gpu::Renderer::create(device)), created_at_(now)
{
    renderer_->lightmap_debug = lightmap_debug;
}

std::uintptr_t ViewRenderer::paint(const RenderRequest& request, gui::GuiRenderer& gui,
                                   std::chrono::steady_clock::time_point now)
{
    const float time = std::chrono::duration<float>(now - created_at_).count();
    render::gpu::OutputTarget output =
        renderer_->render_frame(request.camera, request.width, request.height, request.samples, request.switches, time);
    if (!image_) {
        image_ = gui.register_texture(output.view);
        registered_generation_ = output.generation;
        ++registrations_;
    } else if (output.generation != registered_generation_) {
        gui.update_texture(*image_, output.view);
        registered_generation_ = output.generation;
        ++registrations_;
    }
    return *image_;
}

} // namespace editor::app
