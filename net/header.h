#pragma once
// One header field of a request or an answer, and the checks every header value passes before it goes on the wire.
#include <string>
#include <string_view>

namespace net {

struct Header {
    std::string name;
    std::string value;
    friend bool operator==(const Header&, const Header&) = default;
};

// Whether every byte may stand in a header value: a tab, or 0x20 and above except 0x7F. Anything else could end
// the header line early and smuggle in a header or request of the sender's choosing.
bool is_header_value(std::string_view value);

// Whether two header names are the same name (ASCII letter case ignored).
bool same_header_name(std::string_view a, std::string_view b);

} // namespace net
