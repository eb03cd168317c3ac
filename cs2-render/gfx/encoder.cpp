/*
 * Records GPU work into a one-time Vulkan command buffer and hands the result over as a movable
 * CommandBuffer. A CommandEncoder allocates and begins the buffer, its pass, copy and timestamp
 * methods append commands, and finish() ends it and gives the handle away. A RenderPass records
 * through a pointer to its encoder, so the encoder must stay in place until the pass has ended.
 * Objects the commands use go into a keep list that travels with the handle. Images rest in the
 * general layout between operations; texture copies leave it for a transfer layout and then
 * restore it.
 */
#include "cs2-render/gfx/encoder.h"

#include "cs2-render/gfx/core.h"

#include <algorithm>

namespace gfx {

CommandBuffer::CommandBuffer(CommandBuffer&& other) noexcept
    : core_(std::move(other.core_)), commands_(other.commands_), keep_(std::move(other.keep_))
{
    // A null handle here leaves a single owner, so the destructor of the moved-from object does
    // not free the same buffer again.
    other.commands_ = VK_NULL_HANDLE;
}

// Swaps rather than frees: the buffer held here before passes to other and is freed when other is
// destroyed. Self-assignment changes nothing.
CommandBuffer& CommandBuffer::operator=(CommandBuffer&& other) noexcept
{
    std::swap(core_, other.core_);
    std::swap(commands_, other.commands_);
    std::swap(keep_, other.keep_);
    return *this;
}

CommandBuffer::~CommandBuffer()
{
    // A default-constructed or moved-from object has no handle and may have no core, so this test
    // also guards the core_ dereference. Vulkan forbids freeing a buffer that is still pending, so
    // the GPU must be done with it. The kept objects are released after this body, when the
    // members are destroyed.
    if (commands_)
        vkFreeCommandBuffers(core_->device, core_->pool, 1, &commands_);
}

CommandEncoder::CommandEncoder(std::shared_ptr<Core> core, const std::string& label) : core_(std::move(core))
{
    VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    info.commandPool = core_->pool;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    check(vkAllocateCommandBuffers(core_->device, &info, &commands_), "vkAllocateCommandBuffers");
    core_->name(VK_OBJECT_TYPE_COMMAND_BUFFER, reinterpret_cast<std::uint64_t>(commands_), label);
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    // One-time use means the recording is good for one submission; work that repeats each frame
    // needs a new encoder each time.
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    check(vkBeginCommandBuffer(commands_, &begin), "vkBeginCommandBuffer");
    // The label function can be null, so it is tested first. labelled_ remembers that a label was
    // opened, so that finish() closes it only in that case.
    if (core_->begin_label && !label.empty()) {
        VkDebugUtilsLabelEXT l{VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT};
        l.pLabelName = label.c_str();
        core_->begin_label(commands_, &l);
        labelled_ = true;
    }
}

CommandEncoder::CommandEncoder(CommandEncoder&& other) noexcept
    : core_(std::move(other.core_)), commands_(other.commands_), keep_(std::move(other.keep_)),
      reset_(std::move(other.reset_)), labelled_(other.labelled_)
{
    other.commands_ = VK_NULL_HANDLE;
}

CommandEncoder::~CommandEncoder()
{
    // The handle is still set only when finish() has not taken it, so this frees a recording that
    // was abandoned.
    if (commands_)
        vkFreeCommandBuffers(core_->device, core_->pool, 1, &commands_);
}

RenderPass CommandEncoder::begin_render_pass(const RenderPassDesc& desc)
{
    // The barrier goes before vkCmdBeginRendering because Vulkan restricts barriers inside dynamic
    // rendering. The draws of a pass therefore get none between them.
    full_barrier(commands_);
    if (core_->begin_label && !desc.label.empty()) {
        VkDebugUtilsLabelEXT l{VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT};
        l.pLabelName = desc.label.c_str();
        core_->begin_label(commands_, &l);
    }
    std::vector<VkRenderingAttachmentInfo> colors;
    // Ends up as the size of the last color attachment, or of the depth attachment when there are
    // no colors; 1x1 stays only if there is neither. The attachments are expected to share one
    // size, since render area, viewport and scissor all come from it.
    Extent3d size{1, 1, 1};
    for (const auto& c : desc.colors) {
        VkRenderingAttachmentInfo a{VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO};
        a.imageView = c.view->handle();
        a.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
        if (c.resolve_target) {
            a.resolveMode = VK_RESOLVE_MODE_AVERAGE_BIT;
            a.resolveImageView = c.resolve_target->handle();
            a.resolveImageLayout = VK_IMAGE_LAYOUT_GENERAL;
            keep(c.resolve_target);
        }
        a.loadOp = c.load == LoadOp::Clear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
        a.storeOp = c.store == StoreOp::Store ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
        a.clearValue.color = {{c.clear[0], c.clear[1], c.clear[2], c.clear[3]}};
        colors.push_back(a);
        size = c.view->texture()->size();
        keep(c.view);
    }
    VkRenderingAttachmentInfo depth{VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO};
    if (desc.depth) {
        depth.imageView = desc.depth->view->handle();
        depth.imageLayout = VK_IMAGE_LAYOUT_GENERAL;
        if (desc.depth->read_only) {
            // Read-only depth must load what is there, and the NONE store op tells Vulkan that the
            // pass does not write it. The requested load and store are ignored on this path.
            depth.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
            depth.storeOp = VK_ATTACHMENT_STORE_OP_NONE;
        } else {
            depth.loadOp = desc.depth->load == LoadOp::Clear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
            depth.storeOp =
                desc.depth->store == StoreOp::Store ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
        }
        depth.clearValue.depthStencil = {desc.depth->clear, 0};
        if (desc.colors.empty())
            size = desc.depth->view->texture()->size();
        keep(desc.depth->view);
    }
    VkRenderingInfo info{VK_STRUCTURE_TYPE_RENDERING_INFO};
    info.renderArea = {{0, 0}, {size.width, size.height}};
    info.layerCount = 1;
    info.colorAttachmentCount = static_cast<std::uint32_t>(colors.size());
    // Taken after the loop, when no later push_back can move the array. Both colors and depth must
    // stay alive until vkCmdBeginRendering has read them.
    info.pColorAttachments = colors.data();
    info.pDepthAttachment = desc.depth ? &depth : nullptr;
    vkCmdBeginRendering(commands_, &info);
    // Negative height: clip-space y points up, row 0 of the target is its top.
    VkViewport viewport{0, static_cast<float>(size.height), static_cast<float>(size.width),
                        -static_cast<float>(size.height), 0, 1};
    // For a height of 720 the viewport starts at y = 720 and extends by -720, so clip y = 1 lands
    // on row 0 and y = -1 on row 720. Pipelines leave viewport and scissor dynamic, so both must
    // be set before the first draw.
    vkCmdSetViewport(commands_, 0, 1, &viewport);
    VkRect2D scissor{{0, 0}, {size.width, size.height}};
    vkCmdSetScissor(commands_, 0, 1, &scissor);
    return RenderPass(*this);
}

// Call this before set_bind_group, which reads the layout from the pipeline remembered here.
void RenderPass::set_pipeline(const RenderPipelinePtr& pipeline)
{
    vkCmdBindPipeline(encoder_->commands_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->handle());
    pipeline_ = pipeline;
    encoder_->keep(pipeline);
}

// Dereferences pipeline_, so a pipeline must have been set in this pass. The index is the position
// of the group's layout in that pipeline's layout.
void RenderPass::set_bind_group(std::uint32_t index, const BindGroupPtr& group)
{
    VkDescriptorSet set = group->handle();
    vkCmdBindDescriptorSets(encoder_->commands_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_->layout()->handle(), index,
                            1, &set, 0, nullptr);
    encoder_->keep(group);
}

void RenderPass::set_vertex_buffer(std::uint32_t slot, const BufferPtr& buffer, std::uint64_t offset)
{
    VkBuffer handle = buffer->handle();
    VkDeviceSize at = offset;
    vkCmdBindVertexBuffers(encoder_->commands_, slot, 1, &handle, &at);
    encoder_->keep(buffer);
}

void RenderPass::set_index_buffer(const BufferPtr& buffer, IndexFormat format, std::uint64_t offset)
{
    // The offset is in bytes, not indices. A format other than Uint16 is bound as 32-bit.
    vkCmdBindIndexBuffer(encoder_->commands_, buffer->handle(), offset,
                         format == IndexFormat::Uint16 ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
    encoder_->keep(buffer);
}

void RenderPass::set_scissor_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    VkRect2D scissor{{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, {width, height}};
    vkCmdSetScissor(encoder_->commands_, 0, 1, &scissor);
}

void RenderPass::draw(std::uint32_t vertices, std::uint32_t instances, std::uint32_t first_vertex,
                      std::uint32_t first_instance)
{
    vkCmdDraw(encoder_->commands_, vertices, instances, first_vertex, first_instance);
}

void RenderPass::draw_indexed(std::uint32_t indices, std::uint32_t instances, std::uint32_t first_index,
                              std::int32_t base_vertex, std::uint32_t first_instance)
{
    vkCmdDrawIndexed(encoder_->commands_, indices, instances, first_index, base_vertex, first_instance);
}

void RenderPass::end()
{
    // Makes a second call do nothing, since a begun pass may be ended only once. No destructor
    // does this, so the caller must call end() before recording copies or timestamps, which Vulkan
    // does not allow inside a pass.
    if (ended_)
        return;
    ended_ = true;
    vkCmdEndRendering(encoder_->commands_);
    if (encoder_->core_->end_label)
        encoder_->core_->end_label(encoder_->commands_);
}

// Source and destination must be different images: both transitions start from the general layout,
// which a shared image would already have left after the first one.
void CommandEncoder::copy_texture_to_texture(const TexturePtr& source, const TexturePtr& destination, Extent3d extent)
{
    full_barrier(commands_);
    VkImageCopy region{};
    // The layer count comes from the source for both sides, so the destination needs at least as
    // many layers. The depth_or_layers of extent is not used.
    region.srcSubresource = {source->aspect(), 0, 0, source->desc().size.depth_or_layers};
    region.dstSubresource = {destination->aspect(), 0, 0, source->desc().size.depth_or_layers};
    region.extent = {extent.width, extent.height, 1};
    transition(commands_, source->handle(), source->aspect(), VK_IMAGE_LAYOUT_GENERAL,
               VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    transition(commands_, destination->handle(), destination->aspect(), VK_IMAGE_LAYOUT_GENERAL,
               VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    vkCmdCopyImage(commands_, source->handle(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, destination->handle(),
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    transition(commands_, source->handle(), source->aspect(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
               VK_IMAGE_LAYOUT_GENERAL);
    transition(commands_, destination->handle(), destination->aspect(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
               VK_IMAGE_LAYOUT_GENERAL);
    keep(source);
    keep(destination);
}

void CommandEncoder::copy_texture_to_buffer(const TexturePtr& source, std::uint32_t mip, const BufferPtr& destination,
                                            std::uint64_t offset, std::uint32_t bytes_per_row,
                                            std::uint32_t rows_per_image, Extent3d extent)
{
    full_barrier(commands_);
    const std::uint32_t unit = texel_bytes(source->format());
    VkBufferImageCopy region{};
    region.bufferOffset = offset;
    // Vulkan wants the row length in texels: 1024 bytes per row of a 4-byte format gives 256.
    // Block formats have a unit of 0, and a row length of 0 means tightly packed, so bytes_per_row
    // has no effect for them.
    region.bufferRowLength = unit ? bytes_per_row / unit : 0;
    region.bufferImageHeight = rows_per_image;
    // Copies layer 0 of the chosen mip only; extent must fit that level, not level 0.
    region.imageSubresource = {source->aspect(), mip, 0, 1};
    region.imageExtent = {extent.width, extent.height, 1};
    transition(commands_, source->handle(), source->aspect(), VK_IMAGE_LAYOUT_GENERAL,
               VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    vkCmdCopyImageToBuffer(commands_, source->handle(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, destination->handle(), 1,
                           &region);
    transition(commands_, source->handle(), source->aspect(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
               VK_IMAGE_LAYOUT_GENERAL);
    keep(source);
    keep(destination);
}

void CommandEncoder::copy_buffer_to_buffer(const BufferPtr& source, std::uint64_t source_offset,
                                           const BufferPtr& destination, std::uint64_t destination_offset,
                                           std::uint64_t size)
{
    full_barrier(commands_);
    // Offsets and size are in bytes. Vulkan requires a size above zero, and the two ranges must
    // not overlap if both are in one buffer.
    VkBufferCopy region{source_offset, destination_offset, size};
    vkCmdCopyBuffer(commands_, source->handle(), destination->handle(), 1, &region);
    keep(source);
    keep(destination);
}

void CommandEncoder::write_timestamp(const QuerySetPtr& queries, std::uint32_t index)
{
    // A query must be reset before it is written, and a reset clears the whole set, so it happens
    // once per set and encoder; repeating it would wipe timestamps already recorded here. Each
    // index can thus be written once per encoder. The raw pointers stay valid because keep() holds
    // the set.
    if (std::find(reset_.begin(), reset_.end(), queries.get()) == reset_.end()) {
        vkCmdResetQueryPool(commands_, queries->handle(), 0, queries->count());
        reset_.push_back(queries.get());
    }
    full_barrier(commands_);
    vkCmdWriteTimestamp2(commands_, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, queries->handle(), index);
    keep(queries);
}

CommandBuffer CommandEncoder::finish()
{
    // Placed after the last command, so that its writes are ordered before work submitted later.
    full_barrier(commands_);
    if (labelled_ && core_->end_label)
        core_->end_label(commands_);
    check(vkEndCommandBuffer(commands_), "vkEndCommandBuffer");
    CommandBuffer out;
    out.core_ = core_;
    // The handle moves only after vkEndCommandBuffer was checked. Until commands_ is nulled below,
    // the encoder still owns it; afterwards the encoder must not record anything more.
    out.commands_ = commands_;
    out.keep_ = std::move(keep_);
    commands_ = VK_NULL_HANDLE;
    return out;
}

} // namespace gfx
