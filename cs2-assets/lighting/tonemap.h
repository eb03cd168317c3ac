#pragma once
// A map's post-processing settings turned into what the renderer needs to show its baked lighting: the filmic
// tone curve, the exposure scale and the optional colour-grading volume. Never fails: anything unusable falls back
// to the defaults.
#include "cs2-assets/kv3/value.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace assets::lighting {

struct ToneCurve {
    float shoulder_strength = 0.15f;
    float linear_strength = 0.5f;
    float linear_angle = 0.1f;
    float toe_strength = 0.2f;
    float toe_numerator = 0.02f;
    float toe_denominator = 0.3f;
    float white_point = 4.0f;

    bool operator==(const ToneCurve&) const = default;
};

struct ColorCorrectionVolume {
    std::uint32_t edge = 0; // 2 to 64 texels along each axis
    std::vector<std::uint8_t> texels; // edge^3 x 4 bytes, as stored
};

struct Tonemap {
    std::optional<ColorCorrectionVolume> color_correction;
    ToneCurve curve;
    float exposure_scale = 1; // finite, 1/64 to 64
};

// The filmic curve f(x) of `curve` (before the division by f(white point)).
float tone_curve_value(const ToneCurve& curve, float x);
// Whether the curve is finite, positive where it must be, rises over [0, white point] and is not flat.
bool check_tone_curve(const ToneCurve& curve);
Tonemap read_tonemap(const kv3::Value& value);

} // namespace assets::lighting
