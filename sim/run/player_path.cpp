/*
 * Gives the player's position, view and eye height at a given time from evenly spaced samples.
 * path_from_recording refuses an empty recording or a rate that is not positive and finite;
 * sample_path and player_eye rely on this, as they use n - 1 as the last index and player_eye
 * divides by the rate.
 */
#include "sim/run/player_path.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace sim::run {
namespace {

std::uint64_t saturating_index(double value)
{
    // The negated test catches NaN as well as zero and negatives.
    if (!(value > 0))
        return 0;
    // As a double this limit is 2^64, the first value that no longer fits, so equality must
    // saturate too.
    if (value >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

// The shortest decimal that reads back as the same rate, in plain digits: a message of the recording's rate reads
// as the clear's Seconds beside it does, never with an exponent ("-1e+21").
std::string plain_decimal(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // The longest plain double: a sign, 309 digits before the point, and the digits of the smallest subnormal after.
    std::array<char, 1100> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), written.ptr);
}

} // namespace

PathSample sample_path(const SampledPath& path, double t)
{
    std::uint64_t n = path.samples.size();
    double a = 0;
    if (std::isfinite(t)) {
        double product = t * path.rate;
        a = std::isnan(product) ? 0 : std::max(product, 0.0);
    }
    // At 10 samples a second, 0.25 seconds gives a = 2.5, halfway between samples 2 and 3. Past
    // the end both indexes are the last sample and f is 0, so the path stops there.
    std::uint64_t i = std::min(saturating_index(std::floor(a)), n - 1);
    std::uint64_t j = std::min(i + 1, n - 1);
    float f = i == j ? 0.0f : static_cast<float>(a - static_cast<double>(i));
    const PathSample& from = path.samples[i];
    const PathSample& to = path.samples[j];
    PathSample s;
    s.x = from.x * (1 - f) + to.x * f;
    s.y = from.y * (1 - f) + to.y * f;
    s.z = from.z * (1 - f) + to.z * f;
    // Turns the short way round: from 350 to 10 the remainder is -160, then 200, so the turn is
    // +20 and the midpoint is 360. The result is not wrapped.
    float w = std::fmod(to.yaw - from.yaw + 180.0f, 360.0f);
    if (w < 0)
        w += 360.0f;
    s.yaw = from.yaw + f * (w - 180.0f);
    s.pitch = (to.pitch - from.pitch) * f + from.pitch;
    s.crouched = f < 0.5f ? from.crouched : to.crouched;
    return s;
}

base::Result<SampledPath, std::string> path_from_recording(const arena::FramesJson& recording)
{
    if (recording.frames.empty())
        return base::unexpected(std::string("the recording has no frames"));
    if (!(std::isfinite(recording.rate) && recording.rate > 0))
        return base::unexpected("the recording's rate " + plain_decimal(recording.rate) + " is not a rate");
    SampledPath path;
    path.rate = recording.rate;
    for (const arena::Frame& frame : recording.frames)
        path.samples.push_back({static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.z),
                                static_cast<float>(frame.w), static_cast<float>(frame.p), frame.d.value_or(false)});
    return path;
}

// Eye height follows the share of the last 0.1 seconds spent crouched: none gives 64, half gives
// 55, all gives 46.
std::array<float, 3> player_eye(const SampledPath& path, double t)
{
    PathSample s = sample_path(path, t);
    double c = 0;
    double start = t - 0.1;
    // When t is not finite, or so large that taking off 0.1 changes nothing, the window is empty
    // and the current sample decides.
    if (!(start < t)) {
        c = s.crouched ? 1 : 0;
    } else {
        std::uint64_t n = path.samples.size();
        double e = start;
        double sum = 0;
        while (true) {
            std::uint64_t l = std::min(saturating_index(std::floor(path.rate * e + 0.5)), n - 1);
            // Each sample holds until halfway to the next. Rounding may pick the sample that ends
            // exactly at e, and stepping past it keeps the loop moving.
            while (l < n - 1 && e >= (static_cast<double>(l) + 0.5) / path.rate)
                ++l;
            double m = l == n - 1 ? t : std::min((static_cast<double>(l) + 0.5) / path.rate, t);
            if (path.samples[l].crouched)
                sum += m - e;
            if (!(m < t))
                break;
            e = m;
        }
        c = sum / (t - start);
    }
    return {s.x, s.y, s.z + 64.0f - 18.0f * static_cast<float>(c)};
}

} // namespace sim::run
