/*
 * Builds requests and answers and looks things up in them. Request::make does the splitting and
 * lower-casing once, and handlers then read the parts. The query stays undecoded until asked for,
 * and each query lookup decodes it afresh.
 */
#include "tools/devapi/message.h"

#include "base/ascii.h"

#include <algorithm>
#include <cctype>

const std::string* devapi::find_header(const Headers& headers, std::string_view name)
{
    for (const auto& header : headers) {
        if (base::ascii_iequals(header.name, name))
            return &header.value;
    }
    return nullptr;
}

devapi::Request devapi::Request::make(std::string method, std::string target, Headers headers, std::string body)
{
    Request request;
    request.method = std::move(method);
    request.target = std::move(target);
    // The view must be taken from `request.target`, since the parameter has been moved from by
    // now. For "/v1/sets?team=a" the query becomes "team=a" and the path "v1/sets". A target
    // ending in "?" gets a present but empty query, and a second "?" stays in the query text.
    std::string_view rest = request.target;
    if (auto mark = rest.find('?'); mark != std::string_view::npos) {
        request.query = std::string(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
    }
    if (rest.starts_with('/'))
        rest.remove_prefix(1);
    request.path = std::string(rest);
    for (auto& header : headers)
        header.name = base::ascii_lower(header.name);
    request.headers = std::move(headers);
    request.body = std::move(body);
    return request;
}

base::FormPairs devapi::Request::query_pairs() const
{
    if (!query)
        return {};
    return base::form_urldecode(*query);
}

std::optional<std::string> devapi::Request::query_value(std::string_view name) const
{
    for (auto& [key, value] : query_pairs()) {
        // Returns a copy, because the decoded pairs last only as long as the loop.
        if (key == name)
            return value;
    }
    return std::nullopt;
}

void devapi::Response::set_header(std::string_view name, std::string value)
{
    for (auto& header : headers) {
        // Only the first header of the name is replaced, and it keeps its place in the list.
        if (base::ascii_iequals(header.name, name)) {
            header.value = std::move(value);
            return;
        }
    }
    headers.push_back({ base::ascii_lower(name), std::move(value) });
}

devapi::Response devapi::text_response(unsigned status, std::string content_type, std::string body)
{
    Response response;
    response.status = status;
    response.set_header("content-type", std::move(content_type));
    response.body = std::move(body);
    return response;
}

devapi::Response devapi::no_content()
{
    Response response;
    response.status = 204;
    return response;
}

std::optional<std::string> devapi::bearer_token(const Request& request)
{
    const auto* value = request.header("authorization");
    // 7 is the length of "Bearer " with its space. "bearer abc" gives "abc", a bare "Bearer "
    // gives an empty token rather than none, and further spaces stay in the token.
    if (!value || value->size() < 7 || !base::ascii_iequals(std::string_view(*value).substr(0, 7), "Bearer "))
        return std::nullopt;
    return value->substr(7);
}
