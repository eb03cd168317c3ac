#include "net/response.h"

const std::string* net::Response::header(std::string_view name) const
{
    for (const Header& header : headers) {
        if (same_header_name(header.name, name))
            return &header.value;
    }
    return nullptr;
}
