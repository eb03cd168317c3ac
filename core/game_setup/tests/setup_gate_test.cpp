// Where an unfinished set-up leaves the player: the next step of GET /setup, the dashboard gate and the play gate.
#include "core/game_setup/start.h"
#include "core/game_setup/gated_play.h"
#include "core/game_setup/require_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fields without a parameter keep their defaults, and a false cs2 leaves the folder empty rather
// than set to an empty path.
ports::ServerSetup setup_of(bool cs2, std::optional<ports::ServerChoice> server, bool later, bool done)
{
    ports::ServerSetup setup;
    if (cs2)
        setup.cs2_root = "/games/cs2";
    setup.server = std::move(server);
    setup.later = later;
    setup.done = done;
    return setup;
}

// Holds the next step and the dashboard gate side by side, because they treat a put-off
// differently: "put off with local" still has "/setup/server/local" as its step, yet the gate lets
// it through. The two "done without" rows show that the done flag alone is not enough for either.
TEST(SetupGate, EveryStateOfTheSetUp)
{
    const ports::ServerChoice local = ports::LocalServer{};
    const ports::ServerChoice remote = ports::RemoteServer{"srv.lan", 27015};
    struct Case {
        std::string name;
        ports::ServerSetup setup;
        std::string step;
        bool through;
    };
    const std::vector<Case> cases = {
        {"fresh", setup_of(false, std::nullopt, false, false), "/setup/cs2", false},
        {"folder chosen", setup_of(true, std::nullopt, false, false), "/setup/server", false},
        {"local chosen", setup_of(true, local, false, false), "/setup/server/local", false},
        {"remote chosen", setup_of(true, remote, false, false), "/setup/server", false},
        {"local finished", setup_of(true, local, false, true), "/dashboard", true},
        {"remote finished", setup_of(true, remote, false, true), "/dashboard", true},
        {"done without a folder", setup_of(false, local, false, true), "/setup/cs2", false},
        {"done without a server", setup_of(true, std::nullopt, false, true), "/setup/server", false},
        {"put off fresh", setup_of(false, std::nullopt, true, false), "/setup/cs2", true},
        {"put off with local", setup_of(true, local, true, false), "/setup/server/local", true},
        {"put off and finished", setup_of(true, remote, true, true), "/dashboard", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routes::setup::next_step(c.setup), c.step);
        EXPECT_EQ(setup::lets_dashboard_through(c.setup), c.through);
        // Completeness has no column of its own. It must agree with the step "/dashboard", so
        // changing the conditions of is_complete or next_step alone makes a row fail.
        EXPECT_EQ(setup::is_complete(c.setup), c.step == "/dashboard");
    }
}

// Answers every play with PortBusy and counts the calls. A blocked play gives an empty optional
// and leaves the count alone, while a play that got through gives an outcome holding this error.
class CountingPlay : public ports::ServerPlay {
public:
    bool supported() override { return false; }
    std::optional<ports::PlayOutcome> play(const ports::PlayRequest&) override
    {
        ++calls;
        return ports::PlayOutcome(base::unexpected(server::ServerFailure::PortBusy));
    }
    int calls = 0;
};

TEST(SetupGate, PlaysOnlyWithACompleteSetUp)
{
    auto server = std::make_shared<CountingPlay>();
    // The set-up has a folder and a server but is not done, so only the last condition is missing.
    auto held = std::make_shared<ports::MemorySetup>(setup_of(true, ports::LocalServer{}, false, false));
    setup::GatedPlay play(server, held);
    // CountingPlay answers false, so this true has to come from the gate itself.
    EXPECT_TRUE(play.supported());
    const ports::PlayRequest request{ports::PlaySet{"set-1"}, true, std::nullopt};

    EXPECT_FALSE(play.play(request));
    // The test and the gate share this object, so the next play already meets the put-off set-up.
    EXPECT_TRUE(held->put_off());
    EXPECT_FALSE(play.play(request)) << "putting the set-up off opens the dashboard, not the game";
    EXPECT_EQ(server->calls, 0);

    auto done = std::make_shared<ports::MemorySetup>(setup_of(true, ports::LocalServer{}, false, true));
    setup::GatedPlay ready(server, done);
    auto outcome = ready.play(request);
    // The result has two layers: the optional tells whether the play was passed on, and the value
    // inside tells how it went. The outer one is asserted first because the lines below
    // dereference it.
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(outcome->has_value());
    EXPECT_EQ(outcome->error(), server::ServerFailure::PortBusy) << "the server's own outcome is handed on";
    // Both gates share one server, so a count of 1 also proves that the two blocked plays never
    // reached it.
    EXPECT_EQ(server->calls, 1);
}

} // namespace
