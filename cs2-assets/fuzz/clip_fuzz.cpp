// Reads a clip out of any bytes taken as its DATA block: the reader either fails or returns frames that all hold
// one transform a track, which sampling at any time takes without reading past them.
#include "cs2-assets/anim/animation.h"
#include "cs2-assets/kv3/block.h"
#include "test-support/fuzz_heap.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace kv3 = assets::kv3;
    namespace anim = assets::anim;
    auto value = fuzz_heap::read_within("the KV3 reader", size, kv3::read_heap_ratio, kv3::read_heap_floor,
                                        [&] { return kv3::read(std::span(data, size), 1u << 20); });
    if (!value)
        return 0;
    auto clip = fuzz_heap::read_within("the clip reader", size, anim::read_clip_heap_ratio, anim::read_clip_heap_floor,
                                       [&] { return anim::read_clip("fuzz", *value); });
    if (!clip)
        return 0;
    if (clip->frames.empty() || clip->root_motion.empty() || !(clip->duration >= 0))
        std::abort();
    for (const auto& frame : clip->frames)
        if (frame.size() != clip->frames.front().size())
            std::abort();
    std::vector<assets::mesh::BoneTransform> pose;
    for (float time : {-1.0f, 0.0f, 0.37f, clip->duration, 1e30f, NAN}) {
        assets::anim::sample_clip(*clip, time, pose);
        if (pose.size() != clip->frames.front().size())
            std::abort();
    }
    return 0;
}
