/*
 * Words each link error as a sentence for the user, adding the stored text or version where the
 * type carries one, while the overload for LinkError picks the sentence of whichever error it
 * holds.
 */
#include "cs2-server-link/link_error.h"

#include <fmt/format.h>

std::string server_link::Unreachable::to_string() const
{
    return fmt::format("No game server answers ({}).", text);
}

std::string server_link::RefusedPassword::to_string() const
{
    return "The server refused the RCON password.";
}

std::string server_link::PluginMissing::to_string() const
{
    return "The server runs, but TOLVO isn't loaded on it.";
}

std::string server_link::LinkVersion::to_string() const
{
    // Names both versions, the plugin's from the error and this side's from link_version.
    return fmt::format(
        "TOLVO on the server speaks link version {}; this editor needs {}. Update the plugin.", version, link_version);
}

std::string server_link::PluginFailed::to_string() const
{
    // An error line may carry no reason at all; a failure told as an empty sentence reads as no failure.
    if (text.empty())
        return "The plugin on the server reported an error without saying what.";
    return text;
}

std::string server_link::Unexpected::to_string() const
{
    return fmt::format("Unexpected answer from the server: {}", text);
}

std::string server_link::AnswerTooLarge::to_string() const
{
    return fmt::format("The server's answer is too large to read: {}", text);
}

std::string server_link::AnswerEndless::to_string() const
{
    return fmt::format("The server's answer never ends: {}", text);
}

std::string server_link::to_string(const LinkError& error)
{
    // The generic lambda is compiled for every alternative, so a type added to LinkError without a
    // to_string member does not build.
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}
