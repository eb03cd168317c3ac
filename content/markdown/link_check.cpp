#include "content/markdown/link_check.h"

#include "base/ascii.h"
#include "base/white_space.h"

#include <algorithm>
#include <array>

namespace {

bool is_control_or_backslash(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F || byte == '\\')
        return true;
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    if (byte == 0xC2 && at + 1 < text.size()) {
        auto next = static_cast<unsigned char>(text[at + 1]);
        return next >= 0x80 && next <= 0x9F;
    }
    return false;
}

} // namespace

bool content::markdown::is_safe_url(std::string_view address)
{
    std::string_view copy = base::trim_white_space(address);
    if (copy.empty() || base::contains_white_space(copy))
        return false;
    for (std::size_t at = 0; at < copy.size(); ++at) {
        if (is_control_or_backslash(copy, at))
            return false;
    }
    static constexpr std::array<std::string_view, 3> schemes = { "https://", "http://", "mailto:" };
    if (std::any_of(schemes.begin(), schemes.end(),
            [copy](std::string_view scheme) { return base::ascii_istarts_with(copy, scheme); }))
        return true;
    if (copy.front() == '#')
        return true;
    // A second "/" would make the address protocol-relative: another host in the page's scheme. Browsers read "\"
    // as "/" there, but a backslash has been refused above already.
    return copy.front() == '/' && (copy.size() == 1 || copy[1] != '/');
}
