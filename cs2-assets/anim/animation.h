#pragma once
// Animation skeletons and clips: reading them (clips decoded whole from their compressed pose words), sampling a
// clip at a time, binding a model's bones to an animation skeleton by name, and the skinning matrices of a pose.
#include "cs2-assets/anim/pose.h"
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/mesh/bone_transform.h"
#include "cs2-assets/mesh/model.h"
#include "cs2-assets/resource/resource.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {
struct GameFiles;
}

namespace assets::anim {

struct Skeleton {
    std::string id;
    std::vector<std::string> bone_names;
    std::vector<std::int32_t> parents;
    std::vector<mesh::BoneTransform> reference_pose; // each relative to its parent
};

struct Clip {
    std::string name;
    std::string skeleton;
    std::vector<std::vector<mesh::BoneTransform>> frames; // at least one; one transform a track
    std::vector<mesh::BoneTransform> root_motion;         // never empty
    float duration = 0;
    bool additive = false;
};

struct SkeletonBinding {
    std::vector<std::optional<std::size_t>> bone_map; // model bone -> animation bone
    std::vector<std::int32_t> parents;
    std::vector<mesh::BoneTransform> rest_pose;
    std::vector<Matrix4> inverse_binds;
};

// The largest number of decoded transforms (frames x tracks) a clip may ask for; beyond it the clip is refused
// before anything is allocated.
inline constexpr std::uint64_t max_clip_transforms = 16u << 20;
// What a clip's frames may take in memory, each frame's list with its transforms: as much as the largest number of
// transforms stands for, checked before any frame is made.
inline constexpr std::uint64_t max_clip_bytes = max_clip_transforms * sizeof(mesh::BoneTransform);
// The heap of reading a clip out of its KV3 tree, beyond the tree: its frames under their limit (the frame count is
// a number of the tree, not scaled by it), and its tracks' names, events and root motion copied from the tree.
inline constexpr std::uint64_t read_clip_heap_ratio = 4;
inline constexpr std::uint64_t read_clip_heap_floor = max_clip_bytes + (std::uint64_t{16} << 20);
// The most that heap comes to, whatever the tree says: a tree's lists of tracks, offsets and root motion come out
// larger than they are in the tree (a track's settings take 72 bytes from a value of 32), so everything the read
// makes is charged to one budget of this before it is made, "the clip's frames and tracks take more than 805306368
// bytes in memory" past it: the frames at their largest and 256 MiB for the rest (real clips: some MB in all).
inline constexpr std::uint64_t read_clip_heap_ceiling = max_clip_bytes + (std::uint64_t{256} << 20);
static_assert(read_clip_heap_ceiling <= std::uint64_t{1} << 30, "one clip's read stays under 1 GiB");

base::Result<Skeleton, AssetError> load_skeleton(const GameFiles& files, std::string_view name);
base::Result<Skeleton, AssetError> read_skeleton(const resource::Resource& resource);
base::Result<Clip, AssetError> load_clip(const GameFiles& files, std::string_view name);
base::Result<Clip, AssetError> read_clip(std::string_view name, const kv3::Value& data);
// One entry of a clip's event list: its two texts (the event's id and its secondary id, empty when absent) and
// the second it starts at.
struct ClipEvent {
    std::string id;
    std::string secondary;
    float start = 0;
    bool operator==(const ClipEvent&) const = default;
};
// The events of a clip's DATA value in their order; an entry without a start time is left out.
std::vector<ClipEvent> clip_events(const kv3::Value& data);
// The pose at `time` seconds: the two nearest frames blended.
void sample_clip(const Clip& clip, float time, std::vector<mesh::BoneTransform>& out);
SkeletonBinding bind_skeleton(const mesh::ModelSkeleton& model, const Skeleton& skeleton);

// The rotation of three clip pose words.
std::array<float, 4> decode_rotation(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2);

} // namespace assets::anim
