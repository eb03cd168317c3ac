#include "base/io_error.h"

#include <cerrno>

std::string base::IoError::to_string() const
{
    std::string text = "could not " + operation;
    if (!path.empty())
        text += " " + path.string();
    return text + ": " + code.message();
}

base::IoError base::io_error_from_errno(std::string operation, std::filesystem::path path)
{
    return IoError{std::move(operation), std::move(path), std::error_code(errno, std::generic_category())};
}
