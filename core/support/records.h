#pragma once
// The support enumerations that only the launcher writes: the release channel and the platform of a ticket's
// context and of the diagnostics.
#include "core/config/core_config.h"

#include <string_view>

namespace support {

enum class SupportChannel { Dev, Nightly, Beta, Stable };
enum class SupportPlatform { Windows, Linux, Macos };

std::string_view to_text(SupportChannel channel);
std::string_view to_text(SupportPlatform platform);

// The platform this launcher was built for, which tickets and diagnostics name so that support staff look for a
// fault where it happened.
constexpr SupportPlatform built_platform()
{
#if defined(_WIN32)
    return SupportPlatform::Windows;
#elif defined(__APPLE__)
    return SupportPlatform::Macos;
#else
    return SupportPlatform::Linux;
#endif
}

// The channel a ticket names for the configuration's release channel; the staging build is "nightly", and "beta"
// is never produced.
SupportChannel support_channel(config::Channel channel);

} // namespace support
