#pragma once
// Comparing a rendered picture with a committed one in tests/data, with a tolerance for drivers' last bits.
// MARROWFIN_UPDATE_GOLDEN=1 writes the picture anew instead (look at it before committing it).
#include "cs2-render/gpu/tests/png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace render::gpu::testing {

inline void expect_golden(const std::string& name, const Rgba& picture)
{
    const std::string golden = std::string(CS2_RENDER_GPU_TEST_DATA) + "/" + name + ".png";
    const char* update = std::getenv("MARROWFIN_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        ASSERT_TRUE(write_png(golden, picture));
        GTEST_SKIP() << "wrote " << golden;
    }
    auto expected = read_png(golden);
    ASSERT_TRUE(expected.has_value()) << golden;
    ASSERT_EQ(expected->width, picture.width);
    ASSERT_EQ(expected->height, picture.height);
    // Drivers differ in their last bits (filtering, the multisample resolve, transcendental functions): most pixels
    // must agree closely and hardly any may differ much.
    std::size_t far_off = 0;
    double total = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const int d = std::abs(int(picture.pixels[i]) - int(expected->pixels[i]));
        total += d;
        if (d > 16)
            ++far_off;
    }
    const double mean = total / double(picture.pixels.size());
    EXPECT_LT(mean, 1.5);
    EXPECT_LE(far_off, picture.pixels.size() / 200);
    if (mean >= 1.5 || far_off > picture.pixels.size() / 200) {
        const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
        write_png(actual.string(), picture);
        ADD_FAILURE() << "the picture differs; this run's is " << actual;
    }
}

} // namespace render::gpu::testing
