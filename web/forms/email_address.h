#pragma once
// The shape of an e-mail address that a form may hand on: what a browser's e-mail input lets through, with the
// lengths of a mail path. Whether the address exists is for the mail to find out.
#include <cstddef>
#include <string_view>

namespace web::forms {

// The longest address a mail path carries (a 64-octet local part, "@" and the domain).
inline constexpr std::size_t email_address_limit = 254;

// True for local@domain where the local part is 1 to 64 of the characters letters, digits and
// .!#$%&'*+/=?^_`{|}~- and the domain is two or more dot-separated labels of 1 to 63 letters, digits and inner
// hyphens; the whole at most email_address_limit octets. Space, angle brackets, quotes and non-ASCII are refused.
bool is_email_address(std::string_view text);

} // namespace web::forms
