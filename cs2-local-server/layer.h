#pragma once
// How the launcher reaches CS2 on this computer.
#include <cstdint>

namespace local_server {

enum class Layer : std::uint8_t {
    Windows, // the Windows build; junctions and hard links
    Linux, // the Linux build (cs2.sh); needs Steam's client library; symbolic and hard links
    CrossOver, // the Windows build inside a CrossOver bottle
};

} // namespace local_server
