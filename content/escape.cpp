/*
 * Scans the text once from front to back, with a switch that replaces markup characters and asks
 * base::unshown_length only about bytes no other case claims.
 */
#include "content/escape.h"

#include "base/shown_text.h"

std::string content::escape_html(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // In "a\r\nb" the '\r' writes nothing and leaves the break to the '\n' after it.
        case '\r':
            // As the HTML parser reads it: a line ends here once.
            if (at + 1 == text.size() || text[at + 1] != '\n')
                out += '\n';
            break;
        default:
            if (const std::size_t unshown = base::unshown_length(text, at); unshown != 0) {
                // Already stands past the skipped bytes; falling through to ++at would lose the
                // next one.
                at += unshown;
                continue;
            }
            out += c;
        }
        ++at;
    }
    return out;
}
