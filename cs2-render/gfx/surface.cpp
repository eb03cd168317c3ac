/*
 * Shows a finished frame in the window by blitting it into a swap chain image and presenting that
 * image. present() drives it: it calls rebuild() when there is no swap chain, the window size
 * differs or stale_ is set, then acquires an image, copies, waits and presents, in that order. An
 * out-of-date swap chain is no error: stale_ is set, the call succeeds, and a later call makes a
 * new one. Failures while acquiring, waiting or presenting come back as WaitFailed, while failures
 * in setup and recording go through check() and fail().
 */
#include "cs2-render/gfx/surface.h"

#include "cs2-render/gfx/core.h"
#include "cs2-render/gfx/objects.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <string>

namespace gfx {

namespace {

constexpr std::uint64_t forever = std::numeric_limits<std::uint64_t>::max();

// The outer loop runs over the wanted formats, so their order decides and not the surface's: a
// surface that lists RGBA before BGRA still gets BGRA. With neither present, the surface's first
// format is taken.
VkSurfaceFormatKHR choose_format(VkPhysicalDevice physical, VkSurfaceKHR surface)
{
    std::uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(physical, surface, &count, formats.data());
    // Plain 8-bit formats: the frame's bytes are shown as they are, as the GUI's colours are meant.
    for (VkFormat wanted : {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM})
        for (const VkSurfaceFormatKHR& f : formats)
            if (f.format == wanted)
                return f;
    if (formats.empty())
        fail("vkGetPhysicalDeviceSurfaceFormatsKHR", VK_ERROR_FORMAT_NOT_SUPPORTED);
    return formats.front();
}

// Takes the first supported bit in order of preference: a surface with both inherit and
// pre-multiplied gets inherit.
VkCompositeAlphaFlagBitsKHR choose_alpha(VkCompositeAlphaFlagsKHR supported)
{
    for (VkCompositeAlphaFlagBitsKHR bit : {VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR,
                                            VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR,
                                            VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR})
        if (supported & bit)
            return bit;
    return VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
}

} // namespace

Surface::Surface(std::shared_ptr<Core> core) : core_(std::move(core))
{
    // Made unsignalled, as vkAcquireNextImageKHR requires of the fence it is given.
    VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    check(vkCreateFence(core_->device, &fence, nullptr, &acquired_), "vkCreateFence");
}

Surface::~Surface()
{
    // The GPU must have finished with the swap chain's images and the fence before they are
    // destroyed.
    core_->wait_all();
    vkDeviceWaitIdle(core_->device);
    release();
    vkDestroyFence(core_->device, acquired_, nullptr);
}

void Surface::release()
{
    if (swapchain_)
        vkDestroySwapchainKHR(core_->device, swapchain_, nullptr);
    // The null handle is what tells present() to rebuild. The images belong to the swap chain and
    // went with it, so only the list of handles is cleared.
    swapchain_ = VK_NULL_HANDLE;
    images_.clear();
}

void Surface::rebuild(Extent3d window)
{
    core_->wait_all();
    vkDeviceWaitIdle(core_->device);
    VkSurfaceCapabilitiesKHR caps;
    check(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(core_->physical, core_->surface, &caps),
          "vkGetPhysicalDeviceSurfaceCapabilitiesKHR");
    if (!(caps.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_DST_BIT))
        fail("the window's images cannot be copied into", VK_ERROR_FEATURE_NOT_PRESENT);
    VkExtent2D extent = caps.currentExtent;
    // This special width means the surface leaves the size to the swap chain, so the window's size
    // is used within the allowed range: 5000 with a maximum of 4096 gives 4096. Otherwise the
    // surface's own size is taken and the window argument is ignored.
    if (extent.width == 0xFFFFFFFFu) {
        extent.width = std::clamp(window.width, caps.minImageExtent.width, caps.maxImageExtent.width);
        extent.height = std::clamp(window.height, caps.minImageExtent.height, caps.maxImageExtent.height);
    }
    // Asks for one image above the minimum. A maximum of 0 means no limit: minimum 2 gives 3, but
    // with a maximum of 2 it stays 2.
    std::uint32_t images = caps.minImageCount + 1;
    if (caps.maxImageCount > 0)
        images = std::min(images, caps.maxImageCount);
    const VkSurfaceFormatKHR format = choose_format(core_->physical, core_->surface);

    VkSwapchainCreateInfoKHR info{VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
    info.surface = core_->surface;
    info.minImageCount = images;
    info.imageFormat = format.format;
    info.imageColorSpace = format.colorSpace;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = caps.currentTransform;
    info.compositeAlpha = choose_alpha(caps.supportedCompositeAlpha);
    info.presentMode = VK_PRESENT_MODE_FIFO_KHR; // the one mode every driver has
    info.clipped = VK_TRUE;
    // The old swap chain is handed over here, so it must still exist during the create call;
    // release() destroys it only afterwards.
    info.oldSwapchain = swapchain_;
    VkSwapchainKHR made = VK_NULL_HANDLE;
    check(vkCreateSwapchainKHR(core_->device, &info, nullptr, &made), "vkCreateSwapchainKHR");
    release();
    swapchain_ = made;
    // The driver may make more images than were asked for, so the real count is read back.
    std::uint32_t count = 0;
    vkGetSwapchainImagesKHR(core_->device, swapchain_, &count, nullptr);
    images_.resize(count);
    vkGetSwapchainImagesKHR(core_->device, swapchain_, &count, images_.data());
    extent_ = extent;
    stale_ = false;
    spdlog::debug("gpu.surface: the swap chain was made width={} height={} images={}", extent.width, extent.height,
                  count);
}

base::Result<void, WaitFailed> Surface::present(const TexturePtr& frame, Extent3d window)
{
    // A swap chain cannot have a zero extent, so with an empty window the frame is skipped and the
    // call succeeds.
    if (window.width == 0 || window.height == 0)
        return {};
    if (stale_ || !swapchain_ || window.width != extent_.width || window.height != extent_.height)
        rebuild(window);
    if (extent_.width == 0 || extent_.height == 0)
        return {};

    std::uint32_t index = 0;
    VkResult acquired = vkAcquireNextImageKHR(core_->device, swapchain_, forever, VK_NULL_HANDLE, acquired_, &index);
    // No image was acquired and the fence will not be signalled, so this must return before the
    // wait below. A suboptimal result did deliver an image and carries on.
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
        stale_ = true;
        return {};
    }
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR)
        return base::unexpected(WaitFailed{"vkAcquireNextImageKHR failed with VkResult " +
                                           std::to_string(static_cast<int>(acquired))});
    // An acquired image may still be in use by the display; once the fence signals it can be
    // written. The reset makes the fence ready for the next acquire.
    if (VkResult r = core_->wait_fence(acquired_); r != VK_SUCCESS)
        return base::unexpected(WaitFailed{"vkWaitForFences failed with VkResult " + std::to_string(static_cast<int>(r))});
    vkResetFences(core_->device, 1, &acquired_);

    VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    allocate.commandPool = core_->pool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    VkCommandBuffer commands = VK_NULL_HANDLE;
    check(vkAllocateCommandBuffers(core_->device, &allocate, &commands), "vkAllocateCommandBuffers");
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    check(vkBeginCommandBuffer(commands, &begin), "vkBeginCommandBuffer");
    VkImage target = images_[index];
    // Starting from UNDEFINED discards the image's old contents, which is fine because the blit
    // covers the whole image.
    transition(commands, target, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
               VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    const Extent3d size = frame->size();
    VkImageBlit blit{};
    blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    // The first corner of each region stays zero from the initialiser, so the full frame is
    // stretched over the full image: a 960-wide frame on a 1920-wide image shows each column
    // twice. The frame must already be in the GENERAL layout.
    blit.srcOffsets[1] = {static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height), 1};
    blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    blit.dstOffsets[1] = {static_cast<std::int32_t>(extent_.width), static_cast<std::int32_t>(extent_.height), 1};
    vkCmdBlitImage(commands, frame->handle(), VK_IMAGE_LAYOUT_GENERAL, target, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                   &blit, VK_FILTER_NEAREST);
    transition(commands, target, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
               VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    check(vkEndCommandBuffer(commands), "vkEndCommandBuffer");
    // The copy is waited for on the CPU before presenting, so presenting needs no semaphore: one frame in flight is
    // plenty for a GUI.
    const std::uint64_t submission = core_->submit({commands}, {frame});
    if (VkResult r = core_->wait(submission); r != VK_SUCCESS)
        return base::unexpected(WaitFailed{"vkWaitForFences failed with VkResult " + std::to_string(static_cast<int>(r))});

    VkPresentInfoKHR info{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
    info.swapchainCount = 1;
    info.pSwapchains = &swapchain_;
    info.pImageIndices = &index;
    VkResult shown = vkQueuePresentKHR(core_->queue, &info);
    // A suboptimal image was still shown, so both results only schedule a rebuild and the call
    // succeeds.
    if (shown == VK_ERROR_OUT_OF_DATE_KHR || shown == VK_SUBOPTIMAL_KHR)
        stale_ = true;
    else if (shown != VK_SUCCESS)
        return base::unexpected(WaitFailed{"vkQueuePresentKHR failed with VkResult " +
                                           std::to_string(static_cast<int>(shown))});
    return {};
}

} // namespace gfx
