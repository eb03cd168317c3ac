#include "tolvo-editor/views/shared/widgets.h"

#include "tolvo-editor/gui/theme.h"

#include "arena-format/json/names.h"

#include <fmt/format.h>
#include <imgui_internal.h>

namespace editor::widgets {

namespace {

int resize(ImGuiInputTextCallbackData* data)
{
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

// The characters (Unicode scalar values) of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters_of(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

int held_to_a_name(ImGuiInputTextCallbackData* data)
{
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        // Only the box being typed in filters, and its state counts the characters as they go in (the string is
        // written once the frame's typing is done): one past the limit is refused, unless it replaces a selection.
        const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
        const bool at_limit = static_cast<std::size_t>(state.CurLenW) >= ::arena::most_name_characters;
        return at_limit && !state.HasSelection() ? 1 : 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        const std::string_view typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::string_view kept = ::arena::cut_name(typed);
        if (kept.size() < typed.size())
            data->DeleteChars(static_cast<int>(kept.size()), static_cast<int>(typed.size() - kept.size()));
        return 0;
    }
    return resize(data);
}

} // namespace

std::string name_limit_note()
{
    return fmt::format("A name holds at most {} characters.", ::arena::most_name_characters);
}

bool name_field(const char* id, std::string& text, float width, const char* placeholder, ImGuiInputTextFlags flags)
{
    ImGui::SetNextItemWidth(width);
    text.reserve(text.size() + 1);
    const bool changed = ImGui::InputTextWithHint(
        id, placeholder ? placeholder : "", text.data(), text.capacity() + 1,
        flags | ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackCharFilter |
            ImGuiInputTextFlags_CallbackEdit,
        held_to_a_name, &text);
    if (ImGui::IsItemActive() && characters_of(text) >= ::arena::most_name_characters) {
        ImGui::BeginTooltip();
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24);
        ImGui::TextUnformatted(name_limit_note().c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopFont();
        ImGui::EndTooltip();
    }
    return changed;
}

bool collapsing_section(const char* label)
{
    ImGui::PushStyleColor(ImGuiCol_Header, ImGui::GetStyleColorVec4(ImGuiCol_Button));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const bool open = ImGui::CollapsingHeader(label);
    ImGui::PopStyleColor(3);
    return open;
}

void note_text(std::string_view text, const ImVec4& colour)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%.*s", static_cast<int>(text.size()), text.data());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

bool text_field(const char* id, std::string& text, float width, const char* placeholder, ImGuiInputTextFlags flags)
{
    ImGui::SetNextItemWidth(width);
    // The buffer is the string itself, grown by the callback: no length limit and no copy.
    text.reserve(text.size() + 1);
    return ImGui::InputTextWithHint(id, placeholder ? placeholder : "", text.data(), text.capacity() + 1,
                                    flags | ImGuiInputTextFlags_CallbackResize, resize, &text);
}

} // namespace editor::widgets
