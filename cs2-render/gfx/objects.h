#pragma once
// The GPU objects the device makes. Each keeps the device alive and is shared: a recorded command buffer holds the
// objects it refers to until the GPU is done with them, so replacing an object while a frame is in flight is safe.
#include "cs2-render/gfx/types.h"

#include <vulkan/vulkan.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gfx {

struct Core;

class Buffer {
public:
    Buffer(std::shared_ptr<Core> core, const BufferDesc& desc);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::uint64_t size() const { return size_; }
    std::uint32_t usage() const { return usage_; }
    const std::string& label() const { return label_; }
    // The contents of a map-read buffer as the GPU left them; valid once the device has waited for the work that
    // wrote it. Empty for other buffers.
    std::span<const std::byte> mapped() const;

    VkBuffer handle() const { return buffer_; }

private:
    std::shared_ptr<Core> core_;
    std::string label_;
    std::uint64_t size_;
    std::uint32_t usage_;
    VkBuffer buffer_ = VK_NULL_HANDLE;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
    void* mapped_ = nullptr;
};

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(std::shared_ptr<Core> core, const TextureDesc& desc);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const TextureDesc& desc() const { return desc_; }
    Extent3d size() const { return desc_.size; }
    TextureFormat format() const { return desc_.format; }
    std::uint32_t mip_levels() const { return desc_.mip_levels; }
    std::uint32_t samples() const { return desc_.samples; }

    TextureViewPtr create_view(const TextureViewDesc& desc = {});

    VkImage handle() const { return image_; }
    VkImageAspectFlags aspect() const;
    const std::shared_ptr<Core>& core() const { return core_; }

private:
    std::shared_ptr<Core> core_;
    TextureDesc desc_;
    VkImage image_ = VK_NULL_HANDLE;
    VkDeviceMemory memory_ = VK_NULL_HANDLE;
};

class TextureView {
public:
    TextureView(TexturePtr texture, const TextureViewDesc& desc);
    ~TextureView();
    TextureView(const TextureView&) = delete;
    TextureView& operator=(const TextureView&) = delete;

    const TexturePtr& texture() const { return texture_; }
    ViewDimension dimension() const { return dimension_; }
    VkImageView handle() const { return view_; }

private:
    TexturePtr texture_;
    ViewDimension dimension_;
    VkImageView view_ = VK_NULL_HANDLE;
};

class Sampler {
public:
    Sampler(std::shared_ptr<Core> core, const SamplerDesc& desc);
    ~Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;
    VkSampler handle() const { return sampler_; }

private:
    std::shared_ptr<Core> core_;
    VkSampler sampler_ = VK_NULL_HANDLE;
};

// A set of named entry points; a pipeline names the module and the entry.
class ShaderModule {
public:
    ShaderModule(std::shared_ptr<Core> core, const std::string& label, const std::vector<ShaderEntry>& entries);
    ~ShaderModule();
    ShaderModule(const ShaderModule&) = delete;
    ShaderModule& operator=(const ShaderModule&) = delete;

    const std::string& label() const { return label_; }
    // The entry's Vulkan module, or null when the module has no such entry.
    VkShaderModule entry(std::string_view name) const;

private:
    std::shared_ptr<Core> core_;
    std::string label_;
    std::vector<std::pair<std::string, VkShaderModule>> entries_;
};

class BindGroupLayout {
public:
    BindGroupLayout(std::shared_ptr<Core> core, const std::string& label, std::vector<BindGroupLayoutEntry> entries);
    ~BindGroupLayout();
    BindGroupLayout(const BindGroupLayout&) = delete;
    BindGroupLayout& operator=(const BindGroupLayout&) = delete;

    const std::vector<BindGroupLayoutEntry>& entries() const { return entries_; }
    VkDescriptorSetLayout handle() const { return layout_; }

private:
    std::shared_ptr<Core> core_;
    std::vector<BindGroupLayoutEntry> entries_;
    VkDescriptorSetLayout layout_ = VK_NULL_HANDLE;
};

class BindGroup {
public:
    BindGroup(std::shared_ptr<Core> core, const std::string& label, BindGroupLayoutPtr layout,
              std::vector<BindGroupEntry> entries);
    ~BindGroup();
    BindGroup(const BindGroup&) = delete;
    BindGroup& operator=(const BindGroup&) = delete;

    VkDescriptorSet handle() const { return set_; }

private:
    std::shared_ptr<Core> core_;
    BindGroupLayoutPtr layout_;
    std::vector<BindGroupEntry> entries_; // keeps the bound resources alive
    VkDescriptorPool pool_ = VK_NULL_HANDLE;
    VkDescriptorSet set_ = VK_NULL_HANDLE;
};

class PipelineLayout {
public:
    PipelineLayout(std::shared_ptr<Core> core, const std::string& label, std::vector<BindGroupLayoutPtr> groups);
    ~PipelineLayout();
    PipelineLayout(const PipelineLayout&) = delete;
    PipelineLayout& operator=(const PipelineLayout&) = delete;
    VkPipelineLayout handle() const { return layout_; }

private:
    std::shared_ptr<Core> core_;
    std::vector<BindGroupLayoutPtr> groups_;
    VkPipelineLayout layout_ = VK_NULL_HANDLE;
};

class RenderPipeline {
public:
    RenderPipeline(std::shared_ptr<Core> core, const RenderPipelineDesc& desc);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    const PipelineLayoutPtr& layout() const { return layout_; }
    VkPipeline handle() const { return pipeline_; }

private:
    std::shared_ptr<Core> core_;
    PipelineLayoutPtr layout_;
    VkPipeline pipeline_ = VK_NULL_HANDLE;
};

// Timestamps written between passes; read once the device has waited for the commands that wrote them.
class QuerySet {
public:
    QuerySet(std::shared_ptr<Core> core, std::uint32_t count);
    ~QuerySet();
    QuerySet(const QuerySet&) = delete;
    QuerySet& operator=(const QuerySet&) = delete;

    std::uint32_t count() const { return count_; }
    // Nanoseconds since an arbitrary origin, one per query; a query never written reads as 0.
    std::vector<double> read_nanoseconds() const;
    VkQueryPool handle() const { return pool_; }

private:
    std::shared_ptr<Core> core_;
    std::uint32_t count_;
    VkQueryPool pool_ = VK_NULL_HANDLE;
};

} // namespace gfx
