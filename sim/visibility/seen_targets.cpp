/*
 * Checks each target's head point against the eye points and records the answers in target order,
 * together with the index and key of the first target seen.
 */
#include "sim/visibility/seen_targets.h"

#include <algorithm>

namespace sim::visibility {

SeenTargets seen_targets(const bvh::Bvh& bvh, std::span<const Target> targets, std::span<const bvh::Vec3> eyes)
{
    SeenTargets answer;
    answer.seen.reserve(targets.size());
    for (const Target& target : targets) {
        const bvh::Vec3 head{target.x, target.y, target.z + (target.crouching ? 46.0f : 64.0f)};
        // The eyes are tried in order and the first clear line settles it.
        const bool seen
            = std::any_of(eyes.begin(), eyes.end(), [&](const bvh::Vec3& eye) { return bvh.line_clear(eye, head); });
        if (seen && !answer.first) {
            // The answer is pushed further down, so the size is still this target's index.
            answer.first = answer.seen.size();
            answer.first_key = target.key;
        }
        answer.seen.push_back(seen);
    }
    return answer;
}

} // namespace sim::visibility
