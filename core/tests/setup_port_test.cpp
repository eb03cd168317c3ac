// The set-up port in memory, reached the way the pages reach it: through ports::Setup. Each operation must land on
// its own slot and leave the rest of the record alone, so that a caller and a set-up built against different forms
// of the port fail here, by name, instead of corrupting what an unrelated page test reads.
#include "core/ports/setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

TEST(SetupPort, EachOperationReachesItsOwnSlot)
{
    auto held = std::make_shared<ports::MemorySetup>();
    ports::Setup& setup = *held;

    ASSERT_TRUE(setup.save_cs2_root("/games/cs2").has_value());
    EXPECT_EQ(setup.current().cs2_root, std::optional<std::filesystem::path>("/games/cs2"));
    ASSERT_TRUE(setup.save_choice(ports::RemoteServer{"srv.example", 27016}).has_value());
    EXPECT_EQ(setup.current().server, std::optional<ports::ServerChoice>(ports::RemoteServer{"srv.example", 27016}));
    ASSERT_TRUE(setup.update([](ports::ServerSetup& record) {
        record.autostart = false;
        record.done = true;
    }).has_value());
    EXPECT_FALSE(setup.current().autostart);
    ASSERT_TRUE(setup.put_off().has_value());
    EXPECT_TRUE(setup.current().later);
    ASSERT_TRUE(setup.update([](ports::ServerSetup& record) {
        record.server = ports::LocalServer{};
        record.autostart = true;
        record.done = false;
    }).has_value());
    EXPECT_EQ(setup.current().server, std::optional<ports::ServerChoice>(ports::LocalServer{}));
    EXPECT_TRUE(setup.current().autostart);
    EXPECT_FALSE(setup.current().done);
    EXPECT_TRUE(setup.current().later) << "an update keeps what it does not touch";
    ASSERT_TRUE(setup.mark_done().has_value());
    EXPECT_FALSE(setup.current().later);
    EXPECT_TRUE(setup.current().done);
    ASSERT_TRUE(setup.update([](ports::ServerSetup& record) { record.autostart = false; }).has_value());
    EXPECT_FALSE(setup.current().autostart);
    setup.reload();
    EXPECT_EQ(setup.current().cs2_root, std::optional<std::filesystem::path>("/games/cs2"));
    ASSERT_TRUE(setup.forget_cs2_root().has_value());
    EXPECT_FALSE(setup.current().cs2_root);

    EXPECT_FALSE(setup.secrets());
    ASSERT_TRUE(setup.save_secrets("rcon-pass", std::string("join-pass")).has_value());
    auto secrets = setup.secrets();
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->rcon_password, "rcon-pass");
    EXPECT_EQ(secrets->join_password, std::optional<std::string>("join-pass"));
    EXPECT_FALSE(secrets->refused);
    EXPECT_FALSE(setup.secrets_unprotected());
    held->unprotected = true;
    EXPECT_TRUE(setup.secrets_unprotected());
    setup.clear_secrets();
    EXPECT_FALSE(setup.secrets());
    // The secrets never touched the record.
    EXPECT_EQ(setup.current().server, std::optional<ports::ServerChoice>(ports::LocalServer{}));
}

} // namespace
