/*
 * Delegates matrix inversion to the base library, replacing an absent result with zeros.
 */
#include "cs2-render/gpu/math.h"

#include "base/matrix4.h"

render::Mat4 render::inverse(const Mat4& a)
{
    return Mat4{base::invert_matrix4(a.m).value_or(std::array<float, 16>{})};
}
