// What the translucent fills and the toast's accent look like once the GUI renderer has blended them, on the
// software GPU: the hover and selection fills, a tag chip's tint, the timeline's rows and a dimmed Outline swatch
// brighten or tint what lies under them as their premultiplied bytes say, and a toast shows its kind's colour in its
// stripe; and the number cell's frame as drawn.
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/tests/timeline_bench.h"
#include "tolvo-editor/toast.h"
#include "tolvo-editor/views/settings_window/pickers.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/timeline_ui/track_rows.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/ui/scrub_field.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/views/web/panels.h"

#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int width = 640;
constexpr int height = 480;

using Pixel = std::array<int, 3>;

// What the GPU shows of premultiplied bytes (r, g, b, a) laid over an opaque grey.
Pixel over_grey(int grey, int r, int g, int b, int a)
{
    const auto channel = [&](int c) { return c + (grey * (255 - a) + 127) / 255; };
    return {channel(r), channel(g), channel(b)};
}

// The same over an opaque colour.
Pixel over(const Pixel& under, int r, int g, int b, int a)
{
    const int top[3] = {r, g, b};
    Pixel seen{};
    for (int c = 0; c < 3; ++c)
        seen[c] = top[c] + (under[c] * (255 - a) + 127) / 255;
    return seen;
}

class BlendedFills : public gfx::testing::LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        editor::gui::load_fonts();
        editor::gui::apply_theme(ImGui::GetStyle());
        renderer_.emplace(device_);
    }
    void TearDown() override
    {
        renderer_.reset();
        ImGui::DestroyContext();
        LavapipeTest::TearDown();
    }

    // One frame of the GUI with what `draw` draws, as the window's pixels.
    void frame(const std::function<void()>& draw)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        draw();
        ImGui::Render();
        auto target = device_->create_texture({"target", {width, height, 1}, 1, 1, gfx::TextureDimension::D2,
                                               gfx::TextureFormat::Rgba8Unorm,
                                               gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src});
        ASSERT_TRUE(device_->wait(renderer_->render(*ImGui::GetDrawData(), target, {0, 0, 0, 1})).has_value());
        pixels_ = gfx::testing::read_rgba8(*device_, target);
    }

    Pixel at(float x, float y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    static void expect_near(const Pixel& seen, const Pixel& expected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], expected[c], 1) << "channel " << c << " of (" << seen[0] << ", " << seen[1] << ", "
                                                 << seen[2] << ")";
    }

    std::optional<editor::gui::GuiRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
};

// The hover and selection fills of the rows, cards and items, each over the panels' grey 44: the outline's selected
// row turns blue, a hovered card brightens.
TEST_F(BlendedFills, HoverAndSelectionFillsBlendAsTheirPremultipliedBytes)
{
    struct Case {
        const char* name;
        editor::gui::Colour fill;
        int r, g, b, a; // the premultiplied bytes
    };
    namespace palette = editor::gui::palette;
    const Case cases[] = {
        {"selected row", palette::selected_row, 8, 21, 36, 38},
        {"hovered row", palette::hovered_row, 15, 15, 15, 15},
        {"hovered card", palette::hovered_card, 12, 12, 12, 12},
        {"hovered item", palette::hovered_item, 10, 10, 10, 10},
    };
    const editor::gui::Colour grey = palette::window_fill;
    frame([&] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        float y = 10;
        for (const Case& c : cases) {
            list->AddRectFilled(ImVec2(10, y), ImVec2(110, y + 24), grey.u32());
            list->AddRectFilled(ImVec2(10, y), ImVec2(110, y + 24), c.fill.u32(), 4);
            y += 40;
        }
    });
    float y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_near(at(60, y + 12), over_grey(grey.r, c.r, c.g, c.b, c.a));
        y += 40;
    }
}

// The dimming over the central view while a map loads, over the view's own fill 15: the bytes (12, 12, 12, 204)
// are premultiplied, so the view keeps its tone under it (15 in, 15 out) rather than darkening to 12.
TEST_F(BlendedFills, TheLoadingDimKeepsTheViewsTone)
{
    namespace palette = editor::gui::palette;
    frame([&] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->AddRectFilled(ImVec2(10, 10), ImVec2(110, 60), palette::view_fill.u32());
        list->AddRectFilled(ImVec2(10, 10), ImVec2(110, 60), palette::view_caption_fill.u32());
    });
    expect_near(at(60, 35), over_grey(palette::view_fill.r, 12, 12, 12, 204));
}

// The save indicator's dot while a save is under way fades in and out over the bar's grey 38: at a pulse p it shows
// p of the accent and 1 - p of the bar, never a darker blue than the two.
TEST_F(BlendedFills, TheSavingDotFadesBetweenTheAccentAndTheBar)
{
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    for (const int frames : {3, 17}) {
        ImVec2 corner;
        float pulse = 0;
        for (int i = 0; i < frames; ++i)
            frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(200, 60));
                ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(38 / 255.0f, 38 / 255.0f, 38 / 255.0f, 1));
                ImGui::Begin("menubar", nullptr, ImGuiWindowFlags_NoDecoration);
                corner = ImGui::GetCursorScreenPos();
                editor::backend::draw_save_indicator({"Saving…", "saving", ""});
                pulse = editor::backend::save_pulse(ImGui::GetTime());
                ImGui::End();
                ImGui::PopStyleColor();
            });
        SCOPED_TRACE(pulse);
        const auto seen = [&](int accent) { return static_cast<int>(std::lround(accent * pulse + 38 * (1 - pulse))); };
        expect_near(at(corner.x + 12, corner.y + 11), Pixel{seen(0x37), seen(0x8e), seen(0xf0)});
    }
}

// The top bar's "Save" button while there are changes to send, over the bar's grey 38: its fill is the accent at
// 60 % as the bytes (33, 85, 144, 153) hold it premultiplied, a clear blue rather than a dark one.
TEST_F(BlendedFills, TheSaveButtonWithChangesToSendIsTheAccentAtSixtyPercent)
{
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    ImVec2 low, high;
    for (const char* state : {"dirty", "error"}) {
        SCOPED_TRACE(state);
        frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(200, 60));
            ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(38 / 255.0f, 38 / 255.0f, 38 / 255.0f, 1));
            ImGui::Begin("menubar", nullptr, ImGuiWindowFlags_NoDecoration);
            editor::backend::draw_save_button({"Not saved", state, ""}, "Ctrl+S");
            low = ImGui::GetItemRectMin();
            high = ImGui::GetItemRectMax();
            ImGui::End();
            ImGui::PopStyleColor();
        });
        // Left of the label, inside the button's outline.
        expect_near(at(low.x + 4, (low.y + high.y) / 2), over_grey(38, 33, 85, 144, 153));
    }
}

// A template card of the New arena chooser, hovered and then selected, over the window's grey: the hover brightens
// it to about 54, the selection tints it to about (45, 58, 73).
TEST_F(BlendedFills, ATemplateCardBrightensWhenHoveredAndTurnsBlueWhenSelected)
{
    editor::templates::ArenaTemplate peek;
    peek.key = "peek";
    peek.title = "Peek";
    ImGui::GetIO().MousePos = ImVec2(300, 25);
    ImVec2 card;
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "hovered");
        bool hovered = false;
        for (int i = 0; i < 2; ++i)
            frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(400, 200));
                ImGui::Begin("chooser", nullptr, ImGuiWindowFlags_NoDecoration);
                card = ImGui::GetCursorScreenPos();
                hovered = editor::templates::template_card(peek, selected, 0).hovered;
                ImGui::End();
            });
        ASSERT_TRUE(hovered);
        // Right of the pill and the title, clear of the selection's outline.
        const Pixel expected = selected ? over_grey(44, 8, 21, 36, 38) : over_grey(44, 12, 12, 12, 12);
        expect_near(at(card.x + 300, card.y + 15), expected);
    }
}

class NoSolutions final : public editor::arena_settings::SolutionActions {
public:
    void fetch_last_clear(std::optional<std::string>) override {}
    void show_solution(std::optional<std::string>) override {}
    void watch_solution(const std::string&) override {}
};

// A tag chip of the General section shows its tag's tint over the window: "aim" reddens it.
TEST_F(BlendedFills, ATagChipShowsItsTint)
{
    editor::OpenDocument document;
    editor::install(document, editor::test::parse_value(R"({"Id":"a1","Name":"Peek","Format":2,"Tags":["aim"]})"));
    std::map<std::string, std::string, std::less<>> memory;
    std::vector<contract::OwnerNotice> notices;
    editor::testing::RecordingActions actions;
    NoSolutions solutions;
    const auto [text, fill] = editor::choices::tag_colors("aim");
    const ImU32 lettering = IM_COL32(text.r, text.g, text.b, text.a);
    ImVec2 first(1e9f, 1e9f), last(-1e9f, -1e9f); // the extent of the chip's lettering
    for (int i = 0; i < 2; ++i)
        frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(480, 470));
            ImGui::Begin("general");
            editor::arena_settings::SectionInputs in{.document = document, .memory = memory, .notices = notices,
                                                     .actions = actions, .solution_actions = solutions};
            editor::arena_panel::show_section(in, 0);
            for (const ImDrawVert& vertex : ImGui::GetWindowDrawList()->VtxBuffer)
                if (vertex.col == lettering) {
                    first = ImMin(first, vertex.pos);
                    last = ImMax(last, vertex.pos);
                }
            ImGui::End();
        });
    ASSERT_LT(first.x, last.x) << "the chip's text is drawn in its tag colour";
    // Between the chip's left edge and its text, half way down the text.
    const editor::gui::Colour grey = editor::gui::palette::window_fill;
    expect_near(at(first.x - 4, (first.y + last.y) / 2), over_grey(grey.r, fill.r, fill.g, fill.b, fill.a));
}

// A toast's stripe, three points wide along the box's left edge, shows the kind's colour on the screen; the rest of
// the margin keeps the box's fill.
TEST_F(BlendedFills, AToastsStripeShowsItsKindsColour)
{
    using editor::ToastKind;
    const struct {
        ToastKind kind;
        Pixel colour;
    } cases[] = {
        {ToastKind::Info, {55, 142, 240}},
        {ToastKind::Success, {47, 179, 107}},
        {ToastKind::Error, {236, 91, 98}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        namespace overlays = editor::overlays;
        // The box is laid out in its first frame and shown from its second.
        ImRect box;
        for (int i = 0; i < 2; ++i)
            frame([&] {
                overlays::framed_area({"toast", width / 2.0f, 76, 0.5f, 0, overlays::Layer::Tooltip, false},
                                      overlays::style_of("toast"), [&] {
                                          overlays::toast_box("Couldn't save the arena.", editor::toast_colour(c.kind));
                                      });
                box = ImGui::FindWindowByName("toast")->Rect();
            });
        ASSERT_GT(box.GetWidth(), 14);
        expect_near(at(box.Min.x + 1.5f, (box.Min.y + box.Max.y) / 2), c.colour);
        // Inside the margin, clear of the stripe, the box's own fill.
        expect_near(at(box.Min.x + 8, (box.Min.y + box.Max.y) / 2), {0x3a, 0x3a, 0x3a});
    }
}

// The timeline's rows: the selected bot's name cell and the cell of the selected key's track tint the names
// column's grey, the bands, a grid line and an on-bar tint the tracks area, and a key of a bot row shows its blue, as
// their premultiplied bytes say.
TEST_F(BlendedFills, TheTimelinesTranslucentColoursBlendAsTheirPremultipliedBytes)
{
    editor::testing::TimelineBench bench;
    bench.open_bots(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
                        "Variants":[{"Id":"v1","Timeline":{"Walk":[{"T":1,"V":true},{"T":2,"V":false}]}}]},
                       {"Id":"b2"})");
    editor::select(bench.document, 0, editor::ObjectKind::Bot);
    bench.timeline.zoom = 100;
    bench.timeline.view_start = 0;
    bench.timeline.playhead = 5; // beyond the rows' width: no playhead line over the pixels read
    const auto rows = editor::timeline_ui::row_list(bench.inputs);
    // The selected bot, its tracks, then the other bot; Walk is the fourth track.
    ASSERT_EQ(rows[4], (editor::timeline_ui::Row{true, 3, 0}));
    ASSERT_FALSE(rows.back().track_row);
    bench.timeline.selected_key = {0, 1, 3}; // the key at 2 s
    ImVec2 origin;
    frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, height));
        ImGui::Begin("tracks", nullptr, ImGuiWindowFlags_NoDecoration);
        origin = ImGui::GetCursorScreenPos();
        editor::timeline_ui::track_rows(bench.inputs, 600, 400, rows);
        ImGui::End();
    });
    const float left = origin.x + 191;
    const auto middle = [&](std::size_t row) { return origin.y + 22 + 22 * static_cast<float>(row) + 11; };
    const auto x_at = [&](double t) { return left + 8 + static_cast<float>(t) * 100; };
    const Pixel names{0x2c, 0x2c, 0x2c}, tracks{0x1b, 0x1b, 0x1b};
    const Pixel track_band = over(tracks, 0x11, 0x17, 0x1c, 0x8c);
    struct Case {
        const char* name;
        float x, y;
        Pixel expected;
    };
    const Case cases[] = {
        {"the selected bot's name cell", origin.x + 120, middle(0), over(names, 0x1e, 0x4e, 0x84, 0x8c)},
        {"the cell of the selected key's track", origin.x + 120, middle(4), over(names, 0x0e, 0x24, 0x3c, 0x40)},
        {"the selected bot's band", x_at(0.5), middle(0), over(tracks, 0x0a, 0x1a, 0x2b, 0x2e)},
        {"another bot's band", x_at(0.5), middle(rows.size() - 1), over(tracks, 0x1e, 0x1e, 0x1e, 0x99)},
        {"a track's band", x_at(0.5), middle(1), track_band},
        {"the Walk track's on-bar", x_at(1.5), middle(4), over(track_band, 0x1c, 0x7f, 0x77, 0x99)},
        // The key at 1 s lies on the grid line of the labelled second.
        {"a key of the bot row", x_at(1), middle(0),
         over(over(over(tracks, 0x0a, 0x1a, 0x2b, 0x2e), 0x0a, 0x0a, 0x0a, 0x0a), 0x20, 0x76, 0xa1, 0xb3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_near(at(c.x, c.y), c.expected);
    }
}

// A bot's swatch in the Outline, dimmed for a bot outside the shown layout (to half) and for a disabled one (to
// 0.55): its colour fades into the window's grey rather than into black.
TEST_F(BlendedFills, ADimmedOutlineSwatchFadesIntoTheWindow)
{
    struct Case {
        const char* name;
        const char* bot;
        float f;
    };
    const Case cases[] = {
        {"outside the shown layout", R"({"Id":"b1","Layout":1})", 0.5f},
        {"disabled", R"({"Id":"b1","Enabled":false})", 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::testing::OutlineObjects objects;
        editor::install(objects.document,
                        editor::test::parse_value(std::string(R"({"Id":"a1","Format":2,"Bots":[)") + c.bot + "]}"));
        for (int i = 0; i < 2; ++i)
            frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(400, 470));
                ImGui::Begin("outline", nullptr, ImGuiWindowFlags_NoDecoration);
                editor::outline::outline_tab(objects.tab);
                ImGui::End();
            });
        // The swatch is the lowest red thing in the list (the kind's heading above it carries the bots' colour
        // too): its extent, then the pixel at its middle.
        const auto red = [&](int x, int y) {
            const Pixel p = at(static_cast<float>(x), static_cast<float>(y));
            return p[0] > p[1] + 20 && std::abs(p[1] - p[2]) <= 1;
        };
        int bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 400; ++x)
                if (red(x, y))
                    bottom = y;
        ASSERT_GE(bottom, 0) << "the swatch is drawn";
        int left = width, right = -1, top = bottom;
        for (int y = bottom - 12; y <= bottom; ++y)
            for (int x = 0; x < 400; ++x)
                if (red(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y);
                }
        ASSERT_GE(right, left) << "the swatch is drawn";
        EXPECT_LE(right - left, 9);
        EXPECT_LE(bottom - top, 9);
        const auto dim = [&](int channel) { return static_cast<int>(static_cast<float>(channel) * c.f + 0.5f); };
        const int grey = editor::gui::palette::window_fill.r;
        expect_near(at(static_cast<float>(left + right) / 2, static_cast<float>(top + bottom) / 2),
                    over_grey(grey, dim(0xff), dim(0x5a), dim(0x5a), dim(255)));
    }
}

// The title of a kind hidden from the map, in its Outline heading, fades to 45 % of itself over the window's grey:
// each of its pixels lies 45 % of the way from the grey to where the shown title's pixel lies, not darker.
TEST_F(BlendedFills, AHiddenKindsTitleFadesToAlmostHalfOverTheWindow)
{
    const auto brightest_title_pixel = [&](bool hidden) {
        editor::testing::OutlineObjects objects;
        editor::install(objects.document, editor::test::parse_value(
                                              R"({"Id":"a1","Format":2,"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]}})"));
        if (hidden)
            objects.settings.hidden_layers = {"spawn"};
        ImVec2 start;
        for (int i = 0; i < 2; ++i)
            frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(400, 470));
                ImGui::Begin("outline", nullptr, ImGuiWindowFlags_NoDecoration);
                start = ImGui::GetCursorScreenPos();
                editor::outline::outline_tab(objects.tab);
                ImGui::End();
            });
        // The first heading is the player spawn's; its title starts 40 in and 6 down, at size 12.
        const float title_width = editor::gui::fonts().body->CalcTextSizeA(12, FLT_MAX, 0, "Player spawn").x;
        int brightest = 0;
        for (int y = static_cast<int>(start.y) + 6; y < static_cast<int>(start.y) + 6 + 14; ++y)
            for (int x = static_cast<int>(start.x) + 40; x < static_cast<int>(start.x + 40 + title_width); ++x)
                brightest = std::max(brightest, at(static_cast<float>(x), static_cast<float>(y))[0]);
        return brightest;
    };
    const int grey = editor::gui::palette::window_fill.r;
    const int shown = brightest_title_pixel(false);
    const int hidden = brightest_title_pixel(true);
    ASSERT_GT(shown, 200) << "the shown title is drawn in its light grey";
    EXPECT_NEAR(hidden, grey + 0.45 * (shown - grey), 3);
}

// The framed number cell: a square-cornered frame as large as its cell, stroked to its very corners and filled
// within.
TEST_F(BlendedFills, TheNumberCellsFrameHasSquareCorners)
{
    const ImVec2 origin(40, 40);
    constexpr float cell_width = 84;
    ImVec2 frame_min, frame_max;
    frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, height));
        ImGui::Begin("cell", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::SetCursorScreenPos(origin);
        editor::ui::panel_frame("u", 12.5, "cell", cell_width);
        frame_min = ImGui::GetItemRectMin();
        frame_max = ImGui::GetItemRectMax();
        ImGui::End();
    });
    EXPECT_EQ(frame_min.x, origin.x);
    EXPECT_EQ(frame_min.y, origin.y);
    EXPECT_EQ(frame_max.x, origin.x + cell_width);
    EXPECT_EQ(frame_max.y, origin.y + 22);
    const Pixel border{0x45, 0x45, 0x45}, fill{0x1e, 0x1e, 0x1e};
    struct Case {
        const char* name;
        float x, y;
        Pixel expected;
    };
    const float right = origin.x + cell_width - 1, bottom = origin.y + 22 - 1;
    const Case cases[] = {
        {"top left corner", origin.x, origin.y, border},
        {"top right corner", right, origin.y, border},
        {"bottom left corner", origin.x, bottom, border},
        {"bottom right corner", right, bottom, border},
        {"within, by the bottom right corner", right - 2, bottom - 2, fill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_near(at(c.x, c.y), c.expected);
    }
}

// The staff notice of an unpublished arena stands in an amber-tinted frame with an amber stroke, over the window.
TEST_F(BlendedFills, TheStaffNoticeIsTintedAmber)
{
    editor::OpenDocument document;
    editor::install(document, editor::test::parse_value(R"({"Id":"a1","Name":"Peek","Format":2})"));
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 3;
    std::vector<editor::backend::ArenaRow> rows(1);
    rows[0].id = "a1";
    rows[0].name = "Peek";
    std::vector<contract::OwnerNotice> notices(1);
    notices[0].subject_id = "a1";
    notices[0].reason = contract::ShownText{"misleading name", 0};
    std::map<std::string, std::string, std::less<>> memory;
    editor::testing::RecordingActions actions;
    NoSolutions solutions;
    const ImU32 lettering = editor::gui::palette::warning.u32();
    ImVec2 first(1e9f, 1e9f), last(-1e9f, -1e9f); // the extent of the notice's text
    for (int i = 0; i < 2; ++i)
        frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(480, 470));
            ImGui::Begin("general");
            editor::arena_settings::SectionInputs in{.document = document, .memory = memory, .origin = &origin,
                                                     .rows = rows, .notices = notices, .actions = actions,
                                                     .solution_actions = solutions};
            editor::arena_panel::show_section(in, 0);
            for (const ImDrawVert& vertex : ImGui::GetWindowDrawList()->VtxBuffer)
                if (vertex.col == lettering) {
                    first = ImMin(first, vertex.pos);
                    last = ImMax(last, vertex.pos);
                }
            ImGui::End();
        });
    ASSERT_LT(first.x, last.x) << "the notice's text is drawn in amber";
    const int grey = editor::gui::palette::window_fill.r;
    // Between the frame's left edge and the text, half way down the first line.
    const float y = first.y + 6;
    const float x = first.x - 3;
    const Pixel tint = at(x, y);
    expect_near(tint, over_grey(grey, 28, 20, 7, 31));
    // Leftwards from there, the first pixel that is not the tint is the stroke's.
    float edge = x;
    while (edge > 0 && std::abs(at(edge, y)[0] - tint[0]) + std::abs(at(edge, y)[1] - tint[1]) < 6)
        --edge;
    // The stroke lies over the frame's own tint.
    expect_near(at(edge, y), over(over_grey(grey, 28, 20, 7, 31), 139, 98, 37, 153));
}

} // namespace
