#pragma once
// The text of an escaped exception, for a log line or a failure shown to the user.
#include <exception>
#include <string>
#include <string_view>

namespace base {

// The exception's what() text, or `otherwise` for an exception that is not a std::exception or whose text is empty.
std::string exception_text(const std::exception_ptr& error,
                           std::string_view otherwise = "an exception that is not a std::exception");

} // namespace base
