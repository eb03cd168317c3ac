#pragma once
// The device's shared state behind every object: Vulkan handles, the queue's submissions in flight, the pending
// upload commands with the staging memory they copy from, and the validation messages. Private to the GPU layer.
#include "cs2-render/gfx/types.h"

#include <vulkan/vulkan.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gfx {

VkFormat vk_format(TextureFormat format);

struct Core {
    VkInstance instance = VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE; // the window's, when the device presents
    VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t family = 0;
    VkPhysicalDeviceProperties properties{};
    VkPhysicalDeviceMemoryProperties memory{};
    bool anisotropy = false;
    bool depth_bias_clamp = false;
    PFN_vkSetDebugUtilsObjectNameEXT set_name = nullptr;
    PFN_vkCmdBeginDebugUtilsLabelEXT begin_label = nullptr;
    PFN_vkCmdEndDebugUtilsLabelEXT end_label = nullptr;
    VkCommandPool pool = VK_NULL_HANDLE;

    // Validation messages (guarded by messages_mutex: the layer may call from any thread).
    std::mutex messages_mutex;
    std::vector<std::string> messages;
    std::function<void(std::string_view)> on_message;

    // Copies and initialisations recorded by queue writes and object creation, submitted ahead of the next
    // submission (in queue order, as the WebGPU model asks of queue writes).
    VkCommandBuffer pending = VK_NULL_HANDLE;
    std::vector<std::shared_ptr<void>> pending_keep;

    // Host memory the queue writes copy from: a buffer on persistently mapped memory that writes fill one after the
    // other. A block belongs to one submission, the one whose pending commands copy from it, and returns to the idle
    // ones once that submission is done, its pages already touched: a frame's writes make no mapping of their own.
    struct StagingBlock {
        VkDevice device = VK_NULL_HANDLE;
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        std::byte* mapped = nullptr;
        std::uint64_t size = 0;
        std::uint64_t used = 0;
        StagingBlock() = default;
        StagingBlock(const StagingBlock&) = delete;
        StagingBlock& operator=(const StagingBlock&) = delete;
        ~StagingBlock();
    };
    struct StagingSlice {
        VkBuffer buffer = VK_NULL_HANDLE;
        std::uint64_t offset = 0;
    };
    // The smallest block made: many small writes share one.
    static constexpr std::uint64_t kStagingBlockBytes = std::uint64_t{4} << 20;
    // At most this much idle staging memory stays allocated, enough for the writes of a few frames of a crowd's
    // bones; beyond it the largest idle blocks are freed, so a map's textures written at loading do not stay
    // resident, and a write larger than this has a block of its own, freed once its submission is done.
    static constexpr std::uint64_t kStagingKeptBytes = std::uint64_t{64} << 20;
    // The blocks the pending commands copy from, the last one being filled.
    std::vector<std::unique_ptr<StagingBlock>> pending_staging;
    std::vector<std::unique_ptr<StagingBlock>> idle_staging;
    std::uint64_t idle_staging_bytes = 0;
    // Staging blocks made so far: flat while writes of a steady size reuse them.
    std::uint64_t staging_allocations = 0;
    // And their bytes, each of which the driver gives a fresh page.
    std::uint64_t staging_bytes_made = 0;

    struct InFlight {
        std::uint64_t index = 0;
        VkFence fence = VK_NULL_HANDLE;
        std::vector<VkCommandBuffer> commands;
        std::vector<std::shared_ptr<void>> keep;
        std::vector<std::unique_ptr<StagingBlock>> staging;
    };
    std::deque<InFlight> in_flight;
    std::uint64_t next_index = 1;
    // Time the recording thread spent blocked on the GPU's fences: what a frame spent waiting for the driver rather
    // than on its own work.
    std::chrono::steady_clock::duration waited{};

    ~Core();

    void name(VkObjectType type, std::uint64_t handle, const std::string& label) const;
    // A memory type among `bits` with the wanted properties (and, failing that, with `fallback`); aborts when none.
    std::uint32_t memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted, VkMemoryPropertyFlags fallback) const;
    VkDeviceMemory allocate(VkMemoryRequirements needs, VkMemoryPropertyFlags wanted, VkMemoryPropertyFlags fallback);

    // The pending upload command buffer, begun on first use, with a full barrier recorded ahead of the next command.
    VkCommandBuffer pending_commands();
    // Where the pending commands find a copy of `bytes` (zeros when null): a slice of a staging block at an offset
    // that is a multiple of `alignment` (a texel or block size for image copies), of 4 and of the driver's optimal
    // copy offset. It stays untouched until the pending commands are done.
    StagingSlice staging(const void* bytes, std::uint64_t size, std::uint64_t alignment = 1);
    // Submits the pending commands (if any) together with `commands`; returns the submission index.
    std::uint64_t submit(std::vector<VkCommandBuffer> commands, std::vector<std::shared_ptr<void>> keep);
    // Waits until the submission `index` is done; releases what finished submissions kept.
    VkResult wait(std::uint64_t index);
    // vkWaitForFences on `fence` with no timeout, its time counted in `waited`.
    VkResult wait_fence(VkFence fence);
    VkResult wait_all();
    // Releases what finished submissions kept and returns their staging blocks to the idle ones.
    void release_finished();

private:
    // An idle block of at least `size` bytes, or a new one.
    std::unique_ptr<StagingBlock> take_staging(std::uint64_t size);
    // Keeps a block whose copies are done for reuse, freeing the largest idle blocks beyond kStagingKeptBytes.
    void recycle_staging(std::unique_ptr<StagingBlock> block);
};

// A barrier between all earlier and all later commands, memory included. The layer keeps every image in the general
// layout and separates passes and copies with it: coarse, but correct for any order of use.
void full_barrier(VkCommandBuffer commands);

// Moves a whole image between layouts, keeping its contents, with a full barrier around it. Copies run in the
// transfer layouts and then return the image to the general layout.
void transition(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspect, VkImageLayout from, VkImageLayout to);

[[noreturn]] void fail(const char* what, VkResult result);
inline void check(VkResult result, const char* what)
{
    if (result != VK_SUCCESS)
        fail(what, result);
}

} // namespace gfx
