#include "tolvo-editor/gui/theme_drawing.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace editor::gui {

namespace {

constexpr ImU32 rgb_mask = 0x00ffffff;
constexpr ImU32 alpha_mask = 0xff000000;
constexpr ImU32 idle_border_rgb = IM_COL32(0x4a, 0x4a, 0x4a, 0) & rgb_mask;
constexpr ImU32 hovered_fill_rgb = IM_COL32(0x44, 0x44, 0x44, 0) & rgb_mask;
constexpr ImU32 pressed_fill_rgb = IM_COL32(0x4a, 0x4a, 0x4a, 0) & rgb_mask;
constexpr ImU32 text_rgb = IM_COL32(0xe3, 0xe3, 0xe3, 0) & rgb_mask;
constexpr ImU32 field_fill_rgb = IM_COL32(0x1e, 0x1e, 0x1e, 0) & rgb_mask;
constexpr ImU32 idle_fill_rgb = IM_COL32(0x3a, 0x3a, 0x3a, 0) & rgb_mask;

// The rings of a shadow's edge, from the inside out: where each lies across the blur (in blurs from the box's edge)
// and how much of the shadow's colour it has, a Gaussian's fall from whole to nothing.
struct Ring {
    float at;
    float share;
};
constexpr std::array<Ring, 5> rings{{{-0.5f, 1.0f}, {-0.25f, 0.84f}, {0.0f, 0.5f}, {0.25f, 0.16f}, {0.5f, 0.0f}}};
// Segments of each rounded corner of a ring.
constexpr int corner_segments = 6;
constexpr int ring_points = 4 * (corner_segments + 1);

ImU32 with_share(ImU32 colour, float share)
{
    const auto alpha = static_cast<float>(colour >> IM_COL32_A_SHIFT);
    const auto a = static_cast<ImU32>(std::lround(alpha * share));
    return (colour & rgb_mask) | (a << IM_COL32_A_SHIFT);
}

void add_shadow(ImDrawList& list, ImVec2 min, ImVec2 max, float rounding, const Shadow& shadow)
{
    const ImVec2 centre((min.x + max.x) / 2 + shadow.offset_x, (min.y + max.y) / 2 + shadow.offset_y);
    const float half_x = (max.x - min.x) / 2 + shadow.spread;
    const float half_y = (max.y - min.y) / 2 + shadow.spread;
    if (!(half_x > 0) || !(half_y > 0) || (shadow.colour & alpha_mask) == 0)
        return;
    const ImVec2 white = list._Data->TexUvWhitePixel;
    constexpr int vertices = static_cast<int>(rings.size()) * ring_points;
    constexpr int indices = (ring_points - 2) * 3 + static_cast<int>(rings.size() - 1) * ring_points * 6;
    list.PrimReserve(indices, vertices);
    const auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const Ring& ring : rings) {
        const float grow = ring.at * shadow.blur;
        const float hx = std::max(half_x + grow, 0.0f);
        const float hy = std::max(half_y + grow, 0.0f);
        const float radius = std::clamp(rounding + shadow.spread + grow, 0.0f, std::min(hx, hy));
        const ImU32 colour = with_share(shadow.colour, ring.share);
        // Clockwise on screen from the top-left corner's left end.
        const std::array<ImVec2, 4> corners{ImVec2(centre.x - hx + radius, centre.y - hy + radius),
                                            ImVec2(centre.x + hx - radius, centre.y - hy + radius),
                                            ImVec2(centre.x + hx - radius, centre.y + hy - radius),
                                            ImVec2(centre.x - hx + radius, centre.y + hy - radius)};
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s <= corner_segments; ++s) {
                const float angle = IM_PI * (1.0f + 0.5f * static_cast<float>(c) +
                                             0.5f * static_cast<float>(s) / corner_segments);
                const ImVec2 point(corners[c].x + radius * std::cos(angle), corners[c].y + radius * std::sin(angle));
                list.PrimWriteVtx(point, white, colour);
            }
    }
    // The whole middle as a fan, then each band between two rings.
    for (int j = 1; j + 1 < ring_points; ++j) {
        list.PrimWriteIdx(first);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + j));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + j + 1));
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int j = 0; j < ring_points; ++j) {
            const int k = (j + 1) % ring_points;
            const int band = static_cast<int>(r) * ring_points;
            const auto inner = [&](int p) { return static_cast<ImDrawIdx>(first + band + p); };
            const auto outer = [&](int p) { return static_cast<ImDrawIdx>(inner(p) + ring_points); };
            for (ImDrawIdx i : {inner(j), outer(j), outer(k), inner(j), outer(k), inner(k)})
                list.PrimWriteIdx(i);
        }
}

// Which shadow a window casts: pop-ups, menus and tooltips the pop-up's; dialogs, the floating windows with a title
// bar and the untitled ones framed as windows the window's; the fixed panels, the boxes over the 3D view and anything
// drawn without a background none.
const Shadow* shadow_of(const ImGuiWindow& window)
{
    const ImGuiWindowFlags flags = window.Flags;
    if ((flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoBackground)) != 0 || window.Hidden)
        return nullptr;
    if ((flags & ImGuiWindowFlags_Modal) != 0)
        return &window_shadow;
    if ((flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_ChildMenu | ImGuiWindowFlags_Tooltip)) != 0)
        return &popup_shadow;
    if ((flags & ImGuiWindowFlags_NoTitleBar) == 0)
        return &window_shadow;
    // An untitled window drawn as a window, with the theme's border and corners (the welcome prompt, the last save's
    // progress), casts the window's shadow; the panels and the boxes over the view have corners of their own.
    if (window.WindowBorderSize > 0 && window.WindowRounding >= ImGui::GetStyle().WindowRounding)
        return &window_shadow;
    return nullptr;
}

// Puts the window's shadow first in its own draw list, so that it lies under the window and over every window
// before it; after the dimming a dialog's list starts with, so that the dialog's shadow is not dimmed with the rest.
void add_window_shadow(ImDrawData& data, ImDrawList& list, const ImGuiWindow& window, const Shadow& shadow)
{
    ImDrawList scratch(ImGui::GetDrawListSharedData());
    scratch._ResetForNewFrame();
    scratch.Flags = list.Flags;
    scratch.PushTextureID(ImGui::GetIO().Fonts->TexID);
    const ImVec2 display_end(data.DisplayPos.x + data.DisplaySize.x, data.DisplayPos.y + data.DisplaySize.y);
    scratch.PushClipRect(data.DisplayPos, display_end);
    add_shadow(scratch, window.Pos, ImVec2(window.Pos.x + window.Size.x, window.Pos.y + window.Size.y),
               window.WindowRounding, shadow);
    scratch._PopUnusedDrawCmd();
    if (scratch.IdxBuffer.Size == 0)
        return;
    int at = 0;
    if ((window.Flags & ImGuiWindowFlags_Modal) != 0 && list.CmdBuffer.Size > 0 && list.CmdBuffer[0].ElemCount == 6 &&
        list.CmdBuffer[0].ClipRect.x < data.DisplayPos.x - 0.5f)
        at = 1;
    const auto vtx_base = static_cast<unsigned>(list.VtxBuffer.Size);
    const auto idx_base = static_cast<unsigned>(list.IdxBuffer.Size);
    for (const ImDrawVert& v : scratch.VtxBuffer)
        list.VtxBuffer.push_back(v);
    for (ImDrawIdx i : scratch.IdxBuffer)
        list.IdxBuffer.push_back(i);
    for (ImDrawCmd cmd : scratch.CmdBuffer) {
        if (cmd.ElemCount == 0)
            continue;
        cmd.VtxOffset += vtx_base;
        cmd.IdxOffset += idx_base;
        list.CmdBuffer.insert(list.CmdBuffer.Data + at++, cmd);
    }
    data.TotalVtxCount += scratch.VtxBuffer.Size;
    data.TotalIdxCount += scratch.IdxBuffer.Size;
}

bool inside(const ImVec2& p, const ImVec2& min, const ImVec2& max)
{
    return p.x >= min.x - 1 && p.x <= max.x + 1 && p.y >= min.y - 1 && p.y <= max.y + 1;
}

// A hovered or pressed frame's fill carries its mark. Each marked fill gets the theme's fill back; the border drawn
// next (in the idle border's colour, keeping each vertex's own alpha: the soft edge, a disabled widget's fade) takes
// its state's colour, and what the frame draws in the theme's text colour (its text, a combo box's arrow) turns white.
// Between fill and border only what lies within the frame and further marked fills may come (a combo box's arrow
// button and its arrow).
void colour_state_frames(ImDrawList& list)
{
    ImVector<ImDrawVert>& v = list.VtxBuffer;
    const auto rgb_of = [&](int i) { return v[i].col & rgb_mask; };
    const auto set_rgb = [&](int i, ImU32 rgb) { v[i].col = (v[i].col & alpha_mask) | rgb; };
    const auto unmark = [&](int i) {
        const ImU32 rgb = rgb_of(i);
        if (rgb == (hovered_fill_mark & rgb_mask))
            set_rgb(i, hovered_fill_rgb);
        else if (rgb == (pressed_fill_mark & rgb_mask))
            set_rgb(i, pressed_fill_rgb);
        else
            return false;
        return true;
    };
    for (int i = 0; i < v.Size;) {
        const ImU32 mark = rgb_of(i);
        const bool hovered = mark == (hovered_fill_mark & rgb_mask);
        if (!unmark(i)) {
            ++i;
            continue;
        }
        ImVec2 min = v[i].pos, max = v[i].pos;
        for (++i; i < v.Size && rgb_of(i) == mark; ++i) {
            unmark(i);
            min = ImMin(min, v[i].pos);
            max = ImMax(max, v[i].pos);
        }
        const int between = i;
        while (i < v.Size && rgb_of(i) != idle_border_rgb) {
            if (unmark(i)) {
                min = ImMin(min, v[i].pos);
                max = ImMax(max, v[i].pos);
            } else if (!inside(v[i].pos, min, max)) {
                break;
            }
            ++i;
        }
        if (i == v.Size || rgb_of(i) != idle_border_rgb)
            continue;
        const ImU32 border = (hovered ? hovered_border : pressed_border) & rgb_mask;
        for (int k = between; k < i; ++k)
            if (rgb_of(k) == text_rgb)
                set_rgb(k, state_text & rgb_mask);
        for (; i < v.Size && rgb_of(i) == idle_border_rgb; ++i)
            set_rgb(i, border);
        for (; i < v.Size && inside(v[i].pos, min, max); ++i)
            if (rgb_of(i) == text_rgb)
                set_rgb(i, state_text & rgb_mask);
    }
}

// The smallest text field holding `mouse` in the list (a field's deep fill followed at once by its border), and
// that border's vertices; none when no field holds it.
struct FieldBorder {
    ImDrawList* list = nullptr;
    int from = 0, to = 0;
    float area = FLT_MAX;
};

void find_field_under(ImDrawList& list, ImVec2 mouse, FieldBorder& found)
{
    ImVector<ImDrawVert>& v = list.VtxBuffer;
    const auto rgb_of = [&](int i) { return v[i].col & rgb_mask; };
    for (int i = 0; i < v.Size;) {
        if (rgb_of(i) != field_fill_rgb) {
            ++i;
            continue;
        }
        ImVec2 min = v[i].pos, max = v[i].pos;
        for (++i; i < v.Size && rgb_of(i) == field_fill_rgb; ++i) {
            min = ImMin(min, v[i].pos);
            max = ImMax(max, v[i].pos);
        }
        const int from = i;
        while (i < v.Size && rgb_of(i) == idle_border_rgb)
            ++i;
        const float area = (max.x - min.x) * (max.y - min.y);
        if (i > from && mouse.x >= min.x && mouse.x < max.x && mouse.y >= min.y && mouse.y < max.y && area < found.area)
            found = {&list, from, i, area};
    }
}

// A selected entry's fill carries the selection's mark: it gets the accent back and, drawn right after it (under
// the entry's text), the white stroke of 1 along its edge. The stroke's vertices go at the end of the list and its
// triangles into the fill's draw command, after the fill's own.
void stroke_selections(ImDrawData& data, ImDrawList& list)
{
    ImVector<ImDrawVert>& v = list.VtxBuffer;
    constexpr ImU32 mark = selection_fill_mark & rgb_mask;
    constexpr ImU32 accent = IM_COL32(0x37, 0x8e, 0xf0, 0) & rgb_mask;
    const ImVec2 white_uv = list._Data->TexUvWhitePixel;
    for (int c = 0; c < list.CmdBuffer.Size; ++c) {
        ImDrawCmd& cmd = list.CmdBuffer[c];
        if (cmd.UserCallback)
            continue;
        for (unsigned int at = 0; at < cmd.ElemCount; ++at) {
            const unsigned int first = cmd.IdxOffset + at;
            const int vertex = static_cast<int>(list.IdxBuffer[static_cast<int>(first)] + cmd.VtxOffset);
            if (vertex >= v.Size || (v[vertex].col & rgb_mask) != mark)
                continue;
            // The fill: its run of marked vertices, and its triangles, the indices on from here into that run.
            const auto marked = [&](int k) { return (v[k].col & rgb_mask) == mark; };
            int from = vertex, to = vertex + 1;
            while (from > 0 && marked(from - 1))
                --from;
            while (to < v.Size && marked(to))
                ++to;
            unsigned int end = at;
            for (; end < cmd.ElemCount; ++end) {
                const int k = static_cast<int>(list.IdxBuffer[static_cast<int>(cmd.IdxOffset + end)] + cmd.VtxOffset);
                if (k < from || k >= to)
                    break;
            }
            ImVec2 min(FLT_MAX, FLT_MAX), max(-FLT_MAX, -FLT_MAX);
            ImU32 alpha = 0;
            for (int k = from; k < to; ++k) {
                min = ImMin(min, v[k].pos);
                max = ImMax(max, v[k].pos);
                alpha = std::max(alpha, v[k].col & alpha_mask);
                v[k].col = (v[k].col & alpha_mask) | accent;
            }
            at = end - 1;
            const unsigned int base = static_cast<unsigned int>(v.Size) - cmd.VtxOffset;
            constexpr int stroke_vertices = 16;
            if (sizeof(ImDrawIdx) == 2 && base + stroke_vertices > 0xffff)
                continue;
            const ImU32 colour = (state_text & rgb_mask) | alpha;
            const ImVec2 edges[4][2] = {{min, ImVec2(max.x, min.y + 1)},
                                        {ImVec2(min.x, max.y - 1), max},
                                        {ImVec2(min.x, min.y + 1), ImVec2(min.x + 1, max.y - 1)},
                                        {ImVec2(max.x - 1, min.y + 1), ImVec2(max.x, max.y - 1)}};
            ImVector<ImDrawIdx> added;
            for (int e = 0; e < 4; ++e) {
                const ImVec2 a = edges[e][0], b = edges[e][1];
                for (const ImVec2& corner : {a, ImVec2(b.x, a.y), b, ImVec2(a.x, b.y)})
                    v.push_back(ImDrawVert{corner, white_uv, colour});
                const auto q = static_cast<ImDrawIdx>(base + static_cast<unsigned int>(e) * 4);
                for (int i : {0, 1, 2, 0, 2, 3})
                    added.push_back(static_cast<ImDrawIdx>(q + i));
            }
            const int insert_at = static_cast<int>(cmd.IdxOffset + end);
            const int kept = list.IdxBuffer.Size;
            list.IdxBuffer.resize(kept + added.Size);
            std::memmove(list.IdxBuffer.Data + insert_at + added.Size, list.IdxBuffer.Data + insert_at,
                         static_cast<std::size_t>(kept - insert_at) * sizeof(ImDrawIdx));
            std::memcpy(list.IdxBuffer.Data + insert_at, added.Data, static_cast<std::size_t>(added.Size) * sizeof(ImDrawIdx));
            cmd.ElemCount += static_cast<unsigned int>(added.Size);
            for (int later = c + 1; later < list.CmdBuffer.Size; ++later)
                list.CmdBuffer[later].IdxOffset += static_cast<unsigned int>(added.Size);
            data.TotalVtxCount += stroke_vertices;
            data.TotalIdxCount += added.Size;
            at += static_cast<unsigned int>(added.Size);
        }
    }
}

// The toolkit's own dark style, whose border and text an open combo box or menu keeps.
const ImGuiStyle& dark_default()
{
    static const ImGuiStyle dark = [] {
        ImGuiStyle style;
        ImGui::StyleColorsDark(&style);
        return style;
    }();
    return dark;
}

bool holds(const ImVec2& p, const ImVec2& min, const ImVec2& max)
{
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
}

// The smallest run of vertices of one colour that `wanted` takes whose box holds `at`.
struct Run {
    int from = 0, to = 0;
    ImVec2 min, max;
};

std::optional<Run> run_at(const ImVector<ImDrawVert>& v, ImVec2 at, const std::function<bool(ImU32 rgb)>& wanted)
{
    std::optional<Run> best;
    float best_area = FLT_MAX;
    for (int i = 0; i < v.Size;) {
        const ImU32 rgb = v[i].col & rgb_mask;
        if (!wanted(rgb)) {
            ++i;
            continue;
        }
        Run run{i, i + 1, v[i].pos, v[i].pos};
        for (; run.to < v.Size && (v[run.to].col & rgb_mask) == rgb; ++run.to) {
            run.min = ImMin(run.min, v[run.to].pos);
            run.max = ImMax(run.max, v[run.to].pos);
        }
        i = run.to;
        const float area = (run.max.x - run.min.x) * (run.max.y - run.min.y);
        if (holds(at, run.min, run.max) && area < best_area) {
            best = run;
            best_area = area;
        }
    }
    return best;
}

struct OpenColours {
    ImU32 border = 0;
    ImU32 text = 0;
};

OpenColours open_colours()
{
    const ImGuiStyle& dark = dark_default();
    return {ImGui::ColorConvertFloat4ToU32(dark.Colors[ImGuiCol_Border]),
            ImGui::ColorConvertFloat4ToU32(dark.Colors[ImGuiCol_Text])};
}

void paint_rgb(ImDrawVert& vertex, ImU32 rgb) { vertex.col = (vertex.col & alpha_mask) | (rgb & rgb_mask); }

// An open combo box: its frame (the value's deep or hovered fill, the arrow's button, the arrow) drawn up to its
// border, the border, then the value. The frame takes the open state's fill, and its border and text the dark style's.
void colour_open_combo(ImDrawList& list, ImVec2 at)
{
    ImVector<ImDrawVert>& v = list.VtxBuffer;
    const auto fill = [](ImU32 rgb) {
        return rgb == field_fill_rgb || rgb == idle_fill_rgb || rgb == (hovered_fill_mark & rgb_mask) ||
               rgb == (pressed_fill_mark & rgb_mask);
    };
    const std::optional<Run> hit = run_at(v, at, fill);
    if (!hit)
        return;
    const auto rgb_of = [&](int i) { return v[i].col & rgb_mask; };
    int ring = hit->to;
    while (ring < v.Size && ring - hit->to < 64 && rgb_of(ring) != idle_border_rgb &&
           (fill(rgb_of(ring)) || rgb_of(ring) == text_rgb))
        ++ring;
    if (ring == v.Size || rgb_of(ring) != idle_border_rgb)
        return;
    ImVec2 min = v[ring].pos, max = v[ring].pos;
    int end = ring;
    for (; end < v.Size && rgb_of(end) == idle_border_rgb; ++end) {
        min = ImMin(min, v[end].pos);
        max = ImMax(max, v[end].pos);
    }
    // The border is this frame's when it goes round the fill that was hit.
    if (!inside(hit->min, min, max) || !inside(hit->max, min, max))
        return;
    const OpenColours open = open_colours();
    for (int k = ring - 1; k >= 0 && inside(v[k].pos, min, max); --k) {
        if (fill(rgb_of(k)))
            paint_rgb(v[k], idle_fill_rgb);
        else if (rgb_of(k) == text_rgb)
            paint_rgb(v[k], open.text);
        else
            break;
    }
    const ImU32 border_alpha = open.border >> IM_COL32_A_SHIFT;
    for (int k = ring; k < end; ++k) {
        const ImU32 alpha = (v[k].col >> IM_COL32_A_SHIFT) * border_alpha / 255;
        v[k].col = (open.border & rgb_mask) | (alpha << IM_COL32_A_SHIFT);
    }
    for (int k = end; k < v.Size && inside(v[k].pos, min, max); ++k)
        if (rgb_of(k) == text_rgb)
            paint_rgb(v[k], open.text);
}

// An open menu's title: a plain box of four vertices in a selected (or hovered, or pressed) entry's fill, then its
// text and a sub-menu's arrow. It takes the open state's fill, not the selection's, and the dark style's text.
void colour_open_menu(ImDrawList& list, ImVec2 at)
{
    ImVector<ImDrawVert>& v = list.VtxBuffer;
    const std::optional<Run> hit = run_at(v, at, [](ImU32 rgb) {
        return rgb == (selection_fill_mark & rgb_mask) || rgb == hovered_fill_rgb || rgb == pressed_fill_rgb;
    });
    if (!hit || hit->to - hit->from != 4)
        return;
    const OpenColours open = open_colours();
    for (int k = hit->from; k < hit->to; ++k)
        paint_rgb(v[k], idle_fill_rgb);
    for (int k = hit->to; k < v.Size && inside(v[k].pos, hit->min, hit->max); ++k)
        if ((v[k].col & rgb_mask) == text_rgb)
            paint_rgb(v[k], open.text);
}

// Each combo box or menu whose list is open: the point it was opened at lies on it, in the window it was opened from.
void colour_open_widgets(const ImGuiContext& context)
{
    for (const ImGuiPopupData& popup : context.OpenPopupStack) {
        const ImGuiWindow* window = popup.Window;
        if (!window || !window->Active || !window->ParentWindow || !window->ParentWindow->DrawList)
            continue;
        if ((window->Flags & ImGuiWindowFlags_ChildMenu) != 0)
            colour_open_menu(*window->ParentWindow->DrawList, popup.OpenPopupPos);
        else if (window->Name && std::strncmp(window->Name, "##Combo_", 8) == 0)
            colour_open_combo(*window->ParentWindow->DrawList, popup.OpenPopupPos);
    }
}

// What a widget that takes no input draws (the toolkit dims everything drawn between its begin and end of disabled
// by its disabled alpha): the theme's colours of widgets at rest become the not-interactive state's, drawn whole,
// the fill the window's, the border the faint one and the text grey. A field's deep fill stays; what has colours
// of its own stays dimmed.
void colour_disabled(ImDrawList& list, ImU32 dimmed_alpha)
{
    constexpr ImU32 whole = 0xffu << IM_COL32_A_SHIFT;
    constexpr ImU32 quiet_fill = IM_COL32(0x2c, 0x2c, 0x2c, 0) & rgb_mask;
    constexpr ImU32 quiet_border = IM_COL32(0x3a, 0x3a, 0x3a, 0) & rgb_mask;
    constexpr ImU32 quiet_text = IM_COL32(0xb4, 0xb4, 0xb4, 0) & rgb_mask;
    for (ImDrawVert& vertex : list.VtxBuffer) {
        if ((vertex.col & alpha_mask) >> IM_COL32_A_SHIFT != dimmed_alpha)
            continue;
        const ImU32 rgb = vertex.col & rgb_mask;
        if (rgb == idle_fill_rgb)
            vertex.col = quiet_fill | whole;
        else if (rgb == idle_border_rgb)
            vertex.col = quiet_border | whole;
        else if (rgb == text_rgb || rgb == (state_text & rgb_mask))
            vertex.col = quiet_text | whole;
        else if (rgb == field_fill_rgb)
            vertex.col = field_fill_rgb | whole;
    }
}

void after_render(ImGuiContext* context, ImGuiContextHook*)
{
    ImDrawData* data = ImGui::GetDrawData();
    if (!data)
        return;
    // The toolkit draws a text field alike under the pointer or not; the text cursor it shows over one tells that
    // the pointer is on a field, and the field is the smallest deep frame around the pointer.
    FieldBorder field;
    colour_open_widgets(*context);
    // The alpha the toolkit gives an opaque colour drawn disabled.
    const ImU32 dimmed_alpha =
        ImGui::ColorConvertFloat4ToU32(ImVec4(0, 0, 0, context->Style.Alpha * context->Style.DisabledAlpha)) >>
        IM_COL32_A_SHIFT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        colour_state_frames(*data->CmdLists[n]);
        colour_disabled(*data->CmdLists[n], dimmed_alpha);
        stroke_selections(*data, *data->CmdLists[n]);
        if (context->MouseCursor == ImGuiMouseCursor_TextInput)
            find_field_under(*data->CmdLists[n], context->IO.MousePos, field);
    }
    if (field.list)
        for (int i = field.from; i < field.to; ++i) {
            ImDrawVert& vertex = field.list->VtxBuffer[i];
            vertex.col = (vertex.col & alpha_mask) | (hovered_border & rgb_mask);
        }
    for (ImGuiWindow* window : context->Windows) {
        const Shadow* shadow = shadow_of(*window);
        if (!shadow)
            continue;
        for (int n = 0; n < data->CmdListsCount; ++n)
            if (data->CmdLists[n] == window->DrawList) {
                add_window_shadow(*data, *data->CmdLists[n], *window, *shadow);
                break;
            }
    }
}

} // namespace

void install_theme_drawing()
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context)
        return;
    const ImGuiID owner = ImHashStr("editor theme drawing");
    for (const ImGuiContextHook& hook : context->Hooks)
        if (hook.Owner == owner && hook.Type == ImGuiContextHookType_RenderPost)
            return;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_RenderPost;
    hook.Owner = owner;
    hook.Callback = after_render;
    ImGui::AddContextHook(context, &hook);
}

} // namespace editor::gui
