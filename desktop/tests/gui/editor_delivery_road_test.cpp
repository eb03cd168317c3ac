// The Editor button of a newcomer on this computer, whose only GPU is the software one, from an empty home: the
// launcher downloads the editor from the editor feed (the release storage stand-in, as scripts/run serves it), and
// the editor it starts ends at once, since the build only lets it draw in software when told so: the page says that
// the editor closed, with the editor's own line. Told so, as scripts/run tells a development build, the next press
// opens an editor signed in with the launcher's session, and the page's note of the download goes once the download
// is over. What the editor wrote is in the launcher's logs folder.
//
// The published program is a small script that runs this build's editor as a scripted run: unattended, it shows no
// window of its own for a failure, which leaves the page as the only place that tells it.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"

#include "platform/app_identity.h"
#include "platform/process.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::DrivenLauncher;
using desktop::testing::RoadLauncher;

class EditorDeliveryRoad : public RoadLauncher {
protected:
    EditorDeliveryRoad() : RoadLauncher("editor-delivery-") {}

    void SetUp() override
    {
        auto root = home_.root();
        control_ = root / "editor-control.sh";
        std::ofstream(control_) << "";
        const fs::path program = root / "published" / "editor";
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n"
                                  ". '" << control_.string() << "'\n"
                                  "export VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json "
                                  "VK_DRIVER_FILES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json "
                                  "ASAN_OPTIONS=detect_leaks=0 NO_COLOR=1\n"
                                  "exec '" << EDITOR_PROGRAM << "' \"$@\"\n";
        fs::permissions(program, fs::perms::owner_all);

        auto storage = platform::Process::start(RELEASE_STORAGE_PROGRAM,
                                                {.args = {"--folder", (root / "release").string(), "--editor",
                                                          program.string()},
                                                 .stdin_mode = platform::Stdio::null,
                                                 .stdout_mode = platform::Stdio::pipe});
        ASSERT_TRUE(storage.has_value()) << storage.error().to_string();
        storage_.emplace(std::move(*storage));
        // Its two lines: the feed's address and the key, as scripts/run hands them to the launcher.
        std::string out;
        char buffer[4096];
        while (std::count(out.begin(), out.end(), '\n') < 2) {
            auto got = ::read(storage_->stdout_pipe().get(), buffer, sizeof buffer);
            if (got <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(got));
        }
        auto end = out.find('\n');
        ASSERT_NE(end, std::string::npos) << out;
        extra_env_.push_back({"QUARRO_EDITOR_URL", out.substr(0, end)});
        extra_env_.push_back({"QUARRO_UPDATE_PUBLIC_KEY", out.substr(end + 1, out.find('\n', end + 1) - end - 1)});
        // This computer's own state: nothing lets a program draw in software unless it is told to.
        extra_env_.push_back({"MARROWFIN_GPU_SOFTWARE", std::nullopt});
        DrivenLauncher::SetUp();
    }

    void TearDown() override
    {
        DrivenLauncher::TearDown();
        if (storage_) {
            (void)storage_->kill();
            (void)storage_->wait();
        }
    }

    // What the editor the launcher starts adds to its environment: the web API stand-in, its script and `more`.
    void control(const std::string& script, const std::string& more = "")
    {
        std::ofstream(control_) << "export TOLVO_API_URL='" << devapi_->origin() << "' TOLVO_SITE_URL='"
                                << devapi_->origin() << "' TOLVO_EDITOR_SCRIPT='" << script << "'\n"
                                << more;
    }

    fs::path editor_log() const
    {
        return home_.root() / "local" / platform::identity::app_id / "logs" / "editor.log";
    }
    std::string editor_text() const { return base::read_file(editor_log(), 1 << 20).value_or(""); }

    fs::path control_;
    std::optional<platform::Process> storage_;
};

TEST_F(EditorDeliveryRoad, TheDownloadedEditorThatCannotDrawSaysSoOnThePageAndOneAllowedToOpensSignedIn)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));

    // No software drawing: the editor ends as soon as it looks for a GPU, here a moment after the page that says
    // it is being downloaded is drawn, so that the open page learns it from the pill's next status answer.
    control("wait:60;web;quit", "sleep 3\n");
    click(*session, "form[action$='/editor/open'] button");
    EXPECT_TRUE(session->wait_for_element("[data-editor-progress]", 30s).has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("editor.install: the arena editor is installed")) << diagnostics();
    auto notice = session->wait_for_element("[data-editor-notice] [role=alert]", 90s);
    ASSERT_TRUE(notice.has_value()) << notice.error().message << diagnostics();
    auto said = session->text(*notice);
    ASSERT_TRUE(said.has_value());
    EXPECT_TRUE(said->starts_with("The arena editor closed right after it started.")) << *said;
    EXPECT_NE(said->find("Error: the GPU could not be opened: Software(\"llvmpipe"), std::string::npos) << *said;
    EXPECT_FALSE(session->find("[data-editor-progress]").has_value()) << "the download's note went with it";
    EXPECT_TRUE(home_.wait_for_log("editor.watch: the arena editor ended right after it started how=exit code 1"));
    EXPECT_NE(editor_text().find("Error: the GPU could not be opened"), std::string::npos) << editor_text();
    shot(*session, "1-cannot-draw");

    // Allowed to draw in software, the editor, downloaded again, opens signed in with the launcher's session: the
    // note of the download goes once it is over, and nothing is said on the page when the editor ends well.
    control("wait:60;web;quit", "sleep 3\nexport MARROWFIN_GPU_SOFTWARE=1\n");
    open(*session, "/dashboard");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value());
    EXPECT_FALSE(session->find("[data-editor-notice] [role=alert]").has_value()) << "shown once";
    // Where the page's title stands below the top of the page's column: the same once the note has gone, with no
    // empty band left in its place.
    const std::string title_top = "const main = document.querySelector('main');"
                                  "return String(Math.round(main.querySelector('h1, h2').getBoundingClientRect().top"
                                  " - main.getBoundingClientRect().top));";
    const std::string plain = script_text(*session, title_top);
    fs::remove_all(home_.root() / "local" / platform::identity::app_id / "editor");
    click(*session, "form[action$='/editor/open'] button");
    EXPECT_TRUE(session->wait_for_element("[data-editor-progress]", 30s).has_value()) << diagnostics();
    EXPECT_TRUE(wait_for_text(*session, "return String(document.querySelectorAll('[data-editor-progress]').length);",
                              "0"))
        << diagnostics();
    EXPECT_EQ(script_text(*session, title_top), plain)
        << script_text(*session, "return document.querySelector('main').innerHTML.slice(0, 600);");
    shot(*session, "1a-download-note-gone");
    EXPECT_TRUE(desktop::testing::poll_until(
        [&] { return editor_text().find("script: quit") != std::string::npos; }, 240s))
        << editor_text() << diagnostics();
    EXPECT_NE(editor_text().find("web: signed_in=1 "), std::string::npos) << editor_text();
    EXPECT_TRUE(home_.wait_for_log("editor.watch: the arena editor ended how=exit code 0")) << diagnostics();
    open(*session, "/dashboard");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value());
    EXPECT_FALSE(session->find("[data-editor-notice] [role=alert]").has_value());
    shot(*session, "2-opened");
    (void)session->end();
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
