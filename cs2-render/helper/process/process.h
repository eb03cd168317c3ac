#pragma once
// The render helper process: the launcher's program started with "--render-helper". It reads job and cancel lines
// on standard input, draws on the GPU and writes its protocol lines on standard output; its log and fatal lines go
// to standard error.
#include "cs2-render/helper/process/job.h"

#include "cs2-render/gfx/gpu_error.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace render::helper {

inline constexpr std::uint32_t protocol_version = 1;
inline constexpr std::uint32_t renderer_version = 8;

// The log level from TOLVO_RENDER_LOG: "error", "info" or "debug" exactly; anything else, or nothing, is warn.
enum class LogLevel { error, warn, info, debug };
LogLevel log_level_from(const char* value);

// Opens the GPU device the helper draws on: software adapters only where the build lets the environment accept
// one (tests and showcases on the software driver), and block-compressed textures required.
base::Result<gfx::DevicePtr, gfx::GpuError> open_gpu();

// The hello for a device, or for the reason there is none.
Hello make_hello(const base::Result<gfx::DevicePtr, gfx::GpuError>& gpu);

// The whole helper; never returns.
[[noreturn]] void main();

} // namespace render::helper
