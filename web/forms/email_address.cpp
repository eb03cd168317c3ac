/*
 * Checks an address in one pass from left to right: the total length, the local part before the
 * first "@", then the domain label by label.
 */
#include "web/forms/email_address.h"

namespace {

bool is_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_local_character(char c)
{
    return is_letter_or_digit(c) || std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
}

bool is_label(std::string_view label)
{
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label)
        if (!is_letter_or_digit(c) && c != '-')
            return false;
    return true;
}

} // namespace

bool web::forms::is_email_address(std::string_view text)
{
    if (text.size() > email_address_limit)
        return false;
    // A second "@" lands in the domain, where is_label refuses it.
    auto at = text.find('@');
    if (at == std::string_view::npos || at == 0 || at > 64)
        return false;
    for (char c : text.substr(0, at))
        if (!is_local_character(c))
            return false;
    auto domain = text.substr(at + 1);
    std::size_t labels = 0;
    while (true) {
        auto dot = domain.find('.');
        // Without a dot, substr takes all that remains as the last label. A leading, doubled or
        // trailing dot leaves an empty label, which is refused.
        if (!is_label(domain.substr(0, dot)))
            return false;
        ++labels;
        if (dot == std::string_view::npos)
            break;
        domain.remove_prefix(dot + 1);
    }
    return labels >= 2;
}
