#pragma once
// How far a run has come: the run's phases with their weights, and a tracker that turns the share done of the
// current phase into one overall figure that never goes backwards, with an estimate of the seconds left.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace setup {

enum class Phase : std::uint8_t { Preparing, Copying, Finishing, Removing, Cleaning };

struct Progress {
    std::optional<std::uint32_t> eta_seconds{};
    double target = 0.0;
    bool done = false;
    Phase phase = Phase::Preparing;
    bool operator==(const Progress&) const = default;
};

// Called on the run's own thread, in order.
using ProgressSink = std::function<void(const Progress&)>;

struct PhaseWeight {
    Phase phase;
    double weight;
};

inline constexpr PhaseWeight install_phases[] = {{Phase::Preparing, 0.1}, {Phase::Copying, 0.8}, {Phase::Finishing, 0.1}};
inline constexpr PhaseWeight uninstall_phases[] = {{Phase::Removing, 0.85}, {Phase::Cleaning, 0.15}};

class ProgressTracker {
public:
    explicit ProgressTracker(std::span<const PhaseWeight> phases) : phases_(phases) {}

    // {no estimate, 0.0, not done, the first phase}
    Progress first_report() const;
    // {no estimate, 1.0, done, the current phase}: only the last report of a run that succeeded.
    Progress last_report() const;

    // Moves forward to `phase` (a phase behind the current one, or not in the table, changes nothing).
    Progress enter_phase(Phase phase);
    // Records the share done of the current phase, measured `elapsed` after the run's start.
    Progress tick(double fraction, std::chrono::nanoseconds elapsed);

private:
    double overall();
    Phase current_phase() const { return phases_[current_].phase; }

    std::span<const PhaseWeight> phases_;
    std::size_t current_ = 0;
    double within_ = 0.0;
    double shown_ = 0.0;
    std::optional<std::pair<std::chrono::nanoseconds, double>> first_sample_;
};

namespace progress {

inline Progress enter_phase(ProgressTracker& tracker, Phase phase) { return tracker.enter_phase(phase); }
inline Progress tick(ProgressTracker& tracker, double fraction, std::chrono::nanoseconds elapsed)
{
    return tracker.tick(fraction, elapsed);
}

} // namespace progress

} // namespace setup
