// The Props and Targets panels drawn on a headless GUI: which rows each prop and target set shows, and that drawing
// alone writes nothing.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/ui/props_panel.h"
#include "tolvo-editor/ui/targets_panel.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

using editor::testing::make_app;

class PanelRows : public editor::testing::HeadlessGui {
protected:
    // The text one frame of the panel draws for element 0 of `list` in an arena holding `members`.
    template <typename Show>
    std::string drawn(std::string_view members, Show show)
    {
        auto app = make_app();
        auto raw = base::json::parse("{" + std::string(members) + "}").value();
        editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
        const auto revision = app.document.revision;
        std::string text = drawn_text([&] { show(app, 0); });
        EXPECT_EQ(app.document.revision, revision) << "drawing alone changes nothing";
        EXPECT_EQ(drawn_text([&] { show(app, 5); }), "") << "outside the list";
        return text;
    }
    std::string prop(std::string_view object)
    {
        return drawn(R"("Props":[)" + std::string(object) + "]",
                     [](editor::app::App& app, std::size_t i) { editor::props_panel::show(app, i); });
    }
    std::string set(std::string_view object, std::string_view more = "")
    {
        return drawn(R"("Targets":[)" + std::string(object) + "]" + std::string(more),
                     [](editor::app::App& app, std::size_t i) { editor::targets_panel::show_set(app, i); });
    }
    static bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }
};

TEST_F(PanelRows, APropShowsItsModelsAndItsKindsRows)
{
    const std::string crate = prop(R"({"Id":"pr1","Model":"Crate","Size":{"X":1,"Y":1,"Z":1}})");
    for (const char* row : {"Enabled", "at the start", "Id", "Name", "Model", "Crate", "Pos", "Yaw", "Scale", "Color",
                            "Kind", "solid, does nothing", "Delete"})
        EXPECT_TRUE(has(crate, row)) << row << "\n" << crate;
    for (const char* row : {"Path", "A model the map already uses", "Fades after", "Push up"})
        EXPECT_FALSE(has(crate, row)) << row << "\n" << crate;

    const std::string map_model = prop(R"({"Model":"crate","Kind":"Bhop"})");
    for (const char* row : {"Map model…", "Path", "Size", "Without a Size the editor doesn't know its shape",
                            "fades after landing (bhop block)", "Fades after", "Back after"})
        EXPECT_TRUE(has(map_model, row)) << row << "\n" << map_model;

    const std::string launch = prop(R"({"Model":"Cube","Kind":"Launch"})");
    EXPECT_TRUE(has(launch, "Push along yaw") && has(launch, "Push up")) << launch;
    const std::string unknown = prop(R"({"Model":"Cube","Kind":"bhop","T1":1})");
    EXPECT_TRUE(has(unknown, "?")) << unknown;
    EXPECT_FALSE(has(unknown, "Fades after") || has(unknown, "Breaks after")) << unknown;
}

TEST_F(PanelRows, ATargetSetShowsGridOrZoneRows)
{
    const std::string grid = set(R"({"Id":"t1","Grid":{"Origin":{"X":1,"Y":2,"Z":3},"Rows":2,"Cols":3}})",
                                 R"(,"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]})");
    for (const char* row : {"Enabled", "Name", "Appear", "in a zone", "on a grid", "Origin", "Faces", "the spawn", "rows",
                            "cols", "gap", "size", "at once", "total", "next after", "up for", "Swing", "Colour"})
        EXPECT_TRUE(has(grid, row)) << row << "\n" << grid;
    for (const char* row : {"Zone", "Height", "default", "u/s"})
        EXPECT_FALSE(has(grid, row)) << row << "\n" << grid;

    const std::string zone = set(R"({"Id":"t1","Grid":null,"Zone":"z9","Move":{"Yaw":"x"},"Color":"red"})",
                                 R"(,"Zones":[{"Id":"z1","Name":"Yard"}])");
    for (const char* row : {"Zone", "z9", "Height", "u/s", "span", "own axis", "yaw", "default"})
        EXPECT_TRUE(has(zone, row)) << row << "\n" << zone;
    EXPECT_FALSE(has(zone, "Origin") || has(zone, "the spawn")) << zone;
    EXPECT_TRUE(has(set(R"({"Id":"t1","Zone":"z1"})", R"(,"Zones":[{"Id":"z1","Name":"Yard"}])"), "Yard · z1"));
    EXPECT_TRUE(has(set(R"({"Id":"t1","Zone":""})"), "pick a zone"));
}

} // namespace
