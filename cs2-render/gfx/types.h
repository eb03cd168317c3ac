/*
 * Descriptions are filled in by the caller and handed to the device or encoder, and they refer to
 * GPU objects through shared pointers, so a filled record keeps what it names alive. A binding
 * number ties a BindGroupLayoutEntry to the BindGroupEntry that supplies its resource. Pipeline
 * layout, shader stages, vertex buffers and targets then meet in RenderPipelineDesc, whose formats
 * and sample count have to agree with the attachments of the RenderPassDesc it is drawn in. An
 * absent optional switches a feature off or picks the natural choice, and several defaults suit
 * the camera's reversed depth.
 */
#pragma once
// The plain records of the GPU layer: formats, usages and the descriptions from which the device makes its objects.
// They follow the WebGPU model (the renderer is written in its words); the device maps them onto Vulkan.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gfx {

// Forward declarations are enough here because a shared_ptr may be held and copied while its class
// is still incomplete.
class Buffer;
class Texture;
class TextureView;
class Sampler;
class ShaderModule;
class BindGroupLayout;
class BindGroup;
class PipelineLayout;
class RenderPipeline;
class QuerySet;

using BufferPtr = std::shared_ptr<Buffer>;
using TexturePtr = std::shared_ptr<Texture>;
using TextureViewPtr = std::shared_ptr<TextureView>;
using SamplerPtr = std::shared_ptr<Sampler>;
using ShaderModulePtr = std::shared_ptr<ShaderModule>;
using BindGroupLayoutPtr = std::shared_ptr<BindGroupLayout>;
using BindGroupPtr = std::shared_ptr<BindGroup>;
using PipelineLayoutPtr = std::shared_ptr<PipelineLayout>;
using RenderPipelinePtr = std::shared_ptr<RenderPipeline>;
using QuerySetPtr = std::shared_ptr<QuerySet>;

// Everything from Bc1RgbaUnorm on is block-compressed, so exactly one of block_bytes and
// texel_bytes is nonzero for a format. Compressed sizes count 4 x 4 blocks rounded up: a 10 x 10
// BC7 image takes 3 x 3 blocks of 16 bytes, 144 in all.
enum class TextureFormat : std::uint8_t {
    Rgba8Unorm,
    Rgba8UnormSrgb,
    Rgba16Float,
    Rgba32Float,
    R32Float,
    Depth32Float,
    Bc1RgbaUnorm,
    Bc1RgbaUnormSrgb,
    Bc3RgbaUnorm,
    Bc3RgbaUnormSrgb,
    Bc4RUnorm,
    Bc5RgUnorm,
    Bc6hRgbUfloat,
    Bc7RgbaUnorm,
    Bc7RgbaUnormSrgb,
};

// Bytes of one 4 x 4 block for the block-compressed formats, 0 for the others.
std::uint32_t block_bytes(TextureFormat format);
// Bytes of one texel for the uncompressed formats, 0 for the block-compressed ones.
std::uint32_t texel_bytes(TextureFormat format);
bool is_depth(TextureFormat format);

// Usage bits; combine with |.
namespace buffer_usage {
// Buffer and texture bits are numbered separately and are both plain integers, so the compiler
// accepts a mix-up: buffer_usage::copy_src is 2, which as a texture usage means copy_dst.
inline constexpr std::uint32_t map_read = 1u << 0;
inline constexpr std::uint32_t copy_src = 1u << 1;
inline constexpr std::uint32_t copy_dst = 1u << 2;
inline constexpr std::uint32_t index = 1u << 3;
inline constexpr std::uint32_t vertex = 1u << 4;
inline constexpr std::uint32_t uniform = 1u << 5;
inline constexpr std::uint32_t storage = 1u << 6;
} // namespace buffer_usage

namespace texture_usage {
inline constexpr std::uint32_t copy_src = 1u << 0;
inline constexpr std::uint32_t copy_dst = 1u << 1;
inline constexpr std::uint32_t texture_binding = 1u << 2;
inline constexpr std::uint32_t render_attachment = 1u << 3;
} // namespace texture_usage

namespace shader_stage {
// Bits for BindGroupLayoutEntry::visibility; a binding read by both stages passes vertex |
// fragment, which is 3.
inline constexpr std::uint32_t vertex = 1u << 0;
inline constexpr std::uint32_t fragment = 1u << 1;
} // namespace shader_stage

// Each side defaults to 1, so an extent given only width and height is a single 2D layer. The
// third number is depth for a D3 texture and the layer count for a D2 one.
struct Extent3d {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint32_t depth_or_layers = 1;
};

// Filled by position in places, as in {label, size, usage}, so the field order is part of the
// interface. Size is in bytes, and both size and usage start at 0 and must be set.
struct BufferDesc {
    std::string label;
    std::uint64_t size = 0;
    std::uint32_t usage = 0;
};

enum class TextureDimension : std::uint8_t { D2, D3 };

struct TextureDesc {
    std::string label;
    Extent3d size;
    // Counts the full-size level, so 1 means no smaller mips; a full chain for 960 x 540 has 10.
    std::uint32_t mip_levels = 1;
    std::uint32_t samples = 1;
    TextureDimension dimension = TextureDimension::D2;
    TextureFormat format = TextureFormat::Rgba8Unorm;
    std::uint32_t usage = 0;
};

// A Cube view reads six layers of a D2 texture as its faces.
enum class ViewDimension : std::uint8_t { D2, D2Array, Cube, D3 };

struct TextureViewDesc {
    // Absent: the texture's own shape (2D, or 3D for a 3D texture).
    std::optional<ViewDimension> dimension;
};

enum class AddressMode : std::uint8_t { ClampToEdge, Repeat, MirrorRepeat };
enum class FilterMode : std::uint8_t { Nearest, Linear };
enum class CompareFunction : std::uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// The defaults clamp at the edges and take the nearest texel of the nearest mip. With compare set
// the sampler returns the result of a depth comparison instead of a colour, and its layout entry
// has to be of the Comparison type.
struct SamplerDesc {
    std::string label;
    std::array<AddressMode, 3> address{AddressMode::ClampToEdge, AddressMode::ClampToEdge, AddressMode::ClampToEdge};
    FilterMode mag = FilterMode::Nearest;
    FilterMode min = FilterMode::Nearest;
    FilterMode mipmap = FilterMode::Nearest;
    float lod_min = 0;
    // Beyond the last level of any possible mip chain, so by default the level is not limited from
    // above.
    float lod_max = 32;
    std::optional<CompareFunction> compare;
    std::uint16_t anisotropy = 1;
};

// One entry point of a shader module: its name and its SPIR-V words (whose own entry point is "main").
struct ShaderEntry {
    std::string name;
    std::vector<std::uint32_t> spirv;
};

enum class BindingKind : std::uint8_t { UniformBuffer, ReadOnlyStorageBuffer, Texture, Sampler };
enum class TextureSampleType : std::uint8_t { Float, UnfilterableFloat, Depth };
enum class SamplerBindingType : std::uint8_t { Filtering, NonFiltering, Comparison };

// Which fields count depends on kind: sample_type, view_dimension and multisampled describe a
// Texture, sampler_type a Sampler, and buffers use none of them. The static makers take just the
// fields that matter for their kind.
struct BindGroupLayoutEntry {
    std::uint32_t binding = 0;
    std::uint32_t visibility = 0;
    BindingKind kind = BindingKind::UniformBuffer;
    TextureSampleType sample_type = TextureSampleType::Float;
    ViewDimension view_dimension = ViewDimension::D2;
    bool multisampled = false;
    SamplerBindingType sampler_type = SamplerBindingType::Filtering;

    static BindGroupLayoutEntry uniform(std::uint32_t binding, std::uint32_t visibility);
    static BindGroupLayoutEntry storage(std::uint32_t binding, std::uint32_t visibility);
    static BindGroupLayoutEntry texture(std::uint32_t binding, std::uint32_t visibility,
                                        TextureSampleType type = TextureSampleType::Float,
                                        ViewDimension dimension = ViewDimension::D2, bool multisampled = false);
    static BindGroupLayoutEntry sampler(std::uint32_t binding, std::uint32_t visibility,
                                        SamplerBindingType type = SamplerBindingType::Filtering);
};

// With offset 256 and size 0, a 1024-byte buffer is bound for its last 768 bytes.
struct BufferBinding {
    BufferPtr buffer;
    std::uint64_t offset = 0;
    std::uint64_t size = 0; // 0: to the end of the buffer
};

struct BindGroupEntry {
    std::uint32_t binding = 0;
    // Uniform and storage buffers share the BufferBinding alternative; the layout entry with the
    // same binding number tells them apart. A default entry holds a BufferBinding with a null
    // buffer.
    std::variant<BufferBinding, TextureViewPtr, SamplerPtr> resource;
};

// Unorm and Snorm components reach the shader as floats in 0..1 and -1..1, so a Unorm8x4 byte of
// 255 reads as 1. Uint16x4 stays integer and needs an integer vector input in the shader.
enum class VertexFormat : std::uint8_t {
    Float32x2,
    Float32x3,
    Float32x4,
    Unorm8x4,
    Snorm8x4,
    Unorm16x2,
    Uint16x4,
};

struct VertexAttribute {
    std::uint32_t location = 0;
    std::uint32_t offset = 0;
    VertexFormat format = VertexFormat::Float32x3;
};

// Stride and attribute offsets are in bytes, offsets counting from the start of one element. With
// per_instance the buffer advances once per instance instead of once per vertex.
struct VertexBufferLayout {
    std::uint32_t stride = 0;
    bool per_instance = false;
    std::vector<VertexAttribute> attributes;
};

enum class BlendFactor : std::uint8_t { Zero, One, SrcAlpha, OneMinusSrcAlpha, Dst };
enum class BlendOperation : std::uint8_t { Add };

struct BlendComponent {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::Zero;
    BlendOperation operation = BlendOperation::Add;
};

struct BlendState {
    BlendComponent color;
    BlendComponent alpha;
};

struct ColorTargetState {
    TextureFormat format = TextureFormat::Rgba8Unorm;
    std::optional<BlendState> blend;
};

// The defaults neither reject nor write anything. Under the camera's reversed depth nearer means
// larger, so ordinary hiding needs Greater or GreaterEqual; sun_box_projection runs the other way,
// 0 near to 1 far, and needs Less or LessEqual.
struct DepthStencilState {
    TextureFormat format = TextureFormat::Depth32Float;
    bool write = false;
    CompareFunction compare = CompareFunction::Always;
    std::int32_t bias_constant = 0;
    float bias_slope = 0;
    float bias_clamp = 0;
};

enum class PrimitiveTopology : std::uint8_t { TriangleList, LineList };
enum class FrontFace : std::uint8_t { Ccw, Cw };
enum class CullMode : std::uint8_t { None, Front, Back };

struct ProgrammableStage {
    ShaderModulePtr module;
    std::string entry;
};

struct RenderPipelineDesc {
    std::string label;
    PipelineLayoutPtr layout;
    ProgrammableStage vertex;
    std::vector<VertexBufferLayout> buffers;
    std::optional<ProgrammableStage> fragment; // none: depth only
    std::vector<ColorTargetState> targets;
    PrimitiveTopology topology = PrimitiveTopology::TriangleList;
    // Has no effect on culling while cull is None.
    FrontFace front = FrontFace::Ccw;
    CullMode cull = CullMode::None;
    std::optional<DepthStencilState> depth;
    std::uint32_t samples = 1;
};

enum class LoadOp : std::uint8_t { Clear, Load };
// Discard leaves the contents undefined after the pass, which suits a multisampled target whose
// resolved copy is all that is kept.
enum class StoreOp : std::uint8_t { Store, Discard };

struct ColorAttachment {
    TextureViewPtr view;
    TextureViewPtr resolve_target; // null: none
    LoadOp load = LoadOp::Clear;
    std::array<float, 4> clear{0, 0, 0, 1};
    StoreOp store = StoreOp::Store;
};

struct DepthAttachment {
    TextureViewPtr view;
    // Read only: neither cleared nor written; the pass may sample the same texture.
    bool read_only = false;
    LoadOp load = LoadOp::Clear;
    // Used only with LoadOp::Clear. 0 is infinitely far under the camera's reversed depth; a pass
    // drawn with sun_box_projection has to clear to 1 instead.
    float clear = 0;
    StoreOp store = StoreOp::Store;
};

struct RenderPassDesc {
    std::string label;
    std::vector<ColorAttachment> colors;
    std::optional<DepthAttachment> depth;
};

// Uint16 reaches vertex 65535 at most, before any base vertex is added.
enum class IndexFormat : std::uint8_t { Uint16, Uint32 };

} // namespace gfx
