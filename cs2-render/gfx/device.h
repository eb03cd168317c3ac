#pragma once
// Opening the GPU device (Vulkan 1.3 with dynamic rendering and synchronization2) and the queue's operations:
// writes, submissions and waits. Single-threaded: one thread records, submits and waits; the validation layer's
// messages may arrive from any thread.
#include "cs2-render/gfx/gpu_error.h"
#include "cs2-render/gfx/objects.h"
#include "cs2-render/gfx/types.h"
#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class CommandEncoder;
class CommandBuffer;
class Surface;

// The limits of an adapter, and those a device is opened with, in the GPU model's terms.
struct Limits {
    std::uint32_t max_texture_dimension_1d = 8192;
    std::uint32_t max_texture_dimension_2d = 8192;
    std::uint32_t max_texture_dimension_3d = 2048;
    std::uint32_t max_texture_array_layers = 256;
    std::uint32_t max_bind_groups = 4;
    std::uint32_t max_sampled_textures_per_shader_stage = 16;
    std::uint32_t max_samplers_per_shader_stage = 16;
    std::uint32_t max_storage_buffers_per_shader_stage = 8;
    std::uint32_t max_uniform_buffers_per_shader_stage = 12;
    std::uint64_t max_uniform_buffer_binding_size = 65536;
    std::uint64_t max_storage_buffer_binding_size = 134217728;
    std::uint32_t max_vertex_buffers = 8;
    std::uint32_t max_vertex_attributes = 16;
    std::uint32_t max_vertex_buffer_array_stride = 2048;
    std::uint32_t max_color_attachments = 8;
    std::uint64_t max_buffer_size = 268435456;
};

// The GPU model's default limits: what every adapter it supports offers.
inline Limits default_limits() { return Limits{}; }

// The first limit of `wanted` that `adapter` falls short of, as "<name> <wanted> is above the adapter's <its>";
// none when the adapter reaches every one.
std::optional<std::string> limit_shortfall(const Limits& adapter, const Limits& wanted);

struct AdapterInfo;

struct DeviceRequest {
    std::string label;
    // Accept a CPU (software) adapter; otherwise one fails with `Software`.
    bool accept_software = false;
    // Fail with `NoBlockCompression` when the adapter cannot sample BC textures; otherwise such a device is opened
    // without them.
    bool require_block_compression = true;
    // Turn on the Khronos validation layer; every message it gives is kept (`Device::validation_messages`) and
    // handed to `on_message`.
    bool validation = false;
    std::function<void(std::string_view)> on_message;
    // Presenting to a window: the instance extensions its window system needs, and a function that makes the
    // window's surface on the new instance (null when it cannot). With it, the queue chosen is one that can present
    // to that surface, and `Device::create_surface` gives the surface's presenter.
    std::vector<std::string> instance_extensions;
    std::function<VkSurfaceKHR(VkInstance)> make_surface;
    // The limits to open the device with, asked once with the adapter chosen; the default limits when null. An
    // adapter below any of them is refused (`DeviceRefused`).
    std::function<Limits(const AdapterInfo&)> limits;
};

struct AdapterInfo {
    std::string name;
    std::string backend;
    // The driver as it names itself and its version ("llvmpipe", "Mesa 22.3.6 (LLVM 15.0.6)").
    std::string driver_name;
    std::string driver_info;
    bool software = false;
    bool block_compression = false;
    // Its anisotropic filter has no bound on the texels one sample reads (unbounded_anisotropic_filter).
    bool unbounded_anisotropy = false;
    Limits limits; // the adapter's own
};

// Whether the driver is Mesa's software rasterizer before 25.1, whose anisotropic filter reads every texel of the
// footprint's bounding box, taken from the coordinates' differences across the pixel quad and never clamped to the
// sampler's anisotropy: one sample on a small or thin face can read thousands of texels. A version that does not
// read counts as bounded.
bool unbounded_anisotropic_filter(std::string_view driver_name, std::string_view driver_info);

// Whether the build lets the environment accept a software adapter: only in builds with environment overrides, and
// only when MARROWFIN_GPU_SOFTWARE is "1". Release builds never accept one.
bool software_adapter_allowed();
// Whether the environment asks for the validation layer, under the same rule: MARROWFIN_GPU_VALIDATION is "1" in a
// build with environment overrides. Lets a program's own process run under the layer in tests.
bool validation_requested();

class Device {
public:
    Device(std::shared_ptr<Core> core, AdapterInfo adapter, Limits limits);
    // Waits for the GPU and releases what the submissions in flight kept.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const AdapterInfo& adapter() const { return adapter_; }
    bool block_compression() const { return adapter_.block_compression; }
    // The limits the device was opened with.
    const Limits& limits() const { return limits_; }

    BufferPtr create_buffer(const BufferDesc& desc);
    // A buffer made with its contents (its usage need not include copy_dst).
    BufferPtr create_buffer_init(const std::string& label, std::uint32_t usage, std::span<const std::byte> contents);
    // A texture whose every level reads as zero until written.
    TexturePtr create_texture(const TextureDesc& desc);
    SamplerPtr create_sampler(const SamplerDesc& desc);
    ShaderModulePtr create_shader_module(const std::string& label, const std::vector<ShaderEntry>& entries);
    BindGroupLayoutPtr create_bind_group_layout(const std::string& label, std::vector<BindGroupLayoutEntry> entries);
    BindGroupPtr create_bind_group(const std::string& label, const BindGroupLayoutPtr& layout,
                                   std::vector<BindGroupEntry> entries);
    PipelineLayoutPtr create_pipeline_layout(const std::string& label, std::vector<BindGroupLayoutPtr> groups);
    RenderPipelinePtr create_render_pipeline(const RenderPipelineDesc& desc);
    QuerySetPtr create_timestamp_queries(std::uint32_t count);
    CommandEncoder create_command_encoder(const std::string& label);

    // Queue writes: take effect before any command buffer submitted after them.
    void write_buffer(const BufferPtr& buffer, std::uint64_t offset, std::span<const std::byte> bytes);
    // Writes `extent` texels (whole blocks for compressed formats) of one mip level at (x, y, layer or z).
    void write_texture(const TexturePtr& texture, std::uint32_t mip, Extent3d origin, std::span<const std::byte> bytes,
                       std::uint32_t bytes_per_row, std::uint32_t rows_per_image, Extent3d extent);

    // Submits the command buffer; returns its submission index.
    std::uint64_t submit(CommandBuffer commands);
    // Blocks until the submission is done; a lost device fails with the driver's text.
    base::Result<void, WaitFailed> wait(std::uint64_t submission);
    base::Result<void, WaitFailed> wait_idle();
    // The time spent so far blocked until the GPU finished (waits and the surface's presenting), on the device's
    // one recording thread: a frame's time less this is the work of its own thread.
    std::chrono::steady_clock::duration time_waited() const;

    // The presenter of the window's surface made at opening; null when the device was opened without one. Make
    // one at a time.
    std::unique_ptr<Surface> create_surface();

    // Every validation message so far (empty without validation).
    std::vector<std::string> validation_messages() const;

    const std::shared_ptr<Core>& core() const { return core_; }

private:
    std::shared_ptr<Core> core_;
    AdapterInfo adapter_;
    Limits limits_;
};

using DevicePtr = std::shared_ptr<Device>;

// Opens the first Vulkan 1.3 adapter. Fails, in this order: no adapter (`NoAdapter`), a software adapter unless
// accepted (`Software`), no BC textures when required (`NoBlockCompression`), the device refused (`DeviceRefused`:
// limits the adapter does not reach, no graphics queue, or the driver's refusal).
base::Result<DevicePtr, GpuError> open_device(const DeviceRequest& request);

} // namespace gfx
