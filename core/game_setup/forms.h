#pragma once
// The forms of the game set-up: the CS2 folder, the remote server and the server's autostart.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <optional>
#include <string>

namespace web::forms {

// On exactly when `autostart` is "on".
struct AutostartForm {
    std::string autostart;
    static constexpr std::array<Field<AutostartForm>, 1> fields{{{"autostart", assign<&AutostartForm::autostart>}}};
};

struct Cs2FolderForm {
    std::string root;
    static constexpr std::array<Field<Cs2FolderForm>, 1> fields{{{"root", assign<&Cs2FolderForm::root>}}};
};

struct RemoteServerForm {
    std::string host;
    std::string port;
    std::string rcon;
    std::string join;
    std::optional<std::string> public_ack;
    static constexpr std::array<Field<RemoteServerForm>, 5> fields{{
        {"host", assign<&RemoteServerForm::host>},
        {"port", assign<&RemoteServerForm::port>},
        {"rcon", assign<&RemoteServerForm::rcon>},
        {"join", assign<&RemoteServerForm::join>},
        {"public_ack", assign<&RemoteServerForm::public_ack>},
    }};
};

} // namespace web::forms
