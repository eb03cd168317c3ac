/*
 * Tests the editor button's route against a fake editor port, from the posted form to the
 * redirect, the recorded start and the flash message. The fixture builds a fresh runtime, fake and
 * state for each test. The installation runs on the runtime's threads and blocks until the test
 * sets a promise, so a test decides when it ends and whether it succeeds. Results of that
 * background work are polled, while those of the request itself are checked at once.
 */
#include "core/dashboard/editor.h"

#include "core/tests/test_state.h"
#include "core/ports/editor.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using ports::EditorStart;

// An editor port that records how it was started; installation waits for the test to let it finish.
class FakeEditor : public ports::Editor {
public:
    EditorStart start() override { return record(""); }
    EditorStart start_import(const std::filesystem::path&, std::optional<std::uint32_t>, std::optional<std::uint64_t>,
                             std::optional<std::uint32_t>) override
    {
        return record("import");
    }
    EditorStart open_arena(std::string_view arena) override { return record("--open-arena " + std::string(arena)); }
    bool can_install() override { return installable; }
    ports::EditorInstallJob install_job() override
    {
        // Counted when the route asks for a job, not when the job runs, so a test can compare the
        // number right after the request.
        ++jobs;
        return [this]() -> base::Result<void, ports::EditorInstallError> {
            // Blocks the thread that runs the job until the test calls set_value. A promise gives
            // out its future only once, so each further job needs a new promise.
            if (!install_outcome.get_future().get())
                return base::unexpected(ports::NoEditorPublished{});
            installed = true;
            outcome_after_install = EditorStart::Started;
            return {};
        };
    }

    // Each way of starting ends here, and the text shows which was used: an empty one means plain
    // start(), "--open-arena x" means open_arena("x"). A start is recorded even when the outcome
    // is a failure.
    EditorStart record(std::string arguments)
    {
        std::lock_guard lock(mutex);
        starts.push_back(std::move(arguments));
        return installed ? outcome_after_install : outcome;
    }
    std::vector<std::string> started()
    {
        std::lock_guard lock(mutex);
        return starts;
    }

    // Guards `starts`, which the test reads while a background job may be adding to it.
    std::mutex mutex;
    std::vector<std::string> starts;
    EditorStart outcome = EditorStart::Started;
    EditorStart outcome_after_install = EditorStart::Started;
    std::atomic<bool> installed{false};
    bool installable = false;
    std::atomic<int> jobs{0};
    std::promise<bool> install_outcome; // whether the installation succeeds
};

web::Request post(std::string body)
{
    web::Request request(web::Method::Post, "/editor/open");
    request.headers().set("content-type", "application/x-www-form-urlencoded");
    request.set_body(std::move(body));
    return request;
}

class EditorRoute : public ::testing::Test {
protected:
    // Stops the runtime while the editor and the state that its jobs use still exist.
    void TearDown() override { runtime.stop(); }
    web::Response open(const std::string& body)
    {
        auto request = post(body);
        return routes::editor::open(state, request);
    }
    // Takes the pending message, so a second call finds none unless a new one was set.
    std::optional<std::string> flash()
    {
        auto taken = state::take_flash(state);
        return taken ? std::optional(taken->id) : std::nullopt;
    }
    template <typename F>
    bool eventually(F condition)
    {
        // Waits about two seconds at most, 200 rounds of 10 ms. The condition is evaluated again
        // after the loop, so it must give the same answer twice and must not consume what it looks
        // at.
        for (int i = 0; i < 200 && !condition(); ++i)
            std::this_thread::sleep_for(10ms);
        return condition();
    }

    // Members are built in this order, and `state` needs both the runtime and the editor, so it
    // stays last.
    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 2}};
    std::shared_ptr<FakeEditor> editor = std::make_shared<FakeEditor>();
    state::AppState state = state::with_editor(test::make_state(runtime), editor);
};

TEST_F(EditorRoute, StartsTheInstalledEditorAndReturns)
{
    struct Case {
        std::string body;
        std::string arguments;
        std::string location;
    };
    // An arena of 64 characters is passed on and one of 65 is dropped, as are "a.b" and "a+b",
    // whose plus decodes to a space; the editor then starts without an arena. The refused return
    // paths decode to "//evil.example" and to a slash, a tab and a slash, which browsers can read
    // as another host.
    const std::vector<Case> cases = {
        {"arena=Ab-9_z&next=%2Fdashboard%2Fsets", "--open-arena Ab-9_z", "/dashboard/sets"},
        {"arena=&next=%2Fx", "", "/x"},
        {"arena=" + std::string(65, 'a'), "", "/dashboard"},
        {"arena=" + std::string(64, 'a'), "--open-arena " + std::string(64, 'a'), "/dashboard"},
        {"arena=a.b", "", "/dashboard"},
        {"arena=a+b", "", "/dashboard"},
        {"next=%2F%2Fevil.example", "", "/dashboard"},
        {"next=%2F%09%2Fx", "", "/dashboard"},
        {"", "", "/dashboard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        editor->starts.clear();
        auto response = open(c.body);
        EXPECT_EQ(response.status, 303);
        EXPECT_EQ(response.headers.get("location"), c.location);
        EXPECT_EQ(editor->started(), std::vector<std::string>{c.arguments});
        EXPECT_EQ(flash(), std::nullopt);
    }
}

TEST_F(EditorRoute, ReportsAMissingOrFailingEditor)
{
    editor->outcome = EditorStart::DidNotStart;
    EXPECT_EQ(open("").status, 303);
    EXPECT_EQ(flash(), "launcher-editor-failed");
    // `installable` is still false here, so a missing editor is reported instead of being
    // installed.
    editor->outcome = EditorStart::NotInstalled;
    EXPECT_EQ(open("").status, 303);
    EXPECT_EQ(flash(), "launcher-editor-missing");
    // A body that is not the form is refused and nothing is asked.
    editor->starts.clear();
    // The repeated `next` is what makes this body fail.
    EXPECT_EQ(open("next=%2Fa&next=%2Fb").status, 422);
    EXPECT_TRUE(editor->started().empty());
}

TEST_F(EditorRoute, InstallsThenOpensOnceWhileRequestsKeepComing)
{
    editor->outcome = EditorStart::NotInstalled;
    editor->installable = true;
    EXPECT_EQ(open("arena=first&next=%2Fdashboard%2Fsets").headers.get("location"), "/dashboard/sets");
    EXPECT_EQ(flash(), "launcher-editor-installing");
    EXPECT_TRUE(state.editor_installing->load());
    // A second request during the installation starts nothing and its arena is dropped.
    EXPECT_EQ(open("arena=second").status, 303);
    EXPECT_EQ(flash(), "launcher-editor-installing");
    EXPECT_EQ(editor->jobs, 1);

    editor->install_outcome.set_value(true);
    // The first request recorded one failed start and the job's own start makes two. Had the
    // second request started anything, there would be three.
    ASSERT_TRUE(eventually([&] { return !state.editor_installing->load() && editor->started().size() == 2; }));
    EXPECT_EQ(editor->started().back(), "--open-arena first");
    EXPECT_EQ(flash(), std::nullopt);
}

TEST_F(EditorRoute, AFailedInstallationIsFlashedAndMayBeTriedAgain)
{
    editor->outcome = EditorStart::NotInstalled;
    editor->installable = true;
    open("");
    EXPECT_EQ(flash(), "launcher-editor-installing");
    editor->install_outcome.set_value(false);
    ASSERT_TRUE(eventually([&] { return !state.editor_installing->load(); }));
    // Looks at the message without taking it, since the condition runs again after it first holds.
    // Polling it apart from the flag also avoids relying on which of the two changes first.
    ASSERT_TRUE(eventually([&] {
        auto pending = *state.flash->lock();
        return pending && pending->id == "launcher-editor-install-failed";
    }));
    // The first promise is used up, so the second job gets a fresh one before the request that
    // creates it.
    editor->install_outcome = {};
    open("");
    EXPECT_EQ(editor->jobs, 2);
    // Releases the second job, which would otherwise still be waiting when TearDown stops the
    // runtime.
    editor->install_outcome.set_value(false);
}

} // namespace
