/*
 * Fills and expires the one toast slot the caller owns. Nothing here reads the clock: set_toast
 * turns a duration into an absolute expiry, and toast_visible compares that with the `now` it is
 * given.
 */
#include "tolvo-editor/toast.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace editor {

Rgb toast_colour(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Info:
        return {55, 142, 240};
    case ToastKind::Success:
        return {47, 179, 107};
    case ToastKind::Error:
        return {236, 91, 98};
    }
    return {55, 142, 240};
}

void set_toast(std::optional<Toast>& slot, std::string text, float seconds, ToastKind kind,
               std::chrono::steady_clock::time_point now)
{
    // The 1e9 ceiling keeps the nanosecond count within 1e18, which fits the 64-bit result of
    // llround.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e9f) {
        std::fprintf(stderr, "a toast's duration must be finite and not negative: %f\n", static_cast<double>(seconds));
        std::abort();
    }
    const auto duration = std::chrono::nanoseconds(std::llround(static_cast<double>(seconds) * 1e9));
    slot = Toast{std::move(text), now + duration, kind};
}

bool toast_visible(std::optional<Toast>& slot, std::chrono::steady_clock::time_point now)
{
    if (!slot)
        return false;
    // At exactly the expiry the toast still shows.
    if (now > slot->expires_at) {
        slot.reset();
        return false;
    }
    return true;
}

} // namespace editor
