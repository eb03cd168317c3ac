/*
 * Translates the end of a play sequence into the one failure code the launcher shows, first by the
 * plugin's refusal, otherwise by the type of the link error. It keeps no state, so the same end
 * gives the same code for whichever server asked.
 */
#include "desktop/local/play_failure.h"

namespace {

namespace plugin = server_link::plugin;
using server::ServerFailure;

} // namespace

server::ServerFailure desktop::local::play_failure(const plugin::PlayEnd& end)
{
    // The switch has no default, so a compiler can warn about a refusal added without a code. A
    // value outside the enumeration falls through to `Timeout`.
    if (const auto* refusal = std::get_if<plugin::PlayRefusal>(&end)) {
        switch (*refusal) {
        case plugin::PlayRefusal::TokenRefused:
            return ServerFailure::TokenRefused;
        case plugin::PlayRefusal::NoSession:
            return ServerFailure::PlayNoSession;
        case plugin::PlayRefusal::Upgrade:
            return ServerFailure::PluginTooOld;
        case plugin::PlayRefusal::TargetNotFound:
            return ServerFailure::TargetNotFound;
        case plugin::PlayRefusal::TargetNoMap:
            return ServerFailure::TargetNoMap;
        case plugin::PlayRefusal::TargetUnreachable:
            return ServerFailure::ApiUnreachable;
        case plugin::PlayRefusal::TimedOut:
            return ServerFailure::Timeout;
        }
        return ServerFailure::Timeout;
    }
    // Relies on an end being either a refusal or a `PluginError`; with any other alternative
    // `std::get` throws.
    const auto& error = std::get<plugin::PluginError>(end);
    // The branch is chosen at compile time by the error's type. A new error type compiles without
    // a branch of its own and is reported as `PluginMissing`. A refused password here becomes
    // `RefusedPassword`, while `run_play`, whose own login is refused before the sequence, reports
    // `PasswordOverridden`.
    return std::visit(
        [](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, plugin::Io>)
                return ServerFailure::Unreachable;
            else if constexpr (std::is_same_v<E, plugin::PasswordRefused>)
                return ServerFailure::RefusedPassword;
            else if constexpr (std::is_same_v<E, plugin::PluginTooOld>)
                return ServerFailure::PluginTooOld;
            else if constexpr (std::is_same_v<E, plugin::LauncherTooOld>)
                return ServerFailure::LauncherTooOld;
            else if constexpr (std::is_same_v<E, plugin::CommandTooLong>)
                return ServerFailure::TokenRefused;
            else if constexpr (std::is_same_v<E, plugin::PluginRefused>)
                return ServerFailure::TargetNotFound;
            else if constexpr (std::is_same_v<E, plugin::AnswerTooLarge>)
                return ServerFailure::AnswerTooLarge;
            else if constexpr (std::is_same_v<E, plugin::AnswerEndless>)
                return ServerFailure::AnswerEndless;
            else
                return ServerFailure::PluginMissing; // Protocol, LinkRefused, PluginMissing
        },
        error);
}

