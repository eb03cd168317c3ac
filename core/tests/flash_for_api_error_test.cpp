/*
 * Checks which service errors become a flash key: a rate-limit refusal does whatever its code,
 * another refusal only if the caller lists its code, and an error without a problem body gives
 * none.
 */
#include "core/http/flash_for_api_error.h"

#include <gtest/gtest.h>

namespace {

contract::ApiError refusal(std::uint16_t status, std::string code)
{
    contract::Problem problem;
    problem.status = status;
    problem.code = std::move(code);
    return contract::ApiError::Api{status, std::move(problem), std::nullopt};
}

TEST(FlashForApiError, OnlyTheServicesRefusalsTheCallerNames)
{
    const std::string_view set_codes[] = {"set.not_found", "set.own"};
    struct Case {
        const char* name;
        contract::ApiError error;
        std::optional<std::string> flash;
    };
    // The key is "error-" and the code with its dot turned into a dash: set.own gives
    // error-set-own. Status 429 wins even over a listed code.
    const Case cases[] = {
        {"ratelimitedwhatevercode", refusal(429, "set.not_found"), "error-rate_limited"},
        {"acceptedcode", refusal(404, "set.not_found"), "error-set-not_found"},
        {"secondacceptedcode", refusal(409, "set.own"), "error-set-own"},
        {"othercode", refusal(409, "set.invalid"), std::nullopt},
        {"statuswithoutproblem", contract::ApiError::UnexpectedStatus{429}, std::nullopt},
        {"transport", contract::ApiError::Transport{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::flash_for_api_error(c.error, set_codes), c.flash);
    }
    // An empty list accepts no code, though the same refusal gave a key above.
    EXPECT_EQ(web::flash_for_api_error(refusal(404, "set.not_found"), {}), std::nullopt);
}

} // namespace
