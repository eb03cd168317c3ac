#pragma once
// The launcher's self-update, as the pages see it. The desktop supplies the only implementation.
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

class Updates {
public:
    virtual ~Updates() = default;
    // The version of an available launcher update, or nothing when none is known.
    virtual std::optional<std::string> available_version() = 0;
    // Starts the update; nothing, or a short English failure text.
    virtual std::optional<std::string> install() = 0;
    virtual UpdateProgress progress() = 0;
    // Turns a finished progress back into idle.
    virtual void reset_progress() = 0;
};

} // namespace ports
