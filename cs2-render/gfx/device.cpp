/*
 * Opens a Vulkan 1.3 device and runs its single queue. Buffer and texture writes copy their bytes
 * into staging blocks and record the GPU copies in one pending command buffer, which submit puts
 * ahead of the caller's commands. Each submission gets a rising index and a fence and holds its
 * command buffers, staging blocks and referenced objects until release_finished sees the fence
 * signalled. Failures while choosing and opening an adapter come back as errors; most later Vulkan
 * failures end the program through check. Except for the validation messages, the shared state has
 * no lock, so one thread at a time may use it.
 */
#include "cs2-render/gfx/device.h"

#include "cs2-render/gfx/core.h"
#include "cs2-render/gfx/encoder.h"
#include "cs2-render/gfx/surface.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

#ifndef MARROWFIN_ALLOW_ENV
// Without a definition from the build, both environment switches below are compiled to "no".
#define MARROWFIN_ALLOW_ENV 0
#endif

namespace gfx {

void fail(const char* what, VkResult result)
{
    // Creation failures are out-of-memory or a broken invariant of ours; the GPU model ends the program there.
    spdlog::critical("gpu.vulkan: a call failed call={} result={}", what, static_cast<int>(result));
    std::abort();
}

void full_barrier(VkCommandBuffer commands)
{
    VkMemoryBarrier2 memory{VK_STRUCTURE_TYPE_MEMORY_BARRIER_2};
    // Waits for all earlier work on the queue. Only writes need to be made available; a read
    // followed by a write needs the ordering alone, which the stage masks give.
    memory.srcStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
    memory.srcAccessMask = VK_ACCESS_2_MEMORY_WRITE_BIT;
    memory.dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
    memory.dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT;
    VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
    dependency.memoryBarrierCount = 1;
    dependency.pMemoryBarriers = &memory;
    vkCmdPipelineBarrier2(commands, &dependency);
}

void transition(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspect, VkImageLayout from, VkImageLayout to)
{
    VkImageMemoryBarrier2 barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2};
    barrier.srcStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
    barrier.srcAccessMask = VK_ACCESS_2_MEMORY_WRITE_BIT;
    barrier.dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
    barrier.dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT;
    // The contents survive because `from` is the layout the image is really in. Passing
    // VK_IMAGE_LAYOUT_UNDEFINED would allow the driver to discard them.
    barrier.oldLayout = from;
    barrier.newLayout = to;
    // No change of queue ownership: the device has a single queue.
    barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    // Covers all mips and layers, even when the copy in between touches one mip, so an image has
    // one layout as a whole.
    barrier.subresourceRange = {aspect, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
    VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
    dependency.imageMemoryBarrierCount = 1;
    dependency.pImageMemoryBarriers = &barrier;
    vkCmdPipelineBarrier2(commands, &dependency);
}

// Tears down from the inside out: work on the GPU, objects of the device, the device, then surface
// and messenger, and the instance last. Each handle is tested, because open_device may give up
// half-way and leave the later ones null.
Core::~Core()
{
    if (device) {
        // Nothing below may be freed while the GPU could still use it.
        vkDeviceWaitIdle(device);
        release_finished();
        if (pending)
            vkFreeCommandBuffers(device, pool, 1, &pending);
        // These lists must be emptied while the device exists. As members they would otherwise be
        // destroyed after this body, and a StagingBlock's destructor calls into the device.
        pending_keep.clear();
        pending_staging.clear();
        in_flight.clear();
        idle_staging.clear();
        vkDestroyCommandPool(device, pool, nullptr);
        vkDestroyDevice(device, nullptr);
    }
    // The surface and the messenger are children of the instance, so they exist even when no
    // device was made and must go before it.
    if (surface)
        vkDestroySurfaceKHR(instance, surface, nullptr);
    if (messenger) {
        // An extension function is not exported by the loader and has to be looked up through the
        // instance.
        auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroy)
            destroy(instance, messenger, nullptr);
    }
    if (instance)
        vkDestroyInstance(instance, nullptr);
}

void Core::name(VkObjectType type, std::uint64_t handle, const std::string& label) const
{
    // set_name is null when the instance has no debug utils; labels then cost nothing and change
    // nothing.
    if (!set_name || label.empty())
        return;
    VkDebugUtilsObjectNameInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT};
    info.objectType = type;
    info.objectHandle = handle;
    info.pObjectName = label.c_str();
    set_name(device, &info);
}

// Goes through all types for `wanted` before trying `fallback`, so a preferred type late in the
// list beats a fallback type early in it. Bit i of `bits` stands for type i: with bits 0b0110 only
// types 1 and 2 are considered. A type must have all the flags asked for, extra ones do no harm.
std::uint32_t Core::memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted, VkMemoryPropertyFlags fallback) const
{
    for (VkMemoryPropertyFlags flags : {wanted, fallback})
        for (std::uint32_t i = 0; i < memory.memoryTypeCount; ++i)
            if ((bits & (1u << i)) && (memory.memoryTypes[i].propertyFlags & flags) == flags)
                return i;
    fail("memory type", VK_ERROR_FEATURE_NOT_PRESENT);
}

// The caller owns the memory and must free it.
VkDeviceMemory Core::allocate(VkMemoryRequirements needs, VkMemoryPropertyFlags wanted, VkMemoryPropertyFlags fallback)
{
    VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    info.allocationSize = needs.size;
    info.memoryTypeIndex = memory_type(needs.memoryTypeBits, wanted, fallback);
    VkDeviceMemory out = VK_NULL_HANDLE;
    check(vkAllocateMemory(device, &info, nullptr, &out), "vkAllocateMemory");
    return out;
}

// Callers must not hold on to the returned handle across a submit, which takes the buffer away and
// leaves `pending` null.
VkCommandBuffer Core::pending_commands()
{
    if (!pending) {
        VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
        info.commandPool = pool;
        info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        info.commandBufferCount = 1;
        check(vkAllocateCommandBuffers(device, &info, &pending), "vkAllocateCommandBuffers");
        VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
        // The buffer runs once: release_finished frees it after its submission.
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        check(vkBeginCommandBuffer(pending, &begin), "vkBeginCommandBuffer");
    }
    // Recorded on every call, not just the first, so that two writes to the same place land in the
    // order they were made.
    full_barrier(pending);
    return pending;
}

Core::StagingBlock::~StagingBlock()
{
    // Freeing the memory also ends its mapping, so no unmap is needed.
    vkDestroyBuffer(device, buffer, nullptr);
    vkFreeMemory(device, memory, nullptr);
}

std::unique_ptr<Core::StagingBlock> Core::take_staging(std::uint64_t size)
{
    // The smallest idle block that holds the write, so that the large ones stay free for large writes.
    auto best = idle_staging.end();
    // With idle blocks of 4, 8 and 32 MiB, a write of 5 MiB takes the one of 8.
    for (auto it = idle_staging.begin(); it != idle_staging.end(); ++it)
        if ((*it)->size >= size && (best == idle_staging.end() || (*it)->size < (*best)->size))
            best = it;
    if (best != idle_staging.end()) {
        // Moved out first, so that the erase destroys an empty pointer and not the block.
        std::unique_ptr<StagingBlock> block = std::move(*best);
        idle_staging.erase(best);
        // idle_staging_bytes must equal the sum of the idle sizes; recycle_staging frees blocks by
        // it.
        idle_staging_bytes -= block->size;
        return block;
    }
    // Sizes in powers of two let a write of a slightly different size next frame reuse the block; one beyond what
    // is kept idle is freed after use anyway and has just its size.
    std::uint64_t block_size = std::max(kStagingBlockBytes, std::bit_ceil(size));
    // 1 KiB gets a block of 4 MiB, 5 MiB one of 8 MiB and 40 MiB one of 64 MiB, which is just
    // within the limit. 65 MiB would round up to 128 MiB and so gets exactly 65 MiB.
    if (block_size > kStagingKeptBytes)
        block_size = size;
    auto block = std::make_unique<StagingBlock>();
    block->device = device;
    block->size = block_size;
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = block_size;
    info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
    check(vkCreateBuffer(device, &info, nullptr, &block->buffer), "vkCreateBuffer");
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(device, block->buffer, &needs);
    // Coherent memory lets the GPU see a plain memcpy without a flush. There is no weaker choice:
    // with the same flags as fallback, a missing type ends the program.
    const VkMemoryPropertyFlags host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    block->memory = allocate(needs, host, host);
    check(vkBindBufferMemory(device, block->buffer, block->memory, 0), "vkBindBufferMemory");
    void* mapped = nullptr;
    // Mapped once for the block's whole life; staging() writes through this pointer each time the
    // block is reused.
    check(vkMapMemory(device, block->memory, 0, VK_WHOLE_SIZE, 0, &mapped), "vkMapMemory");
    block->mapped = static_cast<std::byte*>(mapped);
    ++staging_allocations;
    staging_bytes_made += block_size;
    return block;
}

// Call this only for a block whose submission has finished, because its bytes may be overwritten
// from here on.
void Core::recycle_staging(std::unique_ptr<StagingBlock> block)
{
    block->used = 0;
    idle_staging_bytes += block->size;
    idle_staging.push_back(std::move(block));
    // With 60 MiB idle, a returning block of 8 MiB makes 68 and the largest block is freed, which
    // may be the one that just came back. Every turn removes a block, so the loop ends.
    while (idle_staging_bytes > kStagingKeptBytes) {
        auto largest = std::max_element(idle_staging.begin(), idle_staging.end(),
                                        [](const auto& a, const auto& b) { return a->size < b->size; });
        idle_staging_bytes -= (*largest)->size;
        idle_staging.erase(largest);
    }
}

Core::StagingSlice Core::staging(const void* bytes, std::uint64_t size, std::uint64_t alignment)
{
    // At least 1, as a zero would make the least common multiple zero and the rounding below
    // divide by it.
    const std::uint64_t optimal = std::max<VkDeviceSize>(properties.limits.optimalBufferCopyOffsetAlignment, 1);
    // The least common multiple satisfies all three demands at once, where the largest of them
    // need not: 12 and 16 give 48.
    const std::uint64_t align = std::lcm(std::lcm(std::max<std::uint64_t>(alignment, 1), std::uint64_t{4}), optimal);
    // A buffer cannot be empty.
    const std::uint64_t room = std::max<std::uint64_t>(size, 4);
    StagingBlock* block = pending_staging.empty() ? nullptr : pending_staging.back().get();
    // Rounds up to the next multiple: with 100 bytes used and an alignment of 64, (100 + 63) / 64
    // * 64 is 128.
    std::uint64_t offset = block ? (block->used + align - 1) / align * align : 0;
    // Rounding can carry the offset past the end of the block. That is tested first, since the
    // unsigned subtraction after it would wrap to a huge value.
    if (!block || offset > block->size || block->size - offset < room) {
        std::unique_ptr<StagingBlock> taken = take_staging(room);
        // The plain pointer stays valid when `taken` moves into the list: the block itself does
        // not move.
        block = taken.get();
        // Offset 0 suits any alignment.
        offset = 0;
        // A write larger than a block has one to itself; the smaller writes after it go on filling the last one.
        if (room > kStagingBlockBytes && !pending_staging.empty())
            pending_staging.insert(pending_staging.end() - 1, std::move(taken));
        else
            pending_staging.push_back(std::move(taken));
    }
    // The copy happens now, so the caller may drop its bytes as soon as this returns.
    if (bytes)
        std::memcpy(block->mapped + offset, bytes, size);
    else
        std::memset(block->mapped + offset, 0, size);
    // Advances by `room`, not `size`, so even an empty request takes 4 bytes and gets a place of
    // its own.
    block->used = offset + room;
    return {block->buffer, offset};
}

// Takes over `commands` and `keep`: the buffers are freed and the objects released once the fence
// signals. With both empty it just sends the pending uploads.
std::uint64_t Core::submit(std::vector<VkCommandBuffer> commands, std::vector<std::shared_ptr<void>> keep)
{
    // Done first, so that blocks of finished submissions are idle again before the next writes
    // look for one.
    release_finished();
    InFlight flight;
    if (pending) {
        // Makes the uploads visible to the caller's commands, which follow in the same submission.
        full_barrier(pending);
        check(vkEndCommandBuffer(pending), "vkEndCommandBuffer");
        // In front, so that the commands find every write that was recorded before this call.
        commands.insert(commands.begin(), pending);
        // The next write begins a new buffer; this one must not be recorded into any more.
        pending = VK_NULL_HANDLE;
        for (auto& object : pending_keep)
            keep.push_back(std::move(object));
        pending_keep.clear();
        // From here the blocks belong to the submission. Leaving them in pending_staging would let
        // new writes share blocks that are recycled when this submission ends.
        flight.staging = std::move(pending_staging);
        pending_staging.clear();
    }
    // Indices start at 1 and rise by one, so 0 never names a submission.
    flight.index = next_index++;
    flight.commands = std::move(commands);
    flight.keep = std::move(keep);
    VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    check(vkCreateFence(device, &fence, nullptr, &flight.fence), "vkCreateFence");
    std::vector<VkCommandBufferSubmitInfo> infos;
    for (VkCommandBuffer c : flight.commands) {
        VkCommandBufferSubmitInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_SUBMIT_INFO};
        info.commandBuffer = c;
        infos.push_back(info);
    }
    VkSubmitInfo2 submit{VK_STRUCTURE_TYPE_SUBMIT_INFO_2};
    submit.commandBufferInfoCount = static_cast<std::uint32_t>(infos.size());
    submit.pCommandBufferInfos = infos.data();
    check(vkQueueSubmit2(queue, 1, &submit, flight.fence), "vkQueueSubmit2");
    const std::uint64_t index = flight.index;
    // Appending keeps the queue sorted by index, which release_finished and wait rely on.
    in_flight.push_back(std::move(flight));
    return index;
}

void Core::release_finished()
{
    // Goes from the oldest and stops at the first fence that is not signalled, so a later
    // submission is not released before an earlier one. An error from the fence stops it as well
    // and frees nothing.
    while (!in_flight.empty() && vkGetFenceStatus(device, in_flight.front().fence) == VK_SUCCESS) {
        InFlight& done = in_flight.front();
        vkDestroyFence(device, done.fence, nullptr);
        if (!done.commands.empty())
            vkFreeCommandBuffers(device, pool, static_cast<std::uint32_t>(done.commands.size()), done.commands.data());
        // The fence has signalled, so the copies out of these blocks are over and their memory can
        // be written again.
        for (auto& block : done.staging)
            recycle_staging(std::move(block));
        // Drops the kept objects; those nobody else holds are destroyed here, after the GPU's last
        // use of them.
        in_flight.pop_front();
    }
}

VkResult Core::wait(std::uint64_t index)
{
    // An index not yet handed out can only mean the pending commands. With next_index 5, wait(5)
    // submits them as number 5 and waits for it, while wait(4) leaves them pending.
    if (pending && index >= next_index)
        submit({}, {});
    // Waits for the older submissions too, up to and including `index`. One that was released
    // already is no longer in the list and costs nothing.
    for (const InFlight& flight : in_flight) {
        if (flight.index > index)
            break;
        VkResult result = wait_fence(flight.fence);
        // A failed wait, such as a lost device, returns at once and releases nothing.
        if (result != VK_SUCCESS)
            return result;
    }
    release_finished();
    return VK_SUCCESS;
}

VkResult Core::wait_fence(VkFence fence)
{
    const auto started = std::chrono::steady_clock::now();
    const VkResult result = vkWaitForFences(device, 1, &fence, VK_TRUE, std::numeric_limits<std::uint64_t>::max());
    // Counted whatever the result, so a wait that failed is part of the total too.
    waited += std::chrono::steady_clock::now() - started;
    return result;
}

VkResult Core::wait_all()
{
    if (pending)
        submit({}, {});
    // next_index - 1 is the latest submission. Before the first one it is 0, which matches nothing
    // and returns success.
    return wait(next_index - 1);
}

namespace {

VKAPI_ATTR VkBool32 VKAPI_CALL on_debug_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                VkDebugUtilsMessageTypeFlagsEXT, const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                void* user)
{
    // The pointer is the one open_device stored in pUserData. The Core must therefore outlive the
    // messenger, and ~Core destroys the messenger in its body, before the mutex and the message
    // list go.
    auto* core = static_cast<Core*>(user);
    std::string text = data && data->pMessage ? data->pMessage : "";
    if (severity >= VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT) {
        spdlog::warn("gpu.validation: the layer reported a problem message={}", text);
        // Copied under the lock but called after it is released: a callback that asks for
        // validation_messages would otherwise wait on a mutex its own thread holds.
        std::function<void(std::string_view)> callback;
        {
            std::lock_guard lock(core->messages_mutex);
            core->messages.push_back(text);
            callback = core->on_message;
        }
        if (callback)
            callback(text);
    }
    // VK_FALSE lets the Vulkan call that caused the message carry on.
    return VK_FALSE;
}

bool has_layer(const char* name)
{
    // Vulkan's usual pair of calls: the first gives the count, the second fills the array.
    std::uint32_t count = 0;
    vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    vkEnumerateInstanceLayerProperties(&count, layers.data());
    return std::any_of(layers.begin(), layers.end(), [&](const auto& l) { return std::strcmp(l.layerName, name) == 0; });
}

bool has_instance_extension(const char* name)
{
    std::uint32_t count = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateInstanceExtensionProperties(nullptr, &count, extensions.data());
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const auto& e) { return std::strcmp(e.extensionName, name) == 0; });
}

std::string result_text(const char* call, VkResult result)
{
    return std::string(call) + " failed with VkResult " + std::to_string(static_cast<int>(result));
}

// Translates Vulkan's limits into the WebGPU-like names of Limits. The largest buffer size is not
// part of the basic limits and needs the Vulkan 1.3 structure, so this suits only adapters that
// passed the version check in open_device.
Limits adapter_limits(VkPhysicalDevice physical, const VkPhysicalDeviceLimits& l)
{
    VkPhysicalDeviceVulkan13Properties v13{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_PROPERTIES};
    VkPhysicalDeviceProperties2 properties{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
    properties.pNext = &v13;
    vkGetPhysicalDeviceProperties2(physical, &properties);
    Limits out;
    out.max_texture_dimension_1d = l.maxImageDimension1D;
    out.max_texture_dimension_2d = l.maxImageDimension2D;
    out.max_texture_dimension_3d = l.maxImageDimension3D;
    out.max_texture_array_layers = l.maxImageArrayLayers;
    out.max_bind_groups = l.maxBoundDescriptorSets;
    out.max_sampled_textures_per_shader_stage = l.maxPerStageDescriptorSampledImages;
    out.max_samplers_per_shader_stage = l.maxPerStageDescriptorSamplers;
    out.max_storage_buffers_per_shader_stage = l.maxPerStageDescriptorStorageBuffers;
    out.max_uniform_buffers_per_shader_stage = l.maxPerStageDescriptorUniformBuffers;
    out.max_uniform_buffer_binding_size = l.maxUniformBufferRange;
    out.max_storage_buffer_binding_size = l.maxStorageBufferRange;
    out.max_vertex_buffers = l.maxVertexInputBindings;
    out.max_vertex_attributes = l.maxVertexInputAttributes;
    out.max_vertex_buffer_array_stride = l.maxVertexInputBindingStride;
    out.max_color_attachments = l.maxColorAttachments;
    out.max_buffer_size = v13.maxBufferSize;
    return out;
}

} // namespace

// Compares the limits in table order and describes the first one that is too low; nullopt means
// that the adapter meets them all. A limit missing from the table is not checked, so a new one in
// Limits needs a row here.
std::optional<std::string> limit_shortfall(const Limits& adapter, const Limits& wanted)
{
    const struct {
        const char* name;
        // Each row sets exactly one of the two pointers, by the width of its field; the loop reads
        // whichever is not null and compares in 64 bits.
        std::uint64_t Limits::*wide;
        std::uint32_t Limits::*narrow;
    } limits[] = {
        {"max_texture_dimension_1d", nullptr, &Limits::max_texture_dimension_1d},
        {"max_texture_dimension_2d", nullptr, &Limits::max_texture_dimension_2d},
        {"max_texture_dimension_3d", nullptr, &Limits::max_texture_dimension_3d},
        {"max_texture_array_layers", nullptr, &Limits::max_texture_array_layers},
        {"max_bind_groups", nullptr, &Limits::max_bind_groups},
        {"max_sampled_textures_per_shader_stage", nullptr, &Limits::max_sampled_textures_per_shader_stage},
        {"max_samplers_per_shader_stage", nullptr, &Limits::max_samplers_per_shader_stage},
        {"max_storage_buffers_per_shader_stage", nullptr, &Limits::max_storage_buffers_per_shader_stage},
        {"max_uniform_buffers_per_shader_stage", nullptr, &Limits::max_uniform_buffers_per_shader_stage},
        {"max_uniform_buffer_binding_size", &Limits::max_uniform_buffer_binding_size, nullptr},
        {"max_storage_buffer_binding_size", &Limits::max_storage_buffer_binding_size, nullptr},
        {"max_vertex_buffers", nullptr, &Limits::max_vertex_buffers},
        {"max_vertex_attributes", nullptr, &Limits::max_vertex_attributes},
        {"max_vertex_buffer_array_stride", nullptr, &Limits::max_vertex_buffer_array_stride},
        {"max_color_attachments", nullptr, &Limits::max_color_attachments},
        {"max_buffer_size", &Limits::max_buffer_size, nullptr},
    };
    for (const auto& limit : limits) {
        const std::uint64_t has = limit.wide ? adapter.*limit.wide : adapter.*limit.narrow;
        const std::uint64_t asked = limit.wide ? wanted.*limit.wide : wanted.*limit.narrow;
        // Equal is enough: asking for 8 of an adapter that has 8 passes.
        if (asked > has)
            return std::string(limit.name) + " " + std::to_string(asked) + " is above the adapter's " +
                   std::to_string(has);
    }
    return std::nullopt;
}

// True for llvmpipe from Mesa before 25.1. "Mesa 24.3.1" and "Mesa 25.0.7" give true, "Mesa
// 25.1.0" gives false. Text that cannot be read as a version gives false as well, so an unknown
// driver is not treated as affected.
bool unbounded_anisotropic_filter(std::string_view driver_name, std::string_view driver_info)
{
    constexpr std::string_view mesa = "Mesa ";
    if (driver_name != "llvmpipe" || !driver_info.starts_with(mesa))
        return false;
    // "<major>.<minor>" after the prefix; anything else is a version this rule does not know.
    std::string_view rest = driver_info.substr(mesa.size());
    // Reads the digits at the front of `rest` and removes them, so that the second call goes on
    // after the dot.
    auto number = [&rest]() -> std::optional<unsigned> {
        unsigned value = 0;
        std::size_t digits = 0;
        for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
            // Stops the number long before it could overflow: 12345 is still read, a sixth digit
            // gives nothing.
            if (value > 9999)
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(rest[digits] - '0');
        }
        if (digits == 0)
            return std::nullopt;
        rest.remove_prefix(digits);
        return value;
    };
    const std::optional<unsigned> major = number();
    if (!major || !rest.starts_with('.'))
        return false;
    rest.remove_prefix(1);
    const std::optional<unsigned> minor = number();
    if (!minor)
        return false;
    // Whatever follows the minor number, such as a patch level or a commit, does not count.
    return *major < 25 || (*major == 25 && *minor < 1);
}

// open_device does not call this or validation_requested; it goes by accept_software and
// validation in the request, which its caller fills in.
bool software_adapter_allowed()
{
    // When the macro is 0 the variable is not even read, so the environment cannot change the
    // answer.
    if constexpr (MARROWFIN_ALLOW_ENV == 0)
        return false;
    const char* value = std::getenv("MARROWFIN_GPU_SOFTWARE");
    // An unset variable gives null, which is tested first. Only the exact text "1" switches it on,
    // not "true" or "yes".
    return value && std::string_view(value) == "1";
}

bool validation_requested()
{
    if constexpr (MARROWFIN_ALLOW_ENV == 0)
        return false;
    const char* value = std::getenv("MARROWFIN_GPU_VALIDATION");
    return value && std::string_view(value) == "1";
}

// Builds the device step by step inside a Core. Any early return drops the last share of that
// Core, and its destructor removes what had been made so far; handles must therefore stay null
// until they are valid. The order is fixed: instance, messenger, surface, adapter, queue family,
// device, command pool.
base::Result<DevicePtr, GpuError> open_device(const DeviceRequest& request)
{
    auto core = std::make_shared<Core>();
    core->on_message = request.on_message;

    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.pApplicationName = request.label.c_str();
    app.apiVersion = VK_API_VERSION_1_3;
    std::vector<const char*> layers;
    std::vector<const char*> extensions;
    // Optional: without the extension there are no object names and no messenger, but the device
    // opens all the same.
    const bool debug_utils = has_instance_extension(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    if (debug_utils)
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    for (const std::string& name : request.instance_extensions)
        extensions.push_back(name.c_str());
    if (request.validation) {
        // Asking for validation where it is not installed is an error, so that a run without
        // checks is not taken for one that passed them.
        if (!has_layer("VK_LAYER_KHRONOS_validation"))
            return base::unexpected(GpuError{NoAdapter{"the validation layer VK_LAYER_KHRONOS_validation is not installed"}});
        layers.push_back("VK_LAYER_KHRONOS_validation");
    }
    VkDebugUtilsMessengerCreateInfoEXT messenger{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
    messenger.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    messenger.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                            VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    messenger.pfnUserCallback = on_debug_message;
    // The Core lives on the heap, so this address stays right when the shared pointer later moves
    // into the Device.
    messenger.pUserData = core.get();

    VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    info.pApplicationInfo = &app;
    info.enabledLayerCount = static_cast<std::uint32_t>(layers.size());
    info.ppEnabledLayerNames = layers.data();
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    if (request.validation && debug_utils)
        info.pNext = &messenger; // also catches messages of instance creation itself
    if (VkResult r = vkCreateInstance(&info, nullptr, &core->instance); r != VK_SUCCESS) {
        // A failed call leaves the handle undefined; null keeps ~Core from destroying it.
        core->instance = VK_NULL_HANDLE;
        return base::unexpected(GpuError{NoAdapter{result_text("vkCreateInstance", r)}});
    }
    if (request.validation && debug_utils) {
        auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(core->instance, "vkCreateDebugUtilsMessengerEXT"));
        if (create)
            create(core->instance, &messenger, nullptr, &core->messenger);
    }

    // Made before the adapter is chosen, because the queue family below has to be able to present
    // to it.
    if (request.make_surface) {
        core->surface = request.make_surface(core->instance);
        if (!core->surface)
            return base::unexpected(GpuError{NoAdapter{"the window's surface could not be made"}});
    }

    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(core->instance, &count, nullptr);
    std::vector<VkPhysicalDevice> physicals(count);
    vkEnumeratePhysicalDevices(core->instance, &count, physicals.data());
    // Hardware first (discrete, then integrated, then the rest), and only adapters of Vulkan 1.3.
    VkPhysicalDevice chosen = VK_NULL_HANDLE;
    int best = -1;
    for (VkPhysicalDevice p : physicals) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(p, &properties);
        // The rest of this layer uses core 1.3 calls such as vkCmdPipelineBarrier2 and
        // vkQueueSubmit2.
        if (properties.apiVersion < VK_API_VERSION_1_3)
            continue;
        int rank = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU     ? 4
                   : properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU ? 3
                   : properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU            ? 1
                                                                                     : 2;
        // Strictly greater, so that among equals the first one listed wins. The choice is final:
        // if the checks below refuse this adapter, no other is tried.
        if (rank > best) {
            best = rank;
            chosen = p;
        }
    }
    if (!chosen)
        return base::unexpected(GpuError{NoAdapter{"no Vulkan 1.3 adapter was found"}});
    core->physical = chosen;
    // The driver's name and version text come from the Vulkan 1.2 properties, which the plain
    // query does not return.
    VkPhysicalDeviceVulkan12Properties properties12{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_PROPERTIES};
    VkPhysicalDeviceProperties2 properties2{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
    properties2.pNext = &properties12;
    vkGetPhysicalDeviceProperties2(chosen, &properties2);
    core->properties = properties2.properties;
    vkGetPhysicalDeviceMemoryProperties(chosen, &core->memory);
    VkPhysicalDeviceFeatures available;
    vkGetPhysicalDeviceFeatures(chosen, &available);

    AdapterInfo adapter;
    adapter.name = core->properties.deviceName;
    adapter.backend = "Vulkan";
    // The arrays have a fixed size; the bound keeps the length inside them even without a
    // terminator.
    adapter.driver_name = std::string(properties12.driverName, strnlen(properties12.driverName, VK_MAX_DRIVER_NAME_SIZE));
    adapter.driver_info = std::string(properties12.driverInfo, strnlen(properties12.driverInfo, VK_MAX_DRIVER_INFO_SIZE));
    adapter.unbounded_anisotropy = unbounded_anisotropic_filter(adapter.driver_name, adapter.driver_info);
    adapter.software = core->properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    adapter.block_compression = available.textureCompressionBC == VK_TRUE;
    adapter.limits = adapter_limits(chosen, core->properties.limits);
    // The ranking puts a CPU adapter last, so one arrives here only when nothing better was found.
    if (adapter.software && !request.accept_software)
        return base::unexpected(GpuError{Software{adapter.name}});
    if (!adapter.block_compression && request.require_block_compression)
        return base::unexpected(GpuError{NoBlockCompression{adapter.name}});
    // Vulkan has no limits to ask for: a device gets all of its adapter's. Refusing an adapter below the request
    // here is what keeps a renderer that relies on them from failing later, in the middle of a frame.
    const Limits wanted = request.limits ? request.limits(adapter) : default_limits();
    // The reason names the limit with both numbers, such as "max_bind_groups 8 is above the
    // adapter's 4".
    if (auto short_of = limit_shortfall(adapter.limits, wanted))
        return base::unexpected(GpuError{DeviceRefused{*short_of}});

    std::uint32_t families = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(chosen, &families, nullptr);
    std::vector<VkQueueFamilyProperties> family_properties(families);
    vkGetPhysicalDeviceQueueFamilyProperties(chosen, &families, family_properties.data());
    bool found = false;
    for (std::uint32_t i = 0; i < families; ++i) {
        // Stays true without a surface, so a device that only renders off screen needs just a
        // graphics queue.
        VkBool32 presents = VK_TRUE;
        if (core->surface)
            vkGetPhysicalDeviceSurfaceSupportKHR(chosen, i, core->surface, &presents);
        if ((family_properties[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) && presents) {
            core->family = i;
            found = true;
            // The first suitable family is enough: one queue does graphics, copies and presenting.
            break;
        }
    }
    if (!found)
        return base::unexpected(GpuError{DeviceRefused{core->surface ? "the adapter has no graphics queue that presents to the window"
                                                                      : "the adapter has no graphics queue"}});

    VkPhysicalDeviceVulkan13Features features13{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES};
    // Both are relied on everywhere: passes begin without render pass objects, and the barriers
    // and submissions use the synchronization2 calls.
    features13.dynamicRendering = VK_TRUE;
    features13.synchronization2 = VK_TRUE;
    VkPhysicalDeviceFeatures2 features{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
    features.pNext = &features13;
    // Asking for a feature the adapter lacks makes vkCreateDevice fail, so the optional ones are
    // asked for only when available. The two flags in the Core tell later code what it may use.
    features.features.textureCompressionBC = adapter.block_compression ? VK_TRUE : VK_FALSE;
    features.features.samplerAnisotropy = available.samplerAnisotropy;
    features.features.depthBiasClamp = available.depthBiasClamp;
    core->depth_bias_clamp = available.depthBiasClamp == VK_TRUE;
    core->anisotropy = available.samplerAnisotropy == VK_TRUE;
    const float priority = 1;
    VkDeviceQueueCreateInfo queue{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    queue.queueFamilyIndex = core->family;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;
    VkDeviceCreateInfo device{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
    device.pNext = &features;
    device.queueCreateInfoCount = 1;
    device.pQueueCreateInfos = &queue;
    const char* swapchain_extension = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
    // Presenting needs the swapchain extension; without a surface it is not asked for, so an
    // adapter lacking it can still be opened.
    if (core->surface) {
        device.enabledExtensionCount = 1;
        device.ppEnabledExtensionNames = &swapchain_extension;
    }
    if (VkResult r = vkCreateDevice(chosen, &device, nullptr, &core->device); r != VK_SUCCESS) {
        // As with the instance, ~Core would otherwise take an undefined handle for a live device.
        core->device = VK_NULL_HANDLE;
        return base::unexpected(GpuError{DeviceRefused{result_text("vkCreateDevice", r)}});
    }
    vkGetDeviceQueue(core->device, core->family, 0, &core->queue);
    // Left null without the extension, which Core::name takes as a sign to do nothing.
    if (debug_utils) {
        core->set_name = reinterpret_cast<PFN_vkSetDebugUtilsObjectNameEXT>(
            vkGetInstanceProcAddr(core->instance, "vkSetDebugUtilsObjectNameEXT"));
        core->begin_label = reinterpret_cast<PFN_vkCmdBeginDebugUtilsLabelEXT>(
            vkGetInstanceProcAddr(core->instance, "vkCmdBeginDebugUtilsLabelEXT"));
        core->end_label = reinterpret_cast<PFN_vkCmdEndDebugUtilsLabelEXT>(
            vkGetInstanceProcAddr(core->instance, "vkCmdEndDebugUtilsLabelEXT"));
    }
    VkCommandPoolCreateInfo pool{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    pool.queueFamilyIndex = core->family;
    pool.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    // From here on a failure ends the program; the cases a caller can react to have all been
    // answered above.
    check(vkCreateCommandPool(core->device, &pool, nullptr, &core->pool), "vkCreateCommandPool");
    core->name(VK_OBJECT_TYPE_DEVICE, reinterpret_cast<std::uint64_t>(core->device), request.label);
    spdlog::info("gpu.open: the device is open adapter=\"{}\" software={} bc={}", adapter.name, adapter.software,
                 adapter.block_compression);
    // The device reports the limits that were asked for, not the adapter's larger ones, so code
    // that keeps to them also runs on a lesser adapter.
    return std::make_shared<Device>(std::move(core), std::move(adapter), wanted);
}

Device::Device(std::shared_ptr<Core> core, AdapterInfo adapter, Limits limits)
    : core_(std::move(core)), adapter_(std::move(adapter)), limits_(limits)
{
}

// Finishes all work before the device lets go of its Core. wait_all also submits writes that were
// still pending; vkDeviceWaitIdle covers the case where that wait failed.
Device::~Device()
{
    core_->wait_all();
    vkDeviceWaitIdle(core_->device);
    core_->release_finished();
    // Whatever is left is dropped now, as the Core may live on in objects that were handed a share
    // of it.
    core_->in_flight.clear();
}

BufferPtr Device::create_buffer(const BufferDesc& desc) { return std::make_shared<Buffer>(core_, desc); }

BufferPtr Device::create_buffer_init(const std::string& label, std::uint32_t usage, std::span<const std::byte> contents)
{
    // copy_dst is added because the contents arrive by a copy, whatever usage the caller named.
    // They reach the buffer with the next submission; empty contents record no copy.
    auto buffer = create_buffer({label, contents.size(), usage | buffer_usage::copy_dst});
    write_buffer(buffer, 0, contents);
    return buffer;
}

TexturePtr Device::create_texture(const TextureDesc& desc)
{
    auto texture = std::make_shared<Texture>(core_, desc);
    // Its initialisation sits in the pending commands: the texture lives at least until they ran.
    core_->pending_keep.push_back(texture);
    return texture;
}
SamplerPtr Device::create_sampler(const SamplerDesc& desc) { return std::make_shared<Sampler>(core_, desc); }

ShaderModulePtr Device::create_shader_module(const std::string& label, const std::vector<ShaderEntry>& entries)
{
    return std::make_shared<ShaderModule>(core_, label, entries);
}

BindGroupLayoutPtr Device::create_bind_group_layout(const std::string& label, std::vector<BindGroupLayoutEntry> entries)
{
    return std::make_shared<BindGroupLayout>(core_, label, std::move(entries));
}

BindGroupPtr Device::create_bind_group(const std::string& label, const BindGroupLayoutPtr& layout,
                                       std::vector<BindGroupEntry> entries)
{
    return std::make_shared<BindGroup>(core_, label, layout, std::move(entries));
}

PipelineLayoutPtr Device::create_pipeline_layout(const std::string& label, std::vector<BindGroupLayoutPtr> groups)
{
    return std::make_shared<PipelineLayout>(core_, label, std::move(groups));
}

RenderPipelinePtr Device::create_render_pipeline(const RenderPipelineDesc& desc)
{
    return std::make_shared<RenderPipeline>(core_, desc);
}

QuerySetPtr Device::create_timestamp_queries(std::uint32_t count) { return std::make_shared<QuerySet>(core_, count); }

CommandEncoder Device::create_command_encoder(const std::string& label) { return CommandEncoder(core_, label); }

void Device::write_buffer(const BufferPtr& buffer, std::uint64_t offset, std::span<const std::byte> bytes)
{
    if (bytes.empty())
        return;
    // One barrier ahead of all the pieces is enough, as they go to separate ranges. The handle
    // stays good through the loop because staging() never submits.
    VkCommandBuffer commands = core_->pending_commands();
    // A large write goes in pieces of one block: blocks of one size serve the writes of every frame, where a block of
    // the write's own size was made anew, its pages faulted in whole, each time a growing write passed a power of two.
    while (!bytes.empty()) {
        // A write of 10 MiB becomes pieces of 4, 4 and 2 MiB, at 0, 4 and 8 MiB from the given
        // offset.
        const std::size_t piece = std::min<std::size_t>(bytes.size(), Core::kStagingBlockBytes);
        const Core::StagingSlice source = core_->staging(bytes.data(), piece);
        VkBufferCopy region{source.offset, offset, piece};
        vkCmdCopyBuffer(commands, source.buffer, buffer->handle(), 1, &region);
        offset += piece;
        bytes = bytes.subspan(piece);
    }
    // Holds the buffer until the copies ran, even if the caller drops it right after this call.
    core_->pending_keep.push_back(buffer);
}

void Device::write_texture(const TexturePtr& texture, std::uint32_t mip, Extent3d origin, std::span<const std::byte> bytes,
                           std::uint32_t bytes_per_row, std::uint32_t rows_per_image, Extent3d extent)
{
    if (bytes.empty())
        return;
    const TextureFormat format = texture->format();
    // Zero for formats that are not block compressed; the lines below choose by it.
    const std::uint32_t block = block_bytes(format);
    // Vulkan counts the buffer's rows in texels; for block formats a row of blocks covers four texel rows.
    const std::uint32_t unit = block ? block : texel_bytes(format);
    // 1024 bytes per row are 256 texels with texels of 4 bytes, and also with blocks of 16 bytes:
    // 64 blocks of 4 texels each.
    const std::uint32_t row_texels = block ? bytes_per_row / unit * 4 : bytes_per_row / unit;
    const std::uint32_t image_rows = block ? rows_per_image * 4 : rows_per_image;
    // Vulkan wants the buffer offset to be a multiple of the texel or block size, so `unit` goes
    // in as the alignment.
    const Core::StagingSlice source = core_->staging(bytes.data(), bytes.size(), unit);
    VkCommandBuffer commands = core_->pending_commands();
    VkBufferImageCopy region{};
    region.bufferOffset = source.offset;
    region.bufferRowLength = row_texels;
    region.bufferImageHeight = image_rows;
    // depth_or_layers means slices for a 3D texture and array layers otherwise. Origin 2 with
    // extent 3 becomes z offset 2 and depth 3 in layer 0 for the former, and layers 2 to 4 at
    // depth 1 for the latter.
    const bool is_3d = texture->desc().dimension == TextureDimension::D3;
    region.imageSubresource = {texture->aspect(), mip, is_3d ? 0 : origin.depth_or_layers,
                               is_3d ? 1 : extent.depth_or_layers};
    region.imageOffset = {static_cast<std::int32_t>(origin.width), static_cast<std::int32_t>(origin.height),
                          is_3d ? static_cast<std::int32_t>(origin.depth_or_layers) : 0};
    region.imageExtent = {extent.width, extent.height, is_3d ? extent.depth_or_layers : 1};
    // The image must be back in the general layout after the copy, since the rest of the layer
    // expects to find it there.
    transition(commands, texture->handle(), texture->aspect(), VK_IMAGE_LAYOUT_GENERAL,
               VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    vkCmdCopyBufferToImage(commands, source.buffer, texture->handle(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    transition(commands, texture->handle(), texture->aspect(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
               VK_IMAGE_LAYOUT_GENERAL);
    // As for buffers, the texture has to outlive the recorded copy.
    core_->pending_keep.push_back(texture);
}

std::uint64_t Device::submit(CommandBuffer commands)
{
    // Takes the handle out of `commands` and clears it there, because the Core frees the buffer
    // when the submission is done; two owners would free it twice.
    std::vector<VkCommandBuffer> list{commands.commands_};
    commands.commands_ = VK_NULL_HANDLE;
    return core_->submit(std::move(list), std::move(commands.keep_));
}

base::Result<void, WaitFailed> Device::wait(std::uint64_t submission)
{
    // The failure may stem from an older submission, as Core::wait goes through them in order.
    if (VkResult r = core_->wait(submission); r != VK_SUCCESS)
        return base::unexpected(WaitFailed{result_text("vkWaitForFences", r)});
    return {};
}

std::chrono::steady_clock::duration Device::time_waited() const { return core_->waited; }

base::Result<void, WaitFailed> Device::wait_idle()
{
    if (VkResult r = core_->wait_all(); r != VK_SUCCESS)
        return base::unexpected(WaitFailed{result_text("vkWaitForFences", r)});
    return {};
}

std::unique_ptr<Surface> Device::create_surface()
{
    // A device opened without a window gives null, which callers have to test for.
    if (!core_->surface)
        return nullptr;
    return std::make_unique<Surface>(core_);
}

std::vector<std::string> Device::validation_messages() const
{
    // Returns a copy made under the lock, since the layer may add a message from another thread at
    // any moment.
    std::lock_guard lock(core_->messages_mutex);
    return core_->messages;
}

} // namespace gfx
