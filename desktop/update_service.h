#pragma once
// The launcher's ports::Updates until the self-update arrives: it holds the checked update address and knows of
// no available release, so the pages offer no update and an install request is answered with the reason.
#include "core/ports/updates.h"

#include "base/url.h"

#include <optional>
#include <string>

namespace desktop {

class UpdateService : public ports::Updates {
public:
    // `address`: the launcher's update manifest; none turns updates off.
    explicit UpdateService(std::optional<base::Url> address) : address_(std::move(address)) {}

    const std::optional<base::Url>& address() const { return address_; }

    std::optional<std::string> available_version() override { return std::nullopt; }
    // UpdatesOff without an address, else NoUpdateKnown.
    base::Result<void, ports::UpdateInstallError> install() override;
    ports::UpdateProgress progress() override { return ports::UpdateIdle{}; }
    void reset_progress() override {}

private:
    std::optional<base::Url> address_;
};

} // namespace desktop
