#pragma once
// Why no usable GPU device could be opened, in the order the checks run: no adapter, a software adapter, no
// block-compressed textures, the device request refused.
#include <string>
#include <variant>

namespace gfx {

struct NoAdapter {
    std::string text;
    std::string to_string() const;
};

struct Software {
    std::string adapter;
    std::string to_string() const;
};

struct NoBlockCompression {
    std::string adapter;
    std::string to_string() const;
};

struct DeviceRefused {
    std::string text;
    std::string to_string() const;
};

using GpuError = std::variant<NoAdapter, Software, NoBlockCompression, DeviceRefused>;

// The text form: the kind, then its text in double quotes (quotes and backslashes escaped) in parentheses, for
// example `Software("llvmpipe")`.
std::string to_string(const GpuError& error);

// A failed wait for the device (the device was lost); carries the driver's text.
struct WaitFailed {
    std::string text;
    std::string to_string() const { return text; }
};

} // namespace gfx
