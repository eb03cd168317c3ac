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

// A box's string and the characters it holds at most.
struct Held {
    std::string* text;
    std::size_t most;
};

int held_to_its_limit(ImGuiInputTextCallbackData* data)
{
    const auto* held = static_cast<const Held*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        // Only the box being typed in filters, and its state counts the characters as they go in (the string is
        // written once the frame's typing is done): one past the limit is refused, unless it replaces a selection.
        const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
        const bool at_limit = static_cast<std::size_t>(state.CurLenW) >= held->most;
        return at_limit && !state.HasSelection() ? 1 : 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        const std::string_view typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::string_view kept = ::arena::cut_name(typed, held->most);
        if (kept.size() < typed.size())
            data->DeleteChars(static_cast<int>(kept.size()), static_cast<int>(typed.size() - kept.size()));
        return 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        held->text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = held->text->data();
    }
    return 0;
}

constexpr ImGuiInputTextFlags held_flags
    = ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit;

// While the box just drawn is typed in at its limit, a note beside it says how long its text may be.
void limit_tip(const std::string& text, std::size_t most, const std::string& note)
{
    if (!ImGui::IsItemActive() || characters_of(text) < most)
        return;
    ImGui::BeginTooltip();
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24);
    ImGui::TextUnformatted(note.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
    ImGui::EndTooltip();
}

bool held_field(const char* id, std::string& text, std::size_t most, const std::string& note, float width,
                const char* placeholder, ImGuiInputTextFlags flags)
{
    ImGui::SetNextItemWidth(width);
    text.reserve(text.size() + 1);
    Held held { &text, most };
    const bool changed = ImGui::InputTextWithHint(id, placeholder ? placeholder : "", text.data(),
                                                  text.capacity() + 1, flags | held_flags, held_to_its_limit, &held);
    limit_tip(text, most, note);
    return changed;
}

} // namespace

std::string name_limit_note()
{
    return fmt::format("A name holds at most {} characters.", ::arena::most_name_characters);
}

bool name_field(const char* id, std::string& text, float width, const char* placeholder, ImGuiInputTextFlags flags)
{
    return held_field(id, text, ::arena::most_name_characters, name_limit_note(), width, placeholder, flags);
}

std::string text_limit_note()
{
    return fmt::format("A text holds at most {} characters.", ::arena::most_text_characters);
}

bool arena_text_field(const char* id, std::string& text, float width, const char* placeholder,
                      ImGuiInputTextFlags flags)
{
    return held_field(id, text, ::arena::most_text_characters, text_limit_note(), width, placeholder, flags);
}

std::string id_limit_note()
{
    return fmt::format("An id holds at most {} characters.", ::arena::most_id_characters);
}

bool arena_id_field(const char* id, std::string& text, float width, const char* placeholder)
{
    return held_field(id, text, ::arena::most_id_characters, id_limit_note(), width, placeholder, 0);
}

bool arena_text_box(const char* id, std::string& text, const ImVec2& size)
{
    text.reserve(text.size() + 1);
    Held held { &text, ::arena::most_text_characters };
    const bool changed = ImGui::InputTextMultiline(id, text.data(), text.capacity() + 1, size, held_flags,
                                                   held_to_its_limit, &held);
    limit_tip(text, ::arena::most_text_characters, text_limit_note());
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
