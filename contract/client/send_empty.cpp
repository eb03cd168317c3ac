#include "contract/client/answer.h"

// Apart from read_api_error on purpose: inlined here, g++ 12 at -O2 warns falsely (-Wmaybe-uninitialized) about
// moving the error's variant.

base::Result<void, contract::ApiError> contract::client::send_empty(const Request& request)
{
    auto response = TRY(send(request, BodyUse::skip_on_success));
    if (response.status < 200 || response.status > 299)
        return base::unexpected(read_api_error(response));
    return {};
}
