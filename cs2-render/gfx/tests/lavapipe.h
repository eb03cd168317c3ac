#pragma once
// Tests on Mesa's software Vulkan driver with the validation layer on: a fixture whose device fails the test on any
// validation message, and small readback helpers. Header-only, shared by the GPU layer's and the renderer's tests.
#include "cs2-render/gfx/device.h"
#include "cs2-render/gfx/encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace gfx::testing {

inline constexpr const char* kLavapipeIcd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
inline constexpr const char* kLavapipeDriver = "/usr/lib/x86_64-linux-gnu/libvulkan_lvp.so";

// Only the software driver, whatever GPU the machine has. The driver stays loaded for the leak checker to name its
// frames (see the suppressions in each test program).
inline void use_lavapipe()
{
    ::setenv("VK_ICD_FILENAMES", kLavapipeIcd, 1);
    ::setenv("VK_DRIVER_FILES", kLavapipeIcd, 1);
    ::dlopen(kLavapipeDriver, RTLD_NOW | RTLD_NODELETE);
}

inline DevicePtr open_lavapipe(bool validation = true)
{
    use_lavapipe();
    DeviceRequest request;
    request.label = "test";
    request.accept_software = true;
    request.validation = validation;
    auto device = open_device(request);
    if (!device.has_value()) {
        ADD_FAILURE() << "no device: " << to_string(device.error());
        return nullptr;
    }
    return *device;
}

class LavapipeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = open_lavapipe();
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override
    {
        if (!device_)
            return;
        ASSERT_TRUE(device_->wait_idle().has_value());
        for (const std::string& message : device_->validation_messages())
            ADD_FAILURE() << "validation: " << message;
    }

    DevicePtr device_;
};

// Mip 0 of an RGBA8 texture (with copy_src usage) read back row by row, 4 bytes a texel.
inline std::vector<std::uint8_t> read_rgba8(Device& device, const TexturePtr& texture)
{
    const Extent3d size = texture->size();
    const std::uint32_t pitch = (size.width * 4 + 255) / 256 * 256;
    auto buffer = device.create_buffer({"test read", std::uint64_t{pitch} * size.height,
                                        buffer_usage::map_read | buffer_usage::copy_dst});
    auto encoder = device.create_command_encoder("test read");
    encoder.copy_texture_to_buffer(texture, 0, buffer, 0, pitch, size.height, {size.width, size.height, 1});
    auto index = device.submit(encoder.finish());
    EXPECT_TRUE(device.wait(index).has_value());
    std::vector<std::uint8_t> out(std::size_t{size.width} * size.height * 4);
    auto mapped = buffer->mapped();
    for (std::uint32_t y = 0; y < size.height; ++y)
        std::memcpy(out.data() + std::size_t{y} * size.width * 4, mapped.data() + std::size_t{y} * pitch,
                    size.width * 4);
    return out;
}

} // namespace gfx::testing
