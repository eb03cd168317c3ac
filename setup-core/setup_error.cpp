#include "setup-core/setup_error.h"

#include <cerrno>

std::string setup::to_string(const SetupError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

setup::SetupError setup::run::error_from_io(const std::error_code& code)
{
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
        return NotWritable{};
    if (code == std::errc::no_space_on_device || code.value() == EDQUOT)
        return DiskFull{};
    return Io{};
}
