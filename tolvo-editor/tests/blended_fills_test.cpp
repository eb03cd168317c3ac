// What the translucent fills and the toast's accent look like once the GUI renderer has blended them, on the
// software GPU: the hover and selection fills and a tag chip's tint brighten or tint what lies under them as their
// premultiplied bytes say, and a toast shows its kind's colour in its stripe.
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tests/json_text.h"
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/panel_fakes.h"
#include "tolvo-editor/toast.h"
#include "tolvo-editor/views/settings_window/pickers.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/shared/overlays.h"

#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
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

} // namespace
