#pragma once
// The text of an escaped exception, for a log line.
#include <exception>
#include <string>

namespace base {

// The exception's what() text, or a fixed text for an exception that is not a std::exception.
std::string exception_text(const std::exception_ptr& error);

} // namespace base
