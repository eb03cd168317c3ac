/*
 * Maps the support enumerations to their fixed lower-case texts and the configuration's channel to
 * a support channel. The switches have no default case, so a compiler can warn when an enumerator
 * is added without a case here.
 */
#include "core/support/records.h"

std::string_view support::to_text(SupportChannel channel)
{
    switch (channel) {
    case SupportChannel::Dev:
        return "dev";
    case SupportChannel::Nightly:
        return "nightly";
    case SupportChannel::Beta:
        return "beta";
    case SupportChannel::Stable:
        return "stable";
    }
    // Reached only for a value that is no named enumerator, because each case returns.
    return "dev";
}

std::string_view support::to_text(SupportPlatform platform)
{
    switch (platform) {
    case SupportPlatform::Windows:
        return "windows";
    case SupportPlatform::Linux:
        return "linux";
    case SupportPlatform::Macos:
        return "macos";
    }
    return "windows";
}

support::SupportChannel support::support_channel(config::Channel channel)
{
    switch (channel) {
    case config::Channel::Dev:
        return SupportChannel::Dev;
    case config::Channel::Staging:
        return SupportChannel::Nightly;
    case config::Channel::Stable:
        return SupportChannel::Stable;
    }
    return SupportChannel::Dev;
}
