#pragma once
// Sizes, positions and colours of windows. Sizes and positions are logical pixels: physical pixels divided by the
// monitor's scale factor, so a window keeps its apparent size on a high-density screen.
#include <cstdint>

namespace platform::shell {

struct LogicalSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

struct LogicalPosition {
    double x = 0;
    double y = 0;

    friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

// A monitor's whole area (its task bars included), in logical pixels of the desktop.
struct MonitorArea {
    LogicalPosition position;
    LogicalSize size;

    friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

} // namespace platform::shell
