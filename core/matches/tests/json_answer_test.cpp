// Page-script JSON answers: the written text as application/json, a failed writing as a plain 500.
#include "web/json_answer.h"

#include "core/matches/answers.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonAnswer, SendsTheTextOrTheWritingError)
{
    auto answer = web::json_answer(routes::matches::to_json(routes::matches::CodeAnswer{"lesson.not_found"}), 404);
    EXPECT_EQ(answer.status, 404u);
    EXPECT_EQ(answer.headers.get("content-type"), "application/json");
    EXPECT_EQ(answer.body.view(), R"({"code":"lesson.not_found"})");

    // The byte 0xC3 opens a two-byte UTF-8 sequence and "(" (0x28) cannot continue it, so the
    // writing fails; no status is passed here, and the 500 comes from that failure.
    auto failed = web::json_answer(routes::matches::to_json(routes::matches::CodeAnswer{"\xc3("}));
    EXPECT_EQ(failed.status, 500u);
    EXPECT_EQ(failed.headers.get("content-type"), "text/plain; charset=utf-8");
    auto writing = routes::matches::to_json(routes::matches::CodeAnswer{"\xc3("});
    // Asserted, not just expected: the next line reads error(), which is there only when the
    // writing holds no value.
    ASSERT_FALSE(writing.has_value());
    EXPECT_EQ(failed.body.view(), writing.error().to_string());
}

} // namespace
