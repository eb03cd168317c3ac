/*
 * Turns GPU opening errors into text, by dispatching on the variant to a formatter that wraps the
 * quoted detail in the error's kind.
 */
#include "cs2-render/gfx/gpu_error.h"

#include "base/quoted.h"

#include <string_view>

namespace {

std::string quoted(std::string_view kind, std::string_view text)
{
    return std::string(kind) + "(" + base::quoted(text, base::QuotedControls::common_escapes) + ")";
}

} // namespace

std::string gfx::NoAdapter::to_string() const { return quoted("NoAdapter", text); }
std::string gfx::Software::to_string() const { return quoted("Software", adapter); }
std::string gfx::NoBlockCompression::to_string() const { return quoted("NoBlockCompression", adapter); }
std::string gfx::DeviceRefused::to_string() const { return quoted("Device", text); }

std::string gfx::to_string(const GpuError& error)
{
    // The generic lambda is instantiated for each alternative, so a type added to GpuError needs
    // its own to_string().
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}
