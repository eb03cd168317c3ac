/*
 * Builds the quoted text byte by byte: quotes and backslashes get a backslash, control characters
 * go through control_escape, and the rest is copied.
 */
#include "base/quoted.h"

#include <fmt/format.h>

namespace {

bool is_control(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// The escape of a control character, or an empty text when it stays as it is.
std::string control_escape(unsigned char byte, base::QuotedControls controls)
{
    using enum base::QuotedControls;
    if (controls == kept)
        return {};
    if (controls == hex)
        return fmt::format("\\x{:02X}", byte);
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        // In the format string, {{ and }} print literal braces around the hex number.
        return controls == common_escapes_and_braced_hex ? fmt::format("\\u{{{:x}}}", byte) : std::string();
    }
}

} // namespace

std::string base::quoted(std::string_view text, QuotedControls controls)
{
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            continue;
        }
        std::string escape = is_control(byte) ? control_escape(byte, controls) : std::string();
        // An empty escape means the byte is copied raw: under common_escapes 0x1B stays, while a
        // line feed becomes a backslash and n.
        if (escape.empty())
            out += c;
        else
            out += escape;
    }
    return out + "\"";
}
