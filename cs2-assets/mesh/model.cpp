/*
 * Reads a model's DATA value and the meshes it selects, then answers later questions from that
 * result. A MeshTest built from DATA decides which meshes count, first for the embedded ones
 * listed in the CTRL block and then for the referenced files. Each accepted mesh takes its buffers
 * from whichever block form its resource uses. What stays with the model is charged to the shared
 * budget, while control blocks and referenced files are charged to a nested one that ends with the
 * step. The skeleton, remapping and material queries work on the finished Model alone, but the
 * physics query goes back to the resource.
 */
#include "cs2-assets/mesh/model.h"

#include "cs2-assets/anim/pose.h"
#include "cs2-assets/game_files.h"
#include "cs2-assets/kv3/block.h"
#include "base/ascii.h"
#include "base/saturating.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

using assets::asset_error;
using assets::AssetError;
using assets::kv3::Value;
using assets::mesh::MeshBuffers;
using assets::mesh::ModelMesh;

// Stands in for a mask that is missing or not a number, so that such a mesh is kept rather than
// filtered out.
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Yields exactly one mask per list element, unreadable ones included, because MeshTest looks masks
// up by mesh index and a dropped element would shift all later ones.
std::vector<std::uint64_t> read_masks(const Value& list)
{
    std::vector<std::uint64_t> masks;
    for (const auto& element : list.as_list()) {
        auto mask = element.as_i64();
        // The cast keeps the bit pattern, so a mask with bit 63 set, which reads as a negative
        // number, still tests correctly.
        masks.push_back(mask ? static_cast<std::uint64_t>(*mask) : kAllBits);
    }
    return masks;
}

// Which meshes a model takes: one level of detail (the lowest bit in use) and the default mesh groups.
struct MeshTest {
    std::vector<std::uint64_t> lod_masks;
    std::vector<std::uint64_t> group_masks;
    // Groups shown by default; a mesh passes when its own group mask shares at least one bit with
    // this.
    std::uint64_t default_groups = kAllBits;
    // A single bit, or zero when no mask has a bit set, in which case the level of detail filters
    // nothing.
    std::uint64_t lod_bit = 0;

    explicit MeshTest(const Value& data)
        : lod_masks(read_masks(data.get("m_refLODGroupMasks"))),
          group_masks(read_masks(data.get("m_refMeshGroupMasks")))
    {
        std::uint64_t all = 0;
        for (auto mask : lod_masks)
            all |= mask;
        // Adding one to the complement gives the two's complement negation, and the AND keeps only
        // the lowest set bit: masks 2 and 4 give all = 6 (0110), its negation ends in 1010, and
        // the result is 2. With all = 0 the result is 0.
        lod_bit = all & (~all + 1);
        auto groups = data.get("m_nDefaultMeshGroupMask").as_i64();
        default_groups = groups ? static_cast<std::uint64_t>(*groups) : kAllBits;
    }

    // An index past the end of either list passes that filter, so a model without masks keeps all
    // its meshes. With level masks {1, 6, 1} the bit is 1, and mesh 1 is left out because 6 & 1 is
    // zero.
    bool takes(std::uint64_t index) const
    {
        const bool lod = lod_bit == 0 || index >= lod_masks.size() || (lod_masks[index] & lod_bit) != 0;
        const bool group = index >= group_masks.size() || (group_masks[index] & default_groups) != 0;
        return lod && group;
    }
};

// A negative number, stored or given as the fallback, turns into a huge unsigned one. A fallback
// of -1 therefore lies past the end of any block list: block_cost charges nothing for it and the
// block reader then refuses it.
std::uint64_t index_of(const Value& value, std::string_view name, std::int64_t fallback)
{
    return static_cast<std::uint64_t>(value.get(name).as_i64().value_or(fallback));
}

// Returns the first block with the tag, or null. The pointer refers into `resource.blocks`, so it
// is good only while the resource lives and that list is unchanged.
const assets::resource::Block* find_block(const assets::resource::Resource& resource, std::string_view tag)
{
    for (const auto& block : resource.blocks)
        if (block.tag_text() == tag)
            return &block;
    return nullptr;
}

ModelMesh make_mesh(MeshBuffers buffers, Value data, std::uint64_t index)
{
    return ModelMesh{std::move(buffers.vertex_buffers), std::move(buffers.index_buffers), std::move(data), index};
}

// What reading block `index` takes: what a KV3 block decodes to, another block's bytes; nothing for a block that
// is not there, which its reader refuses.
std::uint64_t block_cost(const assets::resource::Resource& resource, std::uint64_t index)
{
    if (index >= resource.blocks.size())
        return 0;
    const auto bytes = resource.block_bytes(resource.blocks[static_cast<std::size_t>(index)]);
    return assets::kv3::decoded_size(bytes).value_or(bytes.size());
}

// Compares before subtracting, since the unsigned `room` would otherwise wrap round to a huge
// allowance. With 100 left, a cost of 60 leaves 40; a second cost of 60 then fails and leaves the
// 40 untouched.
base::Result<void, AssetError> take_room(std::uint64_t& room, std::uint64_t cost)
{
    if (cost > room)
        return base::unexpected(asset_error("the embedded meshes read more than the model holds"));
    room -= cost;
    return {};
}

// The blocks that an embedded mesh of the KV3 form reads for its buffers (those without a blob of their own).
std::uint64_t buffer_blocks_cost(const assets::resource::Resource& resource, const Value& element)
{
    // A block is counted once for each buffer that names it, because each naming leads to its own
    // read. The sum saturates so that many large costs cannot wrap to a small total.
    std::uint64_t cost = 0;
    for (const char* list : {"m_vertexBuffers", "m_indexBuffers"})
        for (const auto& buffer : element.get(list).as_list())
            if (!buffer.get("m_pData").get_if<assets::kv3::Bytes>())
                if (auto index = buffer.get("m_nBlockIndex").as_i64(); index && *index >= 0)
                    cost = base::saturating_add(cost, block_cost(resource, static_cast<std::uint64_t>(*index)));
    return cost;
}

// Handles two layouts, told apart by the presence of `vbib_block`. An empty optional means the
// mesh test turned the element down, which is not an error. `room` is shared by all elements of
// one model and is drawn on before each read, so an element over the allowance fails before that
// data is decoded.
base::Result<std::optional<ModelMesh>, AssetError> read_embedded(const assets::resource::Resource& resource,
                                                                 const Value& element, const MeshTest& test,
                                                                 std::uint64_t& room, base::MemoryBudget* shared)
{
    if (element.has("vbib_block")) {
        const std::uint64_t index = index_of(element, "mesh_index", 0);
        if (!test.takes(index))
            return std::optional<ModelMesh>();
        const std::uint64_t data_block = index_of(element, "data_block", -1);
        TRY(take_room(room, block_cost(resource, data_block)));
        auto data = TRY(assets::resource::read_kv3_block_at(resource, static_cast<std::size_t>(data_block), shared));
        auto vbib = element.get("vbib_block").as_i64();
        // One unsigned comparison refuses both an index past the end and a negative one, and must
        // come before `blocks` is indexed below.
        if (!vbib || static_cast<std::uint64_t>(*vbib) >= resource.blocks.size())
            return base::unexpected(asset_error("vbib_block"));
        TRY(take_room(room, resource.blocks[static_cast<std::size_t>(*vbib)].size));
        auto buffers = TRY(
            assets::mesh::read_vbib(resource.block_bytes(resource.blocks[static_cast<std::size_t>(*vbib)]), shared));
        return std::optional(make_mesh(std::move(buffers), std::move(data), index));
    }
    const std::uint64_t index = index_of(element, "m_nMeshIndex", 0);
    if (!test.takes(index))
        return std::optional<ModelMesh>();
    const std::uint64_t data_block = index_of(element, "m_nDataBlock", -1);
    TRY(take_room(room, block_cost(resource, data_block)));
    // Both costs are taken before either read starts, so a mesh whose buffers do not fit fails
    // without its data block being decoded first.
    TRY(take_room(room, buffer_blocks_cost(resource, element)));
    auto data = TRY(assets::resource::read_kv3_block_at(resource, static_cast<std::size_t>(data_block), shared));
    auto buffers = TRY(assets::mesh::read_mesh_buffers(resource, element, shared));
    return std::optional(make_mesh(std::move(buffers), std::move(data), index));
}

// The buffers are charged to `shared`, where they stay with the model; `passing` takes what is let go on return.
base::Result<MeshBuffers, AssetError> read_referenced_buffers(const assets::resource::Resource& mesh, const Value& data,
                                                              base::MemoryBudget* shared, base::MemoryBudget* passing)
{
    // The sources are tried in a fixed order: a VBIB block, an MBUF block, a CTRL value that lists
    // vertex buffers, and last the mesh's own DATA value. A CTRL block without `m_vertexBuffers`
    // falls through to DATA.
    const auto* block = find_block(mesh, "VBIB");
    if (!block)
        block = find_block(mesh, "MBUF");
    if (block)
        return assets::mesh::read_vbib(mesh.block_bytes(*block), shared);
    if (find_block(mesh, "CTRL")) {
        auto control = TRY(assets::resource::read_kv3_block(mesh, "CTRL", passing));
        if (control.has("m_vertexBuffers"))
            return assets::mesh::read_mesh_buffers(mesh, control, shared);
    }
    return assets::mesh::read_mesh_buffers(mesh, data, shared);
}

// A budget under `shared` for what one step reads and lets go, given back when it ends; none without `shared`.
class PassingRoom {
public:
    // The nested budget takes its name and limit from `shared` and has it as parent. `shared` must
    // outlive this object.
    explicit PassingRoom(base::MemoryBudget* shared)
    {
        if (shared != nullptr)
            room_.emplace(shared->name(), shared->limit(), shared);
    }
    // Null when there is no shared budget, so callers can hand the result straight to readers that
    // take an optional budget.
    base::MemoryBudget* get() { return room_ ? &*room_ : nullptr; }

private:
    std::optional<base::MemoryBudget> room_;
};

} // namespace

base::Result<assets::mesh::Model, assets::AssetError> assets::mesh::read_model(const GameFiles& files,
                                                                              const resource::Resource& resource,
                                                                              base::MemoryBudget* shared)
{
    // DATA comes first because the mesh test and the reference list are both drawn from it.
    auto data = resource::read_kv3_block(resource, "DATA", shared);
    if (!data)
        return base::unexpected(std::move(data.error()).with_context("model DATA"));
    Model model;
    model.data = std::move(*data);
    const MeshTest test(model.data);

    if (find_block(resource, "CTRL")) {
        PassingRoom passing(shared);
        // Declared after `passing`, so the control value is destroyed before the budget it was
        // charged to.
        const auto control = TRY(resource::read_kv3_block(resource, "CTRL", passing.get()));
        // What the embedded meshes may read together: each has blocks of its own, so meshes that name the same
        // blocks again cannot take a copy each of more than the file holds and decodes to.
        std::uint64_t room = resource::decoded_bytes(resource);
        for (const auto& element : control.get("embedded_meshes").as_list())
            if (auto mesh = TRY(read_embedded(resource, element, test, room, shared)))
                model.meshes.push_back(std::move(*mesh));
    }

    const auto references = model.data.get("m_refMeshes").as_list();
    // A file named again would be read and kept again, to draw the same mesh in the same place.
    std::set<std::string> read_names;
    // A referenced mesh is known by its list position, which is also its place in the mask lists,
    // so skipped entries still use up their number.
    for (std::size_t i = 0; i < references.size(); ++i) {
        auto name = references[i].as_text();
        // The order of these tests matters: a name is recorded only once the mesh test has
        // accepted its position. A file named at position 0 for another level and again at
        // position 1 for the chosen one is therefore still read at 1.
        if (!name || name->empty() || !test.takes(i) || !read_names.insert(game_file_key(*name)).second)
            continue;
        // The mesh's file is let go once its buffers are out of it; its values and buffers stay with the model.
        PassingRoom passing(shared);
        // Two outcomes are kept apart: an error ends the whole read, while an empty result skips
        // just this reference.
        auto mesh_resource = TRY(read_resource_context(files, *name, passing.get()));
        if (!mesh_resource)
            continue;
        // Charged to `shared` rather than `passing`, because this value moves into the model and
        // outlives the step.
        auto mesh_data = resource::read_kv3_block(*mesh_resource, "DATA", shared);
        if (!mesh_data)
            return base::unexpected(std::move(mesh_data.error()).with_context("mesh DATA"));
        // Must run before the next step moves the DATA value away, as the buffers may be described
        // in it.
        auto buffers = TRY(read_referenced_buffers(*mesh_resource, *mesh_data, shared, passing.get()));
        model.meshes.push_back(make_mesh(std::move(buffers), std::move(*mesh_data), i));
    }
    return model;
}

// The result has exactly `bone_count` entries, however short the stored lists are; a bone beyond
// the end of a list keeps the default for that part.
std::vector<assets::mesh::BoneTransform> assets::mesh::bone_local_transforms(const kv3::Value& skeleton,
                                                                           std::size_t bone_count)
{
    const auto positions = skeleton.get("m_bonePosParent").as_list();
    const auto rotations = skeleton.get("m_boneRotParent").as_list();
    const auto scales = skeleton.get("m_boneScaleParent").as_list();
    std::vector<BoneTransform> locals(bone_count);
    for (std::size_t i = 0; i < bone_count; ++i) {
        auto& bone = locals[i];
        if (i < positions.size())
            bone.translation = positions[i].to_vec3();
        std::array<float, 4> q{0, 0, 0, 1};
        if (i < rotations.size())
            q = rotations[i].to_vec4();
        // Normalises the quaternion: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1). An
        // infinite or NaN length also ends as the identity, since dividing by it would give zeros
        // or NaN.
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        // A stored rotation of length zero has no direction: it stays the identity.
        bone.rotation = length > 0 && std::isfinite(length)
                            ? std::array<float, 4>{q[0] / length, q[1] / length, q[2] / length, q[3] / length}
                            : std::array<float, 4>{0, 0, 0, 1};
        if (i < scales.size())
            if (auto scale = scales[i].as_f64())
                bone.scale = static_cast<float>(*scale);
    }
    return locals;
}

// The steps build on one another: local transforms are combined along the parents into model
// space, and the inverse binds come from those model-space transforms.
assets::mesh::ModelSkeleton assets::mesh::read_model_skeleton(const Model& model)
{
    const auto& skeleton = model.data.get("m_modelSkeleton");
    ModelSkeleton out;
    // A bone without a readable name is kept as an empty string, because parents and transforms
    // refer to bones by position.
    for (const auto& name : skeleton.get("m_boneName").as_list())
        out.names.emplace_back(name.as_text().value_or(""));
    for (const auto& parent : skeleton.get("m_nParent").as_list())
        out.parents.push_back(static_cast<std::int32_t>(parent.as_i64().value_or(-1)));
    out.locals = bone_local_transforms(skeleton, out.names.size());
    std::vector<BoneTransform> model_space;
    anim::to_model_space(out.locals, out.parents, model_space);
    anim::inverse_bind_matrices(model_space, out.inverse_binds);
    return out;
}

// All meshes share one table, and each mesh's part runs from its own start to the next mesh's
// start, or to the table's end for the last. With ten entries and starts {0, 4, 7}, mesh 1 gets
// entries 4 to 6 and mesh 2 gets 7 to 9.
std::vector<std::uint16_t> assets::mesh::bone_remap_table(const Model& model, std::uint64_t mesh_index)
{
    if (!model.data.get_if<kv3::Object>())
        return {};
    const auto table = model.data.get("m_remappingTable").as_list();
    const auto starts = model.data.get("m_remappingTableStarts").as_list();
    if (mesh_index >= starts.size())
        return {};
    const auto start = static_cast<std::uint64_t>(starts[mesh_index].as_i64().value_or(0));
    std::uint64_t end = table.size();
    // The clamp keeps the loop inside the table when the next start is too large or negative. A
    // start at or past `end` simply gives an empty result.
    if (mesh_index + 1 < starts.size())
        end = std::min(end, static_cast<std::uint64_t>(starts[mesh_index + 1].as_i64().value_or(0)));
    std::vector<std::uint16_t> out;
    // Unreadable and negative entries become bone 0 instead of being dropped, so later entries
    // keep their positions.
    for (std::uint64_t i = start; i < end; ++i)
        out.push_back(static_cast<std::uint16_t>(std::max<std::int64_t>(0, table[i].as_i64().value_or(0))));
    return out;
}

std::optional<std::map<std::string, std::string>> assets::mesh::material_group_remap(const Model& model,
                                                                                  std::string_view skin)
{
    if (skin == "default" || skin == "0" || skin.empty() || !model.data.get_if<kv3::Object>())
        return std::nullopt;
    const auto groups = model.data.get("m_materialGroups").as_list();
    // The list size serves as "not found", since no group can have that position.
    std::size_t match = groups.size();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].get("m_name").as_text() == skin) {
            match = i;
            break;
        }
    }
    // Group 0 holds the default materials, so choosing it by name needs no replacements, just like
    // the names tested at the top.
    if (match == groups.size() || match == 0)
        return std::nullopt;
    const auto defaults = groups[0].get("m_materials").as_list();
    const auto chosen = groups[match].get("m_materials").as_list();
    std::map<std::string, std::string> remap;
    // Materials pair up by position, and extras in the longer list are ignored. Defaults {A.vmat,
    // b.vmat} with {a_red.vmat, b.vmat} give a.vmat -> a_red.vmat and b.vmat -> b.vmat, so
    // unchanged materials appear too. If a default path repeats, its last pair wins.
    for (std::size_t i = 0; i < std::min(defaults.size(), chosen.size()); ++i) {
        auto from = defaults[i].as_text();
        auto to = chosen[i].as_text();
        if (from && to)
            remap[base::ascii_lower(*from)] = base::ascii_lower(*to);
    }
    return remap;
}

base::Result<std::optional<assets::kv3::Value>, assets::AssetError>
assets::mesh::read_model_physics(const resource::Resource& resource, base::MemoryBudget* room)
{
    if (find_block(resource, "CTRL")) {
        const auto control = TRY(resource::read_kv3_block(resource, "CTRL", room));
        const auto& embedded = control.get("embedded_physics");
        // A null entry counts as no embedded physics and falls through to the PHYS block; any
        // other value commits to the embedded one.
        if (control.has("embedded_physics") && embedded.kind() != kv3::Kind::Null) {
            // A value that is not an object, or lacks a block number, gives -1, which the cast
            // turns into an index past any block. The read then fails instead of quietly falling
            // back to PHYS.
            const std::int64_t index =
                embedded.get_if<kv3::Object>() ? embedded.get("phys_data_block").as_i64().value_or(-1) : -1;
            return std::optional(TRY(resource::read_kv3_block_at(resource, static_cast<std::size_t>(index), room)));
        }
    }
    if (find_block(resource, "PHYS"))
        return std::optional(TRY(resource::read_kv3_block(resource, "PHYS", room)));
    return std::optional<kv3::Value>();
}
