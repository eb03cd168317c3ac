#include "cs2-render/gfx/device.h"
#include "cs2-render/gfx/encoder.h"
#include "cs2-render/gfx/spirv.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include "base/embedded_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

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
