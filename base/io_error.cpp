#include "base/io_error.h"

#include <cerrno>

std::string base::IoError::to_string() const
{
    // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on `"literal" + std::string`.
    std::string text = "could not ";
    text += operation;
    if (!path.empty()) {
        text += ' ';
        text += path.string();
    }
    text += ": ";
    text += code.message();
    return text;
}

base::IoError base::io_error_from_errno(std::string operation, std::filesystem::path path)
{
    return IoError{std::move(operation), std::move(path), std::error_code(errno, std::generic_category())};
}
