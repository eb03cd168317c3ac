// Handing the token to a server reached only over RCON, against the stand-in server: the plugin reads the token,
// and a refused password is never sent again.
#include "cs2-local-server/token.h"

#include "tools/fake_cs2/harness.h"

#include <gtest/gtest.h>

namespace {

namespace token = local_server::token;

size_t count(const std::string& text, std::string_view what)
{
    size_t found = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

TEST(RconTarget, HandsTheTokenOverAndStopsAfterARefusal)
{
    auto server = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM});
    ASSERT_TRUE(server.has_value()) << server.error();
    auto expiry = base::parse_rfc3339("2031-02-03T04:05:06Z").value();
    auto bytes = token::encode_token_file("http://127.0.0.1:8000/", "tok-1", expiry);

    token::RconTarget good("127.0.0.1", "Secret-Pass_1", server->port());
    auto handed = good.hand_over(bytes);
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(*handed, expiry);
    good.clear_token();

    token::RconTarget wrong("127.0.0.1", "not-the-password", server->port());
    EXPECT_FALSE(wrong.hand_over(bytes).has_value());
    EXPECT_TRUE(wrong.refused());
    EXPECT_FALSE(wrong.hand_over(bytes).has_value());
    wrong.clear_token();
    EXPECT_EQ(count(server->log_text(), "auth refused"), 1u);
}

} // namespace
