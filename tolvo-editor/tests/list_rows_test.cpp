// Rows, boxes and small menus of the panels and the view: what they show and what a choice leaves for the caller.
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/views/ui/list_rows.h"

#include "tolvo-editor/document/tests/json_text.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

using editor::test::parse_value;


TEST(RowValues, DamageAmountsAndTakes)
{
    // One frame or no `frames` member gives the bare word, whatever the duration: take 2 has 9 s
    // and shows none of it. With more frames the text holds both numbers, and a missing duration
    // reads as 0.0 s.
    const std::vector<std::pair<std::string, std::string>> takes = {
        {R"({"takeNo": 1, "frames": 160, "durationS": 2.5})", "2.5 s · 160 frames"},
        {R"({"takeNo": 2, "frames": 1, "durationS": 9})", "zeduva"},
        {R"({"takeNo": 3})", "zeduva"},
        {R"({"frames": 40})", "0.0 s · 40 frames"},
    };
    for (const auto& [take, text] : takes)
        EXPECT_EQ(editor::overlays::take_description(parse_value(take)), text) << take;
}

TEST(RowValues, PlacesAndRoles)
{
    // The popover opens 12 to the right of and below the point, so 100 becomes 112. Near the far
    // corner it is held back to leave 320 by 200 of the 1000 by 800 area: 950 + 12 would be 962,
    // and 680 is used.
    EXPECT_EQ(editor::overlays::popover_position(100, 100, 1000, 800), (std::pair<float, float>{112, 112}));
    EXPECT_EQ(editor::overlays::popover_position(950, 790, 1000, 800), (std::pair<float, float>{680, 600}));
    // Between its bounds of 360 and 760 the bar is narrower than the width given: 600 gives 560,
    // while 300 and 2000 meet the bounds.
    EXPECT_EQ(editor::overlays::preview_bar_width(300), 360);
    EXPECT_EQ(editor::overlays::preview_bar_width(600), 560);
    EXPECT_EQ(editor::overlays::preview_bar_width(2000), 760);
    // The fraction is held between 0 and 1 before it scales the full 284, so half gives 142 and a
    // value of 3 cannot overrun the full width.
    EXPECT_EQ(editor::overlays::loading_fill_width(-1), 0);
    EXPECT_EQ(editor::overlays::loading_fill_width(0.5f), 142);
    EXPECT_EQ(editor::overlays::loading_fill_width(3), 284);
    // Without a role of its own an object gets the default of its kind, `Fail` for a zone and
    // `Marker` for a point; a role that is set comes back unchanged.
    EXPECT_EQ(editor::overlays::current_role(editor::ObjectKind::Zone, parse_value("{}")), "Fail");
    EXPECT_EQ(editor::overlays::current_role(editor::ObjectKind::Point, parse_value(R"({"Role": ""})")), "Marker");
    EXPECT_EQ(editor::overlays::current_role(editor::ObjectKind::Zone, parse_value(R"({"Role": "Keep"})")), "Keep");

    const std::vector<std::string> installed = {"de_nuke"};
    const std::string loaded = "de_vertigo";
    struct NoteCase {
        const char* map;
        bool view_failed;
        const char* note;
    };
    // A failed view counts only against the map it was showing: `de_vertigo` falls back to
    // markers, while the installed `de_nuke` keeps its empty note either way.
    const NoteCase notes[] = {
        {"de_vertigo", false, "· loaded"}, // loaded though not installed
        {"de_mirage", false, "· markers only"},
        {"de_nuke", false, ""},
        {"de_vertigo", true, "· markers only"}, // the view's map that failed to load shows no model
        {"de_nuke", true, ""},
    };
    for (const NoteCase& c : notes) {
        SCOPED_TRACE(std::string(c.map) + (c.view_failed ? " (view failed)" : ""));
        EXPECT_EQ(editor::arena_list::map_note(c.map, loaded, c.view_failed, installed), c.note);
    }
    EXPECT_EQ(editor::arena_list::chip_choice("aim", "aim"), ""); // a second click removes the filter
    EXPECT_EQ(editor::arena_list::chip_choice("aim", "smokes"), "smokes");
    // The index counts from zero and the title from one, so index 2 is Route 3.
    EXPECT_EQ(editor::ui::route_title(parse_value("{}"), 2), "Route 3");
    EXPECT_EQ(editor::ui::route_title(parse_value(R"({"Name": "Ramp run"})"), 0), "Ramp run");
    EXPECT_EQ(editor::ui::route_title(parse_value(R"({"Name": "  "})"), 0), "Route 1") << "a blank name is none";
}

class Boxes : public editor::testing::HeadlessGui {};

TEST_F(Boxes, TheRecordingBoxAndTheRolePopover)
{
    const auto status = parse_value(R"({"status": "waiting_for_player"})");
    const auto takes = parse_value(R"([{"takeNo": 1, "frames": 160, "durationS": 2.5}, {"takeNo": 2, "frames": 1}])");
    std::optional<std::int64_t> chosen = 2;
    std::optional<std::string_view> action;
    std::string text = drawn_text([&] {
        editor::overlays::capture_box(420, "Walk the route", false, status, takes, chosen, action);
    });
    // The search minds case: `Take 2` can be found only in the list of takes, since the button
    // writes `Use take 2` with a small t.
    for (std::string_view part : {"Recording : ", "Walk the route", "This closes by itself once you're in.", "Take 1",
                                  "2.5 s · 160 frames", "Take 2", "zeduva", "Use take 2", "Cancel"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_FALSE(action);

    std::optional<std::string> role;
    text = drawn_text([&] { editor::overlays::role_popover(editor::ObjectKind::Zone, parse_value("{}"), role); });
    for (std::string_view part : {"What does this zone do?", "Fail when the player enters", "red, hatched",
                                  "Wake up bots… (pick bots next)", "Just a marker (events use it)", "Done"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // `role` is passed to both popovers and checked once at the end, so a value written by either
    // one would show.
    text = drawn_text([&] { editor::overlays::role_popover(editor::ObjectKind::Point, parse_value("{}"), role); });
    EXPECT_NE(text.find("What does this point do?"), std::string::npos) << text;
    EXPECT_FALSE(role);
}

// The recording box's buttons: "Try again" once it ended; while it goes on "Use take {n}" with takes (0 when none is
// chosen) and always "Cancel".
TEST_F(Boxes, TheTakeButtonsFollowTheRecording)
{
    struct Case {
        const char* name;
        bool in_progress;
        std::size_t takes;
        std::optional<std::int64_t> chosen;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> absent;
    };
    // The first case has takes and a choice, yet once the recording has ended neither the take
    // button nor `Cancel` may remain. `Use take` is sought there without a number, so its absence
    // holds for whichever take would be named.
    const Case cases[] = {
        {"ended", false, 2, 1, {"Try again"}, {"Use take", "Cancel"}},
        {"going on without takes", true, 0, std::nullopt, {"Cancel"}, {"Use take", "Try again"}},
        {"going on, none chosen", true, 2, std::nullopt, {"Use take 0", "Cancel"}, {"Try again"}},
        {"going on, the second chosen", true, 2, 2, {"Use take 2", "Cancel"}, {"Try again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string_view> action;
        const std::string text =
            drawn_text([&] { editor::overlays::take_buttons(c.in_progress, c.takes, c.chosen, action); });
        for (std::string_view part : c.shown)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (std::string_view part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
        EXPECT_FALSE(action); // nothing clicked
    }
}

TEST_F(Boxes, MenusOfTheListsDrawTheirChoices)
{
    std::optional<std::string> open;
    std::optional<std::string> deletion;
    // The flags go in by position: if the two neighbouring bools changed places in the struct,
    // this line would still compile with their meanings swapped.
    editor::dock::ArenaRowMenu menu{"Mid prefire", false, true, "abc", true, open, deletion};
    std::string text = drawn_text([&] { editor::dock::arena_row_menu(menu); });
    for (std::string_view part : {"Mid prefire", "Open", "Copy id", "Delete arena…"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

} // namespace

namespace {

// The category and tag chips: captions at 10.5 in the colours of their key, on a fill at least 18 high (the key's
// premultiplied fill as the painter's straight alpha); the chosen chip white on the accent.
TEST_F(Boxes, TheFilterChipsTakeTheirKeysColours)
{
    // The number beside each key becomes part of the caption, `aim` with 3 reading `aim 3`. The
    // two keys have different fills at rest, so a fill found by its colour belongs to one chip.
    const std::vector<std::pair<std::string, std::size_t>> categories = {{"aim", 3}, {"awp", 1}};
    const std::optional<contract::TrainingFilters> no_catalogue;
    struct Case {
        const char* current;
        const char* caption;
        ImU32 text;
        ImU32 fill;
    };
    // At rest a chip's fill is faint, alpha 0x24 or 36 of 255, about 14 percent; the chosen chip's
    // is opaque. Fills are compared as whole packed colours, so a difference of one step in any
    // channel fails.
    const Case cases[] = {
        {"", "aim 3", IM_COL32(0xff, 0x8d, 0x8d, 0xff), IM_COL32(0xff, 0x5c, 0x5c, 0x24)},
        {"", "awp 1", IM_COL32(0x9f, 0xe3, 0x9a, 0xff), IM_COL32(0x5c, 0xcd, 0x5c, 0x24)},
        {"awp", "awp 1", IM_COL32(0xff, 0xff, 0xff, 0xff), IM_COL32(0x37, 0x8e, 0xf0, 0xff)},
    };
    for (bool tags : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tags ? "tags " : "categories ") + c.current + " / " + c.caption);
            bool text_found = false;
            float fill_top = FLT_MAX;
            float fill_bottom = -FLT_MAX;
            // The window takes the size of what it shows in the first frame; the second one is read.
            for (int frame = 0; frame < 2; ++frame) {
                drawn_text([&] {
                    // The flag and the extremes start afresh in each frame; otherwise positions
                    // from the first frame, whose window has not yet taken its size, would stretch
                    // the height measured in the second.
                    text_found = false;
                    fill_top = FLT_MAX;
                    fill_bottom = -FLT_MAX;
                    std::optional<std::string> chosen;
                    const auto all = editor::testing::drawn_vertices([&] {
                        if (tags)
                            editor::arena_list::tag_chips(c.current, chosen, categories);
                        else
                            editor::arena_list::category_chips(c.current, chosen, categories, no_catalogue);
                    });
                    // The expected caption, drawn on its own in the caption font and colour, is
                    // the pattern looked for among the chips' vertices. It is recorded apart from
                    // `all`, or it would be found in itself.
                    const auto alone = editor::testing::drawn_vertices([&] {
                        ImGui::PushFont(editor::gui::fonts().caption);
                        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(c.text), "%s", c.caption);
                        ImGui::PopFont();
                    });
                    text_found = editor::testing::drawn_among(all, alone, c.text);
                    // ImGui gives the outer rim of a smoothed fill zero alpha, so matching the
                    // full colour picks just the inner outline.
                    for (const ImDrawVert& v : all)
                        if (v.col == c.fill) {
                            fill_top = std::min(fill_top, v.pos.y);
                            fill_bottom = std::max(fill_bottom, v.pos.y);
                        }
                });
            }
            EXPECT_TRUE(text_found);
            // A fill 18 high loses half a unit at top and bottom, which leaves 17; the last tenth
            // is room for rounding. If no vertex has the colour, the extremes keep their starting
            // values and the difference is far below zero, so a missing fill fails too.
            EXPECT_GE(fill_bottom - fill_top, 16.9f); // the fill inside its half-unit smoothed edge
        }
    }
}

// A route's row of the Record tab: its title, then the length of its recording and nothing else of it (a recording
// that jumps and crouches still reads as its length).
TEST_F(Boxes, ARouteRecordRowShowsTheLengthOfItsRecording)
{
    const auto route = parse_value(R"({"Id":"r1","Recording":{"Frames":[{"z":0},{"z":10,"a":true},{"z":20,"a":true},
        {"z":0},{"z":0,"d":true},{"z":0}]}})");
    std::optional<std::size_t> remove;
    std::optional<std::string> rerecord_route;
    std::optional<std::size_t> rerecord_zeduva;
    editor::ui::RecordRow row{route, 2, remove, rerecord_route, rerecord_zeduva};
    const std::string text = drawn_text([&] { editor::ui::route_record_row(row); });
    // The route has no name, so index 2 gives the title. Title and length are sought as one
    // string: a word drawn between them would break the match. The six frames come to 0.2 s.
    EXPECT_NE(text.find("Route 3 0.2 s"), std::string::npos) << text;
    EXPECT_EQ(text.find("jump"), std::string::npos) << text;
    EXPECT_EQ(text.find("crouch"), std::string::npos) << text;
}

} // namespace

namespace {

// A map group's header shows the map's title in capitals, letters beyond ASCII included, then its name.
TEST_F(Boxes, AMapGroupHeaderShowsItsTitleInCapitals)
{
    // The ü takes two bytes in UTF-8, so capitals made byte by byte for ASCII alone would leave it
    // small and the match would fail. The title also loses the `de_` prefix, which the name behind
    // it keeps.
    const std::vector<std::string> installed = {"de_m\u00fcll"};
    const std::string text = drawn_text(
        [&] { editor::arena_list::map_group_header("de_m\u00fcll", "de_mirage", false, installed); });
    EXPECT_NE(text.find("M\u00dcLL de_m\u00fcll"), std::string::npos) << text;
}

} // namespace

namespace {

// "All" and "None" are frameless: at rest they draw their words and neither the button fill nor the frame's border.
TEST_F(Boxes, TheAllAndNoneButtonsHaveNoFrame)
{
    std::vector<bool> rounds = {true, false};
    std::vector<ImDrawVert> drawn;
    for (int i = 0; i < 2; ++i) {
        // The pointer is put outside the window before each frame, since a hovered button is drawn
        // in another colour and is not at rest. `drawn` is overwritten each time, so the second
        // frame is the one examined.
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        drawn_text([&] { drawn = editor::testing::drawn_vertices([&] { editor::ui::none_all_buttons(rounds); }); });
    }
    for (const ImGuiCol part : {ImGuiCol_Button, ImGuiCol_Border}) {
        const ImU32 colour = ImGui::GetColorU32(part);
        EXPECT_FALSE(std::any_of(drawn.begin(), drawn.end(), [&](const ImDrawVert& v) { return v.col == colour; }))
            << ImGui::GetStyleColorName(part);
    }
    // Without this check a frame that drew nothing would pass both colour checks above.
    EXPECT_FALSE(drawn.empty()) << "the words are drawn";
}

} // namespace
