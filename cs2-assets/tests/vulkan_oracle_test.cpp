// Our block decoders against the Vulkan software driver (Mesa's lavapipe): random blocks of every mode are
// uploaded as a block-compressed image, blitted to an RGBA8 image by the driver and read back.
#include "cs2-assets/texture/block_decode.h"

#include <gtest/gtest.h>
#include <vulkan/vulkan.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <random>

// The software driver keeps a few allocations of its own until the process ends; only frames inside it match, so a
// leak in our code still fails. It is kept loaded (below) so that the leak checker can name its frames.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this hook by its exact C name. The pattern matches a leak when any frame
    // of its allocation stack lies in the named library.
    return "leak:libvulkan_lvp.so\n";
}

namespace {

constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/libvulkan_lvp.so";

using assets::texture::BlockFormat;

// A failed ASSERT returns from the enclosing function without a value, so this fits only functions
// returning void. The helpers that return a handle use EXPECT_EQ instead.
#define VK_OK(call) ASSERT_EQ((call), VK_SUCCESS) << #call

// Random blocks, with the mode bits of BC6H and BC7 spread over every defined and reserved mode.
std::vector<std::uint8_t> random_blocks(BlockFormat format, std::size_t count)
{
    // The fixed seed gives the same blocks on every run, so a failing pixel can be found again;
    // adding the format gives each format its own sequence.
    std::mt19937 random(4242u + static_cast<unsigned>(format));
    const std::size_t size = assets::texture::block_size(format);
    std::vector<std::uint8_t> bytes(count * size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    static const std::uint8_t bc6h_codes[] = {0x00, 0x01, 0x02, 0x06, 0x0a, 0x0e, 0x12, 0x16,
                                               0x1a, 0x1e, 0x03, 0x07, 0x0b, 0x0f};
    for (std::size_t i = 0; i < count; ++i) {
        // Both formats with modes keep their mode bits at the low end of the block's first byte,
        // so changing this byte alone sets the mode and the rest stays random.
        std::uint8_t& first = bytes[i * size];
        if (format == BlockFormat::Bc7) {
            const int mode = static_cast<int>(i % 8);
            // A BC7 mode is the number of zero bits below the lowest set bit. The mask clears mode
            // + 1 bits and the last of them is set again: for mode 3, 0xff becomes 0xf0 and then
            // 0xf8. For mode 7 the whole byte is cleared and becomes 0x80.
            first = static_cast<std::uint8_t>((first & ~((2u << mode) - 1)) | (1u << mode));
        } else if (format == BlockFormat::Bc6h) {
            const std::uint8_t code = bc6h_codes[i % std::size(bc6h_codes)];
            // Codes 0 and 1 are two bits long and the others five, so only that many bits are
            // replaced. From 0xff, code 0x01 gives 0xfd and code 0x06 gives 0xe6.
            first = code < 2 ? static_cast<std::uint8_t>((first & ~0x03) | code)
                             : static_cast<std::uint8_t>((first & ~0x1f) | code);
        }
    }
    return bytes;
}

struct Case {
    const char* name;
    BlockFormat format;
    // Must name the same encoding as `format`, because the same bytes go to both decoders.
    VkFormat vk_format;
    // BC1 to BC5 define their interpolated values only to within a small error, and the driver rounds them its own
    // way (ours matches Pillow exactly); BC6H goes from half floats to 8 bits by rounding in the driver, by
    // truncation in ours. BC7 is exact.
    int tolerance;
    // How many channels, counted from red, are compared; 3 leaves alpha out.
    int channels;
};

// Gives each format its own instance, device and queue. When an assertion in SetUp fails,
// GoogleTest skips the test body but still runs TearDown, so the handles start as null and are
// checked there.
class Lavapipe : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Only the software driver: the test must not depend on the machine's GPU.
        ::setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 1);
        // RTLD_NODELETE keeps the library mapped even after the Vulkan loader closes its own
        // handle to it.
        ASSERT_NE(::dlopen(kDriver, RTLD_NOW | RTLD_NODELETE), nullptr) << kDriver;
        VkApplicationInfo app{};
        app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
        app.apiVersion = VK_API_VERSION_1_1;
        VkInstanceCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
        info.pApplicationInfo = &app;
        // The loader chooses its drivers while it creates the instance, so the environment
        // variable has to be set before this call.
        VK_OK(vkCreateInstance(&info, nullptr, &instance_));
        // Room for one device is offered. VK_INCOMPLETE only says that more exist, while a machine
        // with none gives VK_SUCCESS and a count of 0, hence the separate check of the count.
        std::uint32_t count = 1;
        VkResult listed = vkEnumeratePhysicalDevices(instance_, &count, &physical_);
        ASSERT_TRUE(listed == VK_SUCCESS || listed == VK_INCOMPLETE);
        ASSERT_EQ(count, 1u);
        const float priority = 1;
        VkDeviceQueueCreateInfo queue{};
        queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        // The command pool in the test names family 0 too; the two must agree, as a command buffer
        // may go only to a queue of its pool's family.
        queue.queueFamilyIndex = 0;
        queue.queueCount = 1;
        queue.pQueuePriorities = &priority;
        VkPhysicalDeviceFeatures features{};
        // Images in BC formats may be used only with this feature enabled; if the driver lacks it,
        // creating the device fails here.
        features.textureCompressionBC = VK_TRUE;
        VkDeviceCreateInfo device{};
        device.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
        device.queueCreateInfoCount = 1;
        device.pQueueCreateInfos = &queue;
        device.pEnabledFeatures = &features;
        VK_OK(vkCreateDevice(physical_, &device, nullptr, &device_));
        vkGetDeviceQueue(device_, 0, 0, &queue_);
    }
    // The device goes first, since an instance must outlive the devices made from it.
    void TearDown() override
    {
        if (device_)
            vkDestroyDevice(device_, nullptr);
        if (instance_)
            vkDestroyInstance(instance_, nullptr);
    }

    // Bit i of `bits` says whether memory type i suits the resource. The lowest suitable type that
    // has all the wanted flags is taken: with bits 0b110, type 0 is passed over whatever its
    // flags.
    std::uint32_t memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted)
    {
        VkPhysicalDeviceMemoryProperties properties;
        vkGetPhysicalDeviceMemoryProperties(physical_, &properties);
        for (std::uint32_t i = 0; i < properties.memoryTypeCount; ++i)
            if ((bits & (1u << i)) && (properties.memoryTypes[i].propertyFlags & wanted) == wanted)
                return i;
        return 0;
    }

    // Only allocates memory that meets the requirements; the caller attaches it to its image or
    // buffer and frees it later.
    VkDeviceMemory bind(VkMemoryRequirements needs, VkMemoryPropertyFlags wanted)
    {
        VkMemoryAllocateInfo allocate{};
        allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        allocate.allocationSize = needs.size;
        allocate.memoryTypeIndex = memory_type(needs.memoryTypeBits, wanted);
        VkDeviceMemory memory = VK_NULL_HANDLE;
        EXPECT_EQ(vkAllocateMemory(device_, &allocate, nullptr, &memory), VK_SUCCESS);
        return memory;
    }

    VkInstance instance_ = VK_NULL_HANDLE;
    VkPhysicalDevice physical_ = VK_NULL_HANDLE;
    VkDevice device_ = VK_NULL_HANDLE;
    VkQueue queue_ = VK_NULL_HANDLE;
};

// Moves an image's only mip level and layer to another layout, and makes earlier transfer writes
// visible to later transfer commands. `from` must be the layout the image is in, or UNDEFINED,
// which allows its contents to be discarded and so fits only before the first write.
void barrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to)
{
    VkImageMemoryBarrier b{};
    b.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    b.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    b.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
    b.oldLayout = from;
    b.newLayout = to;
    b.srcQueueFamilyIndex = b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    b.image = image;
    b.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &b);
}

TEST_P(Lavapipe, MatchesTheDriverOnRandomBlocks)
{
    const Case& c = GetParam();
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(physical_, c.vk_format, &properties);
    // Support for blitting is optional for each format, and recording the blit without it would be
    // invalid, so the test stops here.
    ASSERT_TRUE(properties.optimalTilingFeatures & VK_FORMAT_FEATURE_BLIT_SRC_BIT) << "the driver cannot blit from " << c.name;

    // Both sides are multiples of 4, so no block is cut off. This makes 64 x 16 = 1,024 blocks:
    // 128 for each BC7 mode, and 73 or 74 for each listed BC6H code.
    const std::uint32_t width = 256, height = 64;
    const auto blocks = random_blocks(c.format, (width / 4) * (height / 4));
    std::vector<std::uint32_t> ours(width * height);
    ASSERT_TRUE(assets::texture::decode_blocks(c.format, blocks, width, height, ours));

    auto make_image = [&](VkFormat format, VkDeviceMemory& memory) {
        VkImageCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
        info.imageType = VK_IMAGE_TYPE_2D;
        info.format = format;
        info.extent = {width, height, 1};
        info.mipLevels = info.arrayLayers = 1;
        info.samples = VK_SAMPLE_COUNT_1_BIT;
        info.tiling = VK_IMAGE_TILING_OPTIMAL;
        // Each image is first written and then read by transfer commands, so both uses are needed:
        // the compressed one is uploaded to and blitted from, the plain one blitted to and copied
        // out.
        info.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        VkImage image = VK_NULL_HANDLE;
        EXPECT_EQ(vkCreateImage(device_, &info, nullptr, &image), VK_SUCCESS);
        VkMemoryRequirements needs;
        vkGetImageMemoryRequirements(device_, image, &needs);
        memory = bind(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        vkBindImageMemory(device_, image, memory, 0);
        return image;
    };
    auto make_buffer = [&](VkDeviceSize size, VkDeviceMemory& memory) {
        VkBufferCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        info.size = size;
        info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
        VkBuffer buffer = VK_NULL_HANDLE;
        EXPECT_EQ(vkCreateBuffer(device_, &info, nullptr, &buffer), VK_SUCCESS);
        VkMemoryRequirements needs;
        vkGetBufferMemoryRequirements(device_, buffer, &needs);
        // Coherent memory lets the mapped copies below do without explicit flush and invalidate
        // calls.
        memory = bind(needs, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        vkBindBufferMemory(device_, buffer, memory, 0);
        return buffer;
    };
    VkDeviceMemory compressed_memory, plain_memory, upload_memory, download_memory;
    VkImage compressed = make_image(c.vk_format, compressed_memory);
    VkImage plain = make_image(VK_FORMAT_R8G8B8A8_UNORM, plain_memory);
    VkBuffer upload = make_buffer(blocks.size(), upload_memory);
    VkBuffer download = make_buffer(VkDeviceSize{width} * height * 4, download_memory);
    void* mapped = nullptr;
    VK_OK(vkMapMemory(device_, upload_memory, 0, VK_WHOLE_SIZE, 0, &mapped));
    std::memcpy(mapped, blocks.data(), blocks.size());
    vkUnmapMemory(device_, upload_memory);

    VkCommandPoolCreateInfo pool_info{};

    pool_info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    pool_info.queueFamilyIndex = 0;
    VkCommandPool pool;
    VK_OK(vkCreateCommandPool(device_, &pool_info, nullptr, &pool));
    VkCommandBufferAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocate.commandPool = pool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    VkCommandBuffer commands;
    VK_OK(vkAllocateCommandBuffers(device_, &allocate, &commands));
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    VK_OK(vkBeginCommandBuffer(commands, &begin));
    // The buffer offset, row length and image height stay zero, which means tightly packed data.
    // That is why one region serves both the upload of blocks and the download of pixels.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {width, height, 1};
    barrier(commands, compressed, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    vkCmdCopyBufferToImage(commands, upload, compressed, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    // The upload must be finished and the layout changed before the blit may read the image.
    barrier(commands, compressed, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    barrier(commands, plain, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    VkImageBlit blit{};
    blit.srcSubresource = blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    // The first corners stay at zero, so source and target rectangles are equal. Nothing is
    // scaled, and the nearest filter hands over each decoded texel unmixed.
    blit.srcOffsets[1] = blit.dstOffsets[1] = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 1};
    vkCmdBlitImage(commands, compressed, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, plain,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_NEAREST);
    barrier(commands, plain, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    vkCmdCopyImageToBuffer(commands, plain, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, download, 1, &region);
    VK_OK(vkEndCommandBuffer(commands));
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commands;
    VK_OK(vkQueueSubmit(queue_, 1, &submit, VK_NULL_HANDLE));
    // No fence is used, so this wait is what ensures that the pixels have arrived before they are
    // read and that nothing destroyed below is still in use.
    VK_OK(vkQueueWaitIdle(queue_));

    std::vector<std::uint8_t> theirs(std::size_t{width} * height * 4);
    VK_OK(vkMapMemory(device_, download_memory, 0, VK_WHOLE_SIZE, 0, &mapped));
    std::memcpy(theirs.data(), mapped, theirs.size());
    vkUnmapMemory(device_, download_memory);

    // Destroying the pool also frees the command buffer allocated from it.
    vkDestroyCommandPool(device_, pool, nullptr);
    vkDestroyBuffer(device_, upload, nullptr);
    vkDestroyBuffer(device_, download, nullptr);
    vkDestroyImage(device_, compressed, nullptr);
    vkDestroyImage(device_, plain, nullptr);
    for (auto memory : {compressed_memory, plain_memory, upload_memory, download_memory})
        vkFreeMemory(device_, memory, nullptr);

    int worst = 0;
    // One past the last pixel stands for "none found", which the expectation after the loop relies
    // on.
    std::size_t first_bad = ours.size();
    std::size_t inexact = 0;
    for (std::size_t pixel = 0; pixel < ours.size(); ++pixel) {
        const std::uint32_t p = ours[pixel];
        // Our pixels are packed as 0xAARRGGBB, while the driver's bytes come in the order R, G, B,
        // A. The pixel 0x80102030 unpacks to 16, 32, 48, 128, which lines up with theirs.
        const int mine[4] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                             static_cast<int>(p & 255), static_cast<int>(p >> 24)};
        for (int channel = 0; channel < c.channels; ++channel) {
            const int difference = std::abs(mine[channel] - theirs[pixel * 4 + channel]);
            // Only the first pixel beyond the tolerance is kept, while the largest difference and
            // the inexact count below also take in differences within it.
            if (difference > c.tolerance && first_bad == ours.size())
                first_bad = pixel;
            worst = std::max(worst, difference);
            // Counts channels, so one pixel can add up to four.
            inexact += difference != 0;
        }
    }
    EXPECT_EQ(first_bad, ours.size()) << "first differing pixel " << first_bad << ", largest difference " << worst;
    if (c.tolerance == 0) {
        EXPECT_EQ(inexact, 0u);
    }
    // Both figures go into the test report even on success, so a change that stays within the
    // tolerance can still be seen.
    RecordProperty("inexact_channels", static_cast<int>(inexact));
    RecordProperty("largest_difference", worst);
}

// The two numbers are the tolerance and the channels compared. With four channels, bc4 and bc5
// also hold our decoder to the values the driver fills in for channels these formats do not store.
const Case kCases[] = {
    {"bc1", BlockFormat::Bc1, VK_FORMAT_BC1_RGBA_UNORM_BLOCK, 2, 4},
    {"bc3", BlockFormat::Bc3, VK_FORMAT_BC3_UNORM_BLOCK, 2, 4},
    {"bc4", BlockFormat::Bc4, VK_FORMAT_BC4_UNORM_BLOCK, 2, 4},
    {"bc5", BlockFormat::Bc5, VK_FORMAT_BC5_UNORM_BLOCK, 2, 4},
    {"bc6h", BlockFormat::Bc6h, VK_FORMAT_BC6H_UFLOAT_BLOCK, 1, 3},
    {"bc7", BlockFormat::Bc7, VK_FORMAT_BC7_UNORM_BLOCK, 0, 4},
};

// The case name ends the test's name, as in Formats/Lavapipe.MatchesTheDriverOnRandomBlocks/bc7,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, Lavapipe, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
