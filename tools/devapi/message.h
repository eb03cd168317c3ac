#pragma once
// A request and an answer as the stand-in's handlers see them, free of the network library: the server turns
// what it reads into a Request and writes a Response back.
#include "base/percent_encoding.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devapi {

struct Header {
    std::string name; // lower case
    std::string value;
};
using Headers = std::vector<Header>;

// The value of the first header of that name (compared without regard to case), or null.
const std::string* find_header(const Headers& headers, std::string_view name);

struct Request {
    std::string method;
    // As sent: "/v1/sets?team=...".
    std::string target;
    // The target without its query and its leading "/", still percent-encoded: "v1/arenas/a%20b".
    std::string path;
    // Without the "?"; absent when the target has none.
    std::optional<std::string> query;
    Headers headers;
    std::string body;

    // Splits `target` into path and query; header names are lower-cased.
    static Request make(std::string method, std::string target, Headers headers, std::string body);

    const std::string* header(std::string_view name) const { return find_header(headers, name); }
    // The query read as a form, in order; empty without a query.
    base::FormPairs query_pairs() const;
    // The value of the first query member of that name; absent when there is none.
    std::optional<std::string> query_value(std::string_view name) const;
};

struct Response {
    unsigned status = 200;
    Headers headers;
    std::string body;
    // How long the server holds the answer back before it writes it (an injected delay).
    std::chrono::milliseconds delay{0};
    // For a slow service: the work is not done yet; the server does it (Service::handle_late) once the delay has
    // passed and the client still waits.
    bool work_waits = false;

    // Replaces the header of that name, or adds it.
    void set_header(std::string_view name, std::string value);
    const std::string* header(std::string_view name) const { return find_header(headers, name); }
};

// The token of an "Authorization: Bearer <token>" header (scheme matched without regard to case); absent without
// such a header.
std::optional<std::string> bearer_token(const Request& request);

// An answer with a body of the given content type.
Response text_response(unsigned status, std::string content_type, std::string body);
// 204 without a body.
Response no_content();

} // namespace devapi
