#include "tolvo-editor/views/shared/widgets.h"

#include "tolvo-editor/gui/theme.h"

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

} // namespace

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
