// Tone curve, exposure and colour-grading volume: values read, kinds accepted, curves refused as a whole.
#include "cs2-assets/lighting/tonemap.h"

#include "kv3_build.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kv3_build;
using assets::lighting::ToneCurve;

// `has` is a Value, not a bool, so a test can pass the flag as a bool, an integer or a real.
Value with_params(std::initializer_list<std::pair<const char*, Value>> params, Value has = Value(true))
{
    return obj({{"m_bHasTonemapParams", has}, {"m_toneMapParams", obj(params)}});
}

TEST(Tonemap, DefaultsForUnusableValues)
{
    const ToneCurve defaults{};
    // The other checks compare against ToneCurve{}, so its numbers are pinned here; otherwise a
    // changed default would pass unnoticed.
    EXPECT_EQ(defaults, (ToneCurve{0.15f, 0.5f, 0.1f, 0.2f, 0.02f, 0.3f, 4.0f}));
    EXPECT_TRUE(assets::lighting::check_tone_curve(defaults));
    // Neither a false flag nor a real 0.0 lets the white point of 8 through.
    for (const auto& value : {Value(), text("x"), arr({num(1)}), with_params({{"m_flWhitePoint", num(8)}}, Value(false)),
                              with_params({{"m_flWhitePoint", num(8)}}, real(0.0)), obj({{"m_toneMapParams", obj({})}})}) {
        auto tonemap = assets::lighting::read_tonemap(value);
        EXPECT_EQ(tonemap.curve, defaults);
        EXPECT_EQ(tonemap.exposure_scale, 1);
        EXPECT_FALSE(tonemap.color_correction);
    }
}

TEST(Tonemap, ReadsAndChecksTheCurve)
{
    // A member of the wrong kind loses only itself: the text toe numerator stays at 0.02 while the
    // white point beside it is still read as 8.
    auto tonemap = assets::lighting::read_tonemap(with_params({{"m_flWhitePoint", num(8)}, {"m_flToeNum", text("0.5")}}, num(1)));
    EXPECT_EQ(tonemap.curve.white_point, 8);
    EXPECT_EQ(tonemap.curve.toe_numerator, 0.02f);
    tonemap = assets::lighting::read_tonemap(with_params({{"m_flShoulderStrength", real(0.3)}}, real(0.5)));
    EXPECT_FLOAT_EQ(tonemap.curve.shoulder_strength, 0.3f);

    struct Case {
        const char* name;
        const char* member;
        Value value;
    };
    // After the first row, each bad member sits beside a usable white point of 8, so getting the
    // defaults back shows that the whole curve was dropped. The last row's 5 is finite and
    // positive: checking members one at a time for sign and finiteness would not refuse it.
    const Case refused[] = {
        {"WhitePointZero", "m_flWhitePoint", num(0)},
        {"ToeDenominatorZero", "m_flToeDenom", num(0)},
        {"NegativeShoulder", "m_flShoulderStrength", real(-0.1)},
        {"NotFinite", "m_flLinearStrength", real(INFINITY)},
        {"RisesPastWhiteThenFalls", "m_flLinearAngle", real(5)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto curve = assets::lighting::read_tonemap(with_params({{"m_flWhitePoint", num(8)}, {c.member, c.value}})).curve;
        EXPECT_EQ(curve, ToneCurve{});
    }
}

TEST(Tonemap, ExposureScale)
{
    // The scale is 2 to the power of the bias, held to -6..6: 3 gives 8, 10 gives 2^6 = 64, -10
    // gives 2^-6. A bias of 200 is not held to 6 but ignored, like text, leaving 1.
    const std::pair<Value, float> cases[] = {{num(3), 8.0f}, {num(10), 64.0f}, {num(-10), 0.015625f}, {num(200), 1.0f}, {text("3"), 1.0f}};
    for (const auto& [bias, scale] : cases)
        EXPECT_EQ(assets::lighting::read_tonemap(with_params({{"m_flExposureBias", bias}})).exposure_scale, scale);
}

TEST(Tonemap, ColourCorrectionVolume)
{
    auto volume = [](Value has, Value dim, std::size_t bytes) {
        return assets::lighting::read_tonemap(obj({{"m_bHasColorCorrection", has},
                                                   {"m_nColorCorrectionVolumeDim", dim},
                                                   {"m_colorCorrectionVolumeData", blob(std::vector<std::uint8_t>(bytes, 7))}}))
            .color_correction;
    };
    // Four bytes a texel: 32 * 32 * 32 * 4 = 131072.
    auto ok = volume(Value(true), num(32), 131072);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->edge, 32u);
    EXPECT_EQ(ok->texels.size(), 131072u);
    // 16.7 is cut to 16, which needs 16384 bytes; rounded to 17 it would need 19652.
    auto fractional = volume(num(1), real(16.7), 16384);
    ASSERT_TRUE(fractional);
    EXPECT_EQ(fractional->edge, 16u);
    // Here and for 65 the byte count matches the edge, so the edge itself is what gets refused.
    EXPECT_FALSE(volume(Value(true), num(1), 4 * 1));
    EXPECT_FALSE(volume(Value(true), num(65), 65 * 65 * 65 * 4));
    EXPECT_FALSE(volume(Value(true), num(32), 131073));
    EXPECT_FALSE(volume(Value(false), num(32), 131072));
}

} // namespace
