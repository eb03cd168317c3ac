#pragma once
// 4x4 matrices as 16 floats in column-major order (m[column * 4 + row]), shared by the model readers and the renderer.

#include <array>
#include <optional>

namespace base {

// The general inverse by cofactors; none when the determinant is 0 or not finite.
std::optional<std::array<float, 16>> invert_matrix4(const std::array<float, 16>& m);

} // namespace base
