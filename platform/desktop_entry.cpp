/*
 * Writes text for a desktop entry in two passes whose order matters: exec_argument applies the
 * Exec quoting first, then entry_string escapes the whole result, so a reader that undoes the
 * string escapes gets the quoting back intact.
 */
#include "platform/desktop_entry.h"

#include <algorithm>

namespace {

// Space, tab, newline, the quotes, backslash, the redirections, "~", "|", "&", ";", "$", "*", "?", "#", "(", ")"
// and the backtick: an argument holding one of them must be quoted.
constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";

bool needs_quotes(std::string_view text)
{
    // An empty argument written bare would vanish between the spaces around it.
    return text.empty() || std::any_of(text.begin(), text.end(),
                                       [](char c) { return reserved.find(c) != std::string_view::npos; });
}

} // namespace

std::string platform::exec_argument(std::string_view text)
{
    bool quoted = needs_quotes(text);
    std::string out = quoted ? "\"" : "";
    for (char c : text) {
        // All four are reserved, so bare text never holds them; a$b becomes "a\$b" here and
        // "a\\$b" after entry_string.
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    if (quoted)
        out += '"';
    return entry_string(out);
}

std::string platform::entry_string(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}
