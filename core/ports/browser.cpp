/*
 * Gives the three failure variants their log sentences through one shared template.
 */
#include "core/ports/browser.h"

namespace {

template <typename Error>
std::string sentence(const Error& error)
{
    // Every alternative needs a const to_string(); a variant with one lacking it does not compile.
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

} // namespace

std::string ports::to_string(const OpenUrlError& error)
{
    return sentence(error);
}

std::string ports::to_string(const SteamLinkError& error)
{
    return sentence(error);
}

std::string ports::to_string(const ConnectGameError& error)
{
    return sentence(error);
}
