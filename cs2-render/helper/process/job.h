#pragma once
// The helper's job loop on the render thread: the job queue filled by the input thread, the state kept from one
// job to the next (the GPU, the loaded map and its key, the gameplay decision of the last document), and each
// job's checks, map loading, drawing and end line.
#include "cs2-render/helper/process/output.h"
#include "cs2-render/helper/process/plan.h"
#include "cs2-render/helper/process/scene/figures.h"
#include "cs2-render/helper/process/scene/scene.h"
#include "cs2-render/helper/process/scene/view_model_rig.h"
#include "cs2-render/helper/protocol.h"

#include "cs2-render/gpu/renderer.h"
#include "cs2-render/load/map_loader.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace render::helper {

using QueueItem = std::variant<std::unique_ptr<Job>, UnreadableJob>;

// Unbounded, first in first out; it ends after its last item once the sending side has closed it.
class JobQueue {
public:
    // False when the receiving side has gone.
    bool push(QueueItem item);
    void close();
    void close_receiving();
    // The next item, waiting for one; none once the queue is closed and empty.
    std::optional<QueueItem> pop();

private:
    std::mutex mutex_; // guards the members below
    std::condition_variable changed_;
    std::deque<QueueItem> items_;
    bool closed_ = false;
    bool receiver_gone_ = false;
};

struct LoadedKey {
    std::filesystem::path install;
    std::string map;
    std::uint32_t texture = 0;
};

struct GameplayDecision {
    std::string document; // the exact text it was decided for
    std::variant<ArenaGameplay, std::string> decision;
};

struct RendererState {
    gfx::DevicePtr device; // null when no GPU device could be made
    std::unique_ptr<gpu::Renderer> renderer;
    load::ArchiveCache archives;
    std::optional<LoadedKey> key;
    std::optional<MapBounds> bounds;
    // The loaded map's two world hierarchies: what the stills' cameras are placed against (collision) and what the
    // simulation's sight tests meet (pick).
    std::optional<sim::bvh::Bvh> collision;
    std::optional<sim::bvh::Bvh> pick;
    std::optional<GameplayDecision> gameplay;
    // The loaded map's game files, which the figures' models are read from, and those models.
    std::shared_ptr<const assets::GameFiles> files;
    std::optional<scene::FigureModels> figures;
    std::optional<scene::ViewModelRig> view_model;
    // What the pictures are drawn through: the map with the models above and the collision hierarchy.
    std::optional<scene::Scene> scene;
    std::size_t validation_reported = 0; // the validation layer's messages already logged
};

// The number of figure models kept from one job to the next.
inline constexpr std::size_t kept_figure_models = 16;

namespace outcome {
struct Finished {
    bool cancelled = false;
};
struct Failed {
    FailureKind kind = FailureKind::failed;
    std::string detail;
};
// The helper cannot go on: the process ends with exit code 2 and no end line.
struct Broken {
    std::string message;
};
} // namespace outcome
using JobOutcome = std::variant<outcome::Finished, outcome::Failed, outcome::Broken>;

// Runs one job from its start to its result; the end line is the caller's.
JobOutcome run_one(const Job& job, RendererState& state, HelperOutput& output, CancelCell& cancel);

// Runs the queue's items in order until it ends (0) or a job is broken (2, after the line on standard error).
int run_job(JobQueue& queue, RendererState& state, HelperOutput& output, CancelCell& cancel);

} // namespace render::helper
