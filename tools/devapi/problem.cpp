/*
 * Builds the problem documents that errors are answered with. problem fills a JSON object from its
 * arguments and the optional details, hands it to json_response for the body and status, and then
 * sets the content type; status_title supplies the title. Details that are not given leave no
 * member in the document at all, rather than a null or an empty one.
 */
#include "tools/devapi/problem.h"

#include "tools/devapi/json_access.h"

std::string_view devapi::status_title(unsigned status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // A status outside the list still gets a title, so 418 reads "Error".
    default: return "Error";
    }
}

devapi::Response devapi::problem(
    unsigned status, std::string_view code, std::string_view request_id, ProblemDetails details)
{
    base::json::Object body;
    body.insert_or_assign("type", "about:blank");
    body.insert_or_assign("title", status_title(status));
    body.insert_or_assign("status", status);
    body.insert_or_assign("code", code);
    if (details.detail)
        body.insert_or_assign("detail", *details.detail);
    if (!details.errors.empty()) {
        base::json::Object errors;
        for (const auto& [field, messages] : details.errors)
            errors.insert_or_assign(field, text_array(messages));
        body.insert_or_assign("errors", std::move(errors));
    }
    body.insert_or_assign("request_id", request_id);
    if (details.min_version)
        body.insert_or_assign("min_version", *details.min_version);
    // details came by value, so its meta can be moved out rather than copied.
    if (details.meta)
        body.insert_or_assign("meta", std::move(*details.meta));
    auto response = json_response(status, base::json::Value(std::move(body)));
    // Set after json_response so that the problem type is the one that stands.
    response.set_header("content-type", "application/problem+json");
    return response;
}
