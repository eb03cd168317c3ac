/*
 * Draws one picture of the loaded map and returns its pixels. Scene::draw hands the renderer the
 * figures, placed models, first-person weapon, muzzle flash and overlay, then renders, reads the
 * frame back and paints the aim ring on the result. The renderer keeps what it was given from
 * picture to picture, so parts a picture lacks are switched off or emptied explicitly. Shots are
 * traced against the map's hierarchy before their effects join the markers in the overlay.
 */
#include "cs2-render/helper/process/scene/scene.h"

#include "cs2-render/helper/process/exit.h"

#include "cs2-render/gpu/readback.h"
#include "sim/bvh/bvh.h"


#include <algorithm>
#include <cmath>

namespace {

using namespace render::scene;

constexpr float trace_reach = 8192;

// Lighting and ambient occlusion always; baked lighting when the scene can; never the editor's collision lines.
render::gpu::ViewSwitches picture_switches(bool baked_lighting)
{
    return {0x00010001u | (baked_lighting ? 0x00000100u : 0u)};
}

std::string placed_key(const std::string& path)
{
    return "view model:" + path;
}

} // namespace

bool render::scene::baked_lighting_option(bool block_compression, const gpu::Renderer& renderer)
{
    return block_compression && renderer.installed() && !renderer.installed()->lightmaps.empty();
}

std::optional<render::Vec3> render::scene::muzzle_light(const Camera& camera, Vec3 muzzle)
{
    // The weapon is seen with its own field of view, so the muzzle's pixel has to be found with
    // that one and then followed back through the main camera.
    Camera first_person = camera;
    first_person.fov_y = first_person_fov;
    const auto pixel = first_person.world_to_screen(muzzle);
    if (!pixel)
        return std::nullopt;
    const Ray ray = camera.screen_ray(pixel->first, pixel->second);
    return ray.origin + ray.direction * 24.0f;
}

// Only the square around the centre that can hold the ring is visited.
void render::scene::draw_aim_ring(Picture& picture)
{
    // At a height of 1080 the scale is 1.5: the band runs from 19.5 to 24 pixels, with black edges
    // from 18 to 19.5 and from 24 to 25.5.
    const float s = float(picture.height) / 720;
    const float outer = 16 * s;
    const float cx = float(picture.width) / 2, cy = float(picture.height) / 2;
    const long reach = long(std::ceil(17 * s));
    auto span = [&](std::uint32_t size) {
        const long mid = long(size / 2);
        // Signed arithmetic lets the bounds pass the picture's border before they are clamped; a
        // size of 0 gives a last index of -1 and the loop does not run.
        return std::pair{std::max(mid - (reach + 1), 0L), std::min(mid + reach, long(size) - 1)};
    };
    const auto [y0, y1] = span(picture.height);
    const auto [x0, x1] = span(picture.width);
    for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) {
            // Measured from the pixel's centre, hence the half.
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            const bool band = d >= outer - 3 * s && d < outer;
            const bool edge = (d >= outer - 4 * s && d < outer - 3 * s) || (d >= outer && d < outer + s);
            if (!band && !edge)
                continue;
            std::uint8_t* p = &picture.rgba[(std::size_t(y) * picture.width + std::size_t(x)) * 4];
            // Overwrites the pixel at full opacity; nothing is blended.
            p[0] = band ? 200 : 0;
            p[1] = band ? 245 : 0;
            p[2] = band ? 60 : 0;
            p[3] = 255;
        }
}

// The baked lighting choice is made once, here, so the map must already be installed in the
// renderer when the scene is constructed.
render::scene::Scene::Scene(gpu::Renderer& renderer, FigureModels* figures, ViewModelRig* rig,
                            const sim::bvh::Bvh* world, bool block_compression)
    : renderer_(renderer), figures_(figures), rig_(rig), world_(world),
      baked_lighting_(baked_lighting_option(block_compression, renderer))
{
}

std::vector<render::effects::TracedInstance> render::scene::Scene::trace(
    std::span<const effects::FiringInstance> shots) const
{
    std::vector<effects::TracedInstance> traced;
    for (const auto& shot : shots) {
        // One entry per shot, in the shots' order. Without a world or a strike within reach the
        // hit stays empty and the shot is still kept.
        effects::TracedInstance t{shot, std::nullopt, {}};
        const auto& o = shot.origin;
        const auto& d = shot.direction;
        if (world_)
            if (auto hit = world_->cast_ray({o.x, o.y, o.z}, {d.x, d.y, d.z}, trace_reach)) {
                t.hit = Vec3{hit->point[0], hit->point[1], hit->point[2]};
                t.normal = {hit->normal[0], hit->normal[1], hit->normal[2]};
            }
        traced.push_back(std::move(t));
    }
    return traced;
}

base::Result<Picture, std::string> render::scene::Scene::draw(const SceneDesc& desc, std::uint32_t width,
                                                              std::uint32_t height, float time,
                                                              const std::function<void(std::string_view)>& progress)
{
    // The placed models join the figures' pass, each in its bind pose at its transform; one that does not load
    // is left out.
    std::vector<Mat4> placed_matrices;
    std::vector<gpu::SkinGroup> placed_groups;
    if (rig_)
        for (const PlacedModel& placed : desc.placed) {
            const auto bind = rig_->bind_pose_matrices(renderer_, placed.path, progress);
            // Skipping comes before either list is touched, because the matrices and the groups
            // must stay in step.
            if (!bind)
                continue;
            for (const Mat4& m : *bind)
                placed_matrices.push_back(placed.transform * m);
            placed_groups.push_back({placed_key(placed.path), 1});
        }
    // The placed models travel in this call, so they are handed over only when there are figure
    // models, even if the picture has no figures.
    if (figures_)
        figures_->prepare(renderer_, desc.figures, progress, placed_matrices, placed_groups);

    // A sized copy, used from here on by the rig, the flash, the muzzle light and the render, so
    // that all of them work with the same picture size.
    Camera sized = desc.camera;
    sized.width = float(width);
    sized.height = float(height);
    std::optional<Vec3> muzzle;
    if (rig_)
        muzzle = rig_->prepare(renderer_, desc.view_model, sized, progress, desc.effects);
    else
        renderer_.view_model().shown = false;
    // A picture without a muzzle or without shots has no flash, whatever the picture before had.
    if (rig_ && muzzle && desc.view_model.weapon && !desc.effects.empty())
        rig_->flash(renderer_, *desc.view_model.weapon, *muzzle, sized, desc.effects);
    else
        renderer_.set_view_model_sprites("", {});
    // Without shots the markers are the whole overlay; otherwise they are passed to shot_effects,
    // whose result takes their place.
    if (desc.effects.empty())
        renderer_.set_overlay(desc.markers);
    else
        renderer_.set_overlay(effects::shot_effects(trace(desc.effects), muzzle ? muzzle_light(sized, *muzzle) : std::nullopt,
                                                    sized.eye, desc.markers));

    renderer_.render_frame(sized, width, height, 4, picture_switches(baked_lighting_), time);
    auto frame = gpu::read_frame(renderer_);
    if (!frame) {
        if (const auto* lost = std::get_if<gpu::ReadWaitFailed>(&frame.error()))
            helper::on_device_lost(helper::DeviceLostReason::Unknown, lost->text);
        return base::unexpected("reading back a picture: " + gpu::to_string(frame.error()));
    }
    Picture picture{frame->width, frame->height, std::move(frame->pixels)};
    // Painted on the pixels after readback, so nothing in the scene can cover the ring.
    if (desc.aim_ring)
        draw_aim_ring(picture);
    return picture;
}
