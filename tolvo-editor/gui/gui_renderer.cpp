#include "tolvo-editor/gui/gui_renderer.h"

#include "cs2-render/gfx/encoder.h"
#include "cs2-render/gfx/spirv.h"
#include "base/embedded_file.h"

#include <imgui.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <span>
#include <vector>

namespace editor::gui {
std::span<const base::EmbeddedFile> shader_files();
}

namespace editor::gui {

namespace {

std::vector<std::uint32_t> shader(std::string_view name)
{
    auto bytes = base::find_embedded_file(shader_files(), name);
    if (!bytes)
        std::abort(); // the build embeds both; a missing one is broken build data
    return gfx::spirv_words(*bytes);
}

// The smallest of the frame's vertex and index buffers.
constexpr std::uint64_t least_buffer_bytes = 64 * 1024;

struct FrameUniform {
    float scale[2];
    float offset[2];
};

} // namespace

void GuiRenderer::fit_buffer(gfx::BufferPtr& buffer, const char* label, std::uint32_t usage, std::uint64_t bytes)
{
    // Grown to the next power of two (a few sizes over a session, not one per frame), and made smaller again once a
    // frame needs under a quarter of it, so a big arena closed does not keep its frames' buffer.
    const std::uint64_t fitted = std::max<std::uint64_t>(std::bit_ceil(bytes), least_buffer_bytes);
    if (buffer && buffer->size() >= bytes && buffer->size() / 4 < fitted)
        return;
    buffer = device_->create_buffer({label, fitted, usage | gfx::buffer_usage::copy_dst});
}

GuiRenderer::GuiRenderer(gfx::DevicePtr device) : device_(std::move(device))
{
    auto module = device_->create_shader_module(
        "gui", {{"vs", shader("imgui.vert.spv")}, {"fs", shader("imgui.frag.spv")}});
    frame_layout_ = device_->create_bind_group_layout(
        "gui frame", {gfx::BindGroupLayoutEntry::uniform(0, gfx::shader_stage::vertex),
                      gfx::BindGroupLayoutEntry::sampler(1, gfx::shader_stage::fragment)});
    image_layout_ =
        device_->create_bind_group_layout("gui image", {gfx::BindGroupLayoutEntry::texture(0, gfx::shader_stage::fragment)});
    auto layout = device_->create_pipeline_layout("gui", {frame_layout_, image_layout_});

    gfx::RenderPipelineDesc desc;
    desc.label = "gui";
    desc.layout = layout;
    desc.vertex = {module, "vs"};
    desc.fragment = gfx::ProgrammableStage{module, "fs"};
    gfx::VertexBufferLayout vertices;
    vertices.stride = sizeof(ImDrawVert);
    vertices.attributes = {{0, static_cast<std::uint32_t>(offsetof(ImDrawVert, pos)), gfx::VertexFormat::Float32x2},
                           {1, static_cast<std::uint32_t>(offsetof(ImDrawVert, uv)), gfx::VertexFormat::Float32x2},
                           {2, static_cast<std::uint32_t>(offsetof(ImDrawVert, col)), gfx::VertexFormat::Unorm8x4}};
    desc.buffers = {vertices};
    gfx::BlendState blend;
    blend.color = {gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha, gfx::BlendOperation::Add};
    blend.alpha = {gfx::BlendFactor::One, gfx::BlendFactor::OneMinusSrcAlpha, gfx::BlendOperation::Add};
    desc.targets = {{gfx::TextureFormat::Rgba8Unorm, blend}};
    desc.cull = gfx::CullMode::None;
    pipeline_ = device_->create_render_pipeline(desc);

    gfx::SamplerDesc sampler;
    sampler.label = "gui";
    sampler.mag = sampler.min = gfx::FilterMode::Linear;
    sampler_ = device_->create_sampler(sampler);

    // The font atlas, as RGBA so that every image goes through one shader.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    font_texture_ = device_->create_texture({"gui fonts",
                                             {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1},
                                             1, 1, gfx::TextureDimension::D2, gfx::TextureFormat::Rgba8Unorm,
                                             gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
    device_->write_texture(font_texture_, 0, {0, 0, 0},
                           std::as_bytes(std::span(pixels, static_cast<std::size_t>(width) * height * 4)),
                           static_cast<std::uint32_t>(width) * 4, static_cast<std::uint32_t>(height),
                           {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1});
    const std::uintptr_t font_id = register_texture(font_texture_->create_view());
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(font_id));
}

gfx::BindGroupPtr GuiRenderer::group_for(const gfx::TextureViewPtr& view)
{
    return device_->create_bind_group("gui image", image_layout_, {{0, view}});
}

std::uintptr_t GuiRenderer::register_texture(const gfx::TextureViewPtr& view)
{
    const std::uintptr_t id = next_id_++;
    images_[id] = group_for(view);
    return id;
}

void GuiRenderer::update_texture(std::uintptr_t id, const gfx::TextureViewPtr& view) { images_[id] = group_for(view); }

std::uint64_t GuiRenderer::render(const ImDrawData& data, const gfx::TexturePtr& target, std::array<float, 4> clear)
{
    const gfx::Extent3d size = target->size();
    auto encoder = device_->create_command_encoder("gui");
    gfx::RenderPassDesc pass_desc;
    pass_desc.label = "gui";
    pass_desc.colors = {{target->create_view(), nullptr, gfx::LoadOp::Clear, clear, gfx::StoreOp::Store}};
    auto pass = encoder.begin_render_pass(pass_desc);

    if (data.TotalVtxCount > 0 && data.DisplaySize.x > 0 && data.DisplaySize.y > 0) {
        // One buffer of every list's vertices and one of their indices, kept from frame to frame: a frame's upload is
        // a queue write, not a new buffer (which the driver gives fresh pages each time, megabytes of them with
        // thousands of bots drawn). Each list is written where it goes, with no copy of the whole frame between.
        const std::uint64_t vertex_bytes = std::uint64_t(data.TotalVtxCount) * sizeof(ImDrawVert);
        // Index buffers hold whole 4-byte words.
        const std::uint64_t index_bytes = (std::uint64_t(data.TotalIdxCount) * sizeof(ImDrawIdx) + 3) / 4 * 4;
        fit_buffer(vertex_buffer_, "gui vertices", gfx::buffer_usage::vertex, vertex_bytes);
        fit_buffer(index_buffer_, "gui indices", gfx::buffer_usage::index, index_bytes);
        std::uint64_t vertex_at = 0;
        std::uint64_t index_at = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList* list = data.CmdLists[n];
            const auto vertices = std::as_bytes(std::span(list->VtxBuffer.Data, list->VtxBuffer.Size));
            const auto indices = std::as_bytes(std::span(list->IdxBuffer.Data, list->IdxBuffer.Size));
            device_->write_buffer(vertex_buffer_, vertex_at, vertices);
            device_->write_buffer(index_buffer_, index_at, indices);
            vertex_at += vertices.size();
            index_at += indices.size();
        }
        // Clip space points y up (the GPU layer's passes); the GUI's y grows downwards.
        FrameUniform uniform{{2.0f / data.DisplaySize.x, -2.0f / data.DisplaySize.y},
                             {-1.0f - data.DisplayPos.x * 2.0f / data.DisplaySize.x,
                              1.0f + data.DisplayPos.y * 2.0f / data.DisplaySize.y}};
        if (!uniform_buffer_) {
            uniform_buffer_ = device_->create_buffer(
                {"gui frame", sizeof(FrameUniform), gfx::buffer_usage::uniform | gfx::buffer_usage::copy_dst});
            frame_group_ = device_->create_bind_group("gui frame", frame_layout_,
                                                      {{0, gfx::BufferBinding{uniform_buffer_}}, {1, sampler_}});
        }
        device_->write_buffer(uniform_buffer_, 0, std::as_bytes(std::span(&uniform, 1)));
        pass.set_pipeline(pipeline_);
        pass.set_bind_group(0, frame_group_);
        pass.set_vertex_buffer(0, vertex_buffer_);
        pass.set_index_buffer(index_buffer_, sizeof(ImDrawIdx) == 2 ? gfx::IndexFormat::Uint16 : gfx::IndexFormat::Uint32);

        const ImVec2 scale = data.FramebufferScale;
        std::int32_t vertex_base = 0;
        std::uint32_t index_base = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList* list = data.CmdLists[n];
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback)
                    continue; // the editor adds no callbacks (ImDrawCallback_ResetRenderState included)
                auto image = images_.find(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
                if (image == images_.end())
                    continue;
                const float x0 = std::clamp((cmd.ClipRect.x - data.DisplayPos.x) * scale.x, 0.0f, float(size.width));
                const float y0 = std::clamp((cmd.ClipRect.y - data.DisplayPos.y) * scale.y, 0.0f, float(size.height));
                const float x1 = std::clamp((cmd.ClipRect.z - data.DisplayPos.x) * scale.x, 0.0f, float(size.width));
                const float y1 = std::clamp((cmd.ClipRect.w - data.DisplayPos.y) * scale.y, 0.0f, float(size.height));
                if (x1 <= x0 || y1 <= y0)
                    continue;
                const auto left = static_cast<std::uint32_t>(x0);
                const auto top = static_cast<std::uint32_t>(y0);
                pass.set_scissor_rect(left, top, static_cast<std::uint32_t>(std::ceil(x1)) - left,
                                      static_cast<std::uint32_t>(std::ceil(y1)) - top);
                pass.set_bind_group(1, image->second);
                pass.draw_indexed(cmd.ElemCount, 1, index_base + cmd.IdxOffset,
                                  vertex_base + static_cast<std::int32_t>(cmd.VtxOffset));
            }
            vertex_base += list->VtxBuffer.Size;
            index_base += static_cast<std::uint32_t>(list->IdxBuffer.Size);
        }
    }
    pass.end();
    return device_->submit(encoder.finish());
}

} // namespace editor::gui
