#pragma once
// Showing finished frames in a window: the swap chain of the window's surface. A frame is drawn into an ordinary
// texture first and copied into the window's next image, so whatever draws it can also read it back (screenshots,
// tests) and never sees the window's images.
#include "cs2-render/gfx/gpu_error.h"
#include "cs2-render/gfx/types.h"
#include "base/result.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

struct Core;

class Surface {
public:
    explicit Surface(std::shared_ptr<Core> core);
    // Waits for the GPU, then releases the swap chain.
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Copies `frame` (a colour texture, scaled to fit when its size differs) into the window's next image and shows
    // it; blocks until the copy is done. A window of size 0 (minimised) shows nothing. A swap chain that no longer
    // fits the window is made again for `window` (the window's size in pixels) and this frame is skipped. Fails
    // when waiting for the device fails.
    base::Result<void, WaitFailed> present(const TexturePtr& frame, Extent3d window);

private:
    void rebuild(Extent3d window);
    void release();

    std::shared_ptr<Core> core_;
    VkSwapchainKHR swapchain_ = VK_NULL_HANDLE;
    std::vector<VkImage> images_;
    VkExtent2D extent_{0, 0};
    VkFence acquired_ = VK_NULL_HANDLE;
    bool stale_ = true;
};

} // namespace gfx
