#pragma once
// Recording GPU work: render passes (dynamic rendering), copies and timestamps into one command buffer, which the
// device then submits. The encoder keeps every object it refers to until the submission is done.
#include "cs2-render/gfx/objects.h"
#include "cs2-render/gfx/types.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

struct Core;
class CommandEncoder;

class CommandBuffer {
public:
    CommandBuffer() = default;
    CommandBuffer(CommandBuffer&&) noexcept;
    CommandBuffer& operator=(CommandBuffer&&) noexcept;
    CommandBuffer(const CommandBuffer&) = delete;
    ~CommandBuffer();

private:
    friend class CommandEncoder;
    friend class Device;
    std::shared_ptr<Core> core_;
    VkCommandBuffer commands_ = VK_NULL_HANDLE;
    std::vector<std::shared_ptr<void>> keep_;
};

class RenderPass {
public:
    void set_pipeline(const RenderPipelinePtr& pipeline);
    void set_bind_group(std::uint32_t index, const BindGroupPtr& group);
    void set_vertex_buffer(std::uint32_t slot, const BufferPtr& buffer, std::uint64_t offset = 0);
    void set_index_buffer(const BufferPtr& buffer, IndexFormat format, std::uint64_t offset = 0);
    // Limits the following draws to a rectangle of the target, in texels from its top-left corner; the pass starts
    // with the whole target. The caller keeps the rectangle inside the target.
    void set_scissor_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    void draw(std::uint32_t vertices, std::uint32_t instances = 1, std::uint32_t first_vertex = 0,
              std::uint32_t first_instance = 0);
    void draw_indexed(std::uint32_t indices, std::uint32_t instances = 1, std::uint32_t first_index = 0,
                      std::int32_t base_vertex = 0, std::uint32_t first_instance = 0);
    void end();

private:
    friend class CommandEncoder;
    explicit RenderPass(CommandEncoder& encoder) : encoder_(&encoder) {}
    CommandEncoder* encoder_;
    RenderPipelinePtr pipeline_;
    bool ended_ = false;
};

class CommandEncoder {
public:
    CommandEncoder(std::shared_ptr<Core> core, const std::string& label);
    CommandEncoder(CommandEncoder&&) noexcept;
    CommandEncoder(const CommandEncoder&) = delete;
    ~CommandEncoder();

    // The pass records into this encoder until its end(); one pass at a time.
    RenderPass begin_render_pass(const RenderPassDesc& desc);
    // Whole mip level 0 of `source` (all layers) into mip level 0 of `destination`, `extent` texels from the origin.
    void copy_texture_to_texture(const TexturePtr& source, const TexturePtr& destination, Extent3d extent);
    void copy_texture_to_buffer(const TexturePtr& source, std::uint32_t mip, const BufferPtr& destination,
                                std::uint64_t offset, std::uint32_t bytes_per_row, std::uint32_t rows_per_image,
                                Extent3d extent);
    void copy_buffer_to_buffer(const BufferPtr& source, std::uint64_t source_offset, const BufferPtr& destination,
                               std::uint64_t destination_offset, std::uint64_t size);
    // Writes the GPU's clock into query `index` once all earlier commands are done.
    void write_timestamp(const QuerySetPtr& queries, std::uint32_t index);
    CommandBuffer finish();

private:
    friend class RenderPass;
    void keep(std::shared_ptr<void> object) { keep_.push_back(std::move(object)); }

    std::shared_ptr<Core> core_;
    VkCommandBuffer commands_ = VK_NULL_HANDLE;
    std::vector<std::shared_ptr<void>> keep_;
    std::vector<QuerySet*> reset_;
    bool labelled_ = false;
};

} // namespace gfx
