/*
 * Gives an error its plain text and its HTTP status. The status follows from the alternative the
 * variant holds, with one lambda for each, so adding an alternative without a lambda does not
 * compile.
 */
#include "web/web_error.h"

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::string web::AnswerRefused::to_string() const
{
    switch (why) {
    case Why::unreadable:
        return "the API's answer could not be read";
    case Why::too_long:
        return "the API's answer is too long";
    case Why::no_room:
        return "no room for the API's answer";
    case Why::redirected:
        return "the API's address redirects elsewhere";
    }
    // Reached only for a value outside the enumerators, which then reads as unreadable.
    return "the API's answer could not be read";
}

unsigned web::status_of(const WebError& error)
{
    // The u suffixes matter: std::visit needs the same return type, here unsigned, from every
    // lambda.
    return std::visit(Overloaded{
                          [](const Unauthorized&) { return 401u; },
                          [](const NotFound&) { return 404u; },
                          [](const ApiUnreachable&) { return 503u; },
                          [](const ApiUnavailable&) { return 503u; },
                          [](const UpdateRequired&) { return 426u; },
                          [](const Unexpected&) { return 500u; },
                          [](const RateLimited&) { return 429u; },
                          [](const AnswerRefused& refused) {
                              return refused.why == AnswerRefused::Why::no_room ? 503u : 502u;
                          },
                      },
                      error);
}
