#pragma once
// The failure kinds of the local and self-hosted game server control, in their fixed order.
#include <cstdint>

namespace server {

enum class ServerFailure : std::uint8_t {
    Offline,
    NoRelease,
    Signature,
    DiskFull,
    WriteDenied,
    NoLinks,
    FileMissing,
    Cs2Missing,
    Cs2Updating,
    SignedOut,
    UpgradeRequired,
    ApiUnreachable,
    SteamclientMissing,
    LayerNoDrive,
    PortBusy,
    Exited,
    Timeout,
    PluginMissing,
    PasswordOverridden,
    NewerProgram,
    BadAddress,
    Unreachable,
    RefusedPassword,
    PluginTooOld,
    LauncherTooOld,
    TokenRefused,
    PlayNoSession,
    TargetNotFound,
    TargetNoMap,
    Ended, // a server that had been running ended by itself
    AnswerTooLarge, // the server's answer was larger than the link reads
    AnswerEndless, // the server's packets went on without the answer
    DownloadSlow, // the add-ons download came, but too slowly to end in its time
};

} // namespace server
