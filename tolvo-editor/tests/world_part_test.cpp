// The World entry's properties: the rows each kind shows and the entity match line.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/views/ui/world_part.h"
#include "tolvo-editor/views/world/world_parts.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

// Checks the property rows of one World entry by the text they draw, from two plain functions up
// to the whole section. WorldSection's section() builds a one-entry arena in objects of its own,
// draws entry 0 without a window and returns the text, which the tests search with has(). Since
// section() also checks the document's revision and the entry past the end, each test that calls
// it covers those two rules as well. The state row's test runs its own ImGui frame because it
// measures the widget, not the text.
TEST(WorldPart, TitlesAndEntityLines)
{
    EXPECT_EQ(editor::world::world_kind_title("Glass"), "Glass");
    EXPECT_EQ(editor::world::world_kind_title("glass"), "Unknown");
    struct Case {
        bool loaded, found;
        std::optional<std::string_view> entity;
        std::string text;
        std::uint32_t colour;
    };
    // The colour leaves grey only in the two rows where the map is loaded and nothing was found.
    // Without a map nothing can be said about the entity, so that line stays grey too.
    const std::vector<Case> cases = {
        {true, true, std::nullopt, "the nearest within 64 u: found", 0x8a8a8a},
        {true, true, "door_a", "'door_a': found", 0x8a8a8a},
        {true, false, std::nullopt, "nothing within 64 u: skipped in game", 0xe8a33d},
        {true, false, "door_a", "no 'door_a' on this map: skipped in game", 0xe8a33d},
        {false, false, std::nullopt, "the nearest within 64 u (map not loaded)", 0x8a8a8a},
        {false, false, "door_a", "'door_a' (map not loaded)", 0x8a8a8a},
        {true, true, "", "the nearest within 64 u: found", 0x8a8a8a}, // an empty name is no name
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::world::entity_status(c.loaded, c.found, c.entity),
                  (std::pair<std::string, std::uint32_t>{c.text, c.colour}))
            << c.text;
}

class WorldSection : public editor::testing::HeadlessGui {
protected:
    // `entry` is the JSON text of exactly one object: it becomes the whole list, so index 1 below
    // is the first one past the end.
    std::string section(const char* entry)
    {
        editor::testing::PropertiesObjects objects; // no map loaded: no entities
        auto raw = base::json::parse(std::string(R"({"World": [)") + entry + "]}").value();
        editor::install(objects.document, base::json::read_json_value(raw.root()).value());
        // Read after the install, so that only the drawing lies between the two readings.
        const auto revision = objects.document.revision;
        std::string text = drawn_text([&] { editor::world::show_world_part(objects.tab, 0); });
        EXPECT_EQ(objects.document.revision, revision); // drawing alone changes nothing
        EXPECT_EQ(drawn_text([&] { editor::world::show_world_part(objects.tab, 1); }), ""); // outside the list
        return text;
    }
    static bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }
};

TEST_F(WorldSection, EachKindItsRows)
{
    std::string smoke = section(R"({"Kind": "Smoke"})");
    EXPECT_TRUE(has(smoke, "Smoke") && has(smoke, "Enabled") && has(smoke, "Plays") && has(smoke, "17 s")) << smoke;
    EXPECT_FALSE(has(smoke, "State") || has(smoke, "Entity")) << smoke;
    EXPECT_TRUE(has(smoke, "at every difficulty")) << smoke;

    std::string fire = section(R"({"Kind": "Fire", "From": "Hard"})");
    EXPECT_TRUE(has(fire, "Keeps burning") && has(fire, "from Hard up")) << fire;
    EXPECT_FALSE(has(fire, "State")) << fire;

    std::string glass = section(R"({"Kind": "Glass", "State": "Broken", "Entity": "win_1"})");
    EXPECT_TRUE(has(glass, "State") && has(glass, "Broken stays broken") && has(glass, "'win_1' (map not loaded)"))
        << glass;

    // A kind that isn't known keeps the rows shared by the kinds and loses just those that need a
    // known one.
    std::string unknown = section(R"({"Kind": "Lamp"})");
    EXPECT_TRUE(has(unknown, "Unknown") && has(unknown, "Enabled") && has(unknown, "Plays")) << unknown;
    EXPECT_FALSE(has(unknown, "State") || has(unknown, "Entity")) << unknown;
}

// A door without "Pos" is looked for around the origin: a door 50 units from it is found, one 70 units away is not.
TEST_F(WorldSection, ADoorWithoutAPositionIsLookedForAtTheOrigin)
{
    for (const auto& [x, line] : {std::pair{50.0f, "the nearest within 64 u: found"},
                                  std::pair{70.0f, "nothing within 64 u: skipped in game"}}) {
        SCOPED_TRACE(line);
        // Built here instead of through section(), which leaves `map_entities` unset and so gets
        // the "map not loaded" line. Setting the list is what makes the tab answer found or
        // skipped.
        editor::testing::PropertiesObjects objects;
        auto door = std::make_shared<std::vector<assets::map::InteractiveEntity>>(1);
        door->front().classname = "prop_door_rotating";
        door->front().origin = {x, 0, 0};
        objects.tab.map_entities = door;
        auto raw = base::json::parse(R"({"World": [{"Kind": "Door"}]})").value();
        editor::install(objects.document, base::json::read_json_value(raw.root()).value());
        const std::string text = drawn_text([&] { editor::world::show_world_part(objects.tab, 0); });
        EXPECT_TRUE(has(text, line)) << text;
    }
}

} // namespace

namespace {

// The entity row reads label, button, status: the status follows the pick it describes.
TEST_F(WorldSection, TheEntityRowReadsLabelPickThenStatus)
{
    const std::string text = section(R"({"Kind": "Door", "Entity": "door_a"})");
    const auto label = text.find("Entity"), pick = text.find("⌖ Pick"), status = text.find("'door_a' (map not loaded)");
    // A missing text gives npos, the largest size_t, so a lost pick would pass the first
    // comparison below. Each position is therefore required before the order is compared.
    ASSERT_NE(label, std::string::npos) << text;
    ASSERT_NE(pick, std::string::npos) << text;
    ASSERT_NE(status, std::string::npos) << text;
    EXPECT_LT(label, pick) << text;
    EXPECT_LT(pick, status) << text;
}

// The state combo is 170 wide and each entry keeps its own popup: the combo's id differs by the entry's index.
TEST_F(WorldSection, TheStateComboIsItsOwnPerEntry)
{
    std::vector<float> widths;
    std::vector<ImGuiID> ids;
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(800, 400));
    ImGui::Begin("rows");
    std::vector<editor::world::WorldEdit> edits;
    // Label, kind and state are the same in both rounds, which leaves the index as the one thing
    // that can tell the ids apart.
    for (std::size_t index : {0u, 1u}) {
        editor::world::world_state_row("State", index, "Door", "Locked", edits);
        // ImGui answers for the last item submitted, so both readings must follow the row at once,
        // and they measure the combo only while it is the row's last widget.
        widths.push_back(ImGui::GetItemRectSize().x);
        ids.push_back(ImGui::GetItemID());
    }
    ImGui::End();
    ImGui::Render();
    EXPECT_EQ(widths, (std::vector<float>{170, 170}));
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_TRUE(edits.empty());
}

} // namespace
