// The body of the training-map import window under a plan: the zeduva list's height on screens of each size, the
// mark before each row's note, and the note of a map without zeduvas.
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using editor::testing::make_app;

class TrainingBody : public editor::testing::HeadlessGui {
protected:
    // Two frames of the window drawn in a window as large as the display (the first lays it out); gives the text of
    // the last.
    std::string draw(editor::app::App& app, editor::app::TrainingImportWindow& window)
    {
        std::string text;
        for (int frame = 0; frame < 2; ++frame) {
            ImGuiIO& io = ImGui::GetIO();
            io.DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(io.DisplaySize);
            ImGui::Begin("training body");
            ImGui::LogToBuffer();
            bool keep_open = true;
            editor::app::draw_training_import(app, window, keep_open);
            text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
            ImGui::Render();
        }
        return text;
    }

    static ImGuiWindow* zeduva_list()
    {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(w->Name).find("training_zeduvas") != std::string_view::npos && w->Active)
                return w;
        return nullptr;
    }
};

editor::maplogic::TrainingMapReading reading_of(std::size_t zeduvas)
{
    editor::maplogic::TrainingMapReading reading;
    for (std::size_t i = 0; i < zeduvas; ++i) {
        auto& z = reading.zeduvas.emplace_back();
        z.name = "Smoke " + std::to_string(i + 1);
        z.grenade = "weapon_smokegrenade";
    }
    return reading;
}

TEST_F(TrainingBody, TheListIsAsHighAsItsRowsUpToWhatTheScreenLeaves)
{
    struct Case {
        const char* name;
        float screen;
        std::size_t zeduvas;
        float most; // the list's greatest height on that screen
    };
    const Case cases[] = {
        {"one row on a tall screen", 900, 1, 380},
        {"many rows on a tall screen", 900, 40, 380},
        {"many rows on a low screen", 600, 40, 170},
        {"many rows on a tiny screen", 400, 40, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImGui::GetIO().DisplaySize = ImVec2(1440, c.screen);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        editor::training::set_training_reading(window.state, reading_of(c.zeduvas));
        draw(app, window);
        ImGuiWindow* list = zeduva_list();
        ASSERT_NE(list, nullptr);
        const float rows = ImGui::GetFrameHeightWithSpacing() * float(c.zeduvas);
        EXPECT_FLOAT_EQ(list->Size.y, std::min(rows, c.most));
    }
}

TEST_F(TrainingBody, ARowWhoseNoteRunsPastTheListsEdgeLeavesTheNextRowItsOwnLine)
{
    auto app = make_app();
    editor::app::TrainingImportWindow window;
    auto reading = reading_of(3);
    reading.zeduvas[0].notes = {std::string(400, 'x')};
    editor::training::set_training_reading(window.state, std::move(reading));
    draw(app, window);
    ImGuiWindow* list = zeduva_list();
    ASSERT_NE(list, nullptr);
    // Three rows one under the other: the content is as high as three frames and the spaces between them.
    const float frame = ImGui::GetFrameHeight();
    EXPECT_GE(list->ContentSize.y, 3 * frame);
}

// The bounds of the shapes (not the letters) drawn in one colour inside the zeduva list.
struct Shapes {
    int vertices = 0;
    ImVec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
};
Shapes shapes_in(ImU32 colour, const ImGuiWindow& list)
{
    Shapes found;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            // Shapes sample the atlas's white pixel; the anti-aliased fringe of a shape is the same colour, clear.
            if ((v.col | IM_COL32_A_MASK) != (colour | IM_COL32_A_MASK) || v.uv.x != white.x || v.uv.y != white.y)
                continue;
            if (v.pos.x < list.Pos.x || v.pos.y < list.Pos.y || v.pos.x > list.Pos.x + list.Size.x ||
                v.pos.y > list.Pos.y + list.Size.y)
                continue;
            ++found.vertices;
            found.low = ImVec2(std::min(found.low.x, v.pos.x), std::min(found.low.y, v.pos.y));
            found.high = ImVec2(std::max(found.high.x, v.pos.x), std::max(found.high.y, v.pos.y));
        }
    return found;
}

TEST_F(TrainingBody, ANoteComesAfterItsMarkInTheNotesColour)
{
    auto app = make_app();
    editor::app::TrainingImportWindow window;
    auto reading = reading_of(2);
    reading.zeduvas[0].by_hand = "throw it from the crate";
    reading.zeduvas[1].notes = {"a guess"};
    editor::training::set_training_reading(window.state, std::move(reading));
    const std::string text = draw(app, window);
    EXPECT_NE(text.find("map says: throw it from the crate"), std::string::npos) << text;
    EXPECT_NE(text.find("a guess"), std::string::npos) << text;
    ImGuiWindow* list = zeduva_list();
    ASSERT_NE(list, nullptr);
    struct Mark {
        const char* name;
        ImU32 colour;
        float width, height; // how far the mark reaches around its centre, with the strokes' fringe
    };
    const Mark marks[] = {
        {"a hand in amber", IM_COL32(232, 163, 61, 255), 13.0f, 15.0f},
        // The ring's stroke samples the baked lines: what is counted is its filled left half.
        {"a half-filled ring in grey", IM_COL32(138, 138, 138, 255), 6.0f, 11.0f},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.name);
        const Shapes found = shapes_in(m.colour, *list);
        ASSERT_GT(found.vertices, 0);
        EXPECT_LE(found.high.x - found.low.x, m.width);
        EXPECT_LE(found.high.y - found.low.y, m.height);
    }
}

// Runs of vertices of one colour (each shape's vertices are written together; a thin line samples the atlas's baked
// lines rather than its white pixel), as the rectangles they span.
std::vector<std::pair<ImVec2, ImVec2>> shape_runs(ImU32 colour)
{
    std::vector<std::pair<ImVec2, ImVec2>> runs;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        bool in_run = false;
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            const bool ours = (v.col | IM_COL32_A_MASK) == (colour | IM_COL32_A_MASK);
            if (!ours) {
                in_run = false;
                continue;
            }
            if (!in_run)
                runs.push_back({v.pos, v.pos});
            in_run = true;
            auto& [low, high] = runs.back();
            low = ImVec2(std::min(low.x, v.pos.x), std::min(low.y, v.pos.y));
            high = ImVec2(std::max(high.x, v.pos.x), std::max(high.y, v.pos.y));
        }
    }
    return runs;
}

TEST_F(TrainingBody, WhatElseTheMapSetsIsASectionWithItsRule)
{
    auto app = make_app();
    editor::app::TrainingImportWindow window;
    auto reading = reading_of(1);
    reading.brief = "Throw them all";
    editor::training::set_training_reading(window.state, std::move(reading));
    const std::string text = draw(app, window);
    EXPECT_NE(text.find("ALSO ON THIS MAP"), std::string::npos) << text;
    EXPECT_NE(text.find("Brief: \u201cThrow them all\u201d"), std::string::npos) << text;
    // The heading's rule: a line one unit thick (with its anti-aliased fringe) running on to the window's right edge.
    const auto runs = shape_runs(IM_COL32(0x3a, 0x3a, 0x3a, 255));
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [](const auto& run) {
        return run.second.x - run.first.x > 300 && run.second.y - run.first.y < 4;
    }));
}

TEST_F(TrainingBody, AMapWithoutZeduvasSaysHowManySpawnsItsArenaHas)
{
    for (const std::size_t spawns : {0u, 1u, 2u}) {
        SCOPED_TRACE(spawns);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        auto reading = reading_of(0);
        reading.spawns.resize(spawns);
        reading.team = "CT";
        reading.summary.push_back({"trigger", 2});
        editor::training::set_training_reading(window.state, std::move(reading));
        const std::string text = draw(app, window);
        const std::string note = "This map has no zeduvas this version can read. It makes one arena with its " +
                                 std::to_string(spawns) + (spawns == 1 ? " spawn" : " spawns") + ", and no set.";
        EXPECT_NE(text.find(note), std::string::npos) << text;
        // What else the map sets and what the import leaves out still follow.
        EXPECT_NE(text.find("Player: CT"), std::string::npos) << text;
        EXPECT_NE(text.find("Left out (2)"), std::string::npos) << text;
        EXPECT_EQ(zeduva_list(), nullptr);
    }
}

} // namespace

namespace {

class TrainingBodyArea : public TrainingBody {
protected:
    static ImGuiWindow* body()
    {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(w->Name).find("/training_body_") != std::string_view::npos && w->Active)
                return w;
        return nullptr;
    }
};

// The map's contents scroll in an area that leaves the rest of the page 300 units of the screen, but is never made
// lower than 140; a body that needs less is only as high as it is.
TEST_F(TrainingBodyArea, ScrollsWithinWhatTheScreenLeavesTheRestOfThePage)
{
    struct Case {
        const char* name;
        float screen;
        std::size_t zeduvas;
        std::size_t left_out_lines; // lines of the "Left out" list, which is opened
        float most;                 // the area's greatest height on that screen
        bool full;                  // the contents need more than that
    };
    const Case cases[] = {
        {"a low screen", 350, 40, 0, 140, true},
        {"a tall screen, long contents", 1000, 40, 200, 700, true},
        {"a tall screen, short contents", 1000, 1, 0, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImGui::GetIO().DisplaySize = ImVec2(1440, c.screen);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        auto reading = reading_of(c.zeduvas);
        reading.brief = "Throw them all";
        for (std::size_t i = 0; i < c.left_out_lines; ++i)
            reading.summary.push_back({"trigger " + std::to_string(i), 1});
        editor::training::set_training_reading(window.state, std::move(reading));
        draw(app, window);
        ImGuiWindow* area = body();
        ASSERT_NE(area, nullptr) << "a scroll area named training_body";
        if (c.left_out_lines > 0) {
            area->StateStorage.SetInt(area->GetID("###training_left_out"), 1);
            draw(app, window);
            area = body();
            ASSERT_NE(area, nullptr);
        }
        const std::string text = draw(app, window);
        area = body();
        ASSERT_NE(area, nullptr);
        EXPECT_NE(text.find("ZEDUVAS"), std::string::npos) << text;
        if (c.full) {
            EXPECT_FLOAT_EQ(area->Size.y, c.most);
            EXPECT_GT(area->ContentSize.y, c.most);
        } else {
            EXPECT_LT(area->Size.y, c.most);
            EXPECT_NEAR(area->Size.y, area->ContentSize.y, 1.0f) << "as high as what it holds";
        }
        // The zeduva list is part of the contents: drawn inside the area.
        bool list_inside = false;
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            list_inside |= w->Active && std::string_view(w->Name).find("training_zeduvas") != std::string_view::npos &&
                           w->ParentWindow == area;
        EXPECT_TRUE(list_inside);
    }
}

} // namespace
