#include "web/header_text.h"

#include "contract/client/request.h"

std::optional<std::string> web::header_text(const Headers& headers, std::string_view name)
{
    auto value = headers.get(name);
    if (!value || !is_header_text(*value))
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::string> web::header_text(const std::vector<contract::client::Header>& headers,
                                           std::string_view name)
{
    for (const contract::client::Header& header : headers) {
        if (contract::client::same_header_name(header.name, name))
            return is_header_text(header.value) ? std::optional<std::string>(header.value) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> web::request_id(const Headers& headers)
{
    return header_text(headers, "x-request-id");
}
