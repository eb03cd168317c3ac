/*
 * Turns the post-processing object into render settings by starting from the defaults and
 * overwriting a part only once its input has been checked. The curve, the exposure scale and the
 * colour volume are judged separately, so a bad one leaves the others in force. The curve check
 * samples the same function that defines the curve, divided by its value at the white point.
 */
#include "cs2-assets/lighting/tonemap.h"

#include <algorithm>
#include <cmath>

namespace {

using assets::kv3::Kind;
using assets::kv3::Value;

std::optional<double> number(const Value& value)
{
    switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
        return value.as_f64();
    default:
        return std::nullopt;
    }
}

bool truth(const Value& value)
{
    return value.is_truthy();
}

} // namespace

// The subtracted e / f makes the curve start at 0, since at x = 0 the fraction is d * e / (d * f).
// With the default curve, x = 4 gives 2.604 / 4.46 - 0.0667, about 0.517.
float assets::lighting::tone_curve_value(const ToneCurve& c, float x)
{
    const float a = c.shoulder_strength, b = c.linear_strength, cc = c.linear_angle, d = c.toe_strength,
                e = c.toe_numerator, f = c.toe_denominator;
    return (x * (a * x + cc * b) + d * e) / (x * (a * x + b) + d * f) - e / f;
}

bool assets::lighting::check_tone_curve(const ToneCurve& c)
{
    // This comes first because NaN would pass the sign tests below: its comparisons are false.
    for (float v : {c.shoulder_strength, c.linear_strength, c.linear_angle, c.toe_strength, c.toe_numerator,
                    c.toe_denominator, c.white_point})
        if (!std::isfinite(v))
            return false;
    if (c.linear_strength < 0 || c.linear_angle < 0 || c.toe_strength <= 0 || c.toe_numerator < 0)
        return false;
    if (c.shoulder_strength < 0 || c.toe_denominator <= 0 || c.white_point <= 0)
        return false;
    // The samples are divided by this value, so a value near zero is refused.
    const float w = tone_curve_value(c, c.white_point);
    if (!std::isfinite(w) || std::fabs(w) < 0.000001f)
        return false;
    float samples[17];
    for (int i = 0; i <= 16; ++i) {
        // Steps of 1/16 of the white point; the last sample is the white point itself and gives 1.
        const float x = static_cast<float>(i) * c.white_point * 0.0625f;
        const float s = tone_curve_value(c, x) / w;
        if (!std::isfinite(s) || s < -0.0001f || s > 1.0001f)
            return false;
        samples[i] = s;
    }
    for (int i = 1; i <= 16; ++i)
        if (samples[i] < samples[i - 1] - 0.000001f)
            return false;
    // Sample 8 lies at half the white point, where the default curve gives about 0.69.
    return samples[8] > 0.01f;
}

assets::lighting::Tonemap assets::lighting::read_tonemap(const kv3::Value& value)
{
    Tonemap out;
    if (value.kind() != Kind::Object)
        return out;
    const Value& params = value.get("m_toneMapParams");
    const bool has_params = truth(value.get("m_bHasTonemapParams")) && params.kind() == Kind::Object;
    if (has_params) {
        auto read = [&](const char* name, float fallback) {
            auto n = number(params.get(name));
            return n ? static_cast<float>(*n) : fallback;
        };
        // The seven numbers are taken or refused together: a missing one gets its default, but a
        // failed check drops them all.
        ToneCurve curve{read("m_flShoulderStrength", 0.15f), read("m_flLinearStrength", 0.5f),
                        read("m_flLinearAngle", 0.1f),       read("m_flToeStrength", 0.2f),
                        read("m_flToeNum", 0.02f),           read("m_flToeDenom", 0.3f),
                        read("m_flWhitePoint", 4.0f)};
        if (check_tone_curve(curve))
            out.curve = curve;
        if (auto bias = number(params.get("m_flExposureBias"))) {
            // A bias of 1 gives 2 and a bias of 10 is clamped to 64; one of 200 overflows to
            // infinity and gives 1.
            const float scale = std::pow(2.0f, static_cast<float>(*bias));
            out.exposure_scale = std::isfinite(scale) ? std::clamp(scale, 0.015625f, 64.0f) : 1.0f;
        }
    }
    if (truth(value.get("m_bHasColorCorrection"))) {
        auto dim = number(value.get("m_nColorCorrectionVolumeDim"));
        const auto* blob = value.get("m_colorCorrectionVolumeData").get_if<kv3::Bytes>();
        // The range is tested before the cast, and NaN fails it. An edge of 32 then needs exactly
        // 131072 bytes.
        if (dim && *dim >= 2 && *dim <= 64 && blob) {
            const auto edge = static_cast<std::uint32_t>(*dim);
            if ((*blob)->size() == std::size_t{edge} * edge * edge * 4)
                out.color_correction = ColorCorrectionVolume{edge, **blob};
        }
    }
    return out;
}
