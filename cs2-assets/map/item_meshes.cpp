// One draw item turned into mesh parts: its model's draw calls with the material each is drawn with (overrides,
// then the skin, then its own), or for an aggregate the chosen meshes at their fragment transforms.
#include "cs2-assets/game_files.h"
#include "cs2-assets/map/world.h"
#include "cs2-assets/mesh/model.h"
#include "base/ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <map>

namespace {

using assets::kv3::Kind;
using assets::kv3::Value;
using assets::map::Matrix4;

// Gives a list's memory back: assigning {} to it would only empty it and keep its room.
template <typename List>
void let_go(List& list)
{
    List().swap(list);
}

float number(const Value& value)
{
    return static_cast<float>(value.as_f64().value_or(0));
}

float determinant3(const Matrix4& m)
{
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// The draw calls of a mesh: the m_drawCalls of every scene object, in order.
std::vector<const Value*> draw_calls_of(const assets::mesh::ModelMesh& mesh)
{
    std::vector<const Value*> out;
    for (const auto& object : mesh.data.get("m_sceneObjects").as_list())
        for (const auto& call : object.get("m_drawCalls").as_list())
            out.push_back(&call);
    return out;
}

// The decoded bytes of the model's buffers.
std::uint64_t buffer_bytes(const assets::mesh::Model& model)
{
    std::uint64_t total = 0;
    for (const auto& mesh : model.meshes) {
        for (const auto& buffer : mesh.vertex_buffers)
            total += buffer.data.size();
        for (const auto& buffer : mesh.index_buffers)
            total += buffer.data.size();
    }
    return total;
}

// A draw call of the model. Its indices are charged to the item before they are read, as many as it claims and
// its index buffer holds, so that reading them never passes the limit unseen; its vertices are charged once they
// are read, before they are placed. Its material's name, which the model's file keeps once for all the calls
// naming it, is charged before the call and its part copy it, and so is the record of the mesh it becomes. The
// bone data the world never draws is let go at once.
base::Result<std::optional<assets::mesh::DrawCall>, assets::AssetError>
charged_draw_call(const assets::mesh::ModelMesh& mesh, const Value& value, assets::map::ItemCharge& budget)
{
    TRY(budget.take_kept(2 * assets::mesh::draw_call_material(value).value_or("").size()));
    TRY(budget.hold(assets::map::held_bytes_per_mesh));
    const auto primitive = value.get("m_nPrimitiveType").as_text();
    const auto handle = value.get("m_indexBuffer").get("m_hBuffer").as_i64().value_or(0);
    const auto claimed = value.get("m_nIndexCount").as_i64().value_or(0);
    if ((!primitive || *primitive == "RENDER_PRIM_TRIANGLES") && handle >= 0 && static_cast<std::uint64_t>(handle) < mesh.index_buffers.size() && claimed > 0)
        TRY(budget.take_geometry(0, std::min(static_cast<std::uint64_t>(claimed),
                                             mesh.index_buffers[static_cast<std::size_t>(handle)].element_count)));
    auto draw = TRY(assets::mesh::read_draw_call(mesh, value));
    if (draw) {
        let_go(draw->blend_indices);
        let_go(draw->blend_weights);
        TRY(budget.take_geometry(draw->positions.size(), 0));
    }
    return draw;
}

// One draw call an item places, with where and how it is placed.
struct PlacedCall {
    const assets::mesh::ModelMesh* mesh;
    const Value* value;
    std::size_t mesh_index;
    std::size_t call_index;
    Matrix4 transform;
    assets::map::Vec4 tint;
};

// Calls `visit` for each draw call the item places, in order: every call of every mesh at the item's transform,
// or for an aggregate the chosen calls of the first mesh at their fragment transforms. Stops at visit's first error.
template <typename Visit>
base::Result<void, assets::AssetError> for_each_placed_call(const assets::mesh::Model& model,
                                                           const assets::map::DrawItem& item, Visit&& visit)
{
    if (!item.aggregate) {
        for (std::size_t mi = 0; mi < model.meshes.size(); ++mi) {
            const auto calls = draw_calls_of(model.meshes[mi]);
            for (std::size_t di = 0; di < calls.size(); ++di)
                TRY(visit(PlacedCall{&model.meshes[mi], calls[di], mi, di, item.transform, item.tint}));
        }
        return {};
    }
    if (model.meshes.empty())
        return {};
    const auto& first = model.meshes.front();
    const auto calls = draw_calls_of(first);
    const Value& aggregate = *item.aggregate;
    const auto meshes = aggregate.get("m_aggregateMeshes").as_list();
    if (!meshes.empty() && !(meshes.front().kind() == Kind::Object && meshes.front().has("m_nDrawCallIndex")))
        return {};
    std::map<std::int64_t, std::uint64_t> lods;
    for (const auto& element : meshes)
        lods[element.get("m_nLODSetupIndex").as_i64().value_or(-1)] |=
            static_cast<std::uint64_t>(element.get("m_nLODGroupMask").as_i64().value_or(1));
    const Value& fragments = aggregate.get("m_fragmentTransforms");
    std::size_t f = 0;
    for (const auto& element : meshes) {
        Matrix4 transform = assets::map::identity_matrix;
        if (element.get("m_bHasTransform").is_truthy()) {
            const auto list = fragments.as_list();
            if (fragments.kind() == Kind::Array && list.size() > f)
                transform = assets::map::read_transform(list[f]);
            ++f;
            if (determinant3(transform) == 0)
                continue;
        }
        const std::uint64_t used = lods[element.get("m_nLODSetupIndex").as_i64().value_or(-1)];
        const auto mask = static_cast<std::uint64_t>(element.get("m_nLODGroupMask").as_i64().value_or(1));
        if (used != 0 && (mask & (used & (~used + 1))) == 0)
            continue;
        const auto c = static_cast<std::uint64_t>(element.get("m_nDrawCallIndex").as_i64().value_or(0));
        if (c >= calls.size())
            continue;
        assets::map::Vec4 tint{1, 1, 1, 1};
        if (element.has("m_vTintColor")) {
            const auto v = element.get("m_vTintColor").to_vec3();
            tint = {v[0] / 255, v[1] / 255, v[2] / 255, 1};
        }
        TRY(visit(PlacedCall{&first, calls[static_cast<std::size_t>(c)], 0, static_cast<std::size_t>(c), transform, tint}));
    }
    return {};
}

// What a draw call would place, from its statements and its index buffer, without reading it out: its index
// count, and the span of vertices its indices reach. Nothing for a call that places nothing or cannot be read.
assets::map::ItemGeometry stated_geometry(const assets::mesh::ModelMesh& mesh, const Value& value)
{
    const auto primitive = value.get("m_nPrimitiveType").as_text();
    if (primitive && *primitive != "RENDER_PRIM_TRIANGLES")
        return {};
    const Value& binding = value.get("m_indexBuffer");
    const auto handle = static_cast<std::uint64_t>(binding.get("m_hBuffer").as_i64().value_or(0));
    if (handle >= mesh.index_buffers.size())
        return {};
    const auto& buffer = mesh.index_buffers[static_cast<std::size_t>(handle)];
    const std::uint64_t size = buffer.element_size;
    if (size != 2 && size != 4)
        return {};
    const std::uint64_t first = static_cast<std::uint64_t>(value.get("m_nStartIndex").as_i64().value_or(0)) +
                                static_cast<std::uint64_t>(binding.get("m_nBindOffsetBytes").as_i64().value_or(0)) / size;
    const auto count = static_cast<std::uint64_t>(value.get("m_nIndexCount").as_i64().value_or(0));
    if (count == 0 || first > buffer.element_count || buffer.element_count - first < count ||
        buffer.data.size() / size < first + count)
        return {};
    std::uint32_t low = UINT32_MAX, high = 0;
    const std::uint8_t* at = buffer.data.data() + first * size;
    for (std::uint64_t k = 0; k < count; ++k, at += size) {
        std::uint32_t index = 0;
        if (size == 2) {
            index = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8;
        } else {
            index = std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                    std::uint32_t{at[3]} << 24;
        }
        low = std::min(low, index);
        high = std::max(high, index);
    }
    return {std::uint64_t{high} - low + 1, count};
}

} // namespace

base::Result<assets::mesh::Model, assets::AssetError>
assets::map::read_item_model(const GameFiles& files, std::string_view name, WorldBudget& budget,
                             base::MemoryBudget& room)
{
    if (auto passed = budget.exceeded())
        return base::unexpected(std::move(*passed));
    // The file is let go once the model is read out of it; the model's values and buffers stay taken from `room`.
    // A refusal of the room fails the items placing this model, not the world, and is returned as it is.
    base::MemoryBudget file_room(room.name(), room.limit(), &room);
    auto read = assets::read_resource_context(files, name, &file_room);
    if (!read)
        return base::unexpected(std::move(read.error()));
    auto& resource = *read;
    if (!resource)
        return base::unexpected(assets::asset_error("model not found"));
    TRY(budget.take_resource(*resource));
    auto model = assets::mesh::read_model(files, *resource, &room);
    if (!model)
        return base::unexpected(std::move(model.error()));
    TRY(budget.take_bytes(buffer_bytes(*model)));
    return std::move(*model);
}

base::Result<std::vector<assets::map::MeshPart>, assets::AssetError>
assets::map::place_item_meshes(const mesh::Model& model, const DrawItem& item, ItemCharge& budget)
{
    if (auto passed = budget.budget().exceeded())
        return base::unexpected(std::move(*passed));
    const auto skin = assets::mesh::material_group_remap(model, item.skin);
    std::vector<assets::map::MeshPart> parts;
    TRY(for_each_placed_call(model, item, [&](const PlacedCall& call) -> base::Result<void, assets::AssetError> {
        auto draw = TRY(charged_draw_call(*call.mesh, *call.value, budget));
        if (!draw)
            return {};
        std::string material = draw->material;
        if (!item.aggregate) {
            bool overridden = false;
            for (const auto& o : item.overrides) {
                if (o.material.empty())
                    continue;
                if (o.draw_call == 0xffffffffu || (o.sub_scene_object == call.mesh_index && o.draw_call == call.call_index)) {
                    material = o.material;
                    overridden = true;
                    break;
                }
            }
            if (!overridden && skin)
                if (auto it = skin->find(draw->material); it != skin->end())
                    material = it->second;
        }
        parts.push_back({call.transform, std::move(material), std::move(*draw), call.tint});
        return {};
    }));
    return parts;
}

assets::map::ItemGeometry assets::map::count_item_geometry(const mesh::Model& model, const DrawItem& item)
{
    ItemGeometry total;
    (void)for_each_placed_call(model, item, [&](const PlacedCall& call) -> base::Result<void, assets::AssetError> {
        const auto counted = stated_geometry(*call.mesh, *call.value);
        total.vertices += counted.vertices;
        total.indices += counted.indices;
        return {};
    });
    return total;
}

assets::map::Matrix4 assets::map::read_transform(const kv3::Value& value)
{
    std::vector<float> numbers;
    for (const auto& element : value.as_list()) {
        if (element.kind() == Kind::Array) {
            for (const auto& inner : element.as_list())
                numbers.push_back(number(inner));
        } else {
            numbers.push_back(number(element));
        }
    }
    if (numbers.size() < 12)
        return identity_matrix;
    const auto& m = numbers;
    return {m[0], m[4], m[8], 0, m[1], m[5], m[9], 0, m[2], m[6], m[10], 0, m[3], m[7], m[11], 1};
}

base::Result<std::vector<assets::map::MeshPart>, assets::AssetError>
assets::map::finish_item(base::Result<std::vector<MeshPart>, AssetError> parts, const DrawItem& item,
                         std::atomic<std::size_t>& done, std::size_t total, ProgressSink& progress)
{
    const std::size_t d = done.fetch_add(1) + 1;
    if (d % 64 == 0 || d == total)
        progress.report(fmt::format("Building geometry ({} / {} models)", d, total),
                        static_cast<float>(d) * 0.6f / static_cast<float>(total) + 0.08f);
    if (!parts)
        return base::unexpected(std::move(parts.error()).with_context(item.model));
    return parts;
}
