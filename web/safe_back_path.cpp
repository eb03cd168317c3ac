/*
 * Passes a redirect target on unchanged or refuses it whole, testing its shape first and then
 * scanning its bytes for control characters.
 */
#include "web/safe_back_path.h"

namespace {

bool has_control_character(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        if (byte == 0xC2 && i + 1 < text.size()) {
            // Bytes 80 to 9F are refused only after C2, so "À" (C3 80) passes.
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> web::safe_back_path(std::string_view text)
{
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    // Both searches cover the query too: "/a?u=x//y" is refused.
    if (text.find("//") != std::string_view::npos || text.find('\\') != std::string_view::npos)
        return std::nullopt;
    if (has_control_character(text))
        return std::nullopt;
    return std::string(text);
}
