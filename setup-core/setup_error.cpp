/*
 * Turns the engine's errors into text for the log and sorts system error codes into three of its
 * kinds: NotWritable, DiskFull and Io.
 */
#include "setup-core/setup_error.h"

#include <cerrno>

std::string setup::to_string(const SetupError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

std::string setup::EditorNotPlaced::to_string() const
{
    std::string_view kind = cause == Cause::DiskFull ? "DiskFull" : cause == Cause::NotWritable ? "NotWritable" : "Io";
    return "EditorNotPlaced { launcher_version: " + launcher_version + ", cause: " + std::string(kind) + " }";
}

setup::SetupError setup::run::error_from_io(const std::error_code& code)
{
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
        return NotWritable{};
    // EDQUOT is compared by its number because std::errc has no value for a used-up quota.
    if (code == std::errc::no_space_on_device || code.value() == EDQUOT)
        return DiskFull{};
    return Io{};
}
