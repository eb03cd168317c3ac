// scripts/run over a build folder of stand-ins: the release storage stand-in of this build serves the editor feed,
// and a launcher stand-in records the environment the script hands it. The editor feed's throw-away key reaches the
// launcher as the editor feed's own key; the launcher's own update key is the one the script was given.
#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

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

} // namespace
