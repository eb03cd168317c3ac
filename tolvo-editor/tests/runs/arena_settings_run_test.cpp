// A scripted run of the real editor through every section of the Arena settings window: each section is opened and
// photographed, the win and fail rules are changed on the way, and the arena the run prints is read back by the
// launcher's strict reader. The pictures stay in the build folder's artifacts for a person to look at.
#include "run_text.h"

#include "arena-format/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::testing::lines_with;
using editor::testing::read_all;

TEST(ArenaSettingsRun, EverySectionOpensAndTheEditedRulesPassTheStrictReader)
{
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / "ArenaSettingsRun";
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_launchers_cs2(folder);

    const std::vector<std::string> sections = {"general", "player", "win", "pacing", "difficulty", "solutions",
                                               "locks", "advanced"};
    // The New arena chooser's template cards first, then an arena from one of them.
    std::string script = "wait:3;newarena;wait:3;shot:" + (folder / "new_arena.png").string() +
                         ";press:esc;wait:2;template:peek-duels;spawn:0,0,0;wait:2";
    for (const std::string& section : sections) {
        script += ";settings:" + section;
        if (section == "win")
            script += ";winrule:Kills,12;failrule:DamageTaken;failrule:Died";
        script += ";wait:3;shot:" + (folder / (section + ".png")).string();
    }
    script += ";dump;quit";

    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_TRUE(child) << child.error().to_string();
    auto ended = child->wait_for(150s);
    if (!ended || !*ended) {
        (void)platform::testing::stop(*child, 2s);
        FAIL() << "the editor did not end within 150 s";
    }
    const std::string err = read_all(folder / "stderr.txt");
    ASSERT_EQ((*ended)->code(), 0) << err;
    EXPECT_TRUE(lines_with(err, "script: unknown step").empty()) << err;
    for (const std::string& section : sections) {
        SCOPED_TRACE(section);
        const std::string png = read_all(folder / (section + ".png"));
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }

    const std::vector<std::string> dumped = lines_with(err, "arena: ");
    ASSERT_EQ(dumped.size(), 1u) << err;
    const std::string text = dumped.front().substr(std::string("arena: ").size());
    EXPECT_NE(text.find(R"("Rules":{"Win":{"When":"Kills","N":12},"Fail":["DamageTaken"])"), std::string::npos)
        << text;
    auto checked = arena::read_document(text);
    ASSERT_TRUE(checked) << checked.error().front() << "\n" << text;
}

} // namespace
