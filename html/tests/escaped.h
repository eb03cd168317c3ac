#pragma once
// The page tests' expected texts: a value as a page writes it, escaped on the five characters.
#include "html/escape.h"

#include <string>
#include <string_view>

namespace html_test {

inline std::string escaped(std::string_view text)
{
    std::string out;
    html::append_escaped(out, text);
    return out;
}

} // namespace html_test
