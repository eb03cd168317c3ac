#pragma once
// The system browser and Steam, as the core reaches them. The desktop supplies the only implementation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ports {

class Browser {
public:
    virtual ~Browser() = default;
    // Each returns nothing on success or a short English failure text.
    virtual std::optional<std::string> open_url(std::string_view url) = 0;
    // Opens Steam's install page for CS2.
    virtual std::optional<std::string> install_cs2() = 0;
    // Lets Steam start CS2 connected to the server.
    virtual std::optional<std::string> connect_game(std::string_view host, std::uint16_t port,
                                                    std::optional<std::string_view> join_password) = 0;
};

} // namespace ports
