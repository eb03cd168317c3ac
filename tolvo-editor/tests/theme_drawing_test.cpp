// The theme's shadows and state borders in the pixels the GUI renderer makes on the software GPU: a window's and a
// pop-up's shadow fall where their offset puts them and fade over their blur from their alpha, and a frame under
// the pointer or held down has its state's border and white text, with the theme's fill inside.
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/theme.h"

#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace {

constexpr int width = 320, height = 240;

class ThemeDrawing : public gfx::testing::LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        begin_context();
    }
    void TearDown() override
    {
        ImGui::DestroyContext();
        LavapipeTest::TearDown();
    }

    // A context of its own, for a case that must not find the lists the case before left open.
    static void begin_context()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        editor::gui::load_fonts();
        editor::gui::apply_theme(ImGui::GetStyle());
    }

    // Frames of `draw` over a mid-grey clear colour with the pointer at `mouse` (down from the third frame when
    // `down`); the last frame's pixels. `draw` may move the pointer for the next frame.
    std::vector<std::uint8_t> frames(const std::function<void(ImVec2& mouse)>& draw, bool down = false)
    {
        return frames(draw, [down](int frame) { return down && frame >= 2; }, 4);
    }

    // `count` frames of `draw`, the button down in those `down_at` says.
    std::vector<std::uint8_t> frames(const std::function<void(ImVec2& mouse)>& draw,
                                     const std::function<bool(int frame)>& down_at, int count)
    {
        editor::gui::GuiRenderer renderer(device_);
        ImVec2 mouse(-100, -100);
        for (int frame = 0; frame < count; ++frame) {
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = mouse;
            io.MouseDown[0] = down_at(frame);
            io.DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            draw(mouse);
            ImGui::Render();
        }
        auto texture = device_->create_texture({"target", {width, height, 1}, 1, 1, gfx::TextureDimension::D2,
                                                gfx::TextureFormat::Rgba8Unorm,
                                                gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src});
        const float grey = 160 / 255.0f;
        EXPECT_TRUE(device_->wait(renderer.render(*ImGui::GetDrawData(), texture, {grey, grey, grey, 1})).has_value());
        return gfx::testing::read_rgba8(*device_, texture);
    }

    static std::array<int, 3> at(const std::vector<std::uint8_t>& pixels, int x, int y)
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// How much of a blurred edge's shadow lies at `d` units outside the edge (negative: inside): a Gaussian's fall,
// which the blur spans from two deviations inside to two outside.
double share_at(double d, double blur) { return 0.5 * std::erfc(d / (blur / 4) / std::sqrt(2.0)); }

TEST_F(ThemeDrawing, WindowsAndPopUpsCastTheirShadows)
{
    struct Case {
        const char* name;
        float offset_y;
        float blur;
        int alpha;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"window", 10, 30, 0xb4,
         [] {
             ImGui::Begin("Floating", nullptr, ImGuiWindowFlags_NoCollapse);
         },
         [] { ImGui::End(); }},
        // An untitled window drawn as a window, with the theme's border and corners: the welcome prompt.
        {"untitled window", 10, 30, 0xb4,
         [] {
             ImGui::Begin("Prompt", nullptr, ImGuiWindowFlags_NoDecoration);
         },
         [] { ImGui::End(); }},
        {"pop-up", 8, 24, 0xa0,
         [] {
             ImGui::Begin("Host", nullptr, ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoDecoration);
             ImGui::OpenPopup("menu");
             ImGui::SetNextWindowPos(ImVec2(60, 40));
             ImGui::SetNextWindowSize(ImVec2(200, 120));
             ImGui::BeginPopup("menu");
         },
         [] {
             ImGui::EndPopup();
             ImGui::End();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pixels = frames([&](ImVec2&) {
            ImGui::SetNextWindowPos(ImVec2(60, 40));
            ImGui::SetNextWindowSize(ImVec2(200, 120));
            c.begin();
            ImGui::Text("A");
            c.end();
        });
        const double background = at(pixels, 5, 5)[0];
        ASSERT_NEAR(background, 160, 1);
        // The part of the shadow's alpha that darkens a pixel of the grey.
        auto darkness = [&](int x, int y) { return (1 - at(pixels, x, y)[0] / background) * 255 / c.alpha; };
        // The window's box (60, 40) - (260, 160) moved down by the offset, not across: the shadow's edges there.
        const double left = 60, right = 260, bottom = 160 + c.offset_y, top = 40 + c.offset_y;
        // Each pixel a little clear of the window's own soft edge and border; how far its centre lies outside the
        // shadow's edge on that side.
        const int below = static_cast<int>(bottom), quarter = static_cast<int>(bottom + c.blur / 4),
                  beyond = static_cast<int>(bottom + c.blur / 2) + 1, far_left = static_cast<int>(left - c.blur / 2) - 1;
        const struct {
            const char* where;
            int x, y;
            double outside;
        } samples[] = {
            {"left of the window", 58, 100, left - 58.5},
            {"right of the window", 261, 100, 261.5 - right},
            {"below the window", 160, 162, 162.5 - bottom},
            {"at the shadow's bottom edge", 160, below, below + 0.5 - bottom},
            {"a quarter blur below it", 160, quarter, quarter + 0.5 - bottom},
            {"half a blur below it", 160, beyond, beyond + 0.5 - bottom},
            {"above the window", 160, 38, top - 38.5},
            {"left, half a blur out", far_left, 100, left - (far_left + 0.5)},
        };
        for (const auto& s : samples) {
            SCOPED_TRACE(s.where);
            EXPECT_NEAR(darkness(s.x, s.y), share_at(s.outside, c.blur), 0.05);
        }
        // The window itself is drawn over its shadow.
        EXPECT_EQ(at(pixels, 160, 120), (std::array<int, 3>{0x2c, 0x2c, 0x2c}));
    }
}

// A fixed panel (untitled, square, without a border) casts no shadow: the grey below it is untouched.
TEST_F(ThemeDrawing, APanelCastsNoShadow)
{
    const auto pixels = frames([&](ImVec2&) {
        ImGui::SetNextWindowPos(ImVec2(60, 40));
        ImGui::SetNextWindowSize(ImVec2(200, 120));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Text("A");
        ImGui::End();
        ImGui::PopStyleVar(2);
    });
    for (const auto& [x, y] : {std::pair{160, 162}, std::pair{160, 170}, std::pair{58, 100}, std::pair{261, 100}})
        EXPECT_EQ(at(pixels, x, y), (std::array<int, 3>{160, 160, 160})) << x << "," << y;
    EXPECT_EQ(at(pixels, 160, 120), (std::array<int, 3>{0x2c, 0x2c, 0x2c}));
}

// A selected entry (the "Ranked as" list's choice) lies on the accent with a white stroke of 1 along its edge.
TEST_F(ThemeDrawing, ASelectedEntryHasAWhiteStroke)
{
    ImVec2 min, max;
    const auto pixels = frames([&](ImVec2&) {
        ImGui::SetNextWindowPos(ImVec2(60, 40));
        ImGui::SetNextWindowSize(ImVec2(200, 120));
        ImGui::Begin("List", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Selectable("Aim", false);
        ImGui::Selectable("AWP", true);
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
        ImGui::End();
    });
    const int left = static_cast<int>(std::ceil(min.x)), top = static_cast<int>(std::ceil(min.y));
    const int right = static_cast<int>(std::floor(max.x)) - 1, bottom = static_cast<int>(std::floor(max.y)) - 1;
    const int middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
    ASSERT_GT(bottom - top, 6);
    const std::array<int, 3> white{0xff, 0xff, 0xff}, accent{0x37, 0x8e, 0xf0};
    EXPECT_EQ(at(pixels, middle_x, top), white) << "top edge";
    EXPECT_EQ(at(pixels, middle_x, bottom), white) << "bottom edge";
    EXPECT_EQ(at(pixels, left, middle_y), white) << "left edge";
    EXPECT_EQ(at(pixels, right, middle_y), white) << "right edge";
    EXPECT_EQ(at(pixels, right - 3, top + 2), accent) << "inside";
}

// A text field under the pointer keeps its deep fill and takes the hovered border; away from the pointer its border
// is the idle one.
TEST_F(ThemeDrawing, AHoveredTextFieldTakesTheHoveredBorder)
{
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "hovered" : "idle");
        static char text[32] = "Ramp";
        ImVec2 low, high;
        const auto pixels = frames([&](ImVec2& mouse) {
            ImGui::SetNextWindowPos(ImVec2(40, 40));
            ImGui::SetNextWindowSize(ImVec2(240, 120));
            ImGui::Begin("Fields", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::SetNextItemWidth(160);
            ImGui::InputText("##name", text, sizeof text);
            low = ImGui::GetItemRectMin();
            high = ImGui::GetItemRectMax();
            ImGui::End();
            if (hovered)
                mouse = ImVec2((low.x + high.x) / 2, (low.y + high.y) / 2);
        });
        const int middle_x = static_cast<int>((low.x + high.x) / 2) + 30, middle_y = static_cast<int>((low.y + high.y) / 2);
        EXPECT_EQ(at(pixels, middle_x, static_cast<int>(low.y)),
                  hovered ? (std::array<int, 3>{0x55, 0x55, 0x55}) : (std::array<int, 3>{0x4a, 0x4a, 0x4a}))
            << "top border";
        EXPECT_EQ(at(pixels, static_cast<int>(high.x) - 3, middle_y), (std::array<int, 3>{0x1e, 0x1e, 0x1e})) << "fill";
    }
}

TEST_F(ThemeDrawing, AHoveredOrPressedFrameTakesItsStatesBorder)
{
    struct Widget {
        const char* name;
        std::function<void()> draw;
        std::array<int, 3> idle_fill; // by the right edge: a button's own, a field's deep one, a combo's arrow button
        bool text;
    };
    static bool ticked = false;
    static float amount = 0.5f;
    const Widget widgets[] = {
        {"button", [] { ImGui::Button("Go", ImVec2(80, 24)); }, {0x3a, 0x3a, 0x3a}, true},
        {"check box", [] { ImGui::Checkbox("##tick", &ticked); }, {0x1e, 0x1e, 0x1e}, false},
        {"slider", [] { ImGui::SliderFloat("##amount", &amount, 0, 1); }, {0x1e, 0x1e, 0x1e}, true},
        {"combo box",
         [] {
             if (ImGui::BeginCombo("##choice", "one"))
                 ImGui::EndCombo();
         },
         {0x3a, 0x3a, 0x3a}, true},
    };
    const struct {
        const char* name;
        bool hovered;
        bool down;
        std::array<int, 3> border;
        std::array<int, 3> fill;
    } states[] = {
        {"idle", false, false, {0x4a, 0x4a, 0x4a}, {0x3a, 0x3a, 0x3a}},
        {"hovered", true, false, {0x55, 0x55, 0x55}, {0x44, 0x44, 0x44}},
        {"pressed", true, true, {0x37, 0x8e, 0xf0}, {0x4a, 0x4a, 0x4a}},
    };
    int idle_text = 0;
    for (const Widget& w : widgets)
        for (const auto& state : states) {
            // A pressed combo box opens its list instead.
            if (w.name == std::string("combo box") && state.down)
                continue;
            SCOPED_TRACE(std::string(w.name) + " " + state.name);
            ImVec2 low, high;
            const auto pixels = frames(
                [&](ImVec2& mouse) {
                    ImGui::SetNextWindowPos(ImVec2(20, 20));
                    ImGui::SetNextWindowSize(ImVec2(240, 160));
                    ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoDecoration);
                    ImGui::SetCursorPos(ImVec2(40, 40));
                    w.draw();
                    low = ImGui::GetItemRectMin();
                    high = ImGui::GetItemRectMax();
                    ImGui::End();
                    mouse = state.hovered ? ImVec2(low.x + 3, (low.y + high.y) / 2) : ImVec2(-100, -100);
                },
                state.down);
            const int mid = static_cast<int>((low.x + high.x) / 2);
            const auto border = at(pixels, mid, static_cast<int>(low.y));
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(border[k], state.border[k], 4) << "border channel " << k;
            // Inside, by the right edge (clear of a label and of the slider's grab, which the press moves to the
            // left end): the theme's fill.
            const auto inside = at(pixels, static_cast<int>(high.x) - 4, static_cast<int>((low.y + high.y) / 2));
            EXPECT_EQ(inside, state.hovered ? state.fill : w.idle_fill);
            // The frame's text (the label, the value, the choice) brighter than the idle one's: white, not the
            // theme's grey. Its brightest pixels are the glyphs' strokes, which cover a pixel only in part.
            if (!w.text)
                continue;
            int brightest = 0;
            for (int y = static_cast<int>(low.y) + 2; y + 2 < static_cast<int>(high.y); ++y)
                for (int x = static_cast<int>(low.x) + 2; x + 2 < static_cast<int>(high.x); ++x)
                    brightest = std::max(brightest, at(pixels, x, y)[0]);
            if (!state.hovered)
                idle_text = brightest;
            else
                EXPECT_GT(brightest, idle_text + 12);
            EXPECT_LE(brightest, state.hovered ? 0xff : 0xe3);
        }
}

// The brightest pixel inside a box (clear of its edges): a text's strokes, where its glyphs cover pixels whole.
int brightest_in(const std::vector<std::uint8_t>& pixels, ImVec2 low, ImVec2 high)
{
    int brightest = 0;
    for (int y = static_cast<int>(low.y) + 2; y + 2 < static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x) + 2; x + 2 < static_cast<int>(high.x); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
            brightest = std::max<int>(brightest, pixels[i]);
        }
    return brightest;
}

// A widget that takes no input is drawn whole in the not-interactive state's colours: the window's fill (a field
// keeps its deep one), the faint border and grey text, where the toolkit dimmed the idle widget.
TEST_F(ThemeDrawing, ADisabledWidgetTakesTheNotInteractiveColours)
{
    static char text[32] = "Ramp";
    static bool ticked = true;
    const struct {
        const char* name;
        std::function<void()> draw;
        std::array<int, 3> fill; // by the right edge
        bool text;
    } widgets[] = {
        {"button", [] { ImGui::Button("Delete", ImVec2(100, 24)); }, {0x2c, 0x2c, 0x2c}, true},
        {"text field",
         [] {
             ImGui::SetNextItemWidth(120);
             ImGui::InputText("##name", text, sizeof text);
         },
         {0x1e, 0x1e, 0x1e}, true},
        {"check box", [] { ImGui::Checkbox("##tick", &ticked); }, {0x1e, 0x1e, 0x1e}, false},
    };
    for (const auto& w : widgets) {
        SCOPED_TRACE(w.name);
        ImVec2 low, high;
        const auto pixels = frames([&](ImVec2&) {
            ImGui::SetNextWindowPos(ImVec2(20, 20));
            ImGui::SetNextWindowSize(ImVec2(240, 160));
            ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::SetCursorPos(ImVec2(40, 40));
            ImGui::BeginDisabled();
            w.draw();
            ImGui::EndDisabled();
            low = ImGui::GetItemRectMin();
            high = ImGui::GetItemRectMax();
            ImGui::End();
        });
        const int mid_y = static_cast<int>((low.y + high.y) / 2);
        EXPECT_EQ(at(pixels, static_cast<int>((low.x + high.x) / 2) + 1, static_cast<int>(low.y)),
                  (std::array<int, 3>{0x3a, 0x3a, 0x3a}))
            << "top border";
        EXPECT_EQ(at(pixels, static_cast<int>(high.x) - 3, mid_y), w.fill) << "fill";
        if (w.text) {
            const int brightest = brightest_in(pixels, low, high);
            EXPECT_LE(brightest, 0xb4);
            EXPECT_GE(brightest, 0xb4 - 10);
        }
    }
}

// A combo box whose list is open, and a menu whose list is open, take the open state's fill, and the toolkit's dark
// style's border and text, whether the pointer is still on them or has gone into the list; a menu's title is not
// drawn as a selected entry.
TEST_F(ThemeDrawing, AnOpenComboBoxOrMenuTakesTheOpenState)
{
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    const ImVec4 border = dark.Colors[ImGuiCol_Border];
    const auto over_fill = [&](float channel) {
        return static_cast<int>(std::lround((channel * border.w + 0x3a / 255.0f * (1 - border.w)) * 255));
    };
    const std::array<int, 3> open_border{over_fill(border.x), over_fill(border.y), over_fill(border.z)};
    const std::array<int, 3> open_fill{0x3a, 0x3a, 0x3a};
    for (const bool menu : {false, true})
        for (const bool into_list : {false, true}) {
            SCOPED_TRACE(std::string(menu ? "menu" : "combo box") + (into_list ? ", pointer in the list" : ""));
            ImGui::DestroyContext();
            begin_context();
            ImVec2 low, high;
            bool opened = false;
            int frame = 0;
            const auto pixels = frames(
                [&](ImVec2& mouse) {
                    ImGui::SetNextWindowPos(ImVec2(20, 20));
                    ImGui::SetNextWindowSize(ImVec2(260, 180));
                    ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoDecoration | (menu ? ImGuiWindowFlags_MenuBar : 0));
                    if (menu) {
                        ImGui::BeginMenuBar();
                        const bool open = ImGui::BeginMenu("Layout");
                        // Once open, the last item is the list's window: the widget's box is taken while closed.
                        if (!open) {
                            low = ImGui::GetItemRectMin();
                            high = ImGui::GetItemRectMax();
                        } else {
                            ImGui::MenuItem("Copy");
                            ImGui::EndMenu();
                            opened = true;
                        }
                        ImGui::EndMenuBar();
                    } else {
                        ImGui::SetCursorPos(ImVec2(40, 40));
                        ImGui::SetNextItemWidth(140);
                        const bool open = ImGui::BeginCombo("##choice", "Ramp");
                        // Once open, the last item is the list's window: the widget's box is taken while closed.
                        if (!open) {
                            low = ImGui::GetItemRectMin();
                            high = ImGui::GetItemRectMax();
                        } else {
                            ImGui::Selectable("Ramp", true);
                            ImGui::Selectable("Hall");
                            ImGui::EndCombo();
                            opened = true;
                        }
                    }
                    ImGui::End();
                    // On the widget, pressed and let go; two frames later in the list, below it, or kept where it is.
                    mouse = ++frame > 5 && into_list ? ImVec2(low.x + 10, high.y + 12)
                                                     : ImVec2(low.x + 8, (low.y + high.y) / 2);
                },
                [](int f) { return f == 3; }, 8);
            ASSERT_TRUE(opened);
            const int mid_y = static_cast<int>((low.y + high.y) / 2);
            EXPECT_EQ(at(pixels, static_cast<int>(high.x) - 3, mid_y), open_fill) << "fill by the right edge";
            EXPECT_EQ(at(pixels, static_cast<int>(low.x) + 3, mid_y), open_fill) << "fill by the left edge";
            if (!menu) {
                const auto top = at(pixels, static_cast<int>((low.x + high.x) / 2), static_cast<int>(low.y));
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(top[k], open_border[k], 3) << "border channel " << k;
            } else {
                // No white stroke along a menu title's edge.
                EXPECT_EQ(at(pixels, static_cast<int>((low.x + high.x) / 2), static_cast<int>(std::ceil(low.y))),
                          open_fill)
                    << "top edge";
            }
            // The dark style's text is white: brighter than the theme's grey e3.
            EXPECT_GT(brightest_in(pixels, low, high), 0xe3 + 12);
        }
}

} // namespace
