#include "cs2-assets/map/world.h"

#include "cs2-assets/map/value_copy.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/mesh/model.h"
#include "cs2-assets/physics/collision.h"
#include "base/ascii.h"

#include <fmt/format.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

using assets::kv3::Value;
using assets::map::Matrix4;
using assets::map::Vec3;

// Reports the step, unless the read was stopped: then its text, and nothing is reported.
base::Result<void, assets::AssetError> begin_step(assets::map::WorldBudget& budget, assets::ProgressSink& progress,
                                                  std::string_view stage, float fraction)
{
    TRY(budget.check_stop());
    progress.report(stage, fraction);
    return {};
}

// Runs body(i) for every i below n on the pool (or on as many threads as asked); each call writes only its own
// slot, so the results do not depend on the scheduling.
template <typename F>
void for_each_index(std::size_t n, std::size_t threads, F&& body)
{
    if (n == 0)
        return;
    tbb::task_arena arena(threads == 0 ? tbb::task_arena::automatic : static_cast<int>(threads));
    arena.execute([&] { tbb::parallel_for(std::size_t{0}, n, [&](std::size_t i) { body(i); }); });
}

// Gives a list's memory back: assigning {} to it would only empty it and keep its room.
template <typename List>
void let_go(List& list)
{
    List().swap(list);
}

float determinant3(const Matrix4& m)
{
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// The inverse transpose of the upper 3x3, in column order.
std::array<float, 9> normal_matrix(const Matrix4& m)
{
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float det = determinant3(m);
    // Cofactor matrix (the transpose of the adjugate) divided by the determinant: the inverse transpose.
    const float cof[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g, -(b * i - c * h), a * i - c * g,
                          -(a * h - b * g), b * f - c * e, -(a * f - c * d), a * e - b * d};
    // Row-major cofactors C(r, c) at r * 3 + c; in column order element (r, c) sits at c * 3 + r.
    std::array<float, 9> out{};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            out[col * 3 + r] = cof[r * 3 + col] / det;
    return out;
}

Vec3 apply_point(const Matrix4& m, const Vec3& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

// The resource's DATA tree, its values taken from `room`; a refusal of the world's room fails the world.
base::Result<Value, assets::AssetError> data_of(const assets::resource::Resource& resource,
                                                assets::map::WorldBudget& budget, base::MemoryBudget& room)
{
    auto data = assets::resource::read_kv3_block(resource, "DATA", &room);
    if (!data)
        return base::unexpected(budget.met(std::move(data.error())));
    return data;
}

// The resource `name`, its bytes taken from `room`; nothing when it is missing.
base::Result<std::optional<assets::resource::Resource>, assets::AssetError>
read_in_room(const assets::GameFiles& files, std::string_view name, assets::map::WorldBudget& budget,
             base::MemoryBudget& room)
{
    auto read = assets::read_resource_context(files, name, &room);
    if (!read)
        return base::unexpected(budget.met(std::move(read.error())));
    return read;
}

// A budget beneath the world's room for what one step reads and lets go when it ends.
class StepRoom {
public:
    explicit StepRoom(assets::map::WorldBudget& budget)
        : room_(budget.room().name(), budget.room().limit(), &budget.room())
    {
    }
    base::MemoryBudget& get() { return room_; }

private:
    base::MemoryBudget room_;
};

// What a material keeps in memory: its record, texts, layers and parameters, each entry of a table with its node.
std::uint64_t material_bytes(const assets::material::Material& m)
{
    std::uint64_t bytes = sizeof(m) + m.name.size() + m.shader.size();
    for (const auto* text : {&m.tint_mask, &m.ambient_occlusion, &m.colour, &m.normal, &m.height_or_blend_mask})
        bytes += text->value_or("").size();
    if (m.water)
        bytes += sizeof(*m.water) + m.water->waves_normal.value_or("").size();
    for (const auto& layer : m.layers)
        bytes += sizeof(layer) + layer.colour.size() + layer.normal.value_or("").size() + layer.height.value_or("").size();
    for (const auto& [key, value] : m.int_params)
        bytes += key.size() + 64;
    for (const auto& [key, value] : m.float_params)
        bytes += key.size() + 64;
    return bytes;
}

// What the collision keeps in memory: its groups' points, triangles and tags.
std::uint64_t collision_bytes(const std::vector<assets::physics::CollisionGroup>& groups)
{
    std::uint64_t bytes = groups.capacity() * sizeof(assets::physics::CollisionGroup);
    for (const auto& group : groups) {
        bytes += group.vertices.capacity() * sizeof(group.vertices[0]) + group.triangles.capacity() * 4 +
                 group.group_name.size() + group.tags.capacity() * sizeof(std::string);
        for (const auto& tag : group.tags)
            bytes += tag.size();
    }
    return bytes;
}

// The material `name`, read in a room of its own, and its own memory then kept in the world's room; the fallback
// for one that is missing or cannot be read, or that the room has no place for.
assets::material::Material load_material_in_room(const assets::GameFiles& files, const std::string& name,
                                                 assets::map::WorldBudget& budget)
{
    if (budget.exceeded())
        return assets::material::fallback_material(name);
    StepRoom room(budget);
    auto read = assets::read_resource_context(files, name, &room.get());
    if (!read || !*read)
        return assets::material::fallback_material(name);
    auto root = assets::resource::read_kv3_block(**read, "DATA", &room.get());
    if (!root)
        return assets::material::fallback_material(name);
    auto material = assets::material::read_material(name, *root);
    // Taken while the values it was made of are still held, so that the two together never pass the room unseen.
    if (budget.try_hold(material_bytes(material)))
        return assets::material::fallback_material(name);
    return material;
}


base::Result<void, assets::AssetError> read_node(const Value& node, std::vector<assets::map::DrawItem>& items,
                                                 assets::map::WorldBudget& budget)
{
    // A file keeps a text once however many values name it; the items and overrides keep a copy each, which counts
    // toward the world's decoded bytes before it is made, as does each aggregate's copy of its values.
    std::map<std::uint32_t, std::vector<assets::map::MaterialOverride>> overrides;
    for (const auto& o : node.get("m_materialOverrides").as_list()) {
        assets::map::MaterialOverride entry;
        entry.sub_scene_object = static_cast<std::uint32_t>(o.get("m_nSubSceneObject").as_i64().value_or(0));
        entry.draw_call = static_cast<std::uint32_t>(o.get("m_nDrawCallIndex").as_i64().value_or(4294967295ll));
        const auto material = o.get("m_pMaterial").as_text().value_or("");
        TRY(budget.take_kept(material.size()));
        entry.material = base::ascii_lower(material);
        overrides[static_cast<std::uint32_t>(o.get("m_nSceneObjectIndex").as_i64().value_or(0))].push_back(std::move(entry));
    }
    const auto objects = node.get("m_sceneObjects").as_list();
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const auto model = objects[k].get("m_renderableModel").as_text();
        if (!model || model->empty())
            continue;
        const auto skin = objects[k].get("m_skin").as_text().value_or("");
        TRY(budget.take_kept(model->size() + skin.size()));
        // The world's list of models and its index may copy the name again, and so may a warning of the item.
        TRY(budget.hold(2 * model->size()));
        assets::map::DrawItem item;
        item.tint = objects[k].get("m_vTintColor").to_vec4();
        if (item.tint == assets::map::Vec4{0, 0, 0, 0})
            item.tint = {1, 1, 1, 1};
        item.model = base::ascii_lower(*model);
        item.transform = assets::map::read_transform(objects[k].get("m_vTransform"));
        item.skin = std::string(skin);
        if (auto it = overrides.find(static_cast<std::uint32_t>(k)); it != overrides.end()) {
            item.overrides = std::move(it->second);
            overrides.erase(it);
        }
        item.lightmapped = true;
        TRY(budget.take_draw_item(items.size()));
        items.push_back(std::move(item));
    }
    for (const auto& aggregate : node.get("m_aggregateSceneObjects").as_list()) {
        const auto model = aggregate.get("m_renderableModel").as_text();
        if (!model || model->empty())
            continue;
        TRY(budget.take_kept(model->size() + assets::map::copy_bytes(aggregate)));
        TRY(budget.hold(2 * model->size()));
        assets::map::DrawItem item;
        item.aggregate = aggregate;
        item.model = base::ascii_lower(*model);
        item.lightmapped = true;
        TRY(budget.take_draw_item(items.size()));
        items.push_back(std::move(item));
    }
    return {};
}

// Items of one model share its read in runs of at most this many, so that a model placed many times is read once
// per run instead of once per item, while the runs of a much-placed model still spread over the pool.
constexpr std::size_t items_per_model_read = 64;

// The items by model: runs of item positions, in order, each run of one model.
std::vector<std::vector<std::size_t>> model_runs(const std::vector<assets::map::DrawItem>& items,
                                                const std::vector<std::size_t>& which)
{
    std::vector<std::vector<std::size_t>> runs;
    std::unordered_map<std::string_view, std::size_t> open; // model -> its run still taking items
    for (std::size_t i : which) {
        auto [it, added] = open.try_emplace(items[i].model, runs.size());
        if (added || runs[it->second].size() == items_per_model_read) {
            it->second = runs.size();
            runs.emplace_back();
        }
        runs[it->second].push_back(i);
    }
    return runs;
}

} // namespace

std::vector<std::string> assets::map::read_string_list(const kv3::Value& value)
{
    std::vector<std::string> out;
    for (const auto& element : value.as_list())
        if (auto text = element.as_text())
            out.push_back(base::ascii_lower(*text));
    return out;
}

std::vector<assets::map::Vec3> assets::map::transform_normals(const std::vector<Vec3>& normals,
                                                              const std::array<float, 9>& n)
{
    std::vector<Vec3> out;
    out.reserve(normals.size());
    for (const auto& v : normals) {
        Vec3 t{n[0] * v[0] + n[3] * v[1] + n[6] * v[2], n[1] * v[0] + n[4] * v[1] + n[7] * v[2],
               n[2] * v[0] + n[5] * v[1] + n[8] * v[2]};
        const float inverse = 1.0f / std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        if (std::isfinite(inverse) && inverse > 0)
            out.push_back({t[0] * inverse, t[1] * inverse, t[2] * inverse});
        else
            out.push_back({0, 0, 1});
    }
    return out;
}

assets::map::InteractiveEntity assets::map::attach_entity_bounds(InteractiveEntity entity,
                                                                 const std::map<std::size_t, Bounds>& bounds)
{
    std::optional<Bounds> found;
    if (entity.draw_item)
        if (auto it = bounds.find(*entity.draw_item); it != bounds.end())
            found = it->second;
    entity.bounds = found;
    entity.draw_item.reset();
    return entity;
}

base::Result<assets::map::World, assets::AssetError> assets::map::read_world(const GameFiles& files, std::string_view map,
                                                                             ProgressSink& progress,
                                                                             const WorldOptions& options)
{
    WorldBudget budget(options.limits, options.stop);
    TRY(begin_step(budget, progress, "Reading the world", 0.02f));
    const std::string world_path = fmt::format("maps/{}/world.vwrld", map);
    // The world's values are held to the end; its file only while they are read out of it.
    Value world_data;
    {
        StepRoom file_room(budget);
        auto world_resource = TRY(read_in_room(files, world_path, budget, file_room.get()));
        if (!world_resource)
            return base::unexpected(asset_error(fmt::format("{} not found: is {} installed?", world_path, map)));
        world_data = TRY(data_of(*world_resource, budget, budget.room()));
    }

    World world;
    world.name = std::string(map);
    std::vector<DrawItem> items;
    const auto nodes = world_data.get("m_worldNodes").as_list();
    if (nodes.size() > options.limits.world_nodes)
        return base::unexpected(
            asset_error(fmt::format("the world lists more than {} world nodes", options.limits.world_nodes)));
    for (const auto& node_entry : nodes) {
        std::string prefix(node_entry.get("m_worldNodePrefix").as_text().value_or(""));
        std::replace(prefix.begin(), prefix.end(), '\\', '/');
        // The node's file and values are let go once its items are made; what the items keep stays held.
        StepRoom node_room(budget);
        auto node_resource = TRY(read_in_room(files, prefix + ".vwnod", budget, node_room.get()));
        if (!node_resource) {
            world.warnings.push_back(fmt::format("world node {} missing", prefix));
            continue;
        }
        TRY(budget.take_resource(*node_resource));
        TRY(read_node(TRY(data_of(*node_resource, budget, node_room.get())), items, budget));
    }

    std::array<float, 2> lightmap_scale{1, 1};
    const Value& info = world_data.get("m_worldLightingInfo");
    if (info.get("m_bHasLightmaps").is_truthy()) {
        const auto scale = info.get("m_vLightmapUvScale").to_f32_list();
        if (scale.size() >= 2 && scale[0] > 0 && scale[1] > 0)
            lightmap_scale = {scale[0], scale[1]};
        const auto names = read_string_list(info.get("m_lightMaps"));
        if (auto irradiance = find_texture_path(names, "irradiance"))
            world.lightmaps = Lightmaps{*irradiance, find_texture_path(names, "direct_light_shadows"),
                                        find_texture_path(names, "directional_irradiance")};
    }

    TRY(begin_step(budget, progress, "Reading entities", 0.06f));
    SunLight sun;
    std::vector<InteractiveEntity> interactive;
    for (const auto& lump : world_data.get("m_entityLumps").as_list()) {
        auto name = lump.as_text();
        if (!name)
            continue;
        auto read = read_entity_lump(files, *name, items, sun, world.environment, interactive, 0, &budget);
        if (auto passed = budget.exceeded())
            return base::unexpected(std::move(*passed));
        if (!read)
            world.warnings.push_back(fmt::format("entities {}: {}", *name, read.error().to_string()));
    }

    const std::size_t total = items.empty() ? 1 : items.size();
    std::unordered_map<std::string, std::uint32_t> model_index;
    for (const auto& item : items)
        if (world.models.empty() || world.models.back() != item.model)
            world.models.push_back(item.model);
    for (std::size_t i = 0; i < world.models.size(); ++i)
        model_index[world.models[i]] = static_cast<std::uint32_t>(i);

    // Each item's parts are read and placed in world space on the pool; only the numbering of materials and
    // models, the bounds and the warnings are left to the sequential merge below, so the result does not depend
    // on the number of threads.
    struct Placed {
        WorldMesh mesh;
        std::string material;
    };
    const bool keep_lightmaps = world.lightmaps.has_value();
    std::atomic<std::size_t> done{0};
    std::vector<std::optional<base::Result<std::vector<Placed>, AssetError>>> results(items.size());
    auto place = [&](std::size_t i, base::Result<std::vector<MeshPart>, AssetError> parts) {
        if (!parts) {
            results[i].emplace(base::unexpected(std::move(parts.error())));
            return;
        }
        std::vector<Placed> placed;
        placed.reserve(parts->size());
        // Each part's lists become its mesh's, placed where they lie; only the normals are made anew, one part's at
        // a time, and what the mesh does not keep goes with its part.
        for (auto& part : *parts) {
            WorldMesh mesh;
            const Matrix4& m = part.transform;
            mesh.positions = std::move(part.draw.positions);
            for (auto& p : mesh.positions)
                p = apply_point(m, p);
            mesh.normals = transform_normals(part.draw.normals, normal_matrix(m));
            let_go(part.draw.normals);
            mesh.indices = std::move(part.draw.indices);
            if (determinant3(m) < 0)
                for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
                    std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
            if (keep_lightmaps && items[i].lightmapped) {
                mesh.lightmap_uvs = std::move(part.draw.uv3);
                for (auto& uv : mesh.lightmap_uvs)
                    uv = {uv[0] * lightmap_scale[0], uv[1] * lightmap_scale[1]};
            }
            let_go(part.draw.uv3);
            mesh.tint = {part.tint[0] * part.draw.tint[0], part.tint[1] * part.draw.tint[1], part.tint[2] * part.draw.tint[2],
                         part.tint[3]};
            mesh.uv0 = std::move(part.draw.uv0);
            mesh.colours = std::move(part.draw.colours);
            placed.push_back({std::move(mesh), std::move(part.material)});
        }
        results[i].emplace(std::move(placed));
    };
    // The limit that left an item out, if one did: such items are counted in one warning per limit, not one each.
    std::vector<std::optional<std::string>> refused(items.size());
    // What each placed item keeps taken of the geometry and the room.
    struct Kept {
        std::uint64_t vertices = 0, indices = 0, held = 0;
    };
    std::vector<Kept> kept(items.size());
    bool geometry_met = false;
    auto place_items = [&](const std::vector<std::size_t>& which, ProgressSink& sink) {
        const auto runs = model_runs(items, which);
        std::atomic<bool> met{false};
        for_each_index(runs.size(), options.threads, [&](std::size_t r) {
            // The model's values and buffers are let go with it, after its run.
            StepRoom model_room(budget);
            auto model = read_item_model(files, items[runs[r].front()].model, budget, model_room.get());
            for (std::size_t i : runs[r]) {
                ItemCharge charge(budget);
                auto parts = model ? place_item_meshes(*model, items[i], charge)
                                   : base::Result<std::vector<MeshPart>, AssetError>(base::unexpected(model.error()));
                refused[i].reset();
                if (charge.refusal()) {
                    refused[i] = charge.refusal()->to_string();
                    if (!budget.is_room_refusal(*charge.refusal()))
                        met = true;
                } else if (!model && budget.is_room_refusal(model.error())) {
                    refused[i] = model.error().message;
                }
                // What a failed item took is given back with its charge, before the next item of the run takes.
                if (parts) {
                    charge.keep();
                    kept[i] = {charge.vertices(), charge.indices(), charge.held()};
                }
                place(i, finish_item(std::move(parts), items[i], done, total, sink));
            }
        });
        geometry_met = met;
    };
    std::vector<std::size_t> every(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        every[i] = i;
    place_items(every, progress);

    // Which items met the geometry limits first depends on the threads' timing. Then the items are counted from
    // their models, all that was placed is let go, and the items are admitted in draw-item order by their counts
    // and placed again, so that the world keeps the same items however its models were read.
    if (geometry_met && !budget.exceeded()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            budget.give_back_geometry(kept[i].vertices, kept[i].indices);
            budget.room().release(kept[i].held);
            kept[i] = {};
            results[i].reset();
            refused[i].reset();
        }
        std::vector<std::optional<ItemGeometry>> counts(items.size());
        const auto runs = model_runs(items, every);
        for_each_index(runs.size(), options.threads, [&](std::size_t r) {
            StepRoom model_room(budget);
            auto model = read_item_model(files, items[runs[r].front()].model, budget, model_room.get());
            if (!model)
                return;
            for (std::size_t i : runs[r])
                counts[i] = count_item_geometry(*model, items[i]);
        });
        if (auto passed = budget.exceeded())
            return base::unexpected(std::move(*passed));
        std::vector<std::size_t> admitted;
        std::uint64_t vertices = 0, indices = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!counts[i]) {
                admitted.push_back(i); // its model fails again, with its own text
                continue;
            }
            if (counts[i]->vertices > options.limits.vertices - vertices) {
                refused[i] = fmt::format("the world's meshes hold more than {} vertices", options.limits.vertices);
            } else if (counts[i]->indices > options.limits.indices - indices) {
                refused[i] = fmt::format("the world's meshes hold more than {} indices", options.limits.indices);
            } else {
                vertices += counts[i]->vertices;
                indices += counts[i]->indices;
                admitted.push_back(i);
            }
        }
        IgnoreProgress quiet; // the first placing reported every item
        place_items(admitted, quiet);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!results[i])
                results[i].emplace(base::unexpected(asset_error("left out")));
    }

    // Only the decoded bytes or a stop fail the world here; the geometry and the room fail the items that met them.
    if (auto passed = budget.exceeded())
        return base::unexpected(std::move(*passed));

    std::vector<bool> linked(items.size(), false);
    for (const auto& entity : interactive)
        if (entity.draw_item && *entity.draw_item < items.size())
            linked[*entity.draw_item] = true;
    std::map<std::size_t, Bounds> bounds;
    std::vector<std::string> material_names;
    std::unordered_map<std::string, std::uint32_t> material_index;
    constexpr float big = std::numeric_limits<float>::max();
    std::vector<std::pair<std::string, std::size_t>> left_out; // limit's text, items it left out; in item order
    // The items left out are told of before the warnings of items that failed on their own, which can be many and
    // of which a reader may see only the first ones.
    const std::size_t items_warnings = world.warnings.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& result = *results[i];
        if (refused[i]) {
            auto it = std::find_if(left_out.begin(), left_out.end(), [&](const auto& e) { return e.first == *refused[i]; });
            if (it == left_out.end())
                left_out.emplace_back(*refused[i], 1);
            else
                ++it->second;
            continue;
        }
        if (!result) {
            world.warnings.push_back(result.error().to_string());
            continue;
        }
        for (auto& [mesh, material] : *result) {
            auto [it, added] = material_index.try_emplace(material, static_cast<std::uint32_t>(material_names.size()));
            if (added)
                material_names.push_back(material);
            mesh.material = it->second;
            mesh.model = model_index.empty() ? 0 : model_index[items[i].model];
            if (linked[i]) {
                auto [box, fresh] = bounds.try_emplace(i, Bounds{{big, big, big}, {-big, -big, -big}});
                for (const auto& p : mesh.positions)
                    for (int k = 0; k < 3; ++k) {
                        box->second.min[k] = std::min(box->second.min[k], p[k]);
                        box->second.max[k] = std::max(box->second.max[k], p[k]);
                    }
            }
            world.meshes.push_back(std::move(mesh));
        }
    }
    results.clear();
    for (std::size_t k = 0; k < left_out.size(); ++k) {
        const auto& [limit, count] = left_out[k];
        world.warnings.insert(world.warnings.begin() + static_cast<std::ptrdiff_t>(items_warnings + k),
                              fmt::format("{}: {} draw item{} not drawn", limit, count, count == 1 ? " is" : "s are"));
    }

    TRY(begin_step(budget, progress, "Reading materials", 0.70f));
    world.materials.resize(material_names.size());
    for_each_index(material_names.size(), options.threads, [&](std::size_t i) {
        world.materials[i] = load_material_in_room(files, material_names[i], budget);
    });
    if (auto passed = budget.exceeded())
        return base::unexpected(std::move(*passed));

    TRY(begin_step(budget, progress, "Reading collision", 0.75f));
    {
        StepRoom physics_room(budget);
        auto physics_resource = read_resource_context(files, fmt::format("maps/{}/world_physics.vmdl", map),
                                                      &physics_room.get());
        // A refusal of the room here leaves the world without collision, with the room's text in the warning.
        if (!physics_resource) {
            world.warnings.push_back(fmt::format("world_physics: {}", physics_resource.error().to_string()));
        } else if (!*physics_resource) {
            world.warnings.push_back("no world_physics");
        } else {
            auto physics = mesh::read_model_physics(**physics_resource, &physics_room.get());
            if (!physics) {
                world.warnings.push_back(fmt::format("world_physics: {}", physics.error().to_string()));
            } else if (!*physics) {
                world.warnings.push_back("world_physics has no physics");
            } else {
                world.collision = physics::read_collision(**physics, identity_matrix);
                // Held while the values it was made of still are, so that the two together never pass unseen.
                if (auto refused = budget.try_hold(collision_bytes(world.collision))) {
                    let_go(world.collision);
                    world.warnings.push_back(fmt::format("world_physics: {}", refused->to_string()));
                }
            }
        }
    }
    if (auto passed = budget.exceeded())
        return base::unexpected(std::move(*passed));

    for (auto& entity : interactive)
        world.entities.push_back(attach_entity_bounds(std::move(entity), bounds));
    if (sun.present) {
        world.sun_direction = sun.direction;
        world.sun_colour = sun.color;
    }
    return world;
}
