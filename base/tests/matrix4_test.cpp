/*
 * Checks invert_matrix4 by multiplying a matrix with its inverse, and checks that input without a
 * usable inverse gives an empty result.
 */
#include "base/matrix4.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Matrix = std::array<float, 16>;

Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                out[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return out;
}

TEST(Matrix4, AnInverseTimesItsMatrixIsTheIdentity)
{
    // A rotation about z by 90 degrees, a scale of 2 and a translation: every cofactor term matters.
    const Matrix m{0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 5, -3, 7, 1};
    const auto inverse = base::invert_matrix4(m);
    ASSERT_TRUE(inverse);
    const Matrix product = multiply(m, *inverse);
    // The diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-6f) << i;
}

TEST(Matrix4, SingularOrBrokenMatricesHaveNoInverse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // All zeros, a zero second column (determinant 0), and a NaN that must not pass as invertible.
    for (const Matrix& m : {Matrix{}, Matrix{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                            Matrix{nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}})
        EXPECT_FALSE(base::invert_matrix4(m));
}

} // namespace
