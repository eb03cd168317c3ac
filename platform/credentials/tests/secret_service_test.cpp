/*
 * Checks that the store fails in bounded time when there is no session bus and when a bus has no
 * credential store behind it. Both tests redirect the environment variables that locate the bus,
 * so the user's own stored secrets are not touched. The second one needs the dbus-daemon program
 * at its usual path.
 */
#include "platform/credentials/secret_service.h"

#include "platform/process.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace {

TEST(SecretService, WithoutASessionBusItAnswersAtOnce)
{
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    env.unset("DBUS_SESSION_BUS_ADDRESS").set("XDG_RUNTIME_DIR", temp.path().string());
    platform::credentials::SecretServiceStore store(std::chrono::seconds(5));
    auto start = std::chrono::steady_clock::now();
    auto read = store.read({"tolvo", "dev"});
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().to_string(), "no session bus");
    EXPECT_FALSE(store.remove({"tolvo", "dev"}).has_value());
    auto write = store.write({"tolvo-editor", "game-server"}, "secret");
    ASSERT_FALSE(write.has_value());
    EXPECT_EQ(write.error().to_string(), "no session bus");
    // The bound covers all three calls together and lies below a single timeout, so even one call
    // that waited would break it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)); // no call waited out its 5 s
}

TEST(SecretService, ABusWithoutAStoreFailsWithinTheTimeOut)
{
    // A private session bus on which no credential store runs or can be started.
    platform::testing::TempFolder temp;
    // The configuration names no service folders, so the bus has nothing it could launch on
    // demand. With "unix:dir=" the daemon picks the socket's name itself, which is why the address
    // must be read back.
    std::string config = "<busconfig><type>session</type><listen>unix:dir=" + temp.path().string() +
                         "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
    ASSERT_TRUE(base::write_file_atomic(temp.path() / "bus.conf", config, ".t").has_value());
    auto bus = platform::Process::start("/usr/bin/dbus-daemon",
                                        {.args = {"--config-file=" + (temp.path() / "bus.conf").string(), "--nofork",
                                                  "--print-address=1"},
                                         .stdout_mode = platform::Stdio::pipe});
    ASSERT_TRUE(bus.has_value()) << bus.error().to_string();
    std::string address;
    pollfd watch{bus->stdout_pipe().get(), POLLIN, 0};
    char c = 0;
    // Reads one byte at a time up to the newline that ends the address. Each wait is limited to 5
    // s, so a silent daemon leaves the address empty instead of hanging the test.
    while (::poll(&watch, 1, 5000) > 0 && ::read(bus->stdout_pipe().get(), &c, 1) == 1 && c != '\n')
        address.push_back(c);
    ASSERT_FALSE(address.empty());

    platform::testing::ScopedEnv env;
    env.set("DBUS_SESSION_BUS_ADDRESS", address);
    platform::credentials::SecretServiceStore store(std::chrono::seconds(3));
    auto start = std::chrono::steady_clock::now();
    auto read = store.read({"tolvo", "dev"});
    EXPECT_FALSE(read.has_value());
    // The 3 s timeout plus the 1 s allowed for cancellation gives about 4 s, which leaves a second
    // to spare.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.write({"tolvo-editor", "game-server"}, "secret").has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    (void)platform::testing::stop(*bus, std::chrono::seconds(2));
}

} // namespace
