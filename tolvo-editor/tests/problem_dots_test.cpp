// The problem dots as the view keeps them between frames: an edit, an undo or a changed mark of one bot of many
// works out that bot's dots again and lays out the others as they were drawn, and what is kept is always what a
// drawing of every dot gives.
#include "tolvo-editor/tests/overlay_frame.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/edit.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace editor {
namespace {

using Vertices = std::vector<std::tuple<float, float, float, float, ImU32>>;

// The corners of every triangle a painter holds, in order: where, with what texel and colour.
Vertices triangles_of(const ImDrawList& list)
{
    Vertices out;
    for (const ImDrawCmd& command : list.CmdBuffer)
        for (unsigned i = command.IdxOffset; i < command.IdxOffset + command.ElemCount; ++i) {
            const ImDrawVert& v = list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[static_cast<int>(i)])];
            out.emplace_back(v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.col);
        }
    return out;
}

// One frame's dots as kept, a drawing of every dot in the same frame, and how many objects' dots the kept path
// worked out.
struct KeptAndWhole {
    Vertices kept;
    Vertices whole;
    std::uint64_t worked_out = 0;
};

constexpr int bot_count = 6;

std::string bot(int k, std::string_view name)
{
    const std::string x = std::to_string(k * 120 - 300);
    return R"({"Id":"b)" + std::to_string(k) + R"(","Name":")" + std::string(name) + R"(","Pos":{"X":)" + x +
           R"(,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"To":{"X":)" + x + R"(,"Y":150,"Z":0}}}]})";
}

class ProblemDots : public ::testing::Test {
protected:
    ProblemDots()
    {
        std::string bots;
        for (int k = 0; k < bot_count; ++k)
            bots += std::string(k ? "," : "") + bot(k, "Bot");
        app_.open(R"({"Name":"n","Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-200,"Z":0}}]},"Bots":[)" + bots +
                  "]}");
        app_.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
        // Every bot marked, one of them over its recipe's end too, and the spawn: the kinds before and after the
        // bots share the layer with them.
        for (int k = 0; k < bot_count; ++k)
            app_.problem_marks[{"b" + std::to_string(k), false}] = k % 2 ? 1 : 2;
        app_.problem_marks[{"b2", true}] = 2;
        app_.problem_marks[{"s1", false}] = 1;
    }

    // A frame as the editor takes it: the edits recorded, the motions rebuilt at their revision, the dots painted.
    KeptAndWhole frame()
    {
        commit_edits(app_.document);
        arena::rebuild_document_motions(*app_.run_preview.derived_motions, botview::compiled_motions(app_.bot_view),
                                        app_.document, app_.loaded_map.world_key, nullptr, 0, false, 0);
        const testing::OneFrame gui;
        ImDrawList* kept = ImGui::GetForegroundDrawList();
        ImDrawList* whole = ImGui::GetBackgroundDrawList();
        const std::uint64_t before = app_.view_state->problem_dots.objects_drawn;
        overlay::paint_problem_dots(app_.in(), 0, 0, *kept);
        KeptAndWhole out;
        out.worked_out = app_.view_state->problem_dots.objects_drawn - before;
        overlay::draw_problem_dots(overlay::ViewPainter(app_.camera, 0, 0, whole), app_.in());
        out.kept = triangles_of(*kept);
        out.whole = triangles_of(*whole);
        return out;
    }

    base::json::Object& bot_at(base::json::Value& arena, std::size_t b)
    {
        return *(*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[b]
                    .get_if<base::json::Object>();
    }

    testing::WorldParts app_;
};

// What one change works out again, and the layer then equal to a drawing of every dot. "Others" counts the objects
// but the bots (the spawn here), which are few and worked out again whenever the document or the marks moved.
TEST_F(ProblemDots, AChangeOfOneBotWorksOutThatBotsDotsAlone)
{
    constexpr std::uint64_t others = 1;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::uint64_t worked_out;
    };
    const auto edit = [&](std::function<void(base::json::Value&)> change) {
        return [this, change] {
            auto scope = begin_edit(app_.document, "Change");
            change(scope.arena());
        };
    };
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, 0},
        {"the middle bot renamed", edit([&](base::json::Value& a) { bot_at(a, 3).insert_or_assign("Name", base::json::Value(std::string("Middle"))); }),
         1 + others},
        {"that undone", [&] { (void)editor::undo(app_.document, false); }, 1 + others},
        {"that redone", [&] { (void)editor::redo(app_.document, false); }, 1 + others},
        {"the last bot moved",
         edit([&](base::json::Value& a) { bot_at(a, bot_count - 1).insert_or_assign("Pos", testing::arena_value(R"({"X":330,"Y":40,"Z":0})")); }),
         1 + others},
        {"the recipe's end of the bot marked over it moved",
         edit([&](base::json::Value& a) {
             bot_at(a, 2).insert_or_assign(
                 "Variants", testing::arena_value(R"([{"Id":"v1","Recipe":{"To":{"X":0,"Y":260,"Z":0}}}])"));
         }),
         1 + others},
        {"the arena renamed",
         edit([](base::json::Value& a) { a.get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value(std::string("m"))); }),
         others},
        {"one bot's mark turned to a warning", [&] { app_.problem_marks[{"b0", false}] = 1; }, 1 + others},
        {"a mark over a recipe's end added", [&] { app_.problem_marks[{"b4", true}] = 1; }, 1 + others},
        {"a compile of the bot marked over its recipe's end came in",
         [&] {
             arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
             const auto entry = cache.find({"b2", "v1"});
             ASSERT_NE(entry, cache.end());
             entry->second.made = ++cache.generation;
         },
         1},
        {"the camera moved", [&] { app_.camera.eye.x += 25; }, bot_count + others},
    };
    const KeptAndWhole first = frame();
    ASSERT_FALSE(first.kept.empty());
    EXPECT_EQ(first.kept, first.whole);
    EXPECT_EQ(first.worked_out, bot_count + others);
    // The motions written back are recorded in the next frame, and the bots told apart by what was recorded.
    (void)frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)frame();
        c.change();
        const KeptAndWhole after = frame();
        EXPECT_EQ(after.kept, after.whole) << "as a drawing of every dot";
        EXPECT_LE(after.worked_out, c.worked_out);
        const KeptAndWhole next = frame();
        EXPECT_EQ(next.kept, next.whole);
        EXPECT_LE(next.worked_out, c.worked_out) << "a motion written back in the frame after";
        EXPECT_EQ(frame().worked_out, 0u) << "and then none";
    }
}

// A layer hidden, a bot removed or added, and no items to tell the bots apart by: every dot is worked out again,
// and the layer is what a drawing of every dot gives.
TEST_F(ProblemDots, WhatEveryDotStandsOnDrawsEveryDotAgain)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"the spawns hidden", [&] { app_.settings.hidden_layers.push_back("spawn"); }},
        {"the spawns shown again", [&] { app_.settings.hidden_layers.clear(); }},
        {"the first bot removed",
         [&] {
             auto scope = begin_edit(app_.document, "Remove");
             auto& bots = *scope.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
             bots.erase(bots.begin());
         }},
        {"a bot added",
         [&] {
             auto scope = begin_edit(app_.document, "Add");
             auto& bots = *scope.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
             bots.push_back(testing::arena_value(bot(9, "New")));
         }},
        {"another variant shown", [&] { app_.bot_view.chosen_variants["b2"] = "v9"; }},
    };
    (void)frame();
    (void)frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const KeptAndWhole after = frame();
        EXPECT_EQ(after.kept, after.whole) << "as a drawing of every dot";
        (void)frame();
        EXPECT_EQ(frame().worked_out, 0u);
    }
    // Without the motions derived at the document's revision the bots are not told apart: an edit works out all.
    app_.run_preview.derived_motions.reset();
    {
        auto scope = begin_edit(app_.document, "Change");
        bot_at(scope.arena(), 0).insert_or_assign("Name", base::json::Value(std::string("Lone")));
    }
    commit_edits(app_.document);
    const testing::OneFrame gui;
    ImDrawList* kept = ImGui::GetForegroundDrawList();
    ImDrawList* whole = ImGui::GetBackgroundDrawList();
    overlay::paint_problem_dots(app_.in(), 0, 0, *kept);
    overlay::draw_problem_dots(overlay::ViewPainter(app_.camera, 0, 0, whole), app_.in());
    EXPECT_EQ(triangles_of(*kept), triangles_of(*whole));
}

} // namespace
} // namespace editor
