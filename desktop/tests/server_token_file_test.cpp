// The game server token's file, which the launcher reads back to hand the token to the plugin: the longest token it
// takes is written and read back whole, and a longer one is no answer the server could use.
#include "desktop/server_port.h"

#include "cs2-local-server/token.h"
#include "cs2-server-link/state.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServerTokenFile, TheLongestTokenItsFileTakesReadsBackAndALongerOneIsRefused)
{
    namespace token = local_server::token;
    const std::string api = "http://127.0.0.1:8000";
    const base::Timestamp expires = base::Timestamp::now();
    auto file_of = [&](const std::string& text) {
        return token::encode_token_file(token::plugin_api_url(api), text, expires);
    };
    // Bytes that JSON writes at their longest, six each, then plain ones to reach the limit exactly.
    const std::size_t room = server_link::state::token_file_limit - file_of("").size();
    const std::string longest = std::string(room / 6, '\x01') + std::string(room % 6, 't');
    ASSERT_EQ(file_of(longest).size(), server_link::state::token_file_limit);

    ASSERT_TRUE(desktop::token_fits_its_file(api, longest, expires));
    platform::testing::TempFolder temp;
    const auto file = temp.path() / "gameserver.json";
    token::TokenTargets targets({file});
    ASSERT_TRUE(targets.deliver(file_of(longest)).empty());
    EXPECT_EQ(base::read_file(file, server_link::state::token_file_limit).value(), file_of(longest));

    EXPECT_FALSE(desktop::token_fits_its_file(api, longest + "t", expires));
}

} // namespace
