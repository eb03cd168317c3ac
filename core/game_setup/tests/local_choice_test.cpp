/*
 * Runs local_choice on three different earlier set-ups and holds each result to the same
 * expectations.
 */
#include "core/game_setup/local_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalChoice, TheLocalServerStartsWithTheLauncherAndTheSetUpIsToBeFinishedAgain)
{
    struct Case {
        const char* what;
        ports::ServerSetup before;
    };
    const Case cases[] = {
        {"remote, done, put off", {"/games/cs2", ports::RemoteServer{"203.0.113.5", 27015}, true, true, false, std::nullopt}},
        {"nothing chosen", {std::nullopt, std::nullopt, false, false, false, std::nullopt}},
        {"local already", {std::nullopt, ports::LocalServer{}, false, true, true, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The change is made on a copy, so the original case can still be compared with it below.
        ports::ServerSetup setup = c.before;
        routes::setup::server::local_choice(setup);
        EXPECT_EQ(setup.server, std::optional<ports::ServerChoice>(ports::LocalServer{}));
        EXPECT_TRUE(setup.autostart);
        EXPECT_FALSE(setup.done);
        // Choosing a server must neither withdraw an earlier put-off nor touch the folder, even
        // when the folder is absent.
        EXPECT_EQ(setup.later, c.before.later);
        EXPECT_EQ(setup.cs2_root, c.before.cs2_root);
    }
}

} // namespace
