/*
 * Checks how a server failure is named: as a code that can be read back, and as a message id that
 * the translations must hold. The first test pins both spellings for chosen failures and the way
 * back from the code. The second covers a value outside the enumeration, and the last walks the
 * failures in each listed language and looks up their ids in the parsed resources.
 */
#include "core/error/server_error.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using server::ServerFailure;

// For example cs2_updating becomes server-error-cs2-updating: a fixed prefix, then the code with
// its underscores replaced.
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
        {ServerFailure::Ended, "ended", "server-error-ended"},
        {ServerFailure::AnswerEndless, "answer_endless", "server-error-answer-endless"},
        {ServerFailure::DownloadSlow, "download_slow", "server-error-download-slow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(web::error::server_error_code(c.failure), c.code);
        EXPECT_EQ(web::error::server_error_id(c.failure), c.id);
        EXPECT_EQ(web::error::server_failure_of_code(c.code), c.failure) << "the code reads back";
    }
    // Reading a code is exact: a capital letter, dashes or an empty text gives no failure, and
    // does not fall back to offline as a stray value does below.
    for (const char* text : {"", "Offline", "plugin-missing", "nonsense"})
        EXPECT_FALSE(web::error::server_failure_of_code(text)) << text;
}

TEST(ServerError, AValueOutsideTheEnumerationReadsAsOffline)
{
    // 200 lies beyond the last named failure, so neither function can find a name of its own for
    // it.
    auto stray = static_cast<ServerFailure>(200);
    EXPECT_EQ(web::error::server_error_code(stray), "offline");
    EXPECT_EQ(web::error::server_error_id(stray), "server-error-offline");
}

// A failure the pages show must never come out as its bare message id, in any language.
TEST(ServerError, EveryFailureHasItsTextInEveryLanguage)
{
    const i18n::ResourceMap& resources = i18n::resources();
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        // A language may spread its messages over several resources, so their ids are gathered
        // into one set before any lookup.
        std::set<std::string, std::less<>> ids;
        for (const auto& resource : resources.at(std::string(code)))
            for (const auto& entry : resource->body)
                if (const auto* message = std::get_if<i18n::fluent::ast::Message>(&entry))
                    ids.insert(message->id);
        // Counts from 0 up to DownloadSlow, so the failures must stay numbered without gaps and
        // DownloadSlow must stay last; one added after it needs this bound moved.
        for (int kind = 0; kind <= static_cast<int>(ServerFailure::DownloadSlow); ++kind) {
            std::string id = web::error::server_error_id(static_cast<ServerFailure>(kind));
            EXPECT_TRUE(ids.contains(id)) << id;
        }
    }
}

} // namespace
