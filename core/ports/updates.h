#pragma once
// The launcher's self-update, as the pages see it. The desktop supplies the only implementation.
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ports {

struct UpdateIdle {};
struct UpdateDownloading {
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;
};
struct UpdateInstalling {};
struct UpdateFinished {
    std::optional<std::string> error; // nothing: the setup took over
};
using UpdateProgress = std::variant<UpdateIdle, UpdateDownloading, UpdateInstalling, UpdateFinished>;

// The launcher was built without an update address.
struct UpdatesOff {
    std::string to_string() const { return "updates are off in this launcher"; }
};

// No newer launcher is known, so there is nothing to install.
struct NoUpdateKnown {
    std::string to_string() const { return "no launcher update is known"; }
};

using UpdateInstallError = std::variant<UpdatesOff, NoUpdateKnown>;

// The failure's sentence, as the logs carry it.
std::string to_string(const UpdateInstallError& error);

class Updates {
public:
    virtual ~Updates() = default;
    // The version of an available launcher update, or nothing when none is known.
    virtual std::optional<std::string> available_version() = 0;
    // Starts the update; fails when updates are off or no update is known.
    virtual base::Result<void, UpdateInstallError> install() = 0;
    virtual UpdateProgress progress() = 0;
    // Turns a finished progress back into idle.
    virtual void reset_progress() = 0;
};

} // namespace ports
