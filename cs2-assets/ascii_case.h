#pragma once
// Case changes of game file names, semantics and material paths: only the ASCII letters A to Z change, whatever
// other bytes a text holds.
#include <string>
#include <string_view>

namespace assets {

inline std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

inline std::string ascii_upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace assets
