/*
 * Reads the parts of a request out of the stored target, body and parameters without copying them,
 * and words the refusal of a body. The views it hands out point into the request, so a later
 * setter for the same field can leave them dangling.
 */
#include "web/request.h"

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

web::Response web::body_rejection(const BodyError& error)
{
    // There is one lambda for each alternative and none that takes everything, so a new kind of
    // BodyError does not compile until it gets a status.
    unsigned status = std::visit(Overloaded{
                                     [](const BodyTooLarge&) { return 413u; },
                                     [](const BodyReadFailed&) { return 400u; },
                                 },
                                 error);
    std::string reason = std::visit([](const auto& e) { return e.to_string(); }, error);
    return Response::text(status, "Failed to buffer the request body: " + reason);
}

std::string_view web::Request::method_text() const
{
    if (!method_text_.empty())
        return method_text_;
    return method_name(method_);
}

std::string_view web::Request::path() const
{
    std::string_view target = target_;
    auto question = target.find('?');
    // Without a "?" the count is npos and substr keeps it all; "?a=1" leaves an empty path and so
    // gives "/".
    std::string_view path = target.substr(0, question);
    return path.empty() ? std::string_view("/") : path;
}

std::string_view web::Request::query() const
{
    std::string_view target = target_;
    auto question = target.find('?');
    if (question == std::string_view::npos)
        return {};
    return target.substr(question + 1);
}

bool web::Request::has_query() const
{
    return target_.find('?') != std::string::npos;
}

base::Result<std::string_view, web::BodyError> web::Request::body() const
{
    if (body_error_)
        return base::unexpected(*body_error_);
    return std::string_view(body_);
}

void web::Request::set_body(std::string bytes)
{
    // This setter and set_body_error undo each other, so body() reports whichever came last, bytes
    // or error.
    body_ = std::move(bytes);
    body_error_.reset();
}

void web::Request::set_body_error(BodyError error)
{
    body_.clear();
    body_error_ = std::move(error);
}

std::optional<std::string_view> web::Request::param(std::string_view name) const
{
    // When one pattern uses a name twice, the leftmost value wins.
    for (const auto& p : params_) {
        if (p.name == name)
            return std::string_view(p.value);
    }
    return std::nullopt;
}

std::optional<std::string_view> web::Request::query_if_any() const
{
    if (!has_query())
        return std::nullopt;
    return query();
}
