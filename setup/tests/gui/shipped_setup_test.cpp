// The setup program as the build ships it: it carries the launcher's installer and the editor archive the build
// makes, and the editor it installs is the one the launcher finds and starts.
#include "desktop/editor/desktop_editor.h"
#include "desktop/tests/gui/polling.h"
#include "setup-core/linux_system.h"
#include "setup-core/payloads.h"
#include "setup-core/tests/setup_home.h"
#include "setup/carried.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShippedSetup, CarriesTheEditorAndInstallsItWhereTheLauncherStartsIt)
{
    setup::testing::SetupHome home;
    auto image = setup::carried::MappedFile::open(SHIPPED_SETUP);
    ASSERT_TRUE(image);
    auto blobs = setup::carried::read(image->bytes());
    ASSERT_TRUE(blobs.has_value());
    auto payloads = setup::payloads::read_payloads(blobs->manifest, blobs->installer, blobs->editor);
    ASSERT_TRUE(payloads.has_value()) << blobs->manifest;
    ASSERT_TRUE(payloads->editor.has_value()) << "the shipped setup carries the editor: " << blobs->manifest;
    EXPECT_TRUE(setup::payloads::payload_intact(*payloads->editor));
    EXPECT_EQ(payloads->editor->installed_bytes, fs::file_size(SHIPPED_EDITOR));

    auto process = platform::Process::start(SHIPPED_SETUP, {.args = {"--silent"}});
    ASSERT_TRUE(process.has_value());
    auto status = process->wait();
    ASSERT_TRUE(status.has_value());
    ASSERT_EQ(status->code(), 0) << read_text(home.setup_folder() / "tolvo-setup.log");

    fs::path editor_folder = home.default_folder() / "editor";
    fs::path program = editor_folder / desktop::editor::program_name;
    ASSERT_TRUE(fs::is_regular_file(program)) << "the launcher looks for " << program.string();
    EXPECT_EQ(read_text(editor_folder / "version.json"), "{\"version\":\"" + payloads->editor->version + "\"}");
    // The launcher's own editor folder is empty here: the installed one is what it starts.
    desktop::editor::DesktopEditor editor(home.root() / "launcher-editor", editor_folder, std::nullopt);
    EXPECT_EQ(editor.start(), ports::EditorStart::Started);
    EXPECT_TRUE(desktop::testing::poll_until([&] { return !setup::processes_running(program).empty(); }, 30s));
    EXPECT_TRUE(setup::testing::end_every_copy(program, 30s));
}

} // namespace
