#pragma once
// The one record every skeleton, clip and pose describes bones with.
#include <array>

namespace assets::mesh {

struct BoneTransform {
    std::array<float, 4> rotation{0, 0, 0, 1}; // quaternion x, y, z, w, unit length
    std::array<float, 3> translation{0, 0, 0};
    float scale = 1;

    bool operator==(const BoneTransform&) const = default;
};

} // namespace assets::mesh
