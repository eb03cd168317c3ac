// The window's shell without a window: what each command does to the screen, what reaches the page's channel and
// when, the refusals, and runs of the engine against a real home with the launcher's installer of this build.
#include "setup-shell/shell.h"

#include "setup-core/linux_system.h"
#include "setup-core/run.h"
#include "setup-core/silent.h"
#include "setup-core/tests/setup_home.h"

#include "platform/process.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace setup;
using namespace setup::shell;
namespace s = setup::screens;

// Stands in for the window and keeps what the shell asks of it, for the tests to compare. A run
// works on a thread of its own, so every method takes the mutex, directly or through posts(), and
// the readers hand out copies a test can walk through while more posts arrive.
class RecordingPort : public WindowPort {
public:
    base::Result<void, std::string> post(const std::string& channel, const std::string& json) override
    {
        std::lock_guard guard(mutex_);
        posts_.emplace_back(channel, json);
        // Wakes wait_for_view, which looks through the posts again. The other calls signal
        // nothing, so a test that waits for a quit has to poll with eventually.
        changed_.notify_all();
        return {};
    }
    void set_progress(TaskbarState state, int percent) override
    {
        std::lock_guard guard(mutex_);
        marks_.emplace_back(state, percent);
    }
    void quit(int code) override
    {
        std::lock_guard guard(mutex_);
        quits_.push_back(code);
    }
    base::Result<void, std::string> open_url(const std::string& url) override
    {
        std::lock_guard guard(mutex_);
        urls_.push_back(url);
        return {};
    }
    base::Result<void, std::string> open_file(const fs::path&) override
    {
        std::lock_guard guard(mutex_);
        // The file asked for is not recorded; a test sees the outcome by what the shell answers.
        if (no_opener_)
            return base::unexpected(std::string("no program opens text files"));
        return {};
    }
    // From now on no program opens a file, as on a computer without a program for text files.
    void lose_the_opener()
    {
        std::lock_guard guard(mutex_);
        no_opener_ = true;
    }
    void schedule_folder_removal(const fs::path& folder) override
    {
        std::lock_guard guard(mutex_);
        removals_.push_back(folder);
    }

    std::vector<std::pair<std::string, std::string>> posts() const
    {
        std::lock_guard guard(mutex_);
        return posts_;
    }
    // The views posted so far, by screen name.
    std::vector<std::string> views() const
    {
        std::vector<std::string> names;
        // Works on the copy posts() returns, so the lock is not held while parsing. Progress
        // messages are passed over, and each name is copied into a string because the parsed
        // document ends with its turn of the loop.
        for (const auto& [channel, json] : posts()) {
            auto doc = base::json::parse(json);
            if (doc && doc->root().find("type")->string() == "view")
                names.emplace_back(doc->root().find("screen")->find("screen")->string());
        }
        return names;
    }
    // Looks through all posts since the port was made, not just those after the call: a "done"
    // from an earlier run on the same port satisfies it at once. A test that runs several shells
    // needs a fresh port or another sign to wait for. Returns false when the limit passes.
    bool wait_for_view(std::string_view name, std::chrono::seconds limit = 60s)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_lock guard(mutex_);
        return changed_.wait_until(guard, deadline, [&] {
            // Matches the start of a view message up to the quote that closes the name, so a
            // screen that merely stands in another's "back" does not count. The match depends on
            // "type" and "screen" being written first and without spaces.
            for (const auto& [channel, json] : posts_)
                if (json.find("\"type\":\"view\",\"screen\":{\"screen\":\"" + std::string(name) + "\"") != std::string::npos)
                    return true;
            return false;
        });
    }
    std::vector<int> quits() const
    {
        std::lock_guard guard(mutex_);
        return quits_;
    }
    std::vector<fs::path> removals() const
    {
        std::lock_guard guard(mutex_);
        return removals_;
    }
    std::vector<std::string> urls() const
    {
        std::lock_guard guard(mutex_);
        return urls_;
    }
    std::vector<std::pair<TaskbarState, int>> marks() const
    {
        std::lock_guard guard(mutex_);
        return marks_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, std::string>> posts_;
    std::vector<std::pair<TaskbarState, int>> marks_;
    std::vector<int> quits_;
    std::vector<std::string> urls_;
    std::vector<fs::path> removals_;
    bool no_opener_ = false;
};

// Polls every 20 ms for what no signal announces, such as a recorded quit or a file another
// process writes. The condition is tried before the deadline is looked at, so it gets at least one
// try even with a limit of zero.
template <typename Predicate> bool eventually(Predicate done, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The default build with a higher launcher version; over an install of the default build the shell
// then shows Manage with Relation::Newer.
setup::testing::Build newer_build()
{
    setup::testing::Build build;
    build.launcher_version = "0.3.0";
    return build;
}

// Gives each test a home of its own, the payloads of a build, and one port shared by the shells it
// makes. make reads carried_, system_ and port_ at the call, so a test that wants another build,
// disk or port must replace the member first; a shell already made is not switched over.
class ShellTest : public ::testing::Test {
protected:
    std::shared_ptr<Shell> make(WindowMode mode, bool update = false, std::optional<fs::path> copy = std::nullopt,
                                bool cut_off = false, bool restart = false,
                                std::vector<std::string> launcher_args = {})
    {
        ShellOptions options;
        options.restart = restart;
        options.launcher_args = std::move(launcher_args);
        options.last_install_cut_off = cut_off;
        options.mode = mode;
        // An uninstall window is given no payloads, which is why its boot answer has no version
        // and needs 0 bytes.
        if (mode == WindowMode::Setup)
            options.payloads = carried_.payloads();
        options.update = update;
        options.copy_folder = copy;
        options.system = system_;
        options.lang = "en";
        options.site_address = "https://tolvo.example/";
        // The path is just named to the shell here; the failed screen's text and the answer of
        // open_log are expected to repeat it.
        options.log_path = home_.root() / "tolvo-setup.log";
        options.update_wait = 300ms;
        options.watch_interval = 50ms;
        auto shell = Shell::create(std::move(options), port_);
        shells_.push_back(shell);
        return shell;
    }
    // Puts the install in place without a window, through the same engine. An ASSERT that fails in
    // here ends this helper but not the test that called it.
    void install_silently()
    {
        silent::SilentOptions options;
        ASSERT_EQ(silent::run_silent(*system_, carried_.payloads(), options), 0);
    }
    void TearDown() override
    {
        // Waits for every shell the test made, also those it no longer holds, before the members
        // go. A run still working would otherwise touch the home while it is being taken down.
        for (auto& shell : shells_)
            shell->join_threads();
    }

    // Members are built in this order and destroyed in reverse, so the home exists before the
    // system and the port are made and outlasts the shells.
    setup::testing::SetupHome home_;
    setup::testing::Carried carried_ = setup::testing::carried({});
    std::shared_ptr<LinuxSystem> system_ = std::make_shared<LinuxSystem>();
    std::shared_ptr<RecordingPort> port_ = std::make_shared<RecordingPort>();
    std::vector<std::shared_ptr<Shell>> shells_;
};

TEST_F(ShellTest, NothingReachesThePageBeforeBootAndIgnoredInputsPostNothing)
{
    auto shell = make(WindowMode::Setup);
    // The step takes effect though no page is there yet: the shell moves from welcome to options,
    // and the boot answer below shows that screen.
    shell->apply(flow_input::Next{});
    EXPECT_TRUE(port_->posts().empty()) << "no channel yet";
    EXPECT_EQ(shell->screen(), Screen{s::Options{}});

    auto reply = shell->boot("channel-1");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->view.screen, Screen{s::Options{}});
    EXPECT_EQ(reply->version, "0.2.0-staging.127");
    EXPECT_EQ(reply->installed_version, std::nullopt);
    EXPECT_EQ(reply->default_folder, home_.default_folder());
    // An exact count, so a text added to or dropped from this answer has to be counted here as
    // well.
    EXPECT_EQ(reply->texts.size(), 57u);
    EXPECT_TRUE(port_->posts().empty()) << "the boot answer carries the view; no message repeats it";

    // On the options screen neither Next nor Retry leads anywhere, and a step that changes nothing
    // posts nothing. Back does lead to welcome, and gives exactly one post.
    shell->apply(flow_input::Next{});
    shell->apply(flow_input::Retry{});
    EXPECT_TRUE(port_->posts().empty());
    shell->apply(flow_input::Back{});
    ASSERT_EQ(port_->posts().size(), 1u);
    EXPECT_EQ(port_->posts()[0], std::make_pair(std::string("channel-1"), std::string(R"({"type":"view","screen":{"screen":"welcome"},"texts":{}})")));

    ASSERT_TRUE(shell->boot("channel-2").has_value());
    shell->apply(flow_input::Next{});
    EXPECT_EQ(port_->posts().back().first, "channel-2") << "a second boot takes the channel over";
}

TEST_F(ShellTest, AnInstallStartIsRefusedForAFolderThatCannotTakeIt)
{
    auto shell = make(WindowMode::Setup);
    ASSERT_TRUE(shell->boot("c").has_value());
    shell->apply(flow_input::Next{});
    // A folder no one can create anything in, root included.
    fs::path locked = "/proc/self/tolvo";
    // Next has already posted the options view, so the refusal is checked against this count and
    // not against zero.
    auto posts = port_->posts().size();

    auto refused = shell->start({.operation = Operation::Install, .folder = locked});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "NotWritable");
    EXPECT_EQ(shell->request(), std::nullopt) << "nothing is recorded";
    EXPECT_EQ(shell->screen(), Screen{s::Options{}});
    EXPECT_EQ(port_->posts().size(), posts);

    // A relative path is refused for its form, with an error of its own, whatever the folder it
    // would lead to.
    auto relative = shell->start({.operation = Operation::Install, .folder = fs::path("relative/tolvo")});
    ASSERT_FALSE(relative.has_value());
    EXPECT_EQ(relative.error(), "NotAbsolute");
}

TEST_F(ShellTest, AnInstallRunsThroughProgressToDoneAndQuitWaitsForIt)
{
    auto shell = make(WindowMode::Setup);
    ASSERT_TRUE(shell->boot("c").has_value());
    shell->apply(flow_input::Next{});
    ASSERT_TRUE(shell->start({.operation = Operation::Install, .folder = std::nullopt, .desktop_shortcut = true, .editor = false}).has_value());
    ASSERT_TRUE(port_->wait_for_view("done"));
    // The done view can arrive while the run's thread is still finishing; joining first makes the
    // posts and the installed state final before they are compared.
    shell->join_threads();

    auto views = port_->views();
    // The list opens with "options" because the shell was booted on welcome and Next then posted a
    // view.
    EXPECT_EQ(views, (std::vector<std::string>{"options", "installing", "done"}));
    // Progress messages come between the installing and the done view, never going back.
    double last = -1;
    int progress = 0;
    for (const auto& [channel, json] : port_->posts()) {
        auto doc = base::json::parse(json);
        ASSERT_TRUE(doc.has_value());
        if (doc->root().find("type")->string() != "progress")
            continue;
        ++progress;
        double target = std::stod(std::string(doc->root().find("target")->number_text()));
        EXPECT_GE(target, last);
        last = target;
        EXPECT_TRUE(doc->root().find("eta_text") != nullptr) << "the member is present, null or a text";
    }
    EXPECT_GE(progress, 2);
    EXPECT_EQ(last, 1.0);
    ASSERT_TRUE(shell->installed().has_value());
    EXPECT_EQ(shell->installed()->folder, home_.default_folder());

    shell->quit();
    EXPECT_EQ(port_->quits(), std::vector<int>{0});
    // A setup window without a copy folder asks for its webview folder to be removed; one started
    // from a copy asks for the copy's folder instead, as the uninstall test shows.
    EXPECT_EQ(port_->removals(), std::vector<fs::path>{home_.temp() / "tolvo-setup-webview"});
}

TEST_F(ShellTest, TheUpdateStartsOnceAndWaitsForARunningLauncher)
{
    install_silently();
    auto newer = setup::testing::carried(newer_build());
    // Replaced after the silent install and before make, so the home holds the older build and the
    // shell carries the newer one.
    carried_ = newer;
    auto shell = make(WindowMode::Setup, true);
    // In update mode the shell stands on the installing screen from its creation, before any page
    // has booted, with Manage as the way back.
    EXPECT_EQ(shell->screen(), (Screen{s::Installing{Operation::Update, BackScreen(Screen{s::Manage{Relation::Newer}})}}));
    // A running copy of the installed launcher is what holds the update up and brings the
    // app-running screen.
    auto launcher = platform::Process::start(home_.default_folder() / "tolvo", {.args = {"600"}});
    ASSERT_TRUE(launcher.has_value());

    // The first boot sets the update going; the second must take over the channel without starting
    // another run. Nothing is posted between the two, as the installing screen travels in the boot
    // answer and app_running is the first view sent, so every post is expected on "b".
    ASSERT_TRUE(shell->boot("a").has_value());
    ASSERT_TRUE(shell->boot("b").has_value());
    ASSERT_TRUE(port_->wait_for_view("app_running"));
    // Closing the launcher is enough for the waiting run to go on: the views pass to installing
    // and then done without another start.
    EXPECT_TRUE(shell->close_running_app().has_value());
    ASSERT_TRUE(port_->wait_for_view("done", 120s));
    shell->join_threads();
    EXPECT_EQ(port_->views(), (std::vector<std::string>{"app_running", "installing", "done"})) << "the run began once";
    EXPECT_EQ(shell->installed()->version, "0.3.0");
    for (const auto& [channel, json] : port_->posts())
        EXPECT_EQ(channel, "b");
}

// The launcher's self-update hands over and ends; asked to ("/R"), the window starts the new launcher with the
// launcher's arguments once the update is installed, and ends, so the update finishes without the player. Without
// the switch the window stays on its done screen.
TEST_F(ShellTest, AnUpdateAskedToStartsTheNewLauncherWithItsArgumentsAndEnds)
{
    install_silently();
    fs::path started = home_.root() / "started-with.txt";
    // Makes a build whose launcher is a shell script that writes its arguments to a file, one to a
    // line. The file's existence shows that the launcher was started, and its lines show with
    // what.
    auto build = [&](std::string version) {
        auto made = newer_build();
        made.launcher_version = std::move(version);
        made.launcher_program = "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + started.string() + "'\n";
        return setup::testing::carried(made);
    };

    carried_ = build("0.3.0");
    auto staying = make(WindowMode::Setup, true);
    ASSERT_TRUE(staying->boot("a").has_value());
    ASSERT_TRUE(port_->wait_for_view("done", 120s));
    staying->join_threads();
    EXPECT_EQ(staying->installed()->version, "0.3.0");
    EXPECT_FALSE(fs::exists(started)) << "nothing was started";
    EXPECT_TRUE(port_->quits().empty());

    // The first update has left 0.3.0 installed, so this build must be higher still to count as an
    // update.
    carried_ = build("0.4.0");
    auto restarting = make(WindowMode::Setup, true, std::nullopt, false, true, {"--minimized", "two words"});
    ASSERT_TRUE(restarting->boot("b").has_value());
    // The port already holds the first shell's "done", so waiting for that view would return at
    // once. Its list of quits is still empty, as checked above, so a quit can come just from this
    // shell.
    ASSERT_TRUE(eventually([&] { return !port_->quits().empty(); }, 120s)) << ::testing::PrintToString(port_->views());
    restarting->join_threads();
    EXPECT_EQ(restarting->installed()->version, "0.4.0");
    EXPECT_EQ(port_->quits(), std::vector<int>{0});
    std::vector<std::string> args;
    // The window ends without waiting for the launcher, so the file may be missing or half written
    // at first; it is read afresh on each try until both lines are there. "two words" must arrive
    // as one line, which shows that it was passed as one argument and not split at the space.
    ASSERT_TRUE(eventually([&] {
        std::ifstream in(started);
        args.clear();
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args.size() == 2;
    }, 30s));
    EXPECT_EQ(args, (std::vector<std::string>{"--minimized", "two words"}));
}

TEST_F(ShellTest, AnUpdateThatTakesOverKeepsTheDesktopShortcutAsItWas)
{
    // The earlier brand's install, whose player had removed its desktop shortcut.
    fs::path earlier_program = home_.temp() / "quarro-setup";
    std::ofstream(earlier_program, std::ios::binary) << setup::testing::installer_bundle(
        {.launcher_version = "0.1.9", .launcher_name = "quarro-launcher", .earlier_brand = true});
    fs::permissions(earlier_program, fs::perms::owner_all, fs::perm_options::replace);
    // Runs the earlier brand's own installer to its end, so the update below meets a real earlier
    // install and not a folder made to look like one.
    auto old = platform::Process::start(earlier_program, {.args = {"/S"}});
    ASSERT_TRUE(old.has_value());
    ASSERT_TRUE(old->wait().value().success());
    fs::remove(home_.desktop() / "Quarro.desktop");

    // The update replaces the earlier brand's install with this one. The new shortcut has another
    // file name, so its absence is checked under the new name.
    auto shell = make(WindowMode::Setup, true);
    ASSERT_TRUE(shell->boot("a").has_value());
    ASSERT_TRUE(port_->wait_for_view("done", 120s)) << ::testing::PrintToString(port_->views());
    shell->join_threads();
    ASSERT_TRUE(shell->installed().has_value());
    EXPECT_FALSE(fs::exists(home_.desktop() / "Marrowfin.desktop")) << "no shortcut before, none after";
}

TEST_F(ShellTest, ACutOffInstallIsNoticedOnManageUntilARepairMendsIt)
{
    install_silently();
    // The silent install above was complete; the last argument alone tells the shell that it was
    // cut off. The screen is still Manage with Relation::Same, and the notice is a text added to
    // it.
    auto shell = make(WindowMode::Setup, false, std::nullopt, true);
    auto reply = shell->boot("c");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->view.screen, (Screen{s::Manage{Relation::Same}}));
    EXPECT_EQ(reply->view.texts.at("manage-cut-off"), "The last install was cut off before it finished. Repair mends it.");

    StartRequest repair;
    repair.operation = Operation::Repair;
    ASSERT_TRUE(shell->start(repair).has_value());
    ASSERT_TRUE(port_->wait_for_view("done", 120s)) << ::testing::PrintToString(port_->views());
    shell->join_threads();
    // Asks for the texts Manage would have now, while the shell itself stands on done; that way
    // the notice can be checked without going back.
    EXPECT_FALSE(shell->view(Screen{s::Manage{Relation::Same}}).texts.contains("manage-cut-off")) << "mended";

    // The same install seen by a shell that is not told of a cut-off: the notice must come from
    // the option and not from the files.
    auto plain = make(WindowMode::Setup);
    auto plain_reply = plain->boot("d");
    ASSERT_TRUE(plain_reply.has_value());
    EXPECT_FALSE(plain_reply->view.texts.contains("manage-cut-off"));
}

// The last view posted to the page, with its texts.
std::map<std::string, std::string> last_view_texts(const RecordingPort& port)
{
    // Stays empty when no view was posted, so callers ask contains before at.
    std::map<std::string, std::string> texts;
    auto posts = port.posts();
    // Goes from the newest post backwards and stops at the first view, passing over progress
    // messages. The texts of older views are not mixed in, so a text that has gone from the newest
    // view counts as gone.
    for (auto it = posts.rbegin(); it != posts.rend(); ++it) {
        auto doc = base::json::parse(it->second);
        if (!doc || doc->root().find("type")->string() != "view")
            continue;
        for (const auto& member : doc->root().find("texts")->members())
            texts.emplace(std::string(member.name()), std::string(member.value.string()));
        break;
    }
    return texts;
}

// A damaged install is named on the Manage screen, which offers Repair before Launch; a Launch that cannot start
// the launcher says so in the window and leaves it open, and once repaired the install launches.
TEST_F(ShellTest, ADamagedInstallIsNamedOnManageAndALaunchThatCannotStartSaysSo)
{
    // Half a file still exists under the right name, so the damage can be noticed just by looking
    // at more than its presence.
    const auto cut_launcher_short = [&] {
        fs::path launcher = home_.default_folder() / "tolvo";
        fs::resize_file(launcher, fs::file_size(launcher) / 2);
    };
    const auto delete_editor = [&] { fs::remove_all(home_.default_folder() / "editor"); };
    // Leaves the editor's folder in place without its program. The shell is expected to call this
    // "damaged", and "missing" when the whole folder is gone.
    const auto delete_editor_program = [&] { fs::remove(home_.default_folder() / "editor" / "tolvo-editor"); };
    // The damages of a row are applied in order, and the note is the full text expected for them
    // together. launches is false where the launcher itself is cut, since the editor's state does
    // not keep the launcher from starting.
    struct Case {
        std::string name;
        std::vector<std::function<void()>> damage;
        std::string note;
        bool launches;
    };
    const std::vector<Case> cases = {
        {"launcher cut short", {cut_launcher_short}, "The launcher of this install is damaged. Repair mends it.", false},
        {"editor deleted", {delete_editor}, "The editor of this install is missing. Repair mends it.", true},
        {"editor's program deleted", {delete_editor_program}, "The editor of this install is damaged. Repair mends it.",
         true},
        {"both", {cut_launcher_short, delete_editor},
         "The launcher of this install is damaged. The editor of this install is missing. Repair mends it.", false},
    };
    // Each round goes full circle: install, damage, look, repair, launch, uninstall. The next
    // round therefore starts from a home without an install and a port without posts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install_silently();
        ASSERT_TRUE(fs::exists(home_.default_folder() / "editor" / "tolvo-editor"));
        for (const auto& damage : c.damage)
            damage();
        auto shell = make(WindowMode::Setup);
        auto reply = shell->boot("c");
        ASSERT_TRUE(reply.has_value());
        ASSERT_EQ(reply->view.screen, (Screen{s::Manage{Relation::Same}}));
        const auto& texts = reply->view.texts;
        // at would throw on a missing text and end the test without saying which one; "(none)"
        // turns that into a plain mismatch.
        EXPECT_EQ(texts.contains("manage-damage") ? texts.at("manage-damage") : "(none)", c.note);
        // Repair comes first; Launch stays, second.
        EXPECT_EQ(texts.contains("manage-repair-first") ? texts.at("manage-repair-first") : "(none)", "Repair");
        EXPECT_EQ(texts.contains("manage-launch") ? texts.at("manage-launch") : "(none)", "Launch");
        // A damaged install uses the names manage-repair-first and manage-launch, a whole one
        // manage-primary and manage-repair. The old pair must be absent, or the page would be
        // given both sets of buttons.
        EXPECT_FALSE(texts.contains("manage-primary"));
        EXPECT_FALSE(texts.contains("manage-repair"));

        if (!c.launches) {
            shell->launch();
            EXPECT_TRUE(port_->quits().empty()) << "the window stays";
            // The failed launch posts Manage again, now with the problem beside the damage note,
            // so the note must still be there.
            auto shown = last_view_texts(*port_);
            EXPECT_EQ(shown.contains("launch-problem") ? shown.at("launch-problem") : "(none)", "tolvo did not start.");
            EXPECT_EQ(shown.contains("manage-damage") ? shown.at("manage-damage") : "(none)", c.note);
        }

        StartRequest repair;
        repair.operation = Operation::Repair;
        ASSERT_TRUE(shell->start(repair).has_value());
        ASSERT_TRUE(port_->wait_for_view("done", 120s)) << ::testing::PrintToString(port_->views());
        shell->join_threads();
        EXPECT_EQ(shell->screen(), (Screen{s::Done{Operation::Repair}}));
        EXPECT_FALSE(last_view_texts(*port_).contains("launch-problem")) << "mended";
        EXPECT_TRUE(fs::exists(home_.default_folder() / "editor" / "tolvo-editor"));
        auto mended = shell->view(Screen{s::Manage{Relation::Same}}).texts;
        EXPECT_FALSE(mended.contains("manage-damage"));
        EXPECT_EQ(mended.contains("manage-primary") ? mended.at("manage-primary") : "(none)", "Launch");
        EXPECT_EQ(mended.contains("manage-repair") ? mended.at("manage-repair") : "(none)", "Repair");
        // The port is new in each round and the failed launch recorded no quit, so the one quit
        // expected here belongs to this launch.
        shell->launch();
        EXPECT_EQ(port_->quits(), std::vector<int>{0}) << "the repaired launcher started and the window ended";
        // The launcher it started is a program of the install until it ends, and an uninstall waits for none.
        ASSERT_TRUE(run::wait_until_closed(*system_, home_.default_folder() / "tolvo", 10s));

        shell->join_threads();
        silent::SilentOptions uninstall;
        uninstall.uninstall = true;
        ASSERT_EQ(silent::run_silent(*system_, carried_.payloads(), uninstall), 0);
        // Without a new port the next round's wait for "done" would be met by this round's view,
        // and its list of quits would already hold a 0.
        port_ = std::make_shared<RecordingPort>();
    }

    // A setup with a newer launcher mends the damage by its update, which stays the way forward.
    install_silently();
    // The damage is the same as in the first row, but the carried launcher is newer, so the update
    // stays the main button and no repair is put first.
    cut_launcher_short();
    carried_ = setup::testing::carried(newer_build());
    auto newer = make(WindowMode::Setup);
    auto reply = newer->boot("n");
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->view.screen, (Screen{s::Manage{Relation::Newer}}));
    EXPECT_EQ(reply->view.texts.at("manage-damage"), "The launcher of this install is damaged. The update mends it.");
    EXPECT_EQ(reply->view.texts.at("manage-primary"), "Update to 0.3.0");
    EXPECT_FALSE(reply->view.texts.contains("manage-repair-first"));
}

// This desktop's system with a disk whose free space the test sets; nothing when it cannot be measured.
class MeasuredDisk : public LinuxSystem {
public:
    base::Result<std::uint64_t, base::IoError> free_space(const fs::path& folder) override
    {
        if (!free)
            return base::unexpected(base::IoError{"measure", folder, std::make_error_code(std::errc::io_error)});
        return *free;
    }
    // Empty until a test sets it, and measuring then fails with an error. Reading it at each call
    // lets a test change the disk under a shell that is already made.
    std::optional<std::uint64_t> free;
};

// The figures of a text in MB, in the order they stand ("1,024 MB" is 1024; "2 GB" is 2048).
std::vector<std::uint64_t> megabytes_in(const std::string& text)
{
    std::vector<std::uint64_t> figures;
    std::size_t at = 0;
    while (at < text.size()) {
        // Skips ahead to the next digit; everything between figures is ignored.
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        std::uint64_t value = 0;
        // Commas are dropped as separators of thousands, so "1,024" reads as 1 and then 024,
        // giving 1024. A decimal point ends the figure: "1.5 GB" would lose the 1 and give 5120,
        // so the texts must hold whole figures.
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ',')) {
            if (text[at] != ',')
                value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
            ++at;
        }
        // A number without one of the two units is left out. The position already stands behind
        // its digits, so the loop moves on. Comparing at the very end of the text is allowed and
        // simply does not match.
        if (text.compare(at, 3, " GB") == 0)
            value *= 1024;
        else if (text.compare(at, 3, " MB") != 0)
            continue;
        figures.push_back(value);
    }
    return figures;
}

// The options screen's space lines as the page shows them: what the install needs, what it keeps free beside it and
// what the disk has, and, when the disk lacks room, how much more it needs; the figures add up, each rounded the way
// that never promises more room than there is.
TEST_F(ShellTest, TheSpaceLinesOfAFolderAddUp)
{
    // Kept under its own type as well, because system_ is a pointer to LinuxSystem and gives no
    // access to free.
    auto disk = std::make_shared<MeasuredDisk>();
    system_ = disk;
    auto shell = make(WindowMode::Setup);
    ASSERT_TRUE(shell->boot("c").has_value());
    // Taken from the boot answer and not written as a number, so the limits below follow the size
    // of the carried build.
    const std::uint64_t needed = shell->boot("c")->needed_bytes;
    const std::uint64_t mib = 1ull << 20;
    const std::uint64_t kept = install::space_margin;
    ASSERT_GT(needed, 0u);
    fs::create_directories(home_.root() / "games");
    const std::string folder = (home_.root() / "games").string();

    // The rows stand close around needed + kept, where rounding can tip the answer: one byte less,
    // exactly enough, one byte more, and a third of a MB to each side. The others cover an empty
    // disk and the change from MB to GB.
    const std::vector<std::pair<std::string, std::uint64_t>> frees = {
        {"none", 0},
        {"half a MB", mib / 2},
        {"40 MB", 40 * mib},
        {"a byte short", needed + kept - 1},
        {"just enough", needed + kept},
        {"a byte more", needed + kept + 1},
        {"short by a fraction of a MB", needed + kept - mib / 3},
        {"over by a fraction of a MB", needed + kept + mib / 3},
        {"a byte under 1 GB", (1ull << 30) - 1},
        {"1 GB and a half", 3 * (1ull << 29)},
        {"120 GB", 120ull << 30},
    };
    for (const auto& [name, free] : frees) {
        SCOPED_TRACE(name);
        disk->free = free;
        auto reply = shell->check_folder(folder);
        ASSERT_TRUE(reply.texts.contains("folder-space"));
        const std::string& space = reply.texts.at("folder-space");
        auto figures = megabytes_in(space);
        ASSERT_EQ(figures.size(), 3u) << space;
        const std::uint64_t shown_needed = figures[0];
        const std::uint64_t shown_kept = figures[1];
        const std::uint64_t shown_free = figures[2];
        // The need may be rounded up and the free space down, not the other way. With half a MB
        // free, for example, the line has to say 0 MB.
        EXPECT_GE(shown_needed * mib, needed) << space << ": the need is never understated";
        EXPECT_EQ(shown_kept * mib, kept) << space;
        EXPECT_LE(shown_free * mib, free) << space << ": the free space is never overstated";
        // A problem of another kind would also count as no shortage here, and then fail the check
        // that no folder-problem text is shown.
        const bool short_of_room = reply.check.problem && std::holds_alternative<FolderNoSpace>(*reply.check.problem);
        if (!short_of_room) {
            EXPECT_FALSE(reply.texts.contains("folder-problem"));
            EXPECT_LE(shown_needed + shown_kept, shown_free) << space << ": no problem is shown, so the room is there";
            continue;
        }
        ASSERT_TRUE(reply.texts.contains("folder-problem"));
        const std::string& problem = reply.texts.at("folder-problem");
        auto missing = megabytes_in(problem);
        ASSERT_EQ(missing.size(), 1u) << problem;
        // The shown figures must add up as a reader would add them, not merely the bytes behind
        // them. If the lines said 300 MB needed, 100 MB kept and 40 MB free, the shortage would
        // have to read 360 MB.
        EXPECT_EQ(shown_needed + shown_kept, shown_free + missing[0]) << space << " / " << problem;
        // Rounding the shortage down would tell the player to free less than the install asks for.
        // One missing byte must therefore show as at least 1 MB.
        EXPECT_GE(missing[0] * mib, std::get<FolderNoSpace>(*reply.check.problem).missing_bytes)
            << "freeing what the line says is enough";
    }

    // With no measurement there is no ground to refuse the folder: no problem is reported, and the
    // line has two figures, the need and the space kept, without a third for the disk.
    disk->free.reset();
    auto unmeasured = shell->check_folder(folder);
    EXPECT_FALSE(unmeasured.check.problem);
    auto figures = megabytes_in(unmeasured.texts.at("folder-space"));
    ASSERT_EQ(figures.size(), 2u) << unmeasured.texts.at("folder-space");
    EXPECT_EQ(figures[1] * mib, kept) << "the space kept free is said also where the disk cannot be measured";
}

TEST_F(ShellTest, UninstallModeConfirmsAndQuitsIntoTheCopysFolder)
{
    install_silently();
    // Just a path handed to the shell; the test does not create the folder, and the port records
    // the request to remove it without removing anything.
    auto copy = home_.temp() / "tolvo-uninstall-77";
    auto shell = make(WindowMode::Uninstall, false, copy);
    auto reply = shell->boot("c");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->version, std::nullopt);
    EXPECT_EQ(reply->needed_bytes, 0u);
    EXPECT_EQ(reply->view.screen, Screen{s::ConfirmUninstall{}});
    // An uninstall window opens on the confirmation, so Cancel has no earlier screen to return to
    // and nothing is posted.
    shell->apply(flow_input::Cancel{});
    EXPECT_TRUE(port_->posts().empty()) << "nothing to go back to";
    EXPECT_TRUE(shell->close_running_app().has_value()) << "off the app-running screen it does nothing";

    ASSERT_TRUE(shell->start({.operation = Operation::Uninstall, .folder = std::nullopt, .desktop_shortcut = true, .editor = true, .purge = true}).has_value());
    ASSERT_TRUE(port_->wait_for_view("uninstalled", 120s));
    shell->join_threads();
    EXPECT_FALSE(fs::exists(home_.default_folder()));
    EXPECT_EQ(shell->installed(), std::nullopt);

    // Nothing is left: another uninstall passes through installing to uninstalled at once.
    auto again = make(WindowMode::Uninstall);
    // With the install gone, a new uninstall window opens on the not-installed screen and asks for
    // no confirmation.
    EXPECT_EQ(again->screen(), Screen{s::NotInstalled{}});

    // This is the first shell, the one given a copy, so its copy's folder is what it asks to have
    // removed.
    shell->quit();
    EXPECT_EQ(port_->removals(), std::vector<fs::path>{copy});
    // The page sends a short name, not an address: "terms" becomes the site address, the language
    // "en" and the page's path. A name the shell does not know opens nothing, so one address is
    // recorded for the two calls.
    shell->open_url("terms");
    shell->open_url("nope");
    EXPECT_EQ(port_->urls(), std::vector<std::string>{"https://tolvo.example/en/legal/terms"});
}

// An uninstall run beside an open window takes the install away: the window notices when it looks again (shown or
// focused) and on its next step, and offers a fresh install instead of mending what is gone.
TEST_F(ShellTest, AnUninstallBesideTheWindowIsNoticedWhenItLooksAgainAndOnItsNextStep)
{
    // Removes the install through the silent path while a shell stays open; that shell is not told
    // and has to find out for itself.
    auto uninstall_beside = [&] {
        silent::SilentOptions options;
        options.uninstall = true;
        ASSERT_EQ(silent::run_silent(*system_, carried_.payloads(), options), 0);
    };
    install_silently();
    auto looking = make(WindowMode::Setup);
    ASSERT_TRUE(looking->boot("a").has_value());
    EXPECT_EQ(looking->screen(), (Screen{s::Manage{Relation::Same}}));
    // A recheck with the install still there must leave the screen alone, or showing the window
    // would throw the user off it.
    looking->recheck();
    EXPECT_EQ(looking->screen(), (Screen{s::Manage{Relation::Same}})) << "still installed: nothing changes";
    uninstall_beside();
    looking->recheck();
    EXPECT_EQ(looking->screen(), Screen{s::Welcome{}});
    EXPECT_EQ(looking->installed(), std::nullopt);
    EXPECT_TRUE(port_->wait_for_view("welcome"));

    install_silently();
    auto stepping = make(WindowMode::Setup);
    ASSERT_TRUE(stepping->boot("b").has_value());
    uninstall_beside();
    StartRequest repair;
    repair.operation = Operation::Repair;
    // The start is accepted although the install is gone; the loss shows in the screen, which
    // turns to welcome, and in the folder, which must not be created again.
    ASSERT_TRUE(stepping->start(repair).has_value());
    stepping->join_threads();
    EXPECT_EQ(stepping->screen(), Screen{s::Welcome{}}) << "nothing is repaired into a gone install";
    EXPECT_FALSE(fs::exists(home_.default_folder()));

    install_silently();
    auto copy = home_.temp() / "tolvo-uninstall-78";
    auto uninstaller = make(WindowMode::Uninstall, false, copy);
    ASSERT_TRUE(uninstaller->boot("c").has_value());
    uninstall_beside();
    // The same loss leads elsewhere in uninstall mode: not to welcome, since this window has
    // nothing to install, but to the not-installed screen.
    uninstaller->recheck();
    EXPECT_EQ(uninstaller->screen(), Screen{s::NotInstalled{}});
}

TEST_F(ShellTest, AFailedRunShowsTheErrorAndMarksTheWindow)
{
    // A manifest whose digest does not match its installer: the run refuses before it writes anything.
    carried_.manifest.replace(carried_.manifest.find("\"sha256\": \"") + 11, 4, "0000");
    // Made after the manifest was changed, since make takes the payloads at the call.
    auto shell = make(WindowMode::Setup);
    ASSERT_TRUE(shell->boot("c").has_value());
    shell->apply(flow_input::Next{});
    ASSERT_TRUE(shell->start({.operation = Operation::Install, .folder = std::nullopt}).has_value());
    ASSERT_TRUE(port_->wait_for_view("failed"));
    shell->join_threads();
    // A copy taken once the run is over; its last entry is the failed view, and its size is
    // compared again below to show that Retry posted nothing.
    auto posts = port_->posts();
    EXPECT_NE(posts.back().second.find(R"("error":{"kind":"corrupt_payload"},"retry":"install","back":{"screen":"options"}})"),
              std::string::npos) << posts.back().second;
    EXPECT_NE(posts.back().second.find(R"("error-action":"Download the installer")"), std::string::npos);
    const std::string log = (home_.root() / "tolvo-setup.log").string();
    EXPECT_NE(posts.back().second.find(R"("error-log":"The log is at )" + log + "\""), std::string::npos)
        << posts.back().second;
    // The last mark set must be the error, at the full 100, so that no mark of the run's progress
    // stays on the taskbar.
    EXPECT_EQ(port_->marks().back(), std::make_pair(TaskbarState::Error, 100));
    // "Open the log" opens it; where no program opens it, the page is told what to say instead of nothing.
    EXPECT_EQ(shell->open_log(), std::nullopt);
    // The same call now takes the other way: the port's error becomes a sentence for the page with
    // the log's path in it, where a success answers with nothing.
    port_->lose_the_opener();
    EXPECT_EQ(shell->open_log(), "No program on this computer opens the log. Open it with a text editor: " + log);
    shell->apply(flow_input::Retry{});
    EXPECT_EQ(port_->posts().size(), posts.size()) << "a corrupt payload is not retried";
    // A failed run is over, so the window may be closed from this screen, unlike from the
    // installing one.
    shell->quit();
    EXPECT_EQ(port_->quits(), std::vector<int>{0});
}

TEST_F(ShellTest, QuitWhileInstallingIsIgnored)
{
    install_silently();
    // The running launcher keeps the update waiting, which holds the installing screen long enough
    // for the quit below to meet it.
    auto launcher = platform::Process::start(home_.default_folder() / "tolvo", {.args = {"600"}});
    ASSERT_TRUE(launcher.has_value());
    carried_ = setup::testing::carried(newer_build());
    auto shell = make(WindowMode::Setup, true);
    ASSERT_TRUE(shell->boot("c").has_value());
    // The update waits for the launcher on the installing screen.
    shell->quit();
    EXPECT_TRUE(port_->quits().empty());
    ASSERT_TRUE(port_->wait_for_view("app_running"));
    // Cancel gives up the waiting update and returns to Manage, where the newer version is still
    // on offer. The same quit that was ignored before is then carried out with code 0.
    shell->apply(flow_input::Cancel{});
    EXPECT_EQ(shell->screen(), Screen{s::Manage{Relation::Newer}});
    shell->quit();
    EXPECT_EQ(port_->quits(), std::vector<int>{0});
}

} // namespace

TEST_F(ShellTest, AFailedScreenNamingAFolderThatIsNotUtf8StillReachesThePage)
{
    auto shell = make(WindowMode::Setup);
    ASSERT_TRUE(shell->boot("c").has_value());
    shell->apply(flow_input::Next{});
    {
        // Held here, the run waits before it begins, so the failure below is the one the screen shows.
        auto held = run::RunLock::try_take(*system_);
        ASSERT_TRUE(held.has_value());
        ASSERT_TRUE(shell->start({.operation = Operation::Install, .folder = std::nullopt}).has_value());
        // The view is posted though the run has not got the lock, so the shell is known to be on
        // the installing screen before the failure is applied.
        ASSERT_TRUE(port_->wait_for_view("installing"));
        shell->apply(flow_input::Failed{TakeoverLeft{"/old/\xff" "quarro"}});
        auto posts = port_->posts();
        ASSERT_FALSE(posts.empty());
        auto doc = base::json::parse(posts.back().second);
        ASSERT_TRUE(doc.has_value()) << posts.back().second;
        ASSERT_NE(doc->root().find("screen"), nullptr) << posts.back().second;
        // The byte 0xff is no UTF-8 and is replaced by U+FFFD, the bytes EF BF BD. In a view the
        // folder's name is mended this way and the message still goes out, whereas a folder reply
        // with such a path is refused as a whole.
        EXPECT_EQ(doc->root().find("screen")->find("error")->find("folder")->string(), "/old/\xef\xbf\xbdquarro");
        EXPECT_NE(std::string(doc->root().find("texts")->find("error-body")->string()).find("/old/\xef\xbf\xbdquarro"),
                  std::string::npos);
    }
    // Stands after the block on purpose: the lock is given back at its end. Joining inside would
    // wait for a run that is itself waiting for the lock.
    shell->join_threads();
}
