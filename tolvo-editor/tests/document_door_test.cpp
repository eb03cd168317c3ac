// Every road an arena takes into the editor, as a text (a file, the editor's own steps, a template of the player's)
// or as the JSON value the service, a kept copy or an import hands it, meets the counts the arena's strict reader holds it to, before anything
// is made of its lists, and is refused in the reader's words.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/services/files/unsaved.h"
#include "tolvo-editor/tests/fake_host.h"

#include "platform/tests/temp_folder.h"

#include "arena-format/document.h"
#include "arena-format/json/access.h"
#include "arena-format/tests/every_text.h"
#include "arena-format/validate/reach.h"
#include "sim/run/run.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using editor::testing::FakeHost;
using editor::testing::make_app;

// A list of the document far past its limit, each element the smallest it can be.
struct Hostile {
    std::string name;
    std::string text;
};

// `count` copies of `element`, comma-separated.
std::string many(std::size_t count, std::string_view element)
{
    std::string out;
    out.reserve(count * (element.size() + 1));
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        out += element;
    }
    return out;
}

constexpr std::size_t past = 200'000;

std::vector<Hostile> hostile_documents()
{
    const std::string head = R"({"Format":2,"Id":"a1","Map":"de_mirage","Name":"Hostile",)";
    std::vector<Hostile> out;
    out.push_back({"Bots", head + R"("Bots":[)" + many(past, "{}") + "]}"});
    for (const arena::validate::CountedList& list : arena::validate::counted_lists) {
        const std::string_view path = list.path;
        const std::string element = path == "Tags" ? R"("t")" : "{}";
        const std::size_t dot = path.find('.');
        const std::string items = "[" + many(past, element) + "]";
        const std::string member = dot == std::string_view::npos
            ? "\"" + std::string(path) + "\":" + items
            : "\"" + std::string(path.substr(0, dot)) + "\":{\"" + std::string(path.substr(dot + 1)) + "\":" + items + "}";
        out.push_back({std::string(path), head + member + "}"});
    }
    out.push_back({"Variants", head + R"("Bots":[{"Id":"b1","Variants":[)" + many(past, "{}") + "]}]}"});
    out.push_back({"Keys", head + R"("Bots":[{"Id":"b1","Variants":[{"Id":"v1","Timeline":{"Yaw":[)"
                               + many(past, "{}") + "]}}]}]}"});
    return out;
}

// The script run until it is done; what it printed.
std::string run_script(editor::app::App& app)
{
    FakeHost host;
    std::ostringstream out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app.scripted.script && std::chrono::steady_clock::now() < end) {
        editor::debug::run_script(app, host, out);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return out.str();
}

// What a refused open may take: the text's tree and what the JSON reader holds of it, never its records.
constexpr std::uint64_t refusal_room = std::uint64_t{48} << 20;

TEST(DocumentDoor, EveryRoadIntoTheEditorMeetsTheReadersCountsBeforeAnythingIsMade)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder folder;
    const std::filesystem::path file = folder.path() / "arena.json";
    for (const Hostile& hostile : hostile_documents()) {
        SCOPED_TRACE(hostile.name);
        // The strict reader's refusal, the one every road gives.
        std::string refusal;
        {
            test_support::HeapTaken taken;
            auto read = arena::read_document(hostile.text);
            ASSERT_FALSE(read);
            refusal = read.error().front();
            EXPECT_LE(taken.bytes(), refusal_room) << taken.kib() << " KiB";
        }
        EXPECT_NE(refusal.find("is more than "), std::string::npos) << refusal;

        // The text's road to the JSON value the editor and the simulation hold.
        {
            test_support::HeapTaken taken;
            auto value = arena::read_arena_value(hostile.text);
            ASSERT_FALSE(value);
            EXPECT_EQ(value.error(), refusal);
            EXPECT_LE(taken.bytes(), refusal_room) << taken.kib() << " KiB";
        }

        // A file, as the editor's steps open one.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << hostile.text;
        for (const char* step : {"arena:", "arenafile:"}) {
            SCOPED_TRACE(step);
            auto app = make_app({{"TOLVO_EDITOR_SCRIPT", std::string(step) + file.string() + ";wait:1"}});
            std::string out;
            {
                test_support::HeapTaken taken;
                out = run_script(app);
                EXPECT_LE(taken.bytes(), refusal_room) << taken.kib() << " KiB";
            }
            EXPECT_NE(out.find(" doesn't read: " + refusal + "\n"), std::string::npos) << out.substr(0, 400);
            EXPECT_NE(arena::json::str_field(app.document.arena, "Name"), "Hostile");
        }

        // The JSON value the service's answer, a kept copy offered or an import hands the editor.
        const base::json::Value value = arena_test::parsed_value(hostile.text);
        {
            auto app = make_app();
            EXPECT_TRUE(editor::app::refuse_to_open(app, value));
            ASSERT_TRUE(app.toast);
            EXPECT_EQ(app.toast->text, "“Hostile” isn't opened: " + refusal + ".");
        }

        // A copy kept on this computer is not offered.
        {
            editor::unsaved::Copy copy;
            copy.arena_id = "a1";
            copy.document = value;
            const std::filesystem::path config = folder.path() / "config";
            ASSERT_FALSE(editor::unsaved::keep(config, copy).has_value());
            EXPECT_TRUE(editor::unsaved::find(config).empty());
            editor::unsaved::forget(config, "a1");
        }

        // A template of the player's own, whose arena a new arena is made of, is not listed.
        {
            const std::filesystem::path templates = folder.path() / "templates";
            std::filesystem::create_directories(templates);
            std::ofstream(templates / "my-hostile.json", std::ios::binary | std::ios::trunc)
                << R"({"Template":"my-hostile","Title":"Hostile","Arena":)" + hostile.text + "}";
            editor::templates::TemplateLibrary library(templates);
            library.reload_user_templates();
            EXPECT_EQ(library.find_template("my-hostile"), nullptr);
        }

        // The simulation's run of it.
        auto run = sim::run::compile_run(value, 1, {}, 1000, true, std::nullopt);
        ASSERT_FALSE(run);
        EXPECT_EQ(run.error(), "The arena can't run: " + refusal);
    }
}

} // namespace
