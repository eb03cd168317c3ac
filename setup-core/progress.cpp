#include "setup-core/progress.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double cap = 0.99;
constexpr double longest_estimate = 3600.0;

} // namespace

setup::Progress setup::ProgressTracker::first_report() const
{
    return {std::nullopt, 0.0, false, phases_.front().phase};
}

setup::Progress setup::ProgressTracker::last_report() const
{
    return {std::nullopt, 1.0, true, current_phase()};
}

double setup::ProgressTracker::overall()
{
    double sum = 0.0;
    for (std::size_t i = 0; i < current_; ++i)
        sum += phases_[i].weight;
    sum += phases_[current_].weight * within_;
    shown_ = std::max(shown_, std::min(sum, cap));
    return shown_;
}

setup::Progress setup::ProgressTracker::enter_phase(Phase phase)
{
    for (std::size_t i = 0; i < phases_.size(); ++i) {
        if (phases_[i].phase != phase)
            continue;
        if (i > current_) {
            current_ = i;
            within_ = 0.0;
        }
        break;
    }
    return {std::nullopt, overall(), false, current_phase()};
}

setup::Progress setup::ProgressTracker::tick(double fraction, std::chrono::nanoseconds elapsed)
{
    if (std::isfinite(fraction))
        within_ = std::max(within_, std::clamp(fraction, 0.0, cap));
    double shown = overall();
    std::optional<std::uint32_t> estimate;
    if (!first_sample_) {
        first_sample_ = {elapsed, shown};
    } else if (elapsed >= first_sample_->first && first_sample_->second < shown) {
        auto dt = elapsed - first_sample_->first;
        if (std::chrono::duration_cast<std::chrono::seconds>(dt).count() > 0) {
            double seconds = std::chrono::duration<double>(dt).count();
            double rate = (shown - first_sample_->second) / seconds;
            double remaining = std::ceil((1.0 - shown) / rate);
            if (remaining <= longest_estimate)
                estimate = static_cast<std::uint32_t>(std::clamp(remaining, 1.0, 4294967295.0));
        }
    }
    return {estimate, shown, false, current_phase()};
}
