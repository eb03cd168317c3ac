/*
 * Builds bodies and the common ready-made responses. A Body is a view plus an optional shared
 * owner, so copies of it share the bytes, and the last owner to go frees them.
 */
#include "web/response.h"

// view_ can read *owner_ because owner_ is declared, and so initialised, before it.
web::Body::Body(std::string bytes)
    : owner_(std::make_shared<const std::string>(std::move(bytes))), view_(*owner_), made_(true)
{
}

web::Body web::Body::borrowed(std::string_view static_bytes)
{
    Body body;
    body.view_ = static_bytes;
    return body;
}

web::Body web::Body::shared(std::shared_ptr<const std::string> bytes)
{
    Body body;
    // The view is taken before the move empties the pointer, which must not be null.
    body.view_ = *bytes;
    body.owner_ = std::move(bytes);
    return body;
}

void web::Body::when_released(std::function<void()> released)
{
    if (!owner_) {
        released();
        return;
    }
    // The new owner holds the old one, and lets it go first: the bytes are freed before `released` runs.
    auto held = std::make_shared<std::shared_ptr<const std::string>>(std::move(owner_));
    const std::string* bytes = held->get();
    // The string keeps its address, so view_ remains valid. Copies of the body made before this
    // call keep the old owner and do not run `released`.
    owner_ = std::shared_ptr<const std::string>(bytes, [held, released = std::move(released)](const std::string*) {
        held->reset();
        released();
    });
}

web::Response web::Response::empty(unsigned status)
{
    Response response;
    response.status = status;
    return response;
}

web::Response web::Response::text(unsigned status, std::string body)
{
    Response response;
    response.status = status;
    response.headers.set("content-type", "text/plain; charset=utf-8");
    response.body = Body(std::move(body));
    return response;
}

web::Response web::Response::see_other(std::string location)
{
    Response response;
    response.status = 303;
    response.headers.set("location", std::move(location));
    return response;
}

web::Response web::into_response(WebError error)
{
    Response response;
    response.status = status_of(error);
    response.error = std::move(error);
    return response;
}
