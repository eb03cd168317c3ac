/*
 * Creates and destroys the Vulkan objects behind buffers, textures, views, samplers, shader
 * modules, bind groups, pipelines and timestamp queries. Constructors translate plain descriptions
 * into Vulkan structures, with the vk_ helpers mapping enums, and pass creation results to
 * check(). Objects hold on to the core, a view through its texture, because their destructors need
 * the device. Those destructors destroy at once, so the GPU must be finished with an object before
 * its last reference goes. A texture also records commands while it is constructed, to reach the
 * general layout and zeroed contents that views, bind groups and the command encoder count on.
 */
#include "cs2-render/gfx/objects.h"

#include "cs2-render/gfx/core.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace gfx {

namespace {

// Anything but 2, 4 or 8 becomes a single sample, which covers 1. Textures and pipelines both go
// through here, so equal counts in their descriptions give matching Vulkan counts.
VkSampleCountFlagBits vk_samples(std::uint32_t samples)
{
    switch (samples) {
    case 2: return VK_SAMPLE_COUNT_2_BIT;
    case 4: return VK_SAMPLE_COUNT_4_BIT;
    case 8: return VK_SAMPLE_COUNT_8_BIT;
    default: return VK_SAMPLE_COUNT_1_BIT;
    }
}

VkCompareOp vk_compare(CompareFunction f)
{
    switch (f) {
    case CompareFunction::Never: return VK_COMPARE_OP_NEVER;
    case CompareFunction::Less: return VK_COMPARE_OP_LESS;
    case CompareFunction::Equal: return VK_COMPARE_OP_EQUAL;
    case CompareFunction::LessEqual: return VK_COMPARE_OP_LESS_OR_EQUAL;
    case CompareFunction::Greater: return VK_COMPARE_OP_GREATER;
    case CompareFunction::NotEqual: return VK_COMPARE_OP_NOT_EQUAL;
    case CompareFunction::GreaterEqual: return VK_COMPARE_OP_GREATER_OR_EQUAL;
    case CompareFunction::Always: return VK_COMPARE_OP_ALWAYS;
    }
    // Reached only for a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when an enumerator is added but not mapped.
    return VK_COMPARE_OP_ALWAYS;
}

VkSamplerAddressMode vk_address(AddressMode m)
{
    switch (m) {
    case AddressMode::ClampToEdge: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    case AddressMode::Repeat: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    case AddressMode::MirrorRepeat: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
    }
    return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
}

VkFilter vk_filter(FilterMode m) { return m == FilterMode::Linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST; }

// Decides what the shader receives: Unorm and Snorm formats arrive as floats, so a Unorm8x4 byte
// of 255 reads as 1.0, while Uint16x4 arrives as integers and needs an integer shader input.
VkFormat vk_vertex_format(VertexFormat f)
{
    switch (f) {
    case VertexFormat::Float32x2: return VK_FORMAT_R32G32_SFLOAT;
    case VertexFormat::Float32x3: return VK_FORMAT_R32G32B32_SFLOAT;
    case VertexFormat::Float32x4: return VK_FORMAT_R32G32B32A32_SFLOAT;
    case VertexFormat::Unorm8x4: return VK_FORMAT_R8G8B8A8_UNORM;
    case VertexFormat::Snorm8x4: return VK_FORMAT_R8G8B8A8_SNORM;
    case VertexFormat::Unorm16x2: return VK_FORMAT_R16G16_UNORM;
    case VertexFormat::Uint16x4: return VK_FORMAT_R16G16B16A16_UINT;
    }
    return VK_FORMAT_UNDEFINED;
}

VkBlendFactor vk_blend(BlendFactor f)
{
    switch (f) {
    case BlendFactor::Zero: return VK_BLEND_FACTOR_ZERO;
    case BlendFactor::One: return VK_BLEND_FACTOR_ONE;
    case BlendFactor::SrcAlpha: return VK_BLEND_FACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    // In the alpha equation Vulkan takes the destination alpha for this factor, so the one mapping
    // serves both color and alpha.
    case BlendFactor::Dst: return VK_BLEND_FACTOR_DST_COLOR;
    }
    return VK_BLEND_FACTOR_ONE;
}

// Visibility is a bit mask, so a binding can be seen by both stages; bits other than these two are
// dropped.
VkShaderStageFlags vk_stages(std::uint32_t visibility)
{
    VkShaderStageFlags out = 0;
    if (visibility & shader_stage::vertex)
        out |= VK_SHADER_STAGE_VERTEX_BIT;
    if (visibility & shader_stage::fragment)
        out |= VK_SHADER_STAGE_FRAGMENT_BIT;
    return out;
}

// Textures and samplers are separate descriptors, not combined ones, so a shader needs a binding
// for each.
VkDescriptorType vk_descriptor(BindingKind kind)
{
    switch (kind) {
    case BindingKind::UniformBuffer: return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    case BindingKind::ReadOnlyStorageBuffer: return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    case BindingKind::Texture: return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
    case BindingKind::Sampler: return VK_DESCRIPTOR_TYPE_SAMPLER;
    }
    return VK_DESCRIPTOR_TYPE_SAMPLER;
}

} // namespace

// With the Srgb variants the GPU converts to linear values when sampling; the plain Unorm variants
// of the same data are read unchanged.
VkFormat vk_format(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Rgba8Unorm: return VK_FORMAT_R8G8B8A8_UNORM;
    case TextureFormat::Rgba8UnormSrgb: return VK_FORMAT_R8G8B8A8_SRGB;
    case TextureFormat::Rgba16Float: return VK_FORMAT_R16G16B16A16_SFLOAT;
    case TextureFormat::Rgba32Float: return VK_FORMAT_R32G32B32A32_SFLOAT;
    case TextureFormat::R32Float: return VK_FORMAT_R32_SFLOAT;
    case TextureFormat::Depth32Float: return VK_FORMAT_D32_SFLOAT;
    case TextureFormat::Bc1RgbaUnorm: return VK_FORMAT_BC1_RGBA_UNORM_BLOCK;
    case TextureFormat::Bc1RgbaUnormSrgb: return VK_FORMAT_BC1_RGBA_SRGB_BLOCK;
    case TextureFormat::Bc3RgbaUnorm: return VK_FORMAT_BC3_UNORM_BLOCK;
    case TextureFormat::Bc3RgbaUnormSrgb: return VK_FORMAT_BC3_SRGB_BLOCK;
    case TextureFormat::Bc4RUnorm: return VK_FORMAT_BC4_UNORM_BLOCK;
    case TextureFormat::Bc5RgUnorm: return VK_FORMAT_BC5_UNORM_BLOCK;
    case TextureFormat::Bc6hRgbUfloat: return VK_FORMAT_BC6H_UFLOAT_BLOCK;
    case TextureFormat::Bc7RgbaUnorm: return VK_FORMAT_BC7_UNORM_BLOCK;
    case TextureFormat::Bc7RgbaUnormSrgb: return VK_FORMAT_BC7_SRGB_BLOCK;
    }
    return VK_FORMAT_UNDEFINED;
}

// Bytes per 4x4 block. Zero means the format is not block-compressed, and the Texture constructor
// relies on that to choose between clearing the image and copying zero blocks.
std::uint32_t block_bytes(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Bc1RgbaUnorm:
    case TextureFormat::Bc1RgbaUnormSrgb:
    case TextureFormat::Bc4RUnorm: return 8;
    case TextureFormat::Bc3RgbaUnorm:
    case TextureFormat::Bc3RgbaUnormSrgb:
    case TextureFormat::Bc5RgUnorm:
    case TextureFormat::Bc6hRgbUfloat:
    case TextureFormat::Bc7RgbaUnorm:
    case TextureFormat::Bc7RgbaUnormSrgb: return 16;
    default: return 0;
    }
}

// Bytes per single texel, or 0 for block formats, where a texel has no size of its own. Callers
// that divide by the result must test for 0, as copy_texture_to_buffer does.
std::uint32_t texel_bytes(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Rgba8Unorm:
    case TextureFormat::Rgba8UnormSrgb:
    case TextureFormat::R32Float:
    case TextureFormat::Depth32Float: return 4;
    case TextureFormat::Rgba16Float: return 8;
    case TextureFormat::Rgba32Float: return 16;
    default: return 0;
    }
}

bool is_depth(TextureFormat format) { return format == TextureFormat::Depth32Float; }

// The other factories start from this one for binding and visibility and then replace the kind, so
// a field common to all kinds belongs here.
BindGroupLayoutEntry BindGroupLayoutEntry::uniform(std::uint32_t binding, std::uint32_t visibility)
{
    BindGroupLayoutEntry e;
    e.binding = binding;
    e.visibility = visibility;
    e.kind = BindingKind::UniformBuffer;
    return e;
}

BindGroupLayoutEntry BindGroupLayoutEntry::storage(std::uint32_t binding, std::uint32_t visibility)
{
    BindGroupLayoutEntry e = uniform(binding, visibility);
    e.kind = BindingKind::ReadOnlyStorageBuffer;
    return e;
}

BindGroupLayoutEntry BindGroupLayoutEntry::texture(std::uint32_t binding, std::uint32_t visibility,
                                                   TextureSampleType type, ViewDimension dimension, bool multisampled)
{
    BindGroupLayoutEntry e = uniform(binding, visibility);
    e.kind = BindingKind::Texture;
    // A Vulkan set layout has no place for these three, and BindGroupLayout does not pass them on;
    // they stay in the entry as a description.
    e.sample_type = type;
    e.view_dimension = dimension;
    e.multisampled = multisampled;
    return e;
}

BindGroupLayoutEntry BindGroupLayoutEntry::sampler(std::uint32_t binding, std::uint32_t visibility,
                                                   SamplerBindingType type)
{
    BindGroupLayoutEntry e = uniform(binding, visibility);
    e.kind = BindingKind::Sampler;
    e.sampler_type = type;
    return e;
}

// Buffers

Buffer::Buffer(std::shared_ptr<Core> core, const BufferDesc& desc)
    : core_(std::move(core)), label_(desc.label), size_(desc.size), usage_(desc.usage)
{
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    // Vulkan refuses empty buffers; a zero-size buffer still gets a few bytes behind it.
    info.size = std::max<std::uint64_t>(size_, 4);
    // Both transfer directions are added whatever usage was asked for, so any buffer can be the
    // source or destination of a copy.
    info.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
    if (usage_ & buffer_usage::index)
        info.usage |= VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
    if (usage_ & buffer_usage::vertex)
        info.usage |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    if (usage_ & buffer_usage::uniform)
        info.usage |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
    if (usage_ & buffer_usage::storage)
        info.usage |= VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
    check(vkCreateBuffer(core_->device, &info, nullptr, &buffer_), "vkCreateBuffer");
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(core_->device, buffer_, &needs);
    // Buffers to be read by the CPU ask for cached host memory, as uncached reads are slow, with
    // plain host memory as the second choice. Coherent memory is in both sets, so no invalidate
    // call is needed before reading. Other buffers ask for device-local memory.
    if (usage_ & buffer_usage::map_read) {
        const VkMemoryPropertyFlags host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
        memory_ = core_->allocate(needs, host | VK_MEMORY_PROPERTY_HOST_CACHED_BIT, host);
    } else {
        memory_ = core_->allocate(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0);
    }
    check(vkBindBufferMemory(core_->device, buffer_, memory_, 0), "vkBindBufferMemory");
    // Mapped once here and left mapped until the destructor, so mapped() only hands out a pointer.
    // Mapping comes after the memory exists and needs host-visible memory, hence the same
    // condition as above.
    if (usage_ & buffer_usage::map_read)
        check(vkMapMemory(core_->device, memory_, 0, VK_WHOLE_SIZE, 0, &mapped_), "vkMapMemory");
    core_->name(VK_OBJECT_TYPE_BUFFER, reinterpret_cast<std::uint64_t>(buffer_), label_);
}

Buffer::~Buffer()
{
    if (mapped_)
        vkUnmapMemory(core_->device, memory_);
    // The buffer goes before the memory it is bound to.
    vkDestroyBuffer(core_->device, buffer_, nullptr);
    vkFreeMemory(core_->device, memory_, nullptr);
}

// Gives an empty span unless the buffer was created with map_read. The span has the requested
// size, so a zero-size buffer yields no bytes even though memory stands behind it. It is valid
// only while the buffer lives, and the bytes are meaningful only after the GPU has finished
// writing them.
std::span<const std::byte> Buffer::mapped() const
{
    if (!mapped_)
        return {};
    return {static_cast<const std::byte*>(mapped_), static_cast<std::size_t>(size_)};
}

// Textures

Texture::Texture(std::shared_ptr<Core> core, const TextureDesc& desc) : core_(std::move(core)), desc_(desc)
{
    // depth_or_layers has two meanings: depth for a 3D texture, array layers otherwise. With a
    // value of 6, a 3D texture gets extent depth 6 and one layer, and a 2D texture gets depth 1
    // and six layers.
    const bool is_3d = desc_.dimension == TextureDimension::D3;
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = is_3d ? VK_IMAGE_TYPE_3D : VK_IMAGE_TYPE_2D;
    info.format = vk_format(desc_.format);
    info.extent = {desc_.size.width, desc_.size.height, is_3d ? desc_.size.depth_or_layers : 1};
    info.mipLevels = desc_.mip_levels;
    info.arrayLayers = is_3d ? 1 : desc_.size.depth_or_layers;
    info.samples = vk_samples(desc_.samples);
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // Six square layers may be viewed as a cube.
    if (!is_3d && info.arrayLayers % 6 == 0 && desc_.size.width == desc_.size.height && desc_.samples == 1)
        info.flags |= VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
    // TRANSFER_DST is needed by this constructor itself, which fills the image with zeros below;
    // both bits let the encoder copy in either direction without the caller asking for it.
    info.usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    if (desc_.usage & texture_usage::texture_binding)
        info.usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
    // Depth and color attachments have different usage bits, and Vulkan rejects the wrong one for
    // a format, so the format decides.
    if (desc_.usage & texture_usage::render_attachment)
        info.usage |= is_depth(desc_.format) ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT
                                             : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    check(vkCreateImage(core_->device, &info, nullptr, &image_), "vkCreateImage");
    VkMemoryRequirements needs;
    vkGetImageMemoryRequirements(core_->device, image_, &needs);
    memory_ = core_->allocate(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0);
    // Memory must be bound before the image is used in a barrier or clear, so this stays ahead of
    // the recording below.
    check(vkBindImageMemory(core_->device, image_, memory_, 0), "vkBindImageMemory");
    core_->name(VK_OBJECT_TYPE_IMAGE, reinterpret_cast<std::uint64_t>(image_), desc_.label);

    // Every image lives in the general layout from here on, and starts as zeros.
    VkCommandBuffer commands = core_->pending_commands();
    // The old layout UNDEFINED discards the contents, which is fine for a new image, and there is
    // no earlier use to wait for, hence the empty source stage. The destination side covers all
    // stages and accesses because the first use is not known here.
    VkImageMemoryBarrier2 barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2};
    barrier.srcStageMask = VK_PIPELINE_STAGE_2_NONE;
    barrier.dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
    barrier.dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT;
    barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    barrier.newLayout = VK_IMAGE_LAYOUT_GENERAL;
    barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image_;
    // Covers all mips and layers, because later transitions and bindings take the general layout
    // for granted. The clears below reuse this range.
    barrier.subresourceRange = {aspect(), 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
    VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
    dependency.imageMemoryBarrierCount = 1;
    dependency.pImageMemoryBarriers = &barrier;
    vkCmdPipelineBarrier2(commands, &dependency);
    const VkImageSubresourceRange all = barrier.subresourceRange;
    if (is_depth(desc_.format)) {
        // Depth starts at 0, the near end of the viewport's 0 to 1 range, so with a Less test
        // nothing passes until a pass clears it to a larger value.
        VkClearDepthStencilValue zero{0, 0};
        full_barrier(commands);
        vkCmdClearDepthStencilImage(commands, image_, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &all);
    } else if (block_bytes(desc_.format) == 0) {
        VkClearColorValue zero{};
        full_barrier(commands);
        vkCmdClearColorImage(commands, image_, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &all);
    } else {
        // Block formats cannot be cleared: copy zero blocks into every level.
        const std::uint32_t block = block_bytes(desc_.format);
        std::vector<VkBufferImageCopy> regions;
        std::uint64_t offset = 0;
        // Builds one region per mip level, each covering all layers, while offset adds up the
        // bytes needed. Sizes halve per level but stop at 1: a 16x4 texture goes 16x4, 8x2, 4x1,
        // 2x1, 1x1. Without the clamp a side would reach 0, which Vulkan rejects as a copy extent.
        for (std::uint32_t mip = 0; mip < desc_.mip_levels; ++mip) {
            const std::uint32_t w = std::max(desc_.size.width >> mip, 1u);
            const std::uint32_t h = std::max(desc_.size.height >> mip, 1u);
            VkBufferImageCopy region{};
            region.bufferOffset = offset;
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, mip, 0, info.arrayLayers};
            // The extent is in texels and is not rounded up to whole blocks; Vulkan accepts a
            // partial block where the region reaches the edge of the level.
            region.imageExtent = {w, h, 1};
            regions.push_back(region);
            // Sizes are rounded up to whole blocks, so even a 1x1 level takes one. A one-layer
            // 16x16 texture with 8-byte blocks and five levels uses 128, 32, 8, 8 and 8 bytes,
            // giving offsets 0, 128, 160, 168 and 176 and a total of 184. The 64-bit first factor
            // keeps the product from overflowing 32 bits.
            offset += std::uint64_t{(w + 3) / 4} * ((h + 3) / 4) * block * info.arrayLayers;
        }
        // By now offset is the total size of all levels, so one slice serves the whole image. The
        // block size goes along because Vulkan requires buffer offsets of such copies to be
        // multiples of it.
        const Core::StagingSlice zeros = core_->staging(nullptr, offset, block);
        // The offsets counted from 0 so far; the slice starts somewhere inside a staging buffer,
        // so each region is shifted by its start.
        for (VkBufferImageCopy& region : regions)
            region.bufferOffset += zeros.offset;
        transition(commands, image_, aspect(), VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
        vkCmdCopyBufferToImage(commands, zeros.buffer, image_, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                               static_cast<std::uint32_t>(regions.size()), regions.data());
        // Back to the general layout, which is what every later user of the image names as the
        // current one.
        transition(commands, image_, aspect(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_GENERAL);
    }
}

// A view holds a reference to its texture, so this runs only after the last view is gone, as
// Vulkan requires. The image goes before its memory.
Texture::~Texture()
{
    vkDestroyImage(core_->device, image_, nullptr);
    vkFreeMemory(core_->device, memory_, nullptr);
}

// There is no stencil format here, so one aspect is enough. Barriers, clears, copies and views all
// use this value and so agree on it.
VkImageAspectFlags Texture::aspect() const
{
    return is_depth(desc_.format) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// Uses shared_from_this(), so the texture must already be owned by a shared_ptr; it cannot be
// called on a stack object or within the constructor. The view then keeps the texture alive.
TextureViewPtr Texture::create_view(const TextureViewDesc& desc)
{
    return std::make_shared<TextureView>(shared_from_this(), desc);
}

TextureView::TextureView(TexturePtr texture, const TextureViewDesc& desc) : texture_(std::move(texture))
{
    const TextureDesc& t = texture_->desc();
    // With no dimension given, a 3D texture gets a 3D view and everything else a plain 2D one,
    // even if it has several layers. An array or cube view has to be asked for.
    dimension_ = desc.dimension.value_or(t.dimension == TextureDimension::D3 ? ViewDimension::D3 : ViewDimension::D2);
    VkImageViewCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    info.image = texture_->handle();
    info.format = vk_format(t.format);
    // A 2D view shows layer 0 only, and a 3D image has just one array layer, so 1 is right for
    // both; the array and cube cases raise it.
    std::uint32_t layers = 1;
    switch (dimension_) {
    case ViewDimension::D2: info.viewType = VK_IMAGE_VIEW_TYPE_2D; break;
    case ViewDimension::D2Array:
        info.viewType = VK_IMAGE_VIEW_TYPE_2D_ARRAY;
        layers = t.size.depth_or_layers;
        break;
    case ViewDimension::Cube:
        info.viewType = VK_IMAGE_VIEW_TYPE_CUBE;
        // A cube view takes the first six layers. The texture must have been square,
        // single-sampled and with a layer count divisible by six, or its image lacks the
        // cube-compatible flag.
        layers = 6;
        break;
    case ViewDimension::D3: info.viewType = VK_IMAGE_VIEW_TYPE_3D; break;
    }
    // Starts at mip 0 and layer 0 and spans all mips, which is why a pass can take its size from
    // the texture's full size.
    info.subresourceRange = {texture_->aspect(), 0, t.mip_levels, 0, layers};
    check(vkCreateImageView(texture_->core()->device, &info, nullptr, &view_), "vkCreateImageView");
}

// The body runs before texture_ is released, so the core reached through it is still there and the
// view goes before its image.
TextureView::~TextureView() { vkDestroyImageView(texture_->core()->device, view_, nullptr); }

// Samplers

Sampler::Sampler(std::shared_ptr<Core> core, const SamplerDesc& desc) : core_(std::move(core))
{
    VkSamplerCreateInfo info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    info.magFilter = vk_filter(desc.mag);
    info.minFilter = vk_filter(desc.min);
    info.mipmapMode = desc.mipmap == FilterMode::Linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    info.addressModeU = vk_address(desc.address[0]);
    info.addressModeV = vk_address(desc.address[1]);
    info.addressModeW = vk_address(desc.address[2]);
    info.minLod = desc.lod_min;
    info.maxLod = desc.lod_max;
    // Stays off for a value of 1 or when the device feature is missing, since enabling it without
    // the feature is invalid. Otherwise the request is capped: 16 on a device with a limit of 8
    // gives 8.
    if (desc.anisotropy > 1 && core_->anisotropy) {
        info.anisotropyEnable = VK_TRUE;
        info.maxAnisotropy = std::min<float>(desc.anisotropy, core_->properties.limits.maxSamplerAnisotropy);
    }
    // With a compare function the sampler returns comparison results instead of texel values, as
    // for shadow maps, and the shader must sample it that way.
    if (desc.compare) {
        info.compareEnable = VK_TRUE;
        info.compareOp = vk_compare(*desc.compare);
    }
    check(vkCreateSampler(core_->device, &info, nullptr, &sampler_), "vkCreateSampler");
    core_->name(VK_OBJECT_TYPE_SAMPLER, reinterpret_cast<std::uint64_t>(sampler_), desc.label);
}

Sampler::~Sampler() { vkDestroySampler(core_->device, sampler_, nullptr); }

// Shader modules

ShaderModule::ShaderModule(std::shared_ptr<Core> core, const std::string& label, const std::vector<ShaderEntry>& entries)
    : core_(std::move(core)), label_(label)
{
    // Each entry point has its own SPIR-V and becomes its own Vulkan module. The entry's name is
    // used only for lookup and debug labels; within the SPIR-V the function must be called main,
    // as RenderPipeline asks for that name.
    for (const ShaderEntry& entry : entries) {
        VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
        // Vulkan counts bytes, while the vector holds 32-bit words: 300 words give 1200.
        info.codeSize = entry.spirv.size() * 4;
        info.pCode = entry.spirv.data();
        VkShaderModule module = VK_NULL_HANDLE;
        check(vkCreateShaderModule(core_->device, &info, nullptr, &module), "vkCreateShaderModule");
        core_->name(VK_OBJECT_TYPE_SHADER_MODULE, reinterpret_cast<std::uint64_t>(module), label + ":" + entry.name);
        entries_.emplace_back(entry.name, module);
    }
}

ShaderModule::~ShaderModule()
{
    for (auto& [name, module] : entries_)
        vkDestroyShaderModule(core_->device, module, nullptr);
}

// Linear search; with duplicate names the first entry wins. An unknown name gives a null handle,
// which RenderPipeline reports as an error. The module stays owned by this object.
VkShaderModule ShaderModule::entry(std::string_view name) const
{
    for (const auto& [entry_name, module] : entries_)
        if (entry_name == name)
            return module;
    return VK_NULL_HANDLE;
}

// Bind groups

BindGroupLayout::BindGroupLayout(std::shared_ptr<Core> core, const std::string& label,
                                 std::vector<BindGroupLayoutEntry> entries)
    : core_(std::move(core)), entries_(std::move(entries))
{
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    // Each entry is a single descriptor, not an array. The entries are also kept in the object,
    // because BindGroup later needs their kinds to size its pool and to write its descriptors.
    for (const auto& e : entries_) {
        VkDescriptorSetLayoutBinding b{};
        b.binding = e.binding;
        b.descriptorType = vk_descriptor(e.kind);
        b.descriptorCount = 1;
        b.stageFlags = vk_stages(e.visibility);
        bindings.push_back(b);
    }
    VkDescriptorSetLayoutCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
    info.bindingCount = static_cast<std::uint32_t>(bindings.size());
    info.pBindings = bindings.data();
    check(vkCreateDescriptorSetLayout(core_->device, &info, nullptr, &layout_), "vkCreateDescriptorSetLayout");
    core_->name(VK_OBJECT_TYPE_DESCRIPTOR_SET_LAYOUT, reinterpret_cast<std::uint64_t>(layout_), label);
}

BindGroupLayout::~BindGroupLayout() { vkDestroyDescriptorSetLayout(core_->device, layout_, nullptr); }

BindGroup::BindGroup(std::shared_ptr<Core> core, const std::string& label, BindGroupLayoutPtr layout,
                     std::vector<BindGroupEntry> entries)
    : core_(std::move(core)), layout_(std::move(layout)), entries_(std::move(entries))
{
    // Counts descriptors per type so that the pool holds exactly one set of this layout. One
    // uniform buffer, two textures and a sampler give three pool sizes with counts 1, 2 and 1.
    std::map<VkDescriptorType, std::uint32_t> counts;
    for (const auto& e : layout_->entries())
        ++counts[vk_descriptor(e.kind)];
    std::vector<VkDescriptorPoolSize> sizes;
    for (auto [type, n] : counts)
        sizes.push_back({type, n});
    VkDescriptorPoolCreateInfo pool{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
    // Each group has a pool of its own, so the set needs no separate free: destroying the pool
    // releases it.
    pool.maxSets = 1;
    pool.poolSizeCount = static_cast<std::uint32_t>(sizes.size());
    pool.pPoolSizes = sizes.data();
    check(vkCreateDescriptorPool(core_->device, &pool, nullptr, &pool_), "vkCreateDescriptorPool");
    VkDescriptorSetLayout set_layout = layout_->handle();
    VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
    allocate.descriptorPool = pool_;
    allocate.descriptorSetCount = 1;
    allocate.pSetLayouts = &set_layout;
    check(vkAllocateDescriptorSets(core_->device, &allocate, &set_), "vkAllocateDescriptorSets");
    core_->name(VK_OBJECT_TYPE_DESCRIPTOR_SET, reinterpret_cast<std::uint64_t>(set_), label);

    // Sized in full before the loop because the writes store pointers to their elements. Growing
    // these with push_back could move them and leave earlier writes pointing at freed memory. One
    // slot per entry is used in one of the two arrays, by index.
    std::vector<VkDescriptorBufferInfo> buffers(entries_.size());
    std::vector<VkDescriptorImageInfo> images(entries_.size());
    std::vector<VkWriteDescriptorSet> writes;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const BindGroupEntry& entry = entries_[i];
        VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
        write.dstSet = set_;
        write.dstBinding = entry.binding;
        write.descriptorCount = 1;
        BindingKind kind = BindingKind::UniformBuffer;
        // The descriptor type is looked up in the layout by binding number, because the resource
        // alone does not tell: a buffer can be bound as uniform or as storage. Entries may
        // therefore come in a different order than in the layout.
        for (const auto& e : layout_->entries())
            if (e.binding == entry.binding)
                kind = e.kind;
        write.descriptorType = vk_descriptor(kind);
        if (const auto* b = std::get_if<BufferBinding>(&entry.resource)) {
            // A size of 0 means from the offset to the end of the buffer.
            buffers[i] = {b->buffer->handle(), b->offset, b->size ? b->size : VK_WHOLE_SIZE};
            write.pBufferInfo = &buffers[i];
        } else if (const auto* v = std::get_if<TextureViewPtr>(&entry.resource)) {
            // Must name the layout the image is really in when shaders read it; textures rest in
            // the general layout, so no transition is needed before sampling.
            images[i] = {VK_NULL_HANDLE, (*v)->handle(), VK_IMAGE_LAYOUT_GENERAL};
            write.pImageInfo = &images[i];
        } else {
            // The last alternative, so std::get throws if the resource is something else. Vulkan
            // ignores the view and layout for a pure sampler.
            images[i] = {std::get<SamplerPtr>(entry.resource)->handle(), VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED};
            write.pImageInfo = &images[i];
        }
        writes.push_back(write);
    }
    // Written once here and not again, so a group can be bound by several command buffers without
    // its contents changing under them. Other resources need a new group.
    vkUpdateDescriptorSets(core_->device, static_cast<std::uint32_t>(writes.size()), writes.data(), 0, nullptr);
}

// Destroying the pool also frees set_. The layout and entries are released afterwards, as members.
BindGroup::~BindGroup() { vkDestroyDescriptorPool(core_->device, pool_, nullptr); }

// Pipelines

PipelineLayout::PipelineLayout(std::shared_ptr<Core> core, const std::string& label,
                               std::vector<BindGroupLayoutPtr> groups)
    : core_(std::move(core)), groups_(std::move(groups))
{
    // The position in this list is the set number in the shaders and the index that set_bind_group
    // takes, so the order matters.
    std::vector<VkDescriptorSetLayout> layouts;
    for (const auto& g : groups_)
        layouts.push_back(g->handle());
    VkPipelineLayoutCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
    info.setLayoutCount = static_cast<std::uint32_t>(layouts.size());
    info.pSetLayouts = layouts.data();
    check(vkCreatePipelineLayout(core_->device, &info, nullptr, &layout_), "vkCreatePipelineLayout");
    core_->name(VK_OBJECT_TYPE_PIPELINE_LAYOUT, reinterpret_cast<std::uint64_t>(layout_), label);
}

PipelineLayout::~PipelineLayout() { vkDestroyPipelineLayout(core_->device, layout_, nullptr); }

RenderPipeline::RenderPipeline(std::shared_ptr<Core> core, const RenderPipelineDesc& desc)
    : core_(std::move(core)), layout_(desc.layout)
{
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    // Shared by both stages. The stage description points into memory that must last until the
    // pipeline is created, which holds for the literal used as its name.
    auto add_stage = [&](const ProgrammableStage& stage, VkShaderStageFlagBits bit) {
        VkPipelineShaderStageCreateInfo s{VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
        s.stage = bit;
        s.module = stage.module->entry(stage.entry);
        // A null module means the name was not found in the shader module; stopping here names the
        // entry and the module, which a failed pipeline creation would not.
        if (!s.module)
            fail(("no entry point " + stage.entry + " in module " + stage.module->label()).c_str(),
                 VK_ERROR_INITIALIZATION_FAILED);
        s.pName = "main";
        stages.push_back(s);
    };
    add_stage(desc.vertex, VK_SHADER_STAGE_VERTEX_BIT);
    // The fragment stage is optional: without it the pipeline writes depth only, as for a shadow
    // pass.
    if (desc.fragment)
        add_stage(*desc.fragment, VK_SHADER_STAGE_FRAGMENT_BIT);

    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
    // The index in desc.buffers is the slot to pass to set_vertex_buffer. Attributes of all
    // buffers go into one flat list, and each carries its slot to tell which buffer it reads;
    // offsets count from the start of a vertex or instance.
    for (std::uint32_t slot = 0; slot < desc.buffers.size(); ++slot) {
        const auto& layout = desc.buffers[slot];
        bindings.push_back({slot, layout.stride,
                            layout.per_instance ? VK_VERTEX_INPUT_RATE_INSTANCE : VK_VERTEX_INPUT_RATE_VERTEX});
        for (const auto& a : layout.attributes)
            attributes.push_back({a.location, slot, vk_vertex_format(a.format), a.offset});
    }
    VkPipelineVertexInputStateCreateInfo vertex{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    vertex.vertexBindingDescriptionCount = static_cast<std::uint32_t>(bindings.size());
    vertex.pVertexBindingDescriptions = bindings.data();
    vertex.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
    vertex.pVertexAttributeDescriptions = attributes.data();

    VkPipelineInputAssemblyStateCreateInfo assembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
    assembly.topology = desc.topology == PrimitiveTopology::LineList ? VK_PRIMITIVE_TOPOLOGY_LINE_LIST
                                                                     : VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
    // The counts must be given even though the values are dynamic and come from the pass.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    raster.cullMode = desc.cull == CullMode::None ? VK_CULL_MODE_NONE
                      : desc.cull == CullMode::Front ? VK_CULL_MODE_FRONT_BIT
                                                     : VK_CULL_MODE_BACK_BIT;
    // Passes set a viewport of negative height, so clip space points y up as in the WebGPU model and the winding
    // keeps its meaning.
    raster.frontFace = desc.front == FrontFace::Ccw ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
    raster.lineWidth = 1;
    // Bias is enabled only if the constant or the slope is nonzero; a clamp alone has no effect.
    if (desc.depth && (desc.depth->bias_constant != 0 || desc.depth->bias_slope != 0)) {
        raster.depthBiasEnable = VK_TRUE;
        raster.depthBiasConstantFactor = static_cast<float>(desc.depth->bias_constant);
        raster.depthBiasSlopeFactor = desc.depth->bias_slope;
        // Without the feature the bias is unclamped (the clamp only matters on very steep slopes).
        raster.depthBiasClamp = core_->depth_bias_clamp ? desc.depth->bias_clamp : 0.0f;
    }
    VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
    // Must equal the sample count of the attachments in the pass.
    multisample.rasterizationSamples = vk_samples(desc.samples);
    VkPipelineDepthStencilStateCreateInfo depth{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
    if (desc.depth) {
        // With a depth target the test is always enabled, because Vulkan also drops depth writes
        // when the test is off. To draw regardless of depth, use the Always compare function.
        depth.depthTestEnable = VK_TRUE;
        depth.depthWriteEnable = desc.depth->write ? VK_TRUE : VK_FALSE;
        depth.depthCompareOp = vk_compare(desc.depth->compare);
        depth.front.compareOp = depth.back.compareOp = VK_COMPARE_OP_ALWAYS;
    }
    std::vector<VkPipelineColorBlendAttachmentState> blends;
    std::vector<VkFormat> color_formats;
    for (const auto& target : desc.targets) {
        VkPipelineColorBlendAttachmentState b{};
        b.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                           VK_COLOR_COMPONENT_A_BIT;
        // Without blend the output replaces the target. With SrcAlpha and OneMinusSrcAlpha, a
        // source of 0.8 with alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5.
        if (target.blend) {
            b.blendEnable = VK_TRUE;
            b.srcColorBlendFactor = vk_blend(target.blend->color.src);
            b.dstColorBlendFactor = vk_blend(target.blend->color.dst);
            b.colorBlendOp = VK_BLEND_OP_ADD;
            b.srcAlphaBlendFactor = vk_blend(target.blend->alpha.src);
            b.dstAlphaBlendFactor = vk_blend(target.blend->alpha.dst);
            b.alphaBlendOp = VK_BLEND_OP_ADD;
        }
        blends.push_back(b);
        // Formats and blend states are pushed together, one per target, and must match the pass's
        // color attachments in order and format.
        color_formats.push_back(vk_format(target.format));
    }
    VkPipelineColorBlendStateCreateInfo blend{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
    blend.attachmentCount = static_cast<std::uint32_t>(blends.size());
    blend.pAttachments = blends.data();
    // Keeps target size out of the pipeline, so one pipeline serves targets of any size;
    // begin_render_pass sets both values at the start of each pass.
    const VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
    dynamic.dynamicStateCount = 2;
    dynamic.pDynamicStates = dynamic_states;
    // With dynamic rendering there is no render pass object to take attachment formats from, so
    // they are chained in through pNext.
    VkPipelineRenderingCreateInfo rendering{VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO};
    rendering.colorAttachmentCount = static_cast<std::uint32_t>(color_formats.size());
    rendering.pColorAttachmentFormats = color_formats.data();
    rendering.depthAttachmentFormat = desc.depth ? vk_format(desc.depth->format) : VK_FORMAT_UNDEFINED;

    VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
    info.pNext = &rendering;
    info.stageCount = static_cast<std::uint32_t>(stages.size());
    info.pStages = stages.data();
    info.pVertexInputState = &vertex;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    // Goes together with the undefined depth format above: a pipeline without depth belongs in a
    // pass without a depth attachment.
    info.pDepthStencilState = desc.depth ? &depth : nullptr;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    info.layout = layout_->handle();
    // The structures above are only pointed to, so all of them and their vectors must still be in
    // scope at this call. Vulkan keeps none of these pointers afterwards.
    check(vkCreateGraphicsPipelines(core_->device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline_),
          "vkCreateGraphicsPipelines");
    core_->name(VK_OBJECT_TYPE_PIPELINE, reinterpret_cast<std::uint64_t>(pipeline_), desc.label);
}

RenderPipeline::~RenderPipeline() { vkDestroyPipeline(core_->device, pipeline_, nullptr); }

// Timestamps

QuerySet::QuerySet(std::shared_ptr<Core> core, std::uint32_t count) : core_(std::move(core)), count_(count)
{
    // New queries hold undefined values until they are reset, which write_timestamp does on the
    // GPU before its first write to the set.
    VkQueryPoolCreateInfo info{VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO};
    info.queryType = VK_QUERY_TYPE_TIMESTAMP;
    info.queryCount = count_;
    check(vkCreateQueryPool(core_->device, &info, nullptr, &pool_), "vkCreateQueryPool");
}

QuerySet::~QuerySet() { vkDestroyQueryPool(core_->device, pool_, nullptr); }

std::vector<double> QuerySet::read_nanoseconds() const
{
    // Two 64-bit words per query, the tick value and then its availability, hence the stride of 16
    // bytes. Four queries need 8 words, or 64 bytes.
    std::vector<std::uint64_t> raw(count_ * 2);
    // Without the wait flag this returns at once instead of blocking until the GPU is done; the
    // availability word tells which queries have finished.
    vkGetQueryPoolResults(core_->device, pool_, 0, count_, raw.size() * 8, raw.data(), 16,
                          VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WITH_AVAILABILITY_BIT);
    std::vector<double> out(count_);
    // Ticks are scaled by the device's nanoseconds per tick: 1000 ticks at a period of 40 are
    // 40000 ns. A query that is not yet available gives 0, so callers should test for 0 before
    // subtracting. The zero point of the clock is arbitrary, so only differences have meaning.
    for (std::uint32_t i = 0; i < count_; ++i)
        out[i] = raw[i * 2 + 1] ? static_cast<double>(raw[i * 2]) * core_->properties.limits.timestampPeriod : 0;
    return out;
}

} // namespace gfx
