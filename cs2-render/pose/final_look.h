#pragma once
// Where a bot looks when its motion has played out: the last look of its steps, searched from the end (into
// repeats), or the recorded frames that set the view themselves.
#include "cs2-render/gpu/math.h"

#include "arena-format/motion.h"

#include <span>

namespace render::pose {

struct FinalLook {
    enum class Kind : std::uint8_t { None, YawPitch, AimPoint, RecordedFrames };
    Kind kind = Kind::None;
    float yaw = 0;
    float pitch = 0;
    Vec3 at{}; // for AimPoint
    bool operator==(const FinalLook&) const = default;
};

// The last look step (its aim point when it has one; pitch 0 when it gives none) or frames step, searched from the
// last step to the first and into repeats the same way; none when there is neither.
FinalLook final_look(std::span<const arena::Step> steps);

} // namespace render::pose
