#pragma once
// One picture of a job as the scene draws it: the description (figures, placed models, markers, the player's
// shots, the first-person weapon and the camera) and the scene of the loaded map that turns it into RGBA pixels,
// with the figure models, the first-person rig and the map's hierarchy the shots are traced against. The scene is
// kept from job to job while the install, map and texture limit stay; it is used on the render thread only.
#include "cs2-render/helper/process/pictures.h"
#include "cs2-render/helper/process/scene/effects.h"
#include "cs2-render/helper/process/scene/figures.h"
#include "cs2-render/helper/process/scene/view_model_rig.h"

#include "base/result.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim::bvh {
class Bvh;
}

namespace render::scene {

using Picture = helper::Picture;

// A model drawn still, in its bind pose, at `transform` (the grenade in flight).
struct PlacedModel {
    Mat4 transform = Mat4::identity();
    std::string path;
};

struct SceneDesc {
    std::vector<Figure> figures;
    std::vector<gpu::OverlayVertex> markers;
    std::vector<PlacedModel> placed;
    // The player's recent shots; the scene traces them against the map.
    std::vector<effects::FiringInstance> effects;
    ViewModelShot view_model;
    Camera camera; // its width and height are replaced by the picture's
    bool aim_ring = false;
};

// Baked lighting is drawn only when the device reads block-compressed textures and the map brought its lightmaps.
bool baked_lighting_option(bool block_compression, const gpu::Renderer& renderer);

// Where the muzzle's light stands in the main view: the main camera's ray through the pixel where the first-person
// camera sees the muzzle, 24 units out.
std::optional<Vec3> muzzle_light(const Camera& camera, Vec3 muzzle);

// The aim ring on the finished picture: a band of (200, 245, 60) 3 pixels wide inside a radius of 16, edged in
// black one pixel on either side, all at 1280 x 720 and scaled with the picture's height.
void draw_aim_ring(Picture& picture);

class Scene {
public:
    // Everything is borrowed and outlives the scene. `world` (none: no shot hits anything) is what shots strike.
    Scene(gpu::Renderer& renderer, FigureModels* figures, ViewModelRig* rig, const sim::bvh::Bvh* world,
          bool block_compression);

    bool baked_lighting() const { return baked_lighting_; }

    // The shots with what each bullet strikes within 8192 units.
    std::vector<effects::TracedInstance> trace(std::span<const effects::FiringInstance> shots) const;

    // Draws and reads back one picture at scene time `time`; `progress` hears each model path before its load.
    // A readback whose wait fails means the device is lost: the helper ends with exit code 3. Any other readback
    // failure is the error.
    base::Result<Picture, std::string> draw(const SceneDesc& desc, std::uint32_t width, std::uint32_t height,
                                            float time, const std::function<void(std::string_view)>& progress);

private:
    gpu::Renderer& renderer_;
    FigureModels* figures_;
    ViewModelRig* rig_;
    const sim::bvh::Bvh* world_;
    bool baked_lighting_;
};

} // namespace render::scene
