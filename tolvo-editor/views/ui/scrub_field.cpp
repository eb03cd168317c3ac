#include "tolvo-editor/views/ui/scrub_field.h"

#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "base/decimal.h"
#include "base/json/number.h"
#include "base/white_space.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace editor::ui {

namespace {

// What the fields keep between frames, per GUI context: it lives as long as the context and goes with it (a hook of
// the context's shutdown frees it), so nothing outlives the window or leaks between tests.
struct ScrubMemory {
    std::map<ImGuiID, std::pair<double, float>> drags;
    std::map<ImGuiID, std::string> texts;
    std::map<ImGuiID, std::string> drag_texts;
    std::vector<std::string> refusals;
};

const ImGuiID memory_owner = ImHashStr("editor_scrub_memory");

ScrubMemory* find_memory(ImGuiContext& context)
{
    for (const ImGuiContextHook& hook : context.Hooks)
        if (hook.Owner == memory_owner && hook.Type == ImGuiContextHookType_Shutdown)
            return static_cast<ScrubMemory*>(hook.UserData);
    return nullptr;
}

ScrubMemory& memory(ImGuiContext& context)
{
    if (ScrubMemory* found = find_memory(context))
        return *found;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_Shutdown;
    hook.Owner = memory_owner;
    hook.UserData = new ScrubMemory();
    hook.Callback = [](ImGuiContext*, ImGuiContextHook* self) {
        delete static_cast<ScrubMemory*>(self->UserData);
        self->UserData = nullptr;
    };
    ImGui::AddContextHook(&context, &hook);
    return *static_cast<ScrubMemory*>(hook.UserData);
}

double rounded(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// The text a focused box must show instead of what it holds, handed to the box's callback.
struct Replacement {
    const std::string* text = nullptr;
};

int replace_text(ImGuiInputTextCallbackData* data)
{
    const auto* replacement = static_cast<Replacement*>(data->UserData);
    if (!replacement->text)
        return 0;
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, replacement->text->c_str());
    data->SelectAll();
    return 0;
}

// A value dragged, typed or stepped to, as the field's rule keeps it.
ScrubResult kept_by(const NumberRule& rule, ScrubResult::Kind kind, double asked)
{
    const double kept = rule(asked);
    return {kind, kept, {}, kept != asked};
}

ScrubResult scrub_handle(std::string_view label, ImGuiID drag_id, double value, const NumberRule& rule)
{
    ScrubResult result;
    ImGui::PushFont(gui::fonts().note);
    const ImVec2 text = ImGui::CalcTextSize(label.data(), label.data() + label.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushID(static_cast<int>(drag_id));
    ImGui::InvisibleButton("##scrub", ImVec2(text.x + 10, 22));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    const bool active = ImGui::IsItemActive();
    if (!label.empty()) {
        const ImU32 colour = hovered || active ? gui::palette::accent_hover.u32() : gui::palette::icon_idle.u32();
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 6, at.y + (22 - text.y) / 2), colour, label.data(),
                                            label.data() + label.size());
        ImGui::LogText("%s", gui::shown_text(label).c_str());
    }
    ImGui::PopFont();
    if (hovered || active)
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    auto& drags = memory(*ImGui::GetCurrentContext()).drags;
    if (ImGui::IsItemActivated())
        drags[drag_id] = {value, 0.0f};
    if (active) {
        auto [start, distance] = scrub_start(*ImGui::GetCurrentContext(), drag_id).value_or(std::pair{value, 0.0f});
        distance += ImGui::GetIO().MouseDelta.x;
        drags[drag_id] = {start, distance};
        if (std::abs(distance) > 2.0f) {
            const ImGuiIO& io = ImGui::GetIO();
            const double speed = io.KeyShift ? 10.0 : io.KeyAlt ? 0.1 : 1.0;
            result = kept_by(rule, ScrubResult::Kind::Live, rounded(start + distance * speed * 0.5, 3));
        }
    }
    // The end of the gesture changes nothing by itself: a value the arena held before the rule stays until edited.
    if (ImGui::IsItemDeactivated())
        result = {ScrubResult::Kind::Final, value};
    return result;
}

} // namespace

double NumberRule::operator()(double value) const
{
    if (whole)
        value = std::round(value);
    if (least)
        value = std::max(value, *least);
    if (most)
        value = std::min(value, *most);
    return value;
}

std::optional<std::pair<double, float>> scrub_start(ImGuiContext& context, unsigned int id)
{
    const ScrubMemory* found = find_memory(context);
    if (!found)
        return std::nullopt;
    const auto it = found->drags.find(id);
    if (it == found->drags.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> left_drag_text(ImGuiContext& context, unsigned int id)
{
    auto& kept = memory(context).drag_texts;
    const ImGuiInputTextState& state = context.InputTextState;
    if (context.ActiveId == id && context.TempInputId == id && state.ID == id) {
        // The wide text is the box's own and always current; the narrow copy is only made once the text changed.
        std::string text(static_cast<std::size_t>(state.CurLenW) * 4 + 1, '\0');
        const int length = ImTextStrToUtf8(text.data(), static_cast<int>(text.size()), state.TextW.Data,
                                           state.TextW.Data + state.CurLenW);
        text.resize(static_cast<std::size_t>(length));
        // The box opens on the value as the field shows it, perhaps rounded: left as it opened, it changes nothing.
        if (state.InitialTextA.Data && text == state.InitialTextA.Data)
            kept.erase(id);
        else
            kept[id] = std::move(text);
        return std::nullopt;
    }
    const auto it = kept.find(id);
    if (it == kept.end())
        return std::nullopt;
    std::string text = std::move(it->second);
    kept.erase(it);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(&context);
    const bool escaped = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    ImGui::SetCurrentContext(previous);
    if (escaped)
        return std::nullopt;
    return text;
}

void post_field_refusal(ImGuiContext& context, std::string text)
{
    memory(context).refusals.push_back(std::move(text));
}

std::vector<std::string> take_field_refusals(ImGuiContext& context)
{
    ScrubMemory* found = find_memory(context);
    if (!found)
        return {};
    return std::exchange(found->refusals, {});
}

ArrowStep arrow_step(ImGuiContext& context)
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(&context);
    ArrowStep out;
    out.up = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow));
    out.down = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow));
    const ImGuiIO& io = ImGui::GetIO();
    out.step = io.KeyShift ? 10.0 : io.KeyAlt ? 0.1 : 1.0;
    ImGui::SetCurrentContext(previous);
    return out;
}

std::string rounded_text(double value, int places)
{
    double shown = rounded(value, places);
    if (shown == 0)
        shown = 0; // no "-0"
    return base::json::shortest_float_text(shown, false);
}

std::optional<double> typed_number(std::string_view text)
{
    std::string copy(base::trim_white_space(text));
    for (char& c : copy)
        if (c == ',')
            c = '.';
    const std::optional<double> number = base::parse_decimal_number(copy);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

ScrubResult scrub_field(std::string_view label, std::string_view id_base, double value, const NumberRule& rule)
{
    ImGuiContext& context = *ImGui::GetCurrentContext();
    const ImGuiID base = ImGui::GetID(id_base.data(), id_base.data() + id_base.size());
    const ImGuiID drag_id = ImHashStr("scrub0", 0, base);
    const ImGuiID text_id = ImHashStr("buf", 0, base);
    ScrubResult result = scrub_handle(label, drag_id, value, rule);

    auto& texts = memory(context).texts;
    const auto stored = texts.find(text_id);
    const bool editing = stored != texts.end();
    std::array<char, 64> buffer{};
    const std::string shown = editing ? stored->second : rounded_text(value, 2);
    shown.copy(buffer.data(), buffer.size() - 1);

    // The box gains focus showing the value to three places; an arrow step shows the stepped value.
    std::optional<std::string> replace;
    ImGui::SameLine(0, 0);
    ImGui::PushFont(gui::fonts().note);
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 4, 8.0f));
    ImGui::PushID(static_cast<int>(base));
    const ImGuiID box_id = ImGui::GetID("te");
    const bool focused_before = context.ActiveId == box_id;
    if (focused_before) {
        if (!editing) {
            replace = rounded_text(value, 3);
        } else if (const ArrowStep arrows = arrow_step(context); arrows.up || arrows.down) {
            const double from = typed_number(stored->second).value_or(value);
            result = kept_by(rule, ScrubResult::Kind::Final, arrows.up ? from + arrows.step : from - arrows.step);
            replace = rounded_text(result.value, 3);
        }
    }
    Replacement replacement{replace ? &*replace : nullptr};
    ImGui::InputText("te", buffer.data(), buffer.size(), ImGuiInputTextFlags_CallbackAlways, replace_text,
                     &replacement);
    // Text that is no number is kept from the value: the box says so while it is typed, rather than dropping it
    // silently when the box is left.
    if (ImGui::IsItemActive() && focused_before && buffer[0] != '\0' && !typed_number(buffer.data())) {
        ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                            gui::palette::error.u32(), 2);
        ImGui::SetTooltip("Not a number: leaving the box keeps %s", rounded_text(value, 3).c_str());
    }
    ImGui::PopID();
    ImGui::PopFont();
    if (ImGui::IsItemDeactivated()) {
        texts.erase(text_id);
        const std::string_view left = base::trim_white_space(buffer.data());
        if (const auto number = typed_number(left); number && std::abs(*number - value) > 1e-9)
            result = kept_by(rule, ScrubResult::Kind::Final, *number);
        else if (!number && (!left.empty() || editing))
            result = {ScrubResult::Kind::NotANumber, value, std::string(left)};
    } else if (ImGui::IsItemActive()) {
        // Kept from the frame after the box took focus, once it shows the value to three places.
        if (focused_before)
            texts[text_id] = buffer.data();
    } else {
        texts.erase(text_id);
    }
    return result;
}

ScrubResult panel_frame(std::string_view label, double value, std::string_view id_base, float width,
                        const NumberRule& rule)
{
    // A square-cornered frame as large as the cell, so that the rows of three cells keep to their column and every
    // number row stays 22 high; the label and the text keep 4 points or more from its stroke. The cell's edges sit
    // on steps of 1/32 point, where the text is drawn sharp.
    constexpr float cell_height = 22;
    const auto step = [](float v) { return std::round(v * 32) * 0.03125f; };
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 at(step(origin.x), step(origin.y));
    const ImVec2 end(step(origin.x + width), step(origin.y + cell_height));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(at, end, gui::palette::field_fill.u32());
    painter.AddRect(at, end, gui::palette::field_border.u32(), 0, 0, 1);
    ImGui::BeginGroup();
    ImGui::SetCursorScreenPos(at);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, (cell_height - ImGui::GetFontSize()) / 2));
    ImGui::PushItemWidth(end.x - at.x);
    constexpr ImGuiWindowFlags body = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground |
                                      ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::BeginChild(ImGui::GetID(id_base.data(), id_base.data() + id_base.size()), ImVec2(end.x - at.x, end.y - at.y),
                      false, body);
    const ScrubResult result = scrub_field(label, id_base, value, rule);
    ImGui::EndChild();
    ImGui::PopItemWidth();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::EndGroup();
    return result;
}

} // namespace editor::ui
