#include "core/error/server_error.h"

#include <gtest/gtest.h>

namespace {

using server::ServerFailure;

TEST(ServerError, IdsTurnUnderscoresIntoDashesAndCodesKeepThem)
{
    struct Case {
        ServerFailure failure;
        const char* code;
        const char* id;
    };
    const Case cases[] = {
        {ServerFailure::WriteDenied, "write_denied", "server-error-write-denied"},
        {ServerFailure::Cs2Updating, "cs2_updating", "server-error-cs2-updating"},
        {ServerFailure::Offline, "offline", "server-error-offline"},
        {ServerFailure::Signature, "signature", "server-error-signature"},
        {ServerFailure::PasswordOverridden, "password_overridden", "server-error-password-overridden"},
        {ServerFailure::TargetNoMap, "target_no_map", "server-error-target-no-map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(web::error::server_error_code(c.failure), c.code);
        EXPECT_EQ(web::error::server_error_id(c.failure), c.id);
    }
}

TEST(ServerError, AValueOutsideTheEnumerationReadsAsOffline)
{
    auto stray = static_cast<ServerFailure>(200);
    EXPECT_EQ(web::error::server_error_code(stray), "offline");
    EXPECT_EQ(web::error::server_error_id(stray), "server-error-offline");
}

} // namespace
