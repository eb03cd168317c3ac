#include "web/web_error.h"

namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

unsigned web::status_of(const WebError& error)
{
    return std::visit(Overloaded{
                          [](const Unauthorized&) { return 401u; },
                          [](const NotFound&) { return 404u; },
                          [](const ApiUnreachable&) { return 503u; },
                          [](const ApiUnavailable&) { return 503u; },
                          [](const UpdateRequired&) { return 426u; },
                          [](const Unexpected&) { return 500u; },
                          [](const RateLimited&) { return 429u; },
                      },
                      error);
}
