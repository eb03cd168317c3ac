#pragma once
// Draws the GUI's draw lists (Dear ImGui's triangles, clip rectangles and textures) into a texture on the GPU layer.
// Images the GUI shows (the font atlas, the 3D view) are registered here and named by the id the draw lists carry.
#include "cs2-render/gfx/device.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace editor::gui {

struct KeptLayer;

class GuiRenderer {
public:
    // Builds the pipeline and uploads the font atlas of the current ImGui context (which must have fonts added);
    // the atlas's texture id is set to the registered font texture.
    explicit GuiRenderer(gfx::DevicePtr device);
    // Tells the ImGui context it no longer has a renderer of kept layers (see gui::kept_layers_drawn).
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    // Registers an image the GUI can draw (ImGui::Image); its id stays valid as long as the renderer.
    std::uintptr_t register_texture(const gfx::TextureViewPtr& view);
    // Points an id at another image, as when the 3D view's texture is made anew at another size.
    void update_texture(std::uintptr_t id, const gfx::TextureViewPtr& view);

    // Draws `data` into `target` (an RGBA8 texture made for rendering), cleared first to `clear` (RGBA, 0 to 1).
    // Returns the submission, which the caller may wait for. Draw commands naming an unknown texture are skipped.
    std::uint64_t render(const ImDrawData& data, const gfx::TexturePtr& target, std::array<float, 4> clear);

    const gfx::DevicePtr& device() const { return device_; }

    // A registered image was drawn anew (the 3D view's picture): the next frame shows it although the GUI's own
    // triangles may be those of the last.
    void image_changed() { ++image_changes_; }
    std::uint64_t image_changes() const { return image_changes_; }

    // The bytes render has written to the GPU's buffers so far: a frame's own triangles, and a kept layer
    // (gui::add_kept_layer) once for each drawing of it that the frame before did not show (of a layer patched from
    // the drawing the frame before showed, the stretches patched).
    std::uint64_t uploaded_bytes() const { return uploaded_bytes_; }

private:
    // A kept layer's triangles on the GPU, in buffers of their own, as one drawing of it.
    struct KeptBuffers {
        std::uint64_t drawing = 0;
        gfx::BufferPtr vertices;
        gfx::BufferPtr indices;
        // Where each piece's indices begin in `indices` and its vertices in `vertices`, in the layer's order.
        struct Placed {
            std::uint32_t first_index = 0;
            std::int32_t first_vertex = 0;
        };
        std::vector<Placed> pieces;
    };

    gfx::BindGroupPtr group_for(const gfx::TextureViewPtr& view);
    // `buffer` made anew when it cannot hold `bytes` or is far bigger than they need.
    void fit_buffer(gfx::BufferPtr& buffer, const char* label, std::uint32_t usage, std::uint64_t bytes);
    // Makes `kept_` hold the kept layers `data` draws: those the last frame drew as they are, the others uploaded.
    void keep_layers(const ImDrawData& data);
    void upload(KeptBuffers& into, const KeptLayer& layer);
    // Writes the stretches `layer` patched over `into`, which holds the drawing it was patched from.
    void patch(KeptBuffers& into, const KeptLayer& layer);
    void write(const gfx::BufferPtr& buffer, std::uint64_t offset, std::span<const std::byte> bytes);
    // The atlas's pixels into its texture, with the far glyphs drawn into it so far.
    void upload_fonts();

    gfx::DevicePtr device_;
    gfx::RenderPipelinePtr pipeline_;
    gfx::BindGroupLayoutPtr frame_layout_;
    gfx::BindGroupLayoutPtr image_layout_;
    gfx::SamplerPtr sampler_;
    gfx::TexturePtr font_texture_;
    std::uint64_t fonts_uploaded_ = 0;
    std::map<std::uintptr_t, gfx::BindGroupPtr> images_;
    std::uintptr_t next_id_ = 1;
    std::uint64_t image_changes_ = 0;
    // The frame's triangles, every draw list's one after the other.
    gfx::BufferPtr vertex_buffer_;
    gfx::BufferPtr index_buffer_;
    gfx::BufferPtr uniform_buffer_;
    gfx::BindGroupPtr frame_group_;
    // The kept layers of the last frame drawn.
    std::vector<KeptBuffers> kept_;
    std::uint64_t uploaded_bytes_ = 0;
};

} // namespace editor::gui
