#include "cs2-render/gfx/gpu_error.h"

#include <string_view>

namespace {

std::string quoted(std::string_view kind, std::string_view text)
{
    std::string out(kind);
    out += "(\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += "\")";
    return out;
}

} // namespace

std::string gfx::NoAdapter::to_string() const { return quoted("NoAdapter", text); }
std::string gfx::Software::to_string() const { return quoted("Software", adapter); }
std::string gfx::NoBlockCompression::to_string() const { return quoted("NoBlockCompression", adapter); }
std::string gfx::DeviceRefused::to_string() const { return quoted("Device", text); }

std::string gfx::to_string(const GpuError& error)
{
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}
