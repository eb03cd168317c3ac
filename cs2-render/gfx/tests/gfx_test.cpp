#include "cs2-render/gfx/core.h"
#include "cs2-render/gfx/device.h"
#include "cs2-render/gfx/encoder.h"
#include "cs2-render/gfx/spirv.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include "base/embedded_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>

namespace gfx {
std::span<const base::EmbeddedFile> test_shaders();
}

namespace {

using gfx::testing::LavapipeTest;

std::vector<std::uint32_t> shader(std::string_view name)
{
    auto bytes = base::find_embedded_file(gfx::test_shaders(), name);
    EXPECT_TRUE(bytes.has_value()) << name;
    return gfx::spirv_words(bytes.value_or(""));
}

template <typename T>
std::span<const std::byte> bytes_of(const T& value)
{
    return std::as_bytes(std::span(&value, 1));
}

TEST(GpuOpen, RefusesTheSoftwareAdapterUnlessAccepted)
{
    gfx::testing::use_lavapipe();
    gfx::DeviceRequest request;
    request.label = "test";
    auto refused = gfx::open_device(request);
    ASSERT_FALSE(refused.has_value());
    ASSERT_TRUE(std::holds_alternative<gfx::Software>(refused.error()));
    EXPECT_EQ(gfx::to_string(refused.error()).rfind("Software(\"llvmpipe", 0), 0u) << gfx::to_string(refused.error());

    request.accept_software = true;
    auto accepted = gfx::open_device(request);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_TRUE((*accepted)->adapter().software);
    EXPECT_TRUE((*accepted)->block_compression());
}

// Each limit is compared on its own: one unit above the adapter's is refused and named, the adapter's own is not.
TEST(GpuOpen, EachLimitAboveTheAdaptersIsNamed)
{
    using L = gfx::Limits;
    struct Case {
        const char* name;
        void (*raise)(L&);
    };
    const Case cases[] = {
        {"max_texture_dimension_1d", [](L& l) { ++l.max_texture_dimension_1d; }},
        {"max_texture_dimension_2d", [](L& l) { ++l.max_texture_dimension_2d; }},
        {"max_texture_dimension_3d", [](L& l) { ++l.max_texture_dimension_3d; }},
        {"max_texture_array_layers", [](L& l) { ++l.max_texture_array_layers; }},
        {"max_bind_groups", [](L& l) { ++l.max_bind_groups; }},
        {"max_sampled_textures_per_shader_stage", [](L& l) { ++l.max_sampled_textures_per_shader_stage; }},
        {"max_samplers_per_shader_stage", [](L& l) { ++l.max_samplers_per_shader_stage; }},
        {"max_storage_buffers_per_shader_stage", [](L& l) { ++l.max_storage_buffers_per_shader_stage; }},
        {"max_uniform_buffers_per_shader_stage", [](L& l) { ++l.max_uniform_buffers_per_shader_stage; }},
        {"max_uniform_buffer_binding_size", [](L& l) { ++l.max_uniform_buffer_binding_size; }},
        {"max_storage_buffer_binding_size", [](L& l) { ++l.max_storage_buffer_binding_size; }},
        {"max_vertex_buffers", [](L& l) { ++l.max_vertex_buffers; }},
        {"max_vertex_attributes", [](L& l) { ++l.max_vertex_attributes; }},
        {"max_vertex_buffer_array_stride", [](L& l) { ++l.max_vertex_buffer_array_stride; }},
        {"max_color_attachments", [](L& l) { ++l.max_color_attachments; }},
        {"max_buffer_size", [](L& l) { ++l.max_buffer_size; }},
    };
    L adapter;
    adapter.max_buffer_size = 5'000'000'000; // above 32 bits: compared in full
    EXPECT_FALSE(gfx::limit_shortfall(adapter, adapter).has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L wanted = adapter;
        c.raise(wanted);
        const auto short_of = gfx::limit_shortfall(adapter, wanted);
        ASSERT_TRUE(short_of.has_value());
        EXPECT_EQ(short_of->rfind(std::string(c.name) + " ", 0), 0u) << *short_of;
        EXPECT_FALSE(gfx::limit_shortfall(wanted, adapter).has_value()) << "an adapter above the request is fine";
    }
    L wanted = adapter;
    ++wanted.max_buffer_size;
    EXPECT_EQ(gfx::limit_shortfall(adapter, wanted), "max_buffer_size 5000000001 is above the adapter's 5000000000");
}

// The request's limits are asked with the adapter chosen; an adapter below them is refused, one that reaches them
// gives a device opened with them.
TEST(GpuOpen, RefusesAnAdapterBelowTheLimitsAsked)
{
    gfx::testing::use_lavapipe();
    gfx::DeviceRequest request;
    request.label = "test";
    request.accept_software = true;
    std::vector<std::string> asked;
    gfx::Limits adapter_limits;
    request.limits = [&](const gfx::AdapterInfo& adapter) {
        asked.push_back(adapter.name);
        adapter_limits = adapter.limits;
        gfx::Limits wanted = adapter.limits;
        ++wanted.max_buffer_size;
        return wanted;
    };
    auto refused = gfx::open_device(request);
    ASSERT_FALSE(refused.has_value());
    ASSERT_TRUE(std::holds_alternative<gfx::DeviceRefused>(refused.error())) << gfx::to_string(refused.error());
    EXPECT_EQ(gfx::to_string(refused.error()).rfind("Device(\"max_buffer_size ", 0), 0u) << gfx::to_string(refused.error());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("llvmpipe", 0), 0u);
    // The driver's limits were read, not left at the defaults.
    EXPECT_GE(adapter_limits.max_texture_dimension_2d, 8192u);
    EXPECT_GE(adapter_limits.max_buffer_size, adapter_limits.max_storage_buffer_binding_size);
    EXPECT_FALSE(gfx::limit_shortfall(adapter_limits, gfx::default_limits()).has_value());

    request.limits = [](const gfx::AdapterInfo& adapter) {
        gfx::Limits wanted = gfx::default_limits();
        wanted.max_texture_dimension_3d = adapter.limits.max_texture_dimension_3d;
        return wanted;
    };
    auto opened = gfx::open_device(request);
    ASSERT_TRUE(opened.has_value()) << gfx::to_string(opened.error());
    EXPECT_EQ((*opened)->limits().max_texture_dimension_3d, adapter_limits.max_texture_dimension_3d);
    EXPECT_EQ((*opened)->limits().max_buffer_size, gfx::default_limits().max_buffer_size);

    request.limits = nullptr;
    auto plain = gfx::open_device(request);
    ASSERT_TRUE(plain.has_value()) << gfx::to_string(plain.error());
    EXPECT_EQ((*plain)->limits().max_texture_dimension_3d, gfx::default_limits().max_texture_dimension_3d);
}

TEST(GpuOpen, TheEnvironmentAcceptsSoftwareOnlyWithOne)
{
    struct Case {
        const char* value;
        bool allowed;
    };
    const Case cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            ::setenv("MARROWFIN_GPU_SOFTWARE", c.value, 1);
        else
            ::unsetenv("MARROWFIN_GPU_SOFTWARE");
        // Test builds allow environment overrides; a release build never reads the variable.
        EXPECT_EQ(gfx::software_adapter_allowed(), c.allowed);
    }
    ::unsetenv("MARROWFIN_GPU_SOFTWARE");
}

// Mesa's software rasterizer before 25.1 reads every texel of an unbounded footprint in its anisotropic filter; every
// other driver, a later Mesa and a version that does not read have a bounded one.
TEST(GpuOpen, OnlyMesasEarlierSoftwareRasterizersHaveAnUnboundedAnisotropicFilter)
{
    struct Case {
        const char* name;
        const char* info;
        bool unbounded;
    };
    const Case cases[] = {
        {"llvmpipe", "Mesa 22.3.6 (LLVM 15.0.6)", true},
        {"llvmpipe", "Mesa 25.0.7", true},
        {"llvmpipe", "Mesa 9.2.1", true},
        {"llvmpipe", "Mesa 25.1.0", false},
        {"llvmpipe", "Mesa 25.2.8 (LLVM 19.1.7)", false},
        {"llvmpipe", "Mesa 26.0.0-devel", false},
        {"radv", "Mesa 22.3.6", false},
        {"NVIDIA", "535.183.01", false},
        {"llvmpipe", "", false},
        {"llvmpipe", "Mesa", false},
        {"llvmpipe", "Mesa x.y", false},
        {"llvmpipe", "Mesa 99999999999999999999.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.info);
        EXPECT_EQ(gfx::unbounded_anisotropic_filter(c.name, c.info), c.unbounded);
    }

    // The adapter says which driver it runs on, so that the rule has something to go by.
    auto device = gfx::testing::open_lavapipe(false);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->adapter().driver_name, "llvmpipe");
    EXPECT_EQ(device->adapter().driver_info.rfind("Mesa ", 0), 0u) << device->adapter().driver_info;
    EXPECT_EQ(device->adapter().unbounded_anisotropy,
              gfx::unbounded_anisotropic_filter(device->adapter().driver_name, device->adapter().driver_info));
}

TEST(GpuOpen, ErrorTextsQuoteTheirText)
{
    struct Case {
        gfx::GpuError error;
        const char* text;
    };
    const Case cases[] = {
        {gfx::NoAdapter{"none found"}, "NoAdapter(\"none found\")"},
        {gfx::Software{"soft \"pipe\" \\ 1"}, "Software(\"soft \\\"pipe\\\" \\\\ 1\")"},
        {gfx::NoBlockCompression{"gpu"}, "NoBlockCompression(\"gpu\")"},
        {gfx::DeviceRefused{"out of memory"}, "Device(\"out of memory\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::to_string(c.error), c.text);
}

TEST(GpuValidation, AMisuseIsReported)
{
    auto device = gfx::testing::open_lavapipe();
    ASSERT_NE(device, nullptr);
    // A vertex-only buffer bound as a uniform buffer.
    auto layout = device->create_bind_group_layout(
        "misuse", {gfx::BindGroupLayoutEntry::uniform(0, gfx::shader_stage::fragment)});
    auto buffer = device->create_buffer({"vertices", 64, gfx::buffer_usage::vertex});
    auto group = device->create_bind_group("misuse", layout, {{0, gfx::BufferBinding{buffer}}});
    ASSERT_TRUE(device->wait_idle().has_value());
    EXPECT_FALSE(device->validation_messages().empty());
}

class GpuLayer : public LavapipeTest {};

TEST_F(GpuLayer, BuffersCopyAndReadBack)
{
    std::array<std::uint32_t, 64> words;
    for (std::uint32_t i = 0; i < words.size(); ++i)
        words[i] = i * 2654435761u;
    auto source = device_->create_buffer_init("source", gfx::buffer_usage::copy_src, std::as_bytes(std::span(words)));
    auto target = device_->create_buffer({"read", 256, gfx::buffer_usage::map_read | gfx::buffer_usage::copy_dst});
    // A queue write after creation lands before the copy submitted after it.
    const std::uint32_t patched = 7;
    device_->write_buffer(source, 4 * 10, bytes_of(patched));
    auto encoder = device_->create_command_encoder("copy");
    encoder.copy_buffer_to_buffer(source, 0, target, 0, 256);
    ASSERT_TRUE(device_->wait(device_->submit(encoder.finish())).has_value());
    words[10] = patched;
    EXPECT_EQ(std::memcmp(target->mapped().data(), words.data(), 256), 0);
}

TEST_F(GpuLayer, NewTexturesReadAsZero)
{
    auto texture = device_->create_texture({"blank", {5, 3, 1}, 1, 1, gfx::TextureDimension::D2,
                                            gfx::TextureFormat::Rgba8Unorm, gfx::texture_usage::copy_src});
    auto pixels = gfx::testing::read_rgba8(*device_, texture);
    EXPECT_EQ(pixels, std::vector<std::uint8_t>(5 * 3 * 4, 0));
}

// A counter-clockwise triangle over the left half, drawn with 4x multisampling and resolved: the front face is the
// counter-clockwise one with y up, and row 0 is the top.
TEST_F(GpuLayer, DrawsAResolvedTriangleWithYUp)
{
    const std::uint32_t w = 16, h = 16;
    auto module = device_->create_shader_module(
        "triangle", {{"vs", shader("triangle.vert.spv")}, {"fs", shader("triangle.frag.spv")}});
    auto layout = device_->create_pipeline_layout("triangle", {});
    gfx::RenderPipelineDesc desc;
    desc.label = "triangle";
    desc.layout = layout;
    desc.vertex = {module, "vs"};
    desc.fragment = gfx::ProgrammableStage{module, "fs"};
    desc.buffers = {{24, false, {{0, 0, gfx::VertexFormat::Float32x2}, {1, 8, gfx::VertexFormat::Float32x4}}}};
    desc.targets = {{gfx::TextureFormat::Rgba8Unorm, std::nullopt}};
    desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, true, gfx::CompareFunction::GreaterEqual};
    desc.samples = 4;
    auto pipeline = device_->create_render_pipeline(desc);
    // Upper-left quarter triangle, counter-clockwise seen with y up; a second, clockwise one lower right.
    const float vertices[] = {-1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, -1, 1, 1, 0, 0, 1,
                              1, 0, 0, 1, 0, 1, 1, -1, 0, 1, 0, 1, 0, -1, 0, 1, 0, 1};
    auto buffer = device_->create_buffer_init("vertices", gfx::buffer_usage::vertex, std::as_bytes(std::span(vertices)));
    auto make = [&](std::uint32_t samples, gfx::TextureFormat format, std::uint32_t usage) {
        return device_->create_texture({"target", {w, h, 1}, 1, samples, gfx::TextureDimension::D2, format, usage});
    };
    auto msaa = make(4, gfx::TextureFormat::Rgba8Unorm, gfx::texture_usage::render_attachment);
    auto resolved = make(1, gfx::TextureFormat::Rgba8Unorm, gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src);
    auto depth = make(4, gfx::TextureFormat::Depth32Float, gfx::texture_usage::render_attachment);
    auto encoder = device_->create_command_encoder("draw");
    gfx::RenderPassDesc pass_desc;
    pass_desc.label = "draw";
    pass_desc.colors = {{msaa->create_view(), resolved->create_view(), gfx::LoadOp::Clear, {0, 0, 0, 1}}};
    pass_desc.depth = gfx::DepthAttachment{depth->create_view(), false, gfx::LoadOp::Clear, 0.0f};
    auto pass = encoder.begin_render_pass(pass_desc);
    pass.set_pipeline(pipeline);
    pass.set_vertex_buffer(0, buffer);
    pass.draw(6);
    pass.end();
    ASSERT_TRUE(device_->wait(device_->submit(encoder.finish())).has_value());
    auto pixels = gfx::testing::read_rgba8(*device_, resolved);
    auto at = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &pixels[(y * w + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(2, 2), (std::array<int, 4>{255, 0, 0, 255})) << "front face at the top left";
    EXPECT_EQ(at(13, 13), (std::array<int, 4>{0, 0, 255, 255})) << "back face at the bottom right";
    EXPECT_EQ(at(13, 2), (std::array<int, 4>{0, 0, 0, 255})) << "cleared";
    // On the diagonal edge the four samples average.
    auto edge = at(4, 3);
    EXPECT_GT(edge[0], 0);
    EXPECT_LT(edge[0], 255);
}

// Block-compressed textures sampled on the GPU: BC1 blocks of one colour each, BC4 blocks of one value.
TEST_F(GpuLayer, SamplesBlockCompressedTextures)
{
    struct Case {
        const char* name;
        gfx::TextureFormat format;
        std::vector<std::uint8_t> blocks; // two blocks: left and right 4 x 4
        std::array<int, 4> left, right;
    };
    const Case cases[] = {
        {"BC1", gfx::TextureFormat::Bc1RgbaUnorm,
         // colour 0 red (0xf800) > colour 1: four-colour mode, every index 0; then blue (0x001f) likewise
         {0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0, 0x1f, 0x00, 0x00, 0x00, 0, 0, 0, 0},
         {255, 0, 0, 255},
         {0, 0, 255, 255}},
        {"BC4", gfx::TextureFormat::Bc4RUnorm,
         {200, 10, 0, 0, 0, 0, 0, 0, 51, 10, 0, 0, 0, 0, 0, 0},
         {200, 0, 0, 255},
         {51, 0, 0, 255}},
    };
    auto module = device_->create_shader_module(
        "sample", {{"vs", shader("full.vert.spv")}, {"fs", shader("sample.frag.spv")}});
    using E = gfx::BindGroupLayoutEntry;
    auto group_layout = device_->create_bind_group_layout(
        "sample", {E::texture(0, gfx::shader_stage::fragment), E::sampler(1, gfx::shader_stage::fragment),
                   E::uniform(2, gfx::shader_stage::fragment)});
    gfx::RenderPipelineDesc desc;
    desc.label = "sample";
    desc.layout = device_->create_pipeline_layout("sample", {group_layout});
    desc.vertex = {module, "vs"};
    desc.fragment = gfx::ProgrammableStage{module, "fs"};
    desc.targets = {{gfx::TextureFormat::Rgba8Unorm, std::nullopt}};
    auto pipeline = device_->create_render_pipeline(desc);
    auto sampler = device_->create_sampler({.label = "nearest"});
    const float one[4] = {1, 1, 1, 1};
    auto scale = device_->create_buffer_init("scale", gfx::buffer_usage::uniform, std::as_bytes(std::span(one)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = device_->create_texture({"blocks", {8, 4, 1}, 1, 1, gfx::TextureDimension::D2, c.format,
                                                gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
        device_->write_texture(texture, 0, {0, 0, 0}, std::as_bytes(std::span(c.blocks)), 16, 1, {8, 4, 1});
        auto group = device_->create_bind_group("sample", group_layout,
                                                {{0, texture->create_view()}, {1, sampler}, {2, gfx::BufferBinding{scale}}});
        auto target = device_->create_texture({"out", {8, 4, 1}, 1, 1, gfx::TextureDimension::D2,
                                               gfx::TextureFormat::Rgba8Unorm,
                                               gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src});
        auto encoder = device_->create_command_encoder("sample");
        gfx::RenderPassDesc pass_desc;
        pass_desc.colors = {{target->create_view()}};
        auto pass = encoder.begin_render_pass(pass_desc);
        pass.set_pipeline(pipeline);
        pass.set_bind_group(0, group);
        pass.draw(3);
        pass.end();
        device_->submit(encoder.finish());
        auto pixels = gfx::testing::read_rgba8(*device_, target);
        auto at = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint8_t* p = &pixels[(y * 8 + x) * 4];
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(at(1, 1), c.left);
        EXPECT_EQ(at(6, 2), c.right);
    }
}

// Bytes that differ from write to write and from offset to offset.
std::vector<std::byte> pattern(std::size_t size, std::uint32_t seed)
{
    std::vector<std::byte> out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::byte& b : out) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::byte>(x >> 24);
    }
    return out;
}

std::vector<std::byte> read_buffer(gfx::Device& device, const gfx::BufferPtr& source, std::uint64_t size)
{
    auto target = device.create_buffer({"read", size, gfx::buffer_usage::map_read | gfx::buffer_usage::copy_dst});
    auto encoder = device.create_command_encoder("read");
    encoder.copy_buffer_to_buffer(source, 0, target, 0, size);
    EXPECT_TRUE(device.wait(device.submit(encoder.finish())).has_value());
    auto mapped = target->mapped();
    return {mapped.begin(), mapped.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Queue writes of every size, at odd offsets, overlapping, each one after one that leaves the staging memory at an
// odd place, with one larger than a staging block among them: the buffer reads as the writes made in order, within
// one submission and across several whose staging memory is reused.
TEST_F(GpuLayer, QueueWritesLandInOrderWhateverTheirSizesAndOffsets)
{
    struct Write {
        std::uint64_t offset;
        std::size_t size;
    };
    const std::uint64_t big = gfx::Core::kStagingBlockBytes + 4096 + 3;
    const Write writes[] = {
        {0, 1},         {1, 3},        {5, 4},          {7, 5},       {64, 255},     {100, 256},  {1000, 4096},
        {3, 70001},     {0, 17},       {60000, 65536},  {12, big},    {13, 2},       {4, 4},      {big - 9, 1000},
        {999, 1},       {2048, 12345}, {100003, 77},    {5, 100000},  {big + 5, 31}, {1, 1},      {70000, 33},
    };
    const std::uint64_t size = big + 4096;
    auto buffer = device_->create_buffer({"written", size, gfx::buffer_usage::copy_src | gfx::buffer_usage::copy_dst});
    std::vector<std::byte> expected(size);
    for (std::uint32_t submission = 0; submission < 3; ++submission) {
        SCOPED_TRACE(submission);
        std::uint32_t seed = submission * 100;
        for (const Write& w : writes) {
            const std::vector<std::byte> bytes = pattern(w.size, ++seed);
            device_->write_buffer(buffer, w.offset, bytes);
            std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(w.offset));
        }
        EXPECT_TRUE(read_buffer(*device_, buffer, size) == expected);
    }
}

// A write made while the submission that reads the buffer before it is still queued does not reach back into it: the
// GPU is kept busy with a long copy submitted ahead of each, and every other frame waits for the one before, whose
// staging memory the next writes then reuse.
TEST_F(GpuLayer, AWriteAfterASubmissionInFlightIsNotSeenByIt)
{
    const std::uint64_t size = 1 << 16;
    const std::uint64_t busy = std::uint64_t{64} << 20;
    auto buffer = device_->create_buffer({"written", size, gfx::buffer_usage::copy_src | gfx::buffer_usage::copy_dst});
    auto from = device_->create_buffer({"busy", busy, gfx::buffer_usage::copy_src});
    auto to = device_->create_buffer({"busy", busy, gfx::buffer_usage::copy_dst});
    std::vector<gfx::BufferPtr> reads;
    std::vector<std::uint64_t> submissions;
    for (std::uint32_t i = 0; i < 6; ++i) {
        auto slow = device_->create_command_encoder("busy");
        slow.copy_buffer_to_buffer(from, 0, to, 0, busy);
        device_->submit(slow.finish());
        device_->write_buffer(buffer, 0, pattern(size, i));
        auto read = device_->create_buffer({"read", size, gfx::buffer_usage::map_read | gfx::buffer_usage::copy_dst});
        auto encoder = device_->create_command_encoder("read");
        encoder.copy_buffer_to_buffer(buffer, 0, read, 0, size);
        submissions.push_back(device_->submit(encoder.finish()));
        reads.push_back(read);
        if (i % 2 == 1) {
            ASSERT_TRUE(device_->wait(submissions[i - 1]).has_value());
        }
    }
    ASSERT_TRUE(device_->wait_idle().has_value());
    for (std::uint32_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::byte> expected = pattern(size, i);
        EXPECT_EQ(std::memcmp(reads[i]->mapped().data(), expected.data(), size), 0);
    }
}

// Texture writes copy from staging memory at offsets the texel or block size divides (the validation layer refuses
// others): block-compressed textures of several blocks, one larger than a staging block, written whole and in part
// after writes that leave the staging memory at odd places, read back block by block.
TEST_F(GpuLayer, TextureWritesLandWhereverTheirStagingMemoryIs)
{
    struct Case {
        const char* name;
        gfx::TextureFormat format;
        std::uint32_t width, height;
        std::uint32_t block; // bytes a block, or a texel for the uncompressed formats
        std::uint32_t texels; // texels a block edge
    };
    const Case cases[] = {
        {"BC1 of 4 x 2 blocks", gfx::TextureFormat::Bc1RgbaUnorm, 16, 8, 8, 4},
        {"BC7 of 8 x 3 blocks", gfx::TextureFormat::Bc7RgbaUnorm, 32, 12, 16, 4},
        {"BC7 above a staging block", gfx::TextureFormat::Bc7RgbaUnorm, 2048, 2052, 16, 4},
        {"RGBA16F", gfx::TextureFormat::Rgba16Float, 9, 5, 8, 1},
    };
    auto odd = device_->create_buffer({"odd", 16, gfx::buffer_usage::copy_dst});
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t columns = c.width / c.texels, rows = c.height / c.texels;
        const std::uint32_t pitch = columns * c.block;
        auto texture = device_->create_texture({"written", {c.width, c.height, 1}, 1, 1, gfx::TextureDimension::D2,
                                                c.format, gfx::texture_usage::copy_src | gfx::texture_usage::copy_dst});
        std::vector<std::byte> expected = pattern(std::size_t{pitch} * rows, ++seed);
        device_->write_buffer(odd, 0, pattern(3, ++seed));
        device_->write_texture(texture, 0, {0, 0, 0}, expected, pitch, rows, {c.width, c.height, 1});
        // Two blocks at the second column of the second row, from bytes with a row's padding.
        device_->write_buffer(odd, 0, pattern(5, ++seed));
        const std::uint32_t part_pitch = 2 * c.block + 4 * c.block;
        const std::vector<std::byte> part = pattern(part_pitch, ++seed);
        device_->write_texture(texture, 0, {c.texels, c.texels, 0}, part, part_pitch, 1, {2 * c.texels, c.texels, 1});
        std::copy(part.begin(), part.begin() + 2 * c.block, expected.begin() + pitch + c.block);

        auto read = device_->create_buffer({"read", expected.size(), gfx::buffer_usage::map_read | gfx::buffer_usage::copy_dst});
        auto encoder = device_->create_command_encoder("read");
        encoder.copy_texture_to_buffer(texture, 0, read, 0, pitch, rows * c.texels, {c.width, c.height, 1});
        ASSERT_TRUE(device_->wait(device_->submit(encoder.finish())).has_value());
        EXPECT_EQ(std::memcmp(read->mapped().data(), expected.data(), expected.size()), 0);
    }
}

// Frames of queue writes, one larger than a block among them, reuse the staging memory of the frames before: no
// block is made after the first frames. A load's writes far beyond what is kept idle leave no more than that
// allocated once done, and the frames after them still reuse what is left.
TEST_F(GpuLayer, StagingMemoryIsReusedAndWhatStaysIdleIsBounded)
{
    gfx::Core& core = *device_->core();
    const std::uint64_t big = gfx::Core::kStagingBlockBytes + 12345;
    auto small = device_->create_buffer({"small", 4096, gfx::buffer_usage::copy_dst});
    auto bones = device_->create_buffer({"bones", big, gfx::buffer_usage::copy_dst | gfx::buffer_usage::copy_src});
    const std::vector<std::byte> bytes = pattern(big, 7);
    std::uint64_t previous = 0;
    auto frame = [&](std::uint32_t i) {
        device_->write_buffer(small, 0, std::span(bytes).first(64 + i % 7));
        device_->write_buffer(bones, 0, bytes);
        device_->write_buffer(small, 1024, std::span(bytes).first(1000));
        // Recorded while the frame before runs, which is waited for before this one is submitted: a wait after the
        // submission released this frame too whenever the GPU had already done it, so first frames the GPU kept up
        // with made the blocks of one frame, and the later frames that ran two at once made more.
        if (previous) {
            ASSERT_TRUE(device_->wait(previous).has_value());
        }
        previous = device_->submit(device_->create_command_encoder("frame").finish());
    };
    for (std::uint32_t i = 0; i < 3; ++i)
        frame(i);
    const std::uint64_t made = core.staging_allocations;
    EXPECT_GT(made, 0u);
    for (std::uint32_t i = 3; i < 60; ++i)
        frame(i);
    EXPECT_EQ(core.staging_allocations, made);
    EXPECT_LE(core.idle_staging_bytes, gfx::Core::kStagingKeptBytes);

    // A load: a write larger than all that is kept, then many large ones in one submission.
    const std::uint64_t huge = gfx::Core::kStagingKeptBytes + (1 << 20);
    auto level = device_->create_buffer({"level", huge, gfx::buffer_usage::copy_dst | gfx::buffer_usage::copy_src});
    std::vector<std::byte> load(huge);
    std::iota(reinterpret_cast<std::uint8_t*>(load.data()), reinterpret_cast<std::uint8_t*>(load.data() + huge), 0);
    device_->write_buffer(level, 0, load);
    for (std::uint32_t i = 0; i < 12; ++i)
        device_->write_buffer(level, std::uint64_t{i} * big, std::span(load).subspan(std::uint64_t{i} * big, big));
    ASSERT_TRUE(device_->wait_idle().has_value());
    EXPECT_LE(core.idle_staging_bytes, gfx::Core::kStagingKeptBytes);
    EXPECT_GT(core.staging_allocations, made);
    EXPECT_TRUE(read_buffer(*device_, level, huge) == load);

    const std::uint64_t after_load = core.staging_allocations;
    previous = 0;
    for (std::uint32_t i = 0; i < 10; ++i)
        frame(i);
    EXPECT_EQ(core.staging_allocations, after_load);
    EXPECT_TRUE(read_buffer(*device_, bones, big) == bytes);
}

// A write that grows from frame to frame (a GUI drawing more and more triangles) makes staging memory for what it
// grew by, in blocks of one size: each power of two it passed made a block of the whole write's size before, a fresh
// page for every byte of it, in each of the frames in flight.
TEST_F(GpuLayer, AGrowingWriteMakesStagingMemoryOnlyForWhatItGrewBy)
{
    gfx::Core& core = *device_->core();
    const std::uint64_t most = 41u << 20;
    auto buffer = device_->create_buffer({"growing", most, gfx::buffer_usage::copy_dst | gfx::buffer_usage::copy_src});
    const std::uint64_t made_before = core.staging_bytes_made;
    std::uint64_t previous = 0;
    std::vector<std::byte> last;
    for (std::uint64_t size = 5u << 20; size <= most; size += 2u << 20) {
        last = pattern(size, static_cast<std::uint32_t>(size >> 20));
        // This frame is recorded while the one before runs. That one is waited for before this one is submitted, so
        // that it alone is released by the wait: a wait after the submission released this frame too whenever the
        // GPU had already done it, the two frames' blocks went idle at once beyond what is kept, and the next frame,
        // written while this one ran, made again what was freed.
        device_->write_buffer(buffer, 0, last);
        if (previous) {
            ASSERT_TRUE(device_->wait(previous).has_value());
        }
        previous = device_->submit(device_->create_command_encoder("frame").finish());
    }
    ASSERT_TRUE(device_->wait_idle().has_value());
    EXPECT_TRUE(read_buffer(*device_, buffer, last.size()) == last);
    EXPECT_LE(core.staging_bytes_made - made_before, 2 * most + 4 * gfx::Core::kStagingBlockBytes)
        << "about the two largest frames in flight";
    EXPECT_LE(core.idle_staging_bytes, gfx::Core::kStagingKeptBytes);
}

TEST_F(GpuLayer, TimestampsRiseThroughTheCommands)
{
    auto queries = device_->create_timestamp_queries(2);
    auto texture = device_->create_texture({"t", {64, 64, 1}, 1, 1, gfx::TextureDimension::D2,
                                            gfx::TextureFormat::Rgba8Unorm, gfx::texture_usage::render_attachment});
    auto encoder = device_->create_command_encoder("timed");
    encoder.write_timestamp(queries, 0);
    gfx::RenderPassDesc pass_desc;
    pass_desc.colors = {{texture->create_view()}};
    encoder.begin_render_pass(pass_desc).end();
    encoder.write_timestamp(queries, 1);
    ASSERT_TRUE(device_->wait(device_->submit(encoder.finish())).has_value());
    auto times = queries->read_nanoseconds();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GT(times[0], 0);
    EXPECT_GE(times[1], times[0]);
}

} // namespace
