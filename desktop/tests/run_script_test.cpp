// scripts/run over a build folder of stand-ins: the release storage stand-in of this build serves the editor feed,
// and a launcher stand-in records the environment the script hands it. The editor feed's throw-away key reaches the
// launcher as the editor feed's own key; the launcher's own update key is the one the script was given. A second
// start while a run goes on hands over to it and leaves the run's files alone.
#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include "base/file.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each line "NAME=value" of an environment listing, for the names it holds once.
std::map<std::string, std::string> read_environment(const fs::path& file)
{
    std::map<std::string, std::string> variables;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto equals = line.find('=');
        if (equals != std::string::npos)
            variables.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return variables;
}

class RunScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The programs the script starts, at the places of a build folder; without the web API and game stand-ins,
        // which it then goes without.
        fs::create_directories(build() / "desktop");
        fs::create_directories(build() / "tools" / "release_storage");
        fs::create_directories(build() / "setup" / "shipped" / "stripped");
        fs::create_symlink(RELEASE_STORAGE_PROGRAM,
                           build() / "tools" / "release_storage" / "marrowfin_release_storage");
        fs::copy_file(STAND_IN_EDITOR_PROGRAM, build() / "setup" / "shipped" / "stripped" / "tolvo_editor");
        auto launcher = build() / "desktop" / "quarro_launcher";
        std::ofstream(launcher) << "#!/bin/sh\nenv >'" << listing().string() << "'\n";
        fs::permissions(launcher, fs::perms::owner_all);
    }

    fs::path build() const { return folder_.path() / "build"; }
    fs::path state() const { return folder_.path() / "state"; }
    fs::path listing() const { return folder_.path() / "launcher-environment.txt"; }

    // Runs the script to its end with `env` and gives the environment the launcher stand-in was started with.
    std::map<std::string, std::string> run(std::vector<platform::EnvChange> env)
    {
        env.push_back({"RUN_PROGRAMS", build().string()});
        env.push_back({"RUN_STATE", state().string()});
        auto script = platform::Process::start(fs::path(MARROWFIN_SOURCE_DIR) / "scripts" / "run",
                                               {.env = std::move(env),
                                                .stdin_mode = platform::Stdio::null,
                                                .stdout_mode = platform::Stdio::null,
                                                .stderr_mode = platform::Stdio::null});
        EXPECT_TRUE(script.has_value());
        if (!script)
            return {};
        auto ended = script->wait();
        EXPECT_TRUE(ended.has_value() && ended->success());
        return read_environment(listing());
    }

    // The editor feed stand-in's public key, as it printed it (its second line).
    std::string feed_key() const
    {
        std::ifstream in(state() / "editor-feed.out");
        std::string line;
        std::getline(in, line);
        std::getline(in, line);
        return line;
    }

    platform::testing::TempFolder folder_;
};

TEST_F(RunScript, AGivenUpdateKeyStaysAndTheEditorFeedGetsItsOwnKey)
{
    auto given =
        run({{"QUARRO_UPDATE_PUBLIC_KEY", "dGhlIGdpdmVuIHVwZGF0ZSBrZXk="}, {"QUARRO_EDITOR_PUBLIC_KEY", std::nullopt}});
    ASSERT_FALSE(feed_key().empty()) << "the editor feed stand-in served";
    EXPECT_EQ(given["QUARRO_UPDATE_PUBLIC_KEY"], "dGhlIGdpdmVuIHVwZGF0ZSBrZXk=");
    EXPECT_EQ(given["QUARRO_EDITOR_PUBLIC_KEY"], feed_key());
    EXPECT_TRUE(given["QUARRO_EDITOR_URL"].starts_with("http://127.0.0.1:")) << given["QUARRO_EDITOR_URL"];

    // Without a given update key the launcher keeps the one it was built with.
    auto none = run({{"QUARRO_UPDATE_PUBLIC_KEY", std::nullopt}, {"QUARRO_EDITOR_PUBLIC_KEY", std::nullopt}});
    EXPECT_EQ(none.count("QUARRO_UPDATE_PUBLIC_KEY"), 0u);
    EXPECT_EQ(none["QUARRO_EDITOR_PUBLIC_KEY"], feed_key());
}

// Every file below `folder` with its bytes, and every link with its target.
std::map<std::string, std::string> contents_of(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const auto name = it->path().lexically_relative(folder).string();
        if (it->is_symlink(ec))
            contents[name] = "link to " + fs::read_symlink(it->path(), ec).string();
        else if (it->is_regular_file(ec))
            contents[name] = base::read_file(it->path(), std::uintmax_t{256} << 20).value_or("(unreadable)");
    }
    return contents;
}

// The processes whose command line names `folder`: the stand-ins a run of the script serves from its state folder.
std::vector<pid_t> serving_from(const fs::path& folder)
{
    std::vector<pid_t> pids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        auto command = base::read_file(entry.path() / "cmdline", 1 << 20).value_or("");
        if (command.find(folder.string()) != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

bool wait_until(const std::function<bool()>& done)
{
    for (int i = 0; i < 600; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        if (done())
            return true;
    }
    return done();
}

// The player runs the README's command again while the first run's launcher is up: the second start builds and
// writes nothing, hands over to the running launcher with the run's environment (the same web API, add-ons feed and
// its key, the same Steam), and every file the first run uses is byte for byte as it was, a second library the
// player listed in the stand-in Steam included. The run's stand-ins still end with the run.
TEST_F(RunScript, ASecondStartWhileARunGoesOnHandsOverAndLeavesTheRunsFilesAlone)
{
    fs::create_directories(build() / "tools" / "fake_cs2");
    fs::create_symlink(FAKE_CS2_PROGRAM, build() / "tools" / "fake_cs2" / "fake_cs2");
    fs::create_directories(build() / "tools" / "devapi");
    fs::create_symlink(DEVAPI_PROGRAM, build() / "tools" / "devapi" / "marrowfin_devapi");
    // The launcher stand-in records its environment in the file it is named, and the first one runs until told.
    auto launcher = build() / "desktop" / "quarro_launcher";
    std::ofstream(launcher) << "#!/bin/sh\nenv >\"$RUN_TEST_LISTING\"\n"
                               "if [ -n \"${RUN_TEST_HOLD:-}\" ]; then\n"
                               "  while [ ! -e \"$RUN_TEST_HOLD\" ]; do sleep 0.05; done\n"
                               "fi\n";
    fs::permissions(launcher, fs::perms::owner_all);
    const fs::path first_listing = folder_.path() / "first.txt";
    const fs::path second_listing = folder_.path() / "second.txt";
    const fs::path release = folder_.path() / "release";
    std::vector<platform::EnvChange> env{{"RUN_PROGRAMS", build().string()},
                                         {"RUN_STATE", state().string()},
                                         {"RUN_API_PORT", "0"},
                                         {"QUARRO_API_URL", std::nullopt},
                                         {"TOLVO_RELEASE_URL", std::nullopt},
                                         {"TOLVO_PLUGIN_PUBLIC_KEY", std::nullopt},
                                         {"QUARRO_EDITOR_URL", std::nullopt},
                                         {"QUARRO_EDITOR_PUBLIC_KEY", std::nullopt},
                                         {"QUARRO_STEAM_HOME", std::nullopt},
                                         {"MARROWFIN_RUN", std::nullopt}};
    auto first_env = env;
    first_env.push_back({"RUN_TEST_LISTING", first_listing.string()});
    first_env.push_back({"RUN_TEST_HOLD", release.string()});
    auto first = platform::Process::start(fs::path(MARROWFIN_SOURCE_DIR) / "scripts" / "run",
                                          {.env = first_env,
                                           .stdin_mode = platform::Stdio::null,
                                           .stdout_mode = platform::Stdio::null,
                                           .stderr_mode = platform::Stdio::null});
    ASSERT_TRUE(first.has_value()) << first.error().to_string();
    ASSERT_TRUE(wait_until([&] { return !read_environment(first_listing).empty(); })) << "the first launcher runs";
    const auto handed = read_environment(first_listing);
    ASSERT_FALSE(handed.at("TOLVO_PLUGIN_PUBLIC_KEY").empty());

    // The player has listed a second library in the stand-in Steam.
    const fs::path libraries = state() / "fake-steam" / "steamapps" / "libraryfolders.vdf";
    auto listed = base::read_file(libraries, 1 << 20);
    ASSERT_TRUE(listed.has_value());
    const std::string second_library = "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/media/games/SteamLibrary\"\n\t}\n";
    std::ofstream(libraries) << listed->substr(0, listed->rfind('}')) << second_library << "}\n";
    const auto before = contents_of(state());

    auto second_env = env;
    second_env.push_back({"RUN_TEST_LISTING", second_listing.string()});
    auto second = platform::Process::start(fs::path(MARROWFIN_SOURCE_DIR) / "scripts" / "run",
                                           {.env = second_env,
                                            .stdin_mode = platform::Stdio::null,
                                            .stdout_mode = platform::Stdio::null,
                                            .stderr_mode = platform::Stdio::null});
    ASSERT_TRUE(second.has_value()) << second.error().to_string();
    auto ended = second->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(ended.has_value() && ended->has_value());
    EXPECT_TRUE((*ended)->success()) << (*ended)->to_string();

    const auto after = contents_of(state());
    EXPECT_EQ(after, before) << "the second start changed the first run's files";
    auto got = read_environment(second_listing);
    for (const char* name : {"QUARRO_API_URL", "TOLVO_RELEASE_URL", "TOLVO_PLUGIN_PUBLIC_KEY", "QUARRO_STEAM_HOME",
                             "QUARRO_EDITOR_URL", "QUARRO_EDITOR_PUBLIC_KEY", "MARROWFIN_RUN"}) {
        EXPECT_EQ(got[name], handed.at(name)) << name << ": the second start hands over with the run's own";
    }
    EXPECT_FALSE(serving_from(state()).empty()) << "the run's stand-ins still serve";

    // The run ends with its launcher, and its stand-ins with it.
    std::ofstream(release) << "";
    auto first_ended = first->wait_for(std::chrono::seconds(60));
    ASSERT_TRUE(first_ended.has_value() && first_ended->has_value());
    EXPECT_TRUE(wait_until([&] { return serving_from(state()).empty(); })) << "the stand-ins outlive the run";
    for (pid_t pid : serving_from(state()))
        ::kill(pid, SIGKILL);
}

TEST_F(RunScript, TheEnvironmentARunHandsOverWithIsReadAsDataAndNeverRun)
{
    // A run holds the state folder (its lock is held here) and its launcher still runs (this test's process). Its
    // file of what a second start hands over with holds a value that runs a command if the file is run as a script,
    // and a name the run never hands over.
    fs::create_directories(state());
    int lock = ::open((state() / "run.lock").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const fs::path marker = folder_.path() / "ran";
    const std::string hostile = "$(touch '" + marker.string() + "')";
    std::string entries;
    for (const std::string& entry : {"run_main=" + std::to_string(::getpid()), std::string("MARROWFIN_RUN=run-7"),
                                     "QUARRO_API_URL=" + hostile, std::string("LD_PRELOAD=/nowhere/evil.so")}) {
        entries += entry;
        entries += '\0';
    }
    ASSERT_TRUE(base::write_new_file(state() / "run.env", entries, 0600).has_value());

    auto second = platform::Process::start(fs::path(MARROWFIN_SOURCE_DIR) / "scripts" / "run",
                                           {.env = {{"RUN_PROGRAMS", build().string()},
                                                    {"RUN_STATE", state().string()},
                                                    {"QUARRO_API_URL", std::nullopt},
                                                    {"MARROWFIN_RUN", std::nullopt},
                                                    {"LD_PRELOAD", std::nullopt}},
                                            .stdin_mode = platform::Stdio::null,
                                            .stdout_mode = platform::Stdio::null,
                                            .stderr_mode = platform::Stdio::null});
    ASSERT_TRUE(second.has_value()) << second.error().to_string();
    auto ended = second->wait_for(std::chrono::seconds(30));
    if (!ended || !ended->has_value())
        ::kill(second->pid(), SIGKILL);
    ::close(lock);
    EXPECT_FALSE(fs::exists(marker)) << "the file was run";
    ASSERT_TRUE(ended.has_value() && ended->has_value()) << "the second start did not hand over";
    auto got = read_environment(listing());
    EXPECT_EQ(got["QUARRO_API_URL"], hostile);
    EXPECT_EQ(got["MARROWFIN_RUN"], "run-7");
    EXPECT_EQ(got.count("LD_PRELOAD"), 0u) << "a name the run does not hand over was taken";
}

// The run's files in its state folder (the handed-over environment, the web API stand-in's output and the sessions
// it handed out, the other stand-ins' files) are this user's alone, whatever the umask the script was started with;
// the launcher still starts with that umask, so what it writes for the player is as the player's own programs write.
TEST_F(RunScript, TheRunsFilesAreThisUsersAlone)
{
    fs::create_directories(build() / "tools" / "fake_cs2");
    fs::create_symlink(FAKE_CS2_PROGRAM, build() / "tools" / "fake_cs2" / "fake_cs2");
    fs::create_directories(build() / "tools" / "devapi");
    fs::create_symlink(DEVAPI_PROGRAM, build() / "tools" / "devapi" / "marrowfin_devapi");
    const fs::path umask_file = folder_.path() / "launcher-umask.txt";
    auto launcher = build() / "desktop" / "quarro_launcher";
    std::ofstream(launcher) << "#!/bin/sh\nenv >'" << listing().string() << "'\numask >'" << umask_file.string()
                            << "'\n";
    fs::permissions(launcher, fs::perms::owner_all);

    // An earlier run, before its files were kept private, left its stand-in's output open to everyone.
    fs::create_directories(state());
    ASSERT_TRUE(base::write_new_file(state() / "devapi.out", "marrowfin_devapi: serving earlier\n", 0644).has_value());
    const mode_t was = ::umask(022);
    auto given = run({{"RUN_API_PORT", "0"}, {"MARROWFIN_RUN", std::nullopt}, {"QUARRO_API_URL", std::nullopt}});
    ::umask(was);
    ASSERT_FALSE(given.empty()) << "the launcher stand-in ran";
    for (const char* name : {"run.env", "devapi.out"})
        EXPECT_TRUE(fs::exists(state() / name)) << name;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(state(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec))
            continue;
        struct stat st {};
        ASSERT_EQ(::stat(it->path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << it->path().lexically_relative(state()).string() << " is open to others";
    }
    EXPECT_EQ(base::read_file(umask_file, 64).value_or(""), "0022\n");
    for (pid_t pid : serving_from(state()))
        ::kill(pid, SIGKILL);
}

} // namespace
