#pragma once
// The editor's one-line notice: a short text over the 3D view for a few seconds, in the colour of its kind. There is
// one toast slot; a new toast replaces the one on screen.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace editor {

enum class ToastKind : std::uint8_t { Info = 0, Success = 1, Error = 2 };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The accent colour a toast of this kind is drawn in.
Rgb toast_colour(ToastKind kind);

// A toast a piece without the window asks for; the shell shows it.
struct ToastRequest {
    std::string text;
    float seconds = 4;
    ToastKind kind = ToastKind::Info;
};

struct Toast {
    std::string text; // drawn as it is; may hold a line break
    std::chrono::steady_clock::time_point expires_at;
    ToastKind kind = ToastKind::Info;
};

// Sets the slot to a toast lasting `seconds` from `now` (rounded to the nanosecond). `seconds` must be finite and
// not negative: callers pass constants, and anything else is a programming error that stops the program.
void set_toast(std::optional<Toast>& slot, std::string text, float seconds, ToastKind kind,
               std::chrono::steady_clock::time_point now);

// Once a frame: whether the toast is still to be drawn at `now`. A toast whose expiry has passed is cleared from the
// slot (not merely hidden).
bool toast_visible(std::optional<Toast>& slot, std::chrono::steady_clock::time_point now);

} // namespace editor
