// The files of the player's own templates: what stands at the temporary's name beside a template is never written
// through.
#include "tolvo-editor/document/user_templates.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(UserTemplateFiles, ALinkAtTheTemporarysNameIsNotWrittenThrough)
{
    platform::testing::TempFolder temp;
    const fs::path target = temp.path() / "my-rush.json";
    const fs::path temporary = temp.path() / (".my-rush." + std::to_string(::getpid()) + ".tmp");

    auto written = editor::templates::write_temp_beside(target, "{}\n");
    ASSERT_TRUE(written.has_value()) << written.error();
    EXPECT_EQ(*written, temporary);
    EXPECT_EQ(read_text(temporary), "{}\n");
    fs::remove(temporary);

    // Someone else's file, linked at the name the write takes.
    const fs::path victim = temp.path() / "theirs.txt";
    std::ofstream(victim) << "theirs";
    fs::create_symlink(victim, temporary);
    EXPECT_FALSE(editor::templates::write_temp_beside(target, "{}\n").has_value());
    EXPECT_EQ(read_text(victim), "theirs");
}

} // namespace
