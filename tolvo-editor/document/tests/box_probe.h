#pragma once
// A map probe over a few solid boxes, for the checks that ask the map: floors are box tops, headroom runs up to the
// next box above, and a line is blocked when it crosses a box.
#include "tolvo-editor/document/arena_checks.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace editor::test {

struct SolidBox {
    validate::Point3 min;
    validate::Point3 max;
};

class BoxProbe final : public validate::MapProbe {
public:
    explicit BoxProbe(std::vector<SolidBox> boxes) : boxes_(std::move(boxes)) { }

    std::optional<float> floor_below(validate::Point3 p, float reach) const override
    {
        std::optional<float> floor;
        for (const SolidBox& box : boxes_)
            if (over(box, p) && box.max[2] >= p[2] - reach && box.max[2] <= p[2] + reach)
                floor = std::max(floor.value_or(box.max[2]), box.max[2]);
        return floor;
    }

    float headroom(validate::Point3 p) const override
    {
        float room = 1000;
        for (const SolidBox& box : boxes_)
            if (over(box, p) && box.min[2] >= p[2])
                room = std::min(room, box.min[2] - p[2]);
        return room;
    }

    bool sees(validate::Point3 eye, validate::Point3 target) const override { return !blocked(eye, target); }

    bool blocked(validate::Point3 from, validate::Point3 to) const override
    {
        return std::any_of(boxes_.begin(), boxes_.end(), [&](const SolidBox& box) { return crosses(box, from, to); });
    }

private:
    static bool over(const SolidBox& box, validate::Point3 p)
    {
        return p[0] >= box.min[0] && p[0] <= box.max[0] && p[1] >= box.min[1] && p[1] <= box.max[1];
    }

    // Slab test: the segment's parameter range inside every axis' slab must overlap.
    static bool crosses(const SolidBox& box, validate::Point3 a, validate::Point3 b)
    {
        float low = 0;
        float high = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float d = b[axis] - a[axis];
            if (d == 0) {
                if (a[axis] <= box.min[axis] || a[axis] >= box.max[axis])
                    return false;
                continue;
            }
            float t0 = (box.min[axis] - a[axis]) / d;
            float t1 = (box.max[axis] - a[axis]) / d;
            if (t0 > t1)
                std::swap(t0, t1);
            low = std::max(low, t0);
            high = std::min(high, t1);
            if (low >= high)
                return false;
        }
        return true;
    }

    std::vector<SolidBox> boxes_;
};

} // namespace editor::test
