/*
 * Draws the toolkit's finished frame into a texture, through one pipeline for text, shapes and
 * images alike. The constructor needs a current ImGui context with its fonts added, as it uploads
 * the atlas and marks the context as having this renderer. render() then works in a fixed order:
 * new font glyphs go up, keep_layers readies the buffers of the frame's kept layers, the other
 * vertices and indices are written end to end into two shared buffers, and the commands are drawn
 * in order. The toolkit knows a texture by a number from register_texture, which the draw looks up
 * in images_.
 */
#include "tolvo-editor/gui/gui_renderer.h"

#include "tolvo-editor/gui/far_glyphs.h"
#include "tolvo-editor/gui/kept_layer.h"

#include "cs2-render/gfx/encoder.h"
#include "cs2-render/gfx/spirv.h"
#include "base/embedded_file.h"

#include <imgui.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <optional>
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

// Copied to the GPU byte for byte, so the order and size of the fields have to match what the
// vertex shader reads at binding 0.
struct FrameUniform {
    float scale[2];
    float offset[2];
};

// Index buffers hold whole 4-byte words.
std::uint64_t index_buffer_bytes(std::uint64_t indices) { return (indices * sizeof(ImDrawIdx) + 3) / 4 * 4; }

struct Scissor {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A clip rectangle of the GUI's as the target's pixels, or none where it covers none of them.
std::optional<Scissor> scissor_of(const ImVec4& clip, const ImDrawData& data, const gfx::Extent3d& size)
{
    const ImVec2 scale = data.FramebufferScale;
    // Clamped while still a float: a clip may reach past the target, and a negative value must not
    // be cast to unsigned.
    const float x0 = std::clamp((clip.x - data.DisplayPos.x) * scale.x, 0.0f, float(size.width));
    const float y0 = std::clamp((clip.y - data.DisplayPos.y) * scale.y, 0.0f, float(size.height));
    const float x1 = std::clamp((clip.z - data.DisplayPos.x) * scale.x, 0.0f, float(size.width));
    const float y1 = std::clamp((clip.w - data.DisplayPos.y) * scale.y, 0.0f, float(size.height));
    // Has to come before the subtractions below: a clip from 50 to 40 would wrap round to a width
    // of over four billion.
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    // Rounded outwards, so a pixel the clip covers in part is drawn: 20.5 to 40.5 gives left 20
    // and width 41 - 20 = 21.
    const auto left = static_cast<std::uint32_t>(x0);
    const auto top = static_cast<std::uint32_t>(y0);
    return Scissor{left, top, static_cast<std::uint32_t>(std::ceil(x1)) - left,
                   static_cast<std::uint32_t>(std::ceil(y1)) - top};
}

} // namespace

// Leaves `buffer` with room for `bytes`. A replaced buffer does not take over the old contents, so
// the caller has to write whatever it draws from afterwards. Zero bytes still give a buffer of the
// least size, so there is one to bind.
void GuiRenderer::fit_buffer(gfx::BufferPtr& buffer, const char* label, std::uint32_t usage, std::uint64_t bytes)
{
    // Grown to the next power of two (a few sizes over a session, not one per frame), and made smaller again once a
    // frame needs under a quarter of it, so a big arena closed does not keep its frames' buffer.
    const std::uint64_t fitted = std::max<std::uint64_t>(std::bit_ceil(bytes), least_buffer_bytes);
    // For 100000 bytes `fitted` is 131072: a buffer of 262144 stays, as a quarter of it is 65536,
    // while one of 524288 is replaced, its quarter being no less than `fitted`.
    if (buffer && buffer->size() >= bytes && buffer->size() / 4 < fitted)
        return;
    buffer = device_->create_buffer({label, fitted, usage | gfx::buffer_usage::copy_dst});
}

GuiRenderer::GuiRenderer(gfx::DevicePtr device) : device_(std::move(device))
{
    auto module = device_->create_shader_module(
        "gui", {{"vs", shader("imgui.vert.spv")}, {"fs", shader("imgui.frag.spv")}});
    // Bindings are split by how often they change: the uniform and the sampler are bound once a
    // frame, the image anew for a draw.
    frame_layout_ = device_->create_bind_group_layout(
        "gui frame", {gfx::BindGroupLayoutEntry::uniform(0, gfx::shader_stage::vertex),
                      gfx::BindGroupLayoutEntry::sampler(1, gfx::shader_stage::fragment)});
    image_layout_ =
        device_->create_bind_group_layout("gui image", {gfx::BindGroupLayoutEntry::texture(0, gfx::shader_stage::fragment)});
    // The order here gives the group numbers that render() binds by: 0 for the frame, 1 for the
    // image.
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
    // Alpha adds up as coverage instead of being multiplied by itself: half over half gives 0.5 +
    // 0.5 * 0.5 = 0.75, where SrcAlpha would give 0.5.
    blend.alpha = {gfx::BlendFactor::One, gfx::BlendFactor::OneMinusSrcAlpha, gfx::BlendOperation::Add};
    // The texture passed to render() has to be of this format, since a pipeline draws only into
    // the formats it was made for.
    desc.targets = {{gfx::TextureFormat::Rgba8Unorm, blend}};
    // Nothing here relies on which way a triangle winds, and the flip of y in render() turns it
    // round anyway.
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
    // Builds the atlas if that has not been done, so the places for far glyphs must be reserved
    // before a GuiRenderer is made.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // The size is fixed here, while upload_fonts writes the atlas at the size it has then: the
    // atlas must not change its size during the renderer's life.
    font_texture_ = device_->create_texture({"gui fonts",
                                             {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1},
                                             1, 1, gfx::TextureDimension::D2, gfx::TextureFormat::Rgba8Unorm,
                                             gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
    upload_fonts();
    const std::uintptr_t font_id = register_texture(font_texture_->create_view());
    // The toolkit's texture handle carries our number, not a pointer; it comes back in the draw
    // commands.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(font_id));
    // The context's lists may now hand kept layers over as themselves.
    io.BackendRendererUserData = this;
}

GuiRenderer::~GuiRenderer()
{
    // The context may be gone already, or marked by another renderer by now. Where the mark is
    // still ours it must go, or lists would hand layers to a renderer that no longer exists.
    if (ImGui::GetCurrentContext() && ImGui::GetIO().BackendRendererUserData == this)
        ImGui::GetIO().BackendRendererUserData = nullptr;
}

// Leaves kept_ with buffers for exactly the layers this frame draws. A drawing already held costs
// no upload, one made from a held drawing gets only its changed stretches, and another is uploaded
// whole.
void GuiRenderer::keep_layers(const ImDrawData& data)
{
    // Listed once per drawing, so commands that show the same drawing share one pair of buffers.
    std::vector<const KeptLayer*> layers;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer)
            if (const KeptLayer* layer = kept_layer_of(cmd))
                if (std::none_of(layers.begin(), layers.end(),
                                 [&](const KeptLayer* seen) { return seen->drawing == layer->drawing; }))
                    layers.push_back(layer);
    std::vector<KeptBuffers> kept;
    std::vector<const KeptLayer*> missing;
    for (const KeptLayer* layer : layers) {
        const auto held = std::find_if(kept_.begin(), kept_.end(),
                                       [&](const KeptBuffers& buffers) { return buffers.drawing == layer->drawing; });
        if (held == kept_.end()) {
            // Put off until the held drawings are claimed: served at once, it could take buffers
            // that a later layer of this frame still needs.
            missing.push_back(layer);
            continue;
        }
        kept.push_back(std::move(*held));
        kept_.erase(held);
    }
    // What is left was drawn by the last frame only: its buffers take the new drawings (an edit draws its layer
    // anew at about the size it had), and the rest go.
    for (const KeptLayer* layer : missing) {
        KeptBuffers buffers;
        // Patching reuses the places of the earlier upload, hence the test for the same number of
        // pieces; the pieces must also have kept their sizes. A patched_from of 0 means no earlier
        // drawing. If those buffers are gone, the layer is uploaded whole below.
        const auto patched = std::find_if(kept_.begin(), kept_.end(), [&](const KeptBuffers& held) {
            return layer->patched_from != 0 && held.drawing == layer->patched_from &&
                   held.pieces.size() == layer->pieces.size();
        });
        if (patched != kept_.end()) {
            buffers = std::move(*patched);
            kept_.erase(patched);
            patch(buffers, *layer);
            kept.push_back(std::move(buffers));
            continue;
        }
        if (!kept_.empty()) {
            // Whichever pair is left will do: upload() writes its contents anew, and fit_buffer
            // replaces a buffer of the wrong size.
            buffers = std::move(kept_.back());
            kept_.pop_back();
        }
        upload(buffers, *layer);
        kept.push_back(std::move(buffers));
    }
    // Buffers nobody claimed are dropped with the old list.
    kept_ = std::move(kept);
}

void GuiRenderer::upload(KeptBuffers& into, const KeptLayer& layer)
{
    // Summed first because the pieces share one pair of buffers, which has to be sized before the
    // first write.
    std::uint64_t vertices = 0;
    std::uint64_t indices = 0;
    for (const KeptLayer::Piece& piece : layer.pieces) {
        vertices += piece.vertices.size();
        indices += piece.indices.size();
    }
    fit_buffer(into.vertices, "gui kept vertices", gfx::buffer_usage::vertex, vertices * sizeof(ImDrawVert));
    fit_buffer(into.indices, "gui kept indices", gfx::buffer_usage::index, index_buffer_bytes(indices));
    into.pieces.clear();
    std::uint64_t vertex_at = 0;
    std::uint64_t index_at = 0;
    for (const KeptLayer::Piece& piece : layer.pieces) {
        // First index, then first vertex, counted in elements. After a piece of 4 vertices and 6
        // indices the next is placed at {6, 4}; its indices still count from its own first vertex,
        // which the draw adds.
        into.pieces.push_back({static_cast<std::uint32_t>(index_at), static_cast<std::int32_t>(vertex_at)});
        write(into.vertices, vertex_at * sizeof(ImDrawVert), std::as_bytes(piece.vertices));
        write(into.indices, index_at * sizeof(ImDrawIdx), std::as_bytes(piece.indices));
        vertex_at += piece.vertices.size();
        index_at += piece.indices.size();
    }
    // The name by which the next frame finds these buffers, set once they hold this drawing.
    into.drawing = layer.drawing;
}

void GuiRenderer::patch(KeptBuffers& into, const KeptLayer& layer)
{
    for (const KeptLayer::Patch& stretch : layer.patches) {
        const KeptLayer::Piece& piece = layer.pieces[stretch.piece];
        const KeptBuffers::Placed& placed = into.pieces[stretch.piece];
        // A stretch counts from its piece's start, so the piece's place is added: with the piece
        // at vertex 4, a stretch from vertex 2 is written at vertex 6. The sum is made in 64 bits,
        // before it is turned into bytes.
        write(into.vertices, (std::uint64_t(placed.first_vertex) + stretch.first_vertex) * sizeof(ImDrawVert),
              std::as_bytes(piece.vertices.subspan(stretch.first_vertex, stretch.vertices)));
        write(into.indices, (std::uint64_t(placed.first_index) + stretch.first_index) * sizeof(ImDrawIdx),
              std::as_bytes(piece.indices.subspan(stretch.first_index, stretch.indices)));
    }
    // From here on the buffers answer to the new drawing; the earlier one can't be found any more.
    into.drawing = layer.drawing;
}

// Buffer contents go through here so that uploaded_bytes_ counts them; the font texture is written
// directly and is not counted.
void GuiRenderer::write(const gfx::BufferPtr& buffer, std::uint64_t offset, std::span<const std::byte> bytes)
{
    device_->write_buffer(buffer, offset, bytes);
    uploaded_bytes_ += bytes.size();
}

gfx::BindGroupPtr GuiRenderer::group_for(const gfx::TextureViewPtr& view)
{
    // The view alone: the sampler sits in the frame's group, so images are filtered alike.
    return device_->create_bind_group("gui image", image_layout_, {{0, view}});
}

std::uintptr_t GuiRenderer::register_texture(const gfx::TextureViewPtr& view)
{
    const std::uintptr_t id = next_id_++;
    images_[id] = group_for(view);
    return id;
}

// The number stays the same, so commands that carry it show the new view from the next draw on. A
// number not in images_ yet is added.
void GuiRenderer::update_texture(std::uintptr_t id, const gfx::TextureViewPtr& view) { images_[id] = group_for(view); }

// Sends the whole atlas, not just the glyphs that are new. font_texture_ must exist already, and
// the atlas is the current context's.
void GuiRenderer::upload_fonts()
{
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    device_->write_texture(font_texture_, 0, {0, 0, 0},
                           std::as_bytes(std::span(pixels, static_cast<std::size_t>(width) * height * 4)),
                           static_cast<std::uint32_t>(width) * 4, static_cast<std::uint32_t>(height),
                           {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1});
    // The count these pixels include; render() uploads again once the atlas reports another.
    fonts_uploaded_ = far_glyphs_drawn(*io.Fonts);
}

std::uint64_t GuiRenderer::render(const ImDrawData& data, const gfx::TexturePtr& target, std::array<float, 4> clear)
{
    // The glyphs of far letters met since the last frame are in the atlas's pixels, not yet in its texture.
    if (far_glyphs_drawn(*ImGui::GetIO().Fonts) != fonts_uploaded_)
        upload_fonts();
    const gfx::Extent3d size = target->size();
    auto encoder = device_->create_command_encoder("gui");
    gfx::RenderPassDesc pass_desc;
    pass_desc.label = "gui";
    // The clear belongs to the pass, so a frame without a size still leaves the target filled with
    // `clear`.
    pass_desc.colors = {{target->create_view(), nullptr, gfx::LoadOp::Clear, clear, gfx::StoreOp::Store}};
    auto pass = encoder.begin_render_pass(pass_desc);

    // A frame may be nothing but kept layers, whose vertices the frame's count leaves out.
    if (data.DisplaySize.x > 0 && data.DisplaySize.y > 0) {
        // Must run before the commands are walked, which expect to find buffers for the layers
        // they meet.
        keep_layers(data);
        // One buffer of every list's vertices and one of their indices, kept from frame to frame: a frame's upload is
        // a queue write, not a new buffer (which the driver gives fresh pages each time, megabytes of them with
        // thousands of bots drawn). Each list is written where it goes, with no copy of the whole frame between.
        const std::uint64_t vertex_bytes = std::uint64_t(data.TotalVtxCount) * sizeof(ImDrawVert);
        const std::uint64_t index_bytes = index_buffer_bytes(std::uint64_t(data.TotalIdxCount));
        fit_buffer(vertex_buffer_, "gui vertices", gfx::buffer_usage::vertex, vertex_bytes);
        fit_buffer(index_buffer_, "gui indices", gfx::buffer_usage::index, index_bytes);
        // These two count bytes, unlike their namesakes in upload(), which count elements.
        std::uint64_t vertex_at = 0;
        std::uint64_t index_at = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList* list = data.CmdLists[n];
            const auto vertices = std::as_bytes(std::span(list->VtxBuffer.Data, list->VtxBuffer.Size));
            const auto indices = std::as_bytes(std::span(list->IdxBuffer.Data, list->IdxBuffer.Size));
            write(vertex_buffer_, vertex_at, vertices);
            write(index_buffer_, index_at, indices);
            vertex_at += vertices.size();
            index_at += indices.size();
        }
        // Clip space points y up (the GPU layer's passes); the GUI's y grows downwards.
        FrameUniform uniform{{2.0f / data.DisplaySize.x, -2.0f / data.DisplaySize.y},
                             {-1.0f - data.DisplayPos.x * 2.0f / data.DisplaySize.x,
                              1.0f + data.DisplayPos.y * 2.0f / data.DisplaySize.y}};
        // Made at the first frame that has a size. The group names the buffer, so both are made
        // together, and later frames only write new contents.
        if (!uniform_buffer_) {
            uniform_buffer_ = device_->create_buffer(
                {"gui frame", sizeof(FrameUniform), gfx::buffer_usage::uniform | gfx::buffer_usage::copy_dst});
            frame_group_ = device_->create_bind_group("gui frame", frame_layout_,
                                                      {{0, gfx::BufferBinding{uniform_buffer_}}, {1, sampler_}});
        }
        // For a display of 800 by 600 at 0,0 the scale is 0.0025 and -0.0033 and the offset -1 and
        // 1: the point 400,300 lands in the middle at 0,0 and the corner 800,600 at 1,-1.
        write(uniform_buffer_, 0, std::as_bytes(std::span(&uniform, 1)));
        pass.set_pipeline(pipeline_);
        pass.set_bind_group(0, frame_group_);
        // ImGui can be built with 16-bit or 32-bit indices, so the format follows the type.
        constexpr gfx::IndexFormat index_format = sizeof(ImDrawIdx) == 2 ? gfx::IndexFormat::Uint16 : gfx::IndexFormat::Uint32;
        const auto use_frame_buffers = [&] {
            pass.set_vertex_buffer(0, vertex_buffer_);
            pass.set_index_buffer(index_buffer_, index_format);
        };
        use_frame_buffers();

        // Draws `count` indices from `first_index` on `first_vertex` under `clip` with `texture`, unless there are
        // none (a kept layer's piece may be empty), the texture is unknown or the clip covers nothing.
        const auto draw = [&](const ImVec4& clip, ImTextureID texture, std::uint32_t count, std::uint32_t first_index,
                              std::int32_t first_vertex) {
            auto image = images_.find(reinterpret_cast<std::uintptr_t>(texture));
            if (count == 0 || image == images_.end())
                return;
            const std::optional<Scissor> cut = scissor_of(clip, data, size);
            if (!cut)
                return;
            pass.set_scissor_rect(cut->left, cut->top, cut->width, cut->height);
            pass.set_bind_group(1, image->second);
            pass.draw_indexed(count, 1, first_index, first_vertex);
        };
        // Where the current list begins in the shared buffers, in elements. A list's indices count
        // from its own vertices: after a list of 100 vertices and 300 indices, a command with
        // IdxOffset 6 and VtxOffset 0 draws from index 306 on vertex 100.
        std::int32_t vertex_base = 0;
        std::uint32_t index_base = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList* list = data.CmdLists[n];
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (const KeptLayer* layer = kept_layer_of(cmd)) {
                    // Found for certain, as keep_layers went through these same commands at the
                    // start of this frame; hence no test for the end.
                    const auto held = std::find_if(kept_.begin(), kept_.end(),
                                                   [&](const KeptBuffers& buffers) { return buffers.drawing == layer->drawing; });
                    pass.set_vertex_buffer(0, held->vertices);
                    pass.set_index_buffer(held->indices, index_format);
                    for (std::size_t k = 0; k < layer->pieces.size(); ++k) {
                        const KeptLayer::Piece& piece = layer->pieces[k];
                        // The piece's own clip and texture count here; those of the command that
                        // carries the layer are not looked at.
                        draw(piece.clip, piece.texture, static_cast<std::uint32_t>(piece.indices.size()),
                             held->pieces[k].first_index, held->pieces[k].first_vertex);
                    }
                    // The layer's buffers are still bound, and the next plain command's offsets
                    // mean places in the frame's.
                    use_frame_buffers();
                    continue;
                }
                if (cmd.UserCallback)
                    continue; // the editor adds no other callbacks (ImDrawCallback_ResetRenderState included)
                draw(cmd.ClipRect, cmd.GetTexID(), cmd.ElemCount, index_base + cmd.IdxOffset,
                     vertex_base + static_cast<std::int32_t>(cmd.VtxOffset));
            }
            // Moved on by the whole list, whatever was skipped in it, to match how the lists were
            // written above.
            vertex_base += list->VtxBuffer.Size;
            index_base += static_cast<std::uint32_t>(list->IdxBuffer.Size);
        }
    }
    // The pass has to end before its encoder can be finished and submitted.
    pass.end();
    return device_->submit(encoder.finish());
}

} // namespace editor::gui
