#pragma once
// The device's shared state behind every object: Vulkan handles, the queue's submissions in flight, the pending
// upload commands and the validation messages. Private to the GPU layer.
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

    struct InFlight {
        std::uint64_t index = 0;
        VkFence fence = VK_NULL_HANDLE;
        std::vector<VkCommandBuffer> commands;
        std::vector<std::shared_ptr<void>> keep;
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
    // A host-visible buffer holding `bytes`, kept until the pending commands are done.
    VkBuffer staging(const void* bytes, std::uint64_t size);
    // Submits the pending commands (if any) together with `commands`; returns the submission index.
    std::uint64_t submit(std::vector<VkCommandBuffer> commands, std::vector<std::shared_ptr<void>> keep);
    // Waits until the submission `index` is done; releases what finished submissions kept.
    VkResult wait(std::uint64_t index);
    // vkWaitForFences on `fence` with no timeout, its time counted in `waited`.
    VkResult wait_fence(VkFence fence);
    VkResult wait_all();
    void release_finished();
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
