/*
 * Walks the steps backwards and recurses into repeats, so the first look or frames step it meets
 * decides the result and earlier ones are not read.
 */
#include "cs2-render/pose/final_look.h"

namespace render::pose {

FinalLook final_look(std::span<const arena::Step> steps)
{
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (const auto* repeat = std::get_if<arena::RepeatStep>(&step->body)) {
            // A repeat that yields None decides nothing, so the search moves on to the step before
            // it.
            if (auto inner = final_look(repeat->steps); inner.kind != FinalLook::Kind::None)
                return inner;
            continue;
        }
        if (std::holds_alternative<arena::FramesJson>(step->body))
            return {FinalLook::Kind::RecordedFrames};
        if (const auto* look = std::get_if<arena::LookStep>(&step->body)) {
            FinalLook out;
            out.yaw = static_cast<float>(look->yaw);
            out.pitch = static_cast<float>(look->pitch.value_or(0));
            // Yaw and pitch stay filled in beside an aim point, so the defaulted comparison tells
            // apart two looks at one point whose yaws differ.
            if (look->at) {
                out.kind = FinalLook::Kind::AimPoint;
                out.at = {float(look->at->x), float(look->at->y), float(look->at->z)};
            } else {
                out.kind = FinalLook::Kind::YawPitch;
            }
            return out;
        }
    }
    return {};
}

} // namespace render::pose
